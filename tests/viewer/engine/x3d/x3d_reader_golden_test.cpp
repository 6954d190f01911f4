// Every scene and model file of the test data that the model loader has a
// reader for, read through the loader and written back in the classic
// encoding, with the warnings and the error the reading gave, compared with
// the golden text kept beside the data. The readers are made faster from
// time to time; what they build and what they warn about must not change.
//
// After a deliberate change of a reader's results, run the test with
// MIRVALE_WRITE_READER_GOLDEN=1 to write the golden text again, and look at
// its difference before committing it.
#include "viewer/engine/base/mime_types.h"
#include "viewer/engine/x3d/reading/x3d_lexer_read_ahead.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/reading/x3d_nodes_cache.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

const std::string DataFolder = MIRVALE_TEST_DATA_DIR;
const std::string GoldenPath = DataFolder + "/x3d/reader_golden.txt";
// Written in place of the data folder, which differs between checkouts.
const std::string DataFolderMark = "<data>";
// Starts the section of each file in the golden text.
const std::string SectionMark = "=== ";

bool HasModelReader(const std::string& mimeType)
{
    const std::vector<std::string_view> types = ModelReaderMimeTypes();
    return std::find(types.begin(), types.end(), mimeType) != types.end();
}

// The files of the data folder whose MIME type the loader reads, by their
// path relative to the folder, sorted.
std::vector<std::string> CorpusFiles()
{
    std::vector<std::string> result;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder)) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = std::filesystem::relative(entry.path(), DataFolder).generic_string();
        if (HasModelReader(URIMimeType(relative)))
            result.push_back(relative);
    }
    std::sort(result.begin(), result.end());
    return result;
}

std::string WithoutDataFolder(std::string text)
{
    for (std::size_t at = text.find(DataFolder); at != std::string::npos;
         at = text.find(DataFolder, at + DataFolderMark.size()))
        text.replace(at, DataFolder.size(), DataFolderMark);
    return text;
}

// What reading the file gives: the version and the classic text of the
// graph, or the error; then the warnings in order.
std::string ReadingResult(const std::string& relative)
{
    std::string result;
    TWarningCapture warnings;
    try {
        std::unique_ptr<TX3DRootNode> root(LoadModelFromUrl(DataFolder + "/" + relative, false, false));
        result = "version " + std::to_string(root->ForcedVersion.Major) + "."
            + std::to_string(root->ForcedVersion.Minor) + "\n" + WrittenClassic(*root);
    } catch (const Exception& e) {
        result = std::string("error ") + e.ClassName() + ": " + e.what() + "\n";
    }
    for (const TWarning& w : TWarningCapture::Warnings())
        result += "warning " + std::to_string(w.Kind) + " " + w.Category + ": " + w.Message + "\n";
    return WithoutDataFolder(result);
}

// The golden text split into its sections, by file.
std::map<std::string, std::string> GoldenSections(const std::string& text)
{
    std::map<std::string, std::string> sections;
    std::string* current = nullptr;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(begin, end - begin);
        if (line.starts_with(SectionMark)) {
            current = &sections[line.substr(SectionMark.size(), line.size() - SectionMark.size() - 1)];
        } else if (current) {
            *current += line;
        }
        begin = end;
    }
    return sections;
}

}  // namespace

TEST(X3DReaderGolden, EveryReaderOfTheLoaderHasFilesInTheCorpus)
{
    const std::vector<std::string> files = CorpusFiles();
    for (std::string_view mimeType : ModelReaderMimeTypes()) {
        const bool covered =
            std::any_of(files.begin(), files.end(), [&](const std::string& f) { return URIMimeType(f) == mimeType; });
        EXPECT_TRUE(covered) << "no test file for the reader of " << mimeType;
    }
}

namespace {

// The results of reading every file of the corpus, by file.
std::map<std::string, std::string> CorpusResults()
{
    std::map<std::string, std::string> results;
    for (const std::string& relative : CorpusFiles())
        results[relative] = ReadingResult(relative);
    return results;
}

void ExpectGoldenResults(const std::map<std::string, std::string>& results)
{
    const std::map<std::string, std::string> golden = GoldenSections(FileText(GoldenPath));
    ASSERT_FALSE(golden.empty()) << GoldenPath;
    for (const auto& [relative, result] : results) {
        const auto found = golden.find(relative);
        if (found == golden.end()) {
            ADD_FAILURE() << relative << " is not in the golden text; it reads as:\n" << result;
            continue;
        }
        EXPECT_EQ(result, found->second) << relative;
    }
    for (const auto& [relative, text] : golden)
        EXPECT_TRUE(results.contains(relative)) << relative << " is gone";
}

}  // namespace

TEST(X3DReaderGolden, ReadersGiveTheGoldenGraphsAndWarnings)
{
    const std::map<std::string, std::string> results = CorpusResults();
    // Reading must not leave prototype libraries or other documents behind.
    EXPECT_TRUE(X3DNodesCache().Empty());

    if (std::getenv("MIRVALE_WRITE_READER_GOLDEN")) {
        std::string written;
        for (const auto& [relative, result] : results)
            written += SectionMark + relative + "\n" + result;
        std::ofstream(GoldenPath, std::ios::binary) << written;
        GTEST_SKIP() << "wrote " << GoldenPath;
    }
    ExpectGoldenResults(results);
}

// The classic lexer reads the runs of numbers ahead on all cores only in big
// files; with its limits lowered every file of the corpus takes that path.
TEST(X3DReaderGolden, NumbersReadAheadGiveTheGoldenGraphsAndWarnings)
{
    const TClassicReadAheadLimits limits = ClassicReadAheadLimits();
    SetClassicReadAheadLimits({1, 0, 16, true});
    const std::map<std::string, std::string> results = CorpusResults();
    SetClassicReadAheadLimits(limits);
    ExpectGoldenResults(results);
}
