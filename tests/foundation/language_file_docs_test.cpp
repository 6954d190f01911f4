// docs/language_files.md names the sections of the shipped English language file, and the
// sections the code reads that the file leaves out. Both lists are read from the documents
// and from the file itself, so a section added to or dropped from either shows here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kTree = std::filesystem::path(MIRVALE_TEST_DATA_DIR) / "../..";

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The paragraph of the document that begins with `opening`, up to the next empty line.
std::string Paragraph(const std::string& document, const std::string& opening)
{
    const std::string::size_type start = document.find(opening);
    if (start == std::string::npos)
        return {};
    const std::string::size_type end = document.find("\n\n", start);
    return document.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The `Name` words of a text that look like section names.
std::vector<std::string> QuotedNames(const std::string& text)
{
    std::vector<std::string> names;
    const std::regex quoted("`([A-Za-z0-9]+)`");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

std::vector<std::string> SectionsOfFile(const std::string& text)
{
    std::vector<std::string> sections;
    const std::regex header(R"(^\[([^\]\r\n]+)\]\r?$)", std::regex::multiline);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), header); it != std::sregex_iterator(); ++it)
        sections.push_back((*it)[1]);
    return sections;
}

TEST(LanguageFileDocs, NameTheSectionsTheShippedFileHasAndOnlyThose)
{
    const std::string document = ReadText(kTree / "docs/language_files.md");
    const std::vector<std::string> file = SectionsOfFile(ReadText(kTree / "data/Language/mva_en.lng"));
    ASSERT_FALSE(file.empty());

    EXPECT_EQ(QuotedNames(Paragraph(document, "The sections of `mva_en.lng`:")), file);

    // "The code also reads `A`, `B` and `C`, which `mva_en.lng` does not have".
    const std::string reads = Paragraph(document, "- The code also reads");
    const std::vector<std::string> absent = QuotedNames(reads.substr(0, reads.find("which")));
    ASSERT_FALSE(absent.empty());
    for (const std::string& name : absent)
        EXPECT_EQ(std::find(file.begin(), file.end(), name), file.end()) << name << " is in the file after all";
}

}  // namespace
