// The wall editor's background plan image: the scale object's length, calibration by a
// measured distance, the floor's objects kept through calibration, and removal.
#include <gtest/gtest.h>

#include "core/command_ids.h"
#include "project/floor.h"
#include "drawing/pic_buf.h"
#include "editors/wall_tool_states.h"
#include "objects/part_types.h"
#include "tests/editors/wall_editor_fixture.h"

using namespace mirvale_test;

namespace {

class BackgroundImageTest : public WallEditorTest {
protected:
    // A 200 x 100 pixel picture under the floor, placed at 100 x 50 plan units.
    void LoadPicture()
    {
        CPlPicBuf* picture = CreatePicBuf();
        picture->Allocate(200, 100);
        Floor().BkgScanRect[0] = 0;
        Floor().BkgScanRect[1] = 0;
        Floor().BkgScanRect[2] = 100;
        Floor().BkgScanRect[3] = 50;
        core->SetBackgroundPicture(picture, true);
        picture->Release();
    }
    CPlPart& Background() { return core->m_backgroundPicture; }
};

TEST(ScaleObjectLength, IsThePowerOfTenBelowTheProjectWidth)
{
    const struct {
        double width;
        double length;
    } rows[] = {{1000, 100}, {1001, 1000}, {10, 1}, {5, 1}, {11, 10}};
    for (const auto& row : rows)
        EXPECT_EQ(ScaleObjectLength(row.width), row.length) << row.width;
}

TEST_F(BackgroundImageTest, MeasuredLengthScalesThePictureAndTheScaleObject)
{
    AddWall(100, 100, 300, 100);
    LoadPicture();
    Enter();
    Editor().BeginImageCalibration();
    ASSERT_EQ(Editor().m_state, kPlWallStateImagePlacement);
    ASSERT_EQ(Floor().PartCount, 1);
    CPlPart& scale = Floor().Parts[0];
    EXPECT_EQ(scale.Type, EPlPartType::MeasLine);
    EXPECT_EQ(scale.Height, 100) << "a project 800 wide";
    scale.Height = 250;
    Editor().SetImageScaleLength(500);
    EXPECT_DOUBLE_EQ(Background().Width, 200);
    EXPECT_DOUBLE_EQ(Background().Height, 100);
    EXPECT_DOUBLE_EQ(Floor().Parts[0].Height, 500);
    Editor().SetImageScaleLength(0);
    Floor().Parts[0].Height = 0;
    Editor().SetImageScaleLength(300);
    EXPECT_DOUBLE_EQ(Background().Width, 200) << "nothing measured divides nothing";
}

TEST_F(BackgroundImageTest, EndingCalibrationRestoresTheFloorsObjectsAndKeepsThePlace)
{
    LoadPicture();
    CPlPart* line = Floor().AddPart(nullptr, false);
    line->Type = EPlPartType::MeasLine;
    line->Present = true;
    line->Height = 77;
    const int before = Floor().PartCount;
    Enter();
    const int entered = Floor().PartCount;
    Editor().BeginImageCalibration();
    Floor().Parts[0].PosX = 40;
    Press(50, 25);
    Move(60, 45);
    Release(60, 45);
    Editor().EndImageCalibration();
    EXPECT_EQ(Editor().m_state, kPlWallStateSelect);
    EXPECT_EQ(Floor().PartCount, entered);
    EXPECT_LE(entered, before);
    bool lineBack = false;
    for (const CPlPart& part : Floor().Parts)
        lineBack = lineBack || (part.Present && part.Type == EPlPartType::MeasLine && part.Height == 77);
    EXPECT_TRUE(lineBack) << "the scale object gave way to the floor's own line";
    EXPECT_DOUBLE_EQ(Floor().BkgScanRect[0], 10);
    EXPECT_DOUBLE_EQ(Floor().BkgScanRect[1], 20);
    EXPECT_DOUBLE_EQ(Floor().BkgScanRect[2], 110);
    EXPECT_DOUBLE_EQ(Floor().BkgScanRect[3], 70);
    bool any = false;
    EXPECT_TRUE(Editor().IsModified(&any) == false && any) << "a calibrated image counts, no wall changed";
}

TEST_F(BackgroundImageTest, BuildOnImageAsksForAPictureWhenNoneIsLoadedAndTogglesOneThatIs)
{
    Enter();
    ASSERT_EQ(Background().Picture, nullptr);
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdBuildOnImageWithFloorPlan));
    EXPECT_EQ(tools.fileDialogs, 1);
    EXPECT_EQ(Background().Picture, nullptr) << "the dialog was cancelled";

    LoadPicture();
    const bool shown = Background().Present;
    core->ExecuteCommand(kPlCmdBuildOnImageWithFloorPlan);
    EXPECT_EQ(Background().Present, !shown);
    EXPECT_EQ(tools.fileDialogs, 1) << "a loaded picture is shown or hidden, not asked for";
}

TEST_F(BackgroundImageTest, RemoveLeavesTheEditorModifiedWithNoWallChanged)
{
    AddWall(100, 100, 300, 100);
    LoadPicture();
    Floor().BkgScanFile = u"plan.png";
    Enter();
    Editor().RemoveBackgroundImage();
    EXPECT_TRUE(Floor().BkgScanFile.IsEmpty());
    EXPECT_EQ(Background().Picture, nullptr);
    bool any = false;
    EXPECT_FALSE(Editor().IsModified(&any));
    EXPECT_TRUE(any);
    EXPECT_TRUE(HasWall(100, 100, 300, 100));
}

}  // namespace
