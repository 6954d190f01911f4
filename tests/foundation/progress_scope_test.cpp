// Progress of long work: what the platform services receive while scopes nest and while a
// long file is read.
#include "foundation/progress_scope.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "foundation/code_page.h"
#include "foundation/ini_reader.h"
#include "tests/foundation/progress_recorder.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ProgressRecorder;
using mirvale_test::ScratchFolder;

CPlStringW Path(const std::string& utf8)
{
    return Utf8ToWide(CPlStringA(utf8));
}

class ProgressScopeTest : public ::testing::Test {
protected:
    void SetUp() override { SetAppHelperCallback(&helper); }
    void TearDown() override { SetAppHelperCallback(nullptr); }

    ProgressRecorder helper;
    ScratchFolder root;
};

TEST_F(ProgressScopeTest, InnerScopesFillTheirShareOfTheOuterRange)
{
    {
        CPlProgressScope outer(Path("Opening plan.mvp"));
        EXPECT_EQ(helper.begun, 1);
        EXPECT_EQ(helper.text, "Opening plan.mvp");
        {
            CPlProgressScope first(0.0, 0.5);
            first.Report(0.5);
            {
                CPlProgressScope inner(0.5, 1.0);
                inner.Report(0.5);
            }
        }
        ASSERT_EQ(helper.shown.size(), 3u);
        EXPECT_DOUBLE_EQ(helper.shown[0], 0.25);
        EXPECT_DOUBLE_EQ(helper.shown[1], 0.375);
        EXPECT_DOUBLE_EQ(helper.shown[2], 0.5);
        // A step back, or a step too small to see, is not passed on.
        outer.Report(0.4);
        outer.Report(0.5001);
        EXPECT_EQ(helper.shown.size(), 3u);
        // A scope with a text inside another is part of it, not a second piece of work.
        CPlProgressScope nested(Path("Reading"));
        EXPECT_EQ(helper.begun, 1);
    }
    EXPECT_EQ(helper.ended, 1);
    helper.ExpectRisingToTheEnd(4);
    // Outside every scope nobody asked for progress.
    {
        CPlProgressScope share(0.2, 0.8);
        share.Report(0.5);
        CPlProgressScope::ReportCurrent(1, 2);
    }
    EXPECT_EQ(helper.begun, 1);
    EXPECT_EQ(helper.ended, 1);
}

TEST_F(ProgressScopeTest, ReadingALongFileReportsHowFarItGot)
{
    std::string text = "[Room]\r\n";
    while (text.size() < 4000000)
        text += "Wall" + std::to_string(text.size()) + "=0|0|100|0|1|10|265|265|-1|-1|0|0|\r\n";
    const std::string path = root.Write("long.mvp", text);
    int lines = 0;
    {
        CPlProgressScope reading(Path("Opening long.mvp"));
        CPlIniFileReader reader(Path(path), 65001);
        while (!reader.ReadLine().IsEmpty() || reader.RemainingBytes() > 0)
            ++lines;
    }
    EXPECT_GT(lines, 50000);
    // A report per piece read: some 60 of 64 KB each.
    helper.ExpectRisingToTheEnd(40);
    EXPECT_EQ(helper.ended, 1);
}

}  // namespace
