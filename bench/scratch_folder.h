// A private folder for one benchmark run, removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bench {

struct SScratch {
    SScratch()
    {
        path = (std::filesystem::temp_directory_path() / "mirvale-bench-XXXXXX").string();
        if (::mkdtemp(path.data()) == nullptr)
            std::abort();
    }
    ~SScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// The run's folder, made on first use.
inline const std::string& Folder()
{
    static const SScratch scratch;
    return scratch.path;
}

// The shipped sample project: MIRVALE_SAMPLE_PROJECT, else the one of the source tree the
// program was built from (the build folder may lie anywhere), else one found above the
// program; empty when there is none.
inline std::string SampleProject()
{
    if (const char* given = std::getenv("MIRVALE_SAMPLE_PROJECT"))
        return given;
    std::error_code ignored;
#ifdef MIRVALE_SOURCE_SAMPLE
    if (std::filesystem::is_regular_file(MIRVALE_SOURCE_SAMPLE, ignored))
        return MIRVALE_SOURCE_SAMPLE;
#endif
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
    for (; !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
        const std::filesystem::path candidate = folder / "data/projects/sample.mvp";
        if (std::filesystem::is_regular_file(candidate, ignored))
            return candidate.string();
    }
    return std::string();
}

// Copies the sample project to the path; false, with the reason for the run's report, when
// there is no sample or it cannot be copied.
inline bool CopySampleProject(const std::string& target, std::string& failure)
{
    const std::string sample = SampleProject();
    if (sample.empty()) {
        failure = "sample project not found (set MIRVALE_SAMPLE_PROJECT)";
        return false;
    }
    std::error_code error;
    std::filesystem::copy_file(sample, target, std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        failure = "cannot copy " + sample + ": " + error.message();
    return !error;
}

}  // namespace bench
