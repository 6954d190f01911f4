#include "foundation/log_file.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <clocale>
#include <sstream>
#include <thread>

#include "foundation/app_helper_desktop.h"
#include "foundation/code_page.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ReadBytes;
using mirvale_test::ScratchFolder;

// Calls the log with formats that printf checking would reject, as the log's own
// rules for them are under test.
int LogUnchecked(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int written = LogVPrintf(format, args);
    va_end(args);
    return written;
}

// The length of the "YYYY-MM-DD hh:mm:ss | " stamp at the start of the line, or 0.
size_t StampLength(const std::string& line)
{
    const std::string shape = "dddd-dd-dd dd:dd:dd | ";
    if (line.size() < shape.size())
        return 0;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool ok = shape[i] == 'd' ? (line[i] >= '0' && line[i] <= '9') : line[i] == shape[i];
        if (!ok)
            return 0;
    }
    return shape.size();
}

class LogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.Ok());
        SetAppHelperCallback(&helper);
        path = dir / "mverrlog.txt";
    }
    void TearDown() override
    {
        CloseLogFile();
        SetAppHelperCallback(nullptr);
    }
    void Open() { OpenLogFile(Utf8ToWide(path)); }

    // The lines of the log file with their time stamps checked and removed.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> lines;
        std::istringstream in(ReadBytes(path));
        std::string line;
        while (std::getline(in, line)) {
            const size_t stamp = StampLength(line);
            EXPECT_NE(stamp, 0u) << line;
            lines.push_back(line.substr(stamp));
        }
        return lines;
    }

    ScratchFolder dir;
    CPlAppHelperDesktop helper;
    std::string path;
};

TEST_F(LogFile, NothingIsWrittenWhileTheLogIsOff)
{
    EXPECT_FALSE(IsLogOn());
    EXPECT_EQ(LogPrintf("Init - %d\n", 1), 0);
    LogProgramVersion();
    LogWindowsVersion();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LogFile, EachMessageStartsWithTheLocalTimeAndEndsInCrLf)
{
    Open();
    ASSERT_TRUE(IsLogOn());
    EXPECT_EQ(LogPrintf("Init - %s\n", "start"), 13);
    CloseLogFile();
    const std::string bytes = ReadBytes(path);
    const size_t stamp = StampLength(bytes);
    ASSERT_NE(stamp, 0u) << bytes;
    EXPECT_EQ(bytes.substr(stamp), "Init - start\r\n");
}

TEST_F(LogFile, ConversionsFollowTheLogsOwnRules)
{
    Open();
    struct Row {
        int written;
        const char* message;
    };
    const Row rows[] = {
        {LogPrintf("[%5.2f]\n", 3.14159), "[ 3.14]"},
        {LogPrintf("100%%\n"), "100%"},
        {LogUnchecked("a%5%b\n"), "a%b"},
        {LogUnchecked("%ld|%d\n", 7), "d|7"},
        {LogPrintf("%s|%-4s|%.2s\n", "x", "ab", "xyz"), "x|ab  |xy"},
        {LogUnchecked("%s\n", static_cast<const char*>(nullptr)), "(null)"},
        {LogPrintf("%x %X %o %u %i\n", 255u, 255u, 8u, 3u, -4), "ff FF 10 3 -4"},
        {LogPrintf("%c%c\n", 'o', 'k'), "ok"},
        {LogPrintf("%*d|%-*d|%.*f\n", 4, 7, 3, 1, 2, 0.5), "   7|1  |0.50"},
        {LogUnchecked("abc%n\n"), "abc3"},
        {LogUnchecked("%$5d\n", 3), "    3"},
        {LogPrintf("%e %g\n", 1500.0, 0.25), "1.500000e+03 0.25"},
        {LogPrintf("%03d\n", 5), "005"},
        {LogUnchecked("%q%d\n", 9), "9"},
        {LogUnchecked("tail %5"), "tail "},
    };
    CloseLogFile();
    const std::vector<std::string> lines = Messages();
    ASSERT_EQ(lines.size(), std::size(rows));
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        EXPECT_EQ(line, rows[i].message);
        // The count is of the message alone, its line end included.
        EXPECT_EQ(rows[i].written,
                  static_cast<int>(std::string(rows[i].message).size()) + (i + 1 < lines.size() ? 1 : 0))
            << rows[i].message;
    }
}

TEST_F(LogFile, UserTextIsWrittenAsItStands)
{
    Open();
    const char* userText = "100% sure %s %n %d";
    LogPrintf("Open - %s\n", userText);
    CloseLogFile();
    const std::vector<std::string> lines = Messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Open - 100% sure %s %n %d\r");
}

TEST_F(LogFile, ASecondRunKeepsThePreviousLogAsTheOldOne)
{
    Open();
    LogPrintf("first run\n");
    Open();  // already on: nothing happens
    CloseLogFile();
    Open();
    LogPrintf("second run\n");
    CloseLogFile();
    const std::string old = ReadBytes(dir / "mverrlog.old.txt");
    EXPECT_NE(old.find("| first run\r\n"), std::string::npos) << old;
    const std::string current = ReadBytes(path);
    EXPECT_EQ(current.find("first run"), std::string::npos);
    EXPECT_NE(current.find("| second run\r\n"), std::string::npos);
}

TEST_F(LogFile, ALogThatCannotBeCreatedLeavesLoggingOff)
{
    OpenLogFile(Utf8ToWide(dir / "missing/folder/mverrlog.txt"));
    EXPECT_FALSE(IsLogOn());
    EXPECT_EQ(LogPrintf("x\n"), 0);
}

TEST_F(LogFile, MessagesFromTwoThreadsNeverMix)
{
    Open();
    constexpr int kLines = 300;
    auto writer = [](const char* name) {
        for (int i = 0; i < kLines; ++i)
            LogPrintf("%s line %d of %s\n", name, i, "the download worker");
    };
    std::thread first(writer, "first");
    std::thread second(writer, "second");
    first.join();
    second.join();
    CloseLogFile();
    const std::vector<std::string> lines = Messages();
    ASSERT_EQ(lines.size(), 2u * kLines);
    std::vector<std::string> expected;
    for (const char* name : {"first", "second"}) {
        for (int i = 0; i < kLines; ++i)
            expected.push_back(std::string(name) + " line " + std::to_string(i) + " of the download worker\r");
    }
    std::vector<std::string> sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
}

TEST_F(LogFile, NumbersKeepThePointUnderAGermanLocale)
{
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is missing";
    Open();
    LogPrintf("%5.2f|%g\n", 3.14159, 1.5);
    CloseLogFile();
    std::setlocale(LC_ALL, "C");
    const std::vector<std::string> lines = Messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], " 3.14|1.5\r");
}

TEST_F(LogFile, VersionLinesNameTheProgramAndTheSystem)
{
    Open();
    SetProgramFileVersion(7, 4, 0, 322);
    LogProgramVersion();
    LogWindowsVersion();
    CloseLogFile();
    const std::vector<std::string> lines = Messages();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Mirvale 7.4.0.322\r");
    EXPECT_EQ(lines[1].rfind("Running on Linux ", 0), 0u) << lines[1];
}

}  // namespace
