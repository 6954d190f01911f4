// The sample project exported through the application core as Explore in 3D
// exports it: every floor, the user's viewpoints, the prototype library by
// file URL. With MIRVALE_KEEP_SCENE=<path> a copy of the scene is kept there.
#pragma once

#include "core/application_core.h"
#include "foundation/options.h"
#include "foundation/program_folders.h"
#include "tests/core/core_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

namespace end_to_end {

inline std::string SampleProjectPath()
{
    return std::string(MIRVALE_TEST_DATA_DIR) + "/../../data/projects/sample.mvp";
}
inline std::string ShippedLibraryPath()
{
    return mirvale_test::Narrow(GetProgramFolder()) + "library_cs.wrl";
}

// The first number in the scene text that is no finite number ("inf", "-nan", ...), as
// printf writes them; empty when there is none.
inline std::string FirstNonFiniteNumber(const std::string& text)
{
    static const std::regex number(R"((^|[\s\[\],{}])([-+]?(infinity|inf|nan(\([0-9a-z]*\))?))(?=$|[\s\[\],{}]))",
                                   std::regex::icase);
    std::smatch found;
    return std::regex_search(text, found, number) ? found[2].str() : std::string();
}

// Opens the sample in the core and writes its scene to the path.
inline ::testing::AssertionResult ExportSample(CPlAppCore& core, const std::string& scenePath,
                                               const std::string& libraryUrl = "file://" + ShippedLibraryPath())
{
    if (!core.OpenProject(mirvale_test::Wide(SampleProjectPath()), true))
        return ::testing::AssertionFailure() << "the sample project does not open";
    core.m_project.Viewpoints.AllFloors = true;
    core.RebuildFloorPlan();
    if (!core.ExportVrmlScene(mirvale_test::Wide(scenePath), mirvale_test::Wide(libraryUrl), 0, true, CPlStringW()))
        return ::testing::AssertionFailure() << "the scene was not written to " << scenePath;
    if (const char* keep = std::getenv("MIRVALE_KEEP_SCENE"))
        std::filesystem::copy_file(scenePath, keep, std::filesystem::copy_options::overwrite_existing);
    return ::testing::AssertionSuccess();
}

// The same with a core of its own on recording services, for tests that are no core tests.
inline ::testing::AssertionResult ExportSampleWithOwnCore(const std::string& scenePath, const std::string& libraryUrl)
{
    mirvale_test::ScratchFolder root;
    mirvale_test::RecordingHelper helper(root);
    const CPlOptions savedOptions = *CPlOptions::GetInstance();
    SetAppHelperCallback(&helper);
    ResetDataFolderCache();
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    {
        CPlAppCore core;
        core.InstallServices();
        core.ResetProject();
        result = ExportSample(core, scenePath, libraryUrl);
    }
    ResetDataFolderCache();
    SetAppHelperCallback(nullptr);
    *CPlOptions::GetInstance() = savedOptions;
    return result;
}

}  // namespace end_to_end
