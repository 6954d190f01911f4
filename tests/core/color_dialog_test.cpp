// The colour dialog as the core runs it, pictures chosen for objects, and the Edit section
// of the home panel.

#include "core/application_core.h"
#include "project/floor.h"
#include "project/group_colors.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

using ColorDialogTest = CoreTest;

TEST_F(ColorDialogTest, OnlyTheGivenPartsAreOfferedAndReturned)
{
    CPlColorDialogParams seen;
    helper.colorChoice = [&seen](CPlColorDialogParams& params) {
        seen = params;
        params.Color = 0x00FF00;
        params.FillStyle = 5;
    };
    uint32_t colour = 0x0000FF;
    ASSERT_TRUE(core->RunColorDialog(u"Text", &colour, nullptr, 1, nullptr, nullptr, kPlNoColorValue, nullptr, 0));
    EXPECT_EQ(colour, 0x00FF00u);
    EXPECT_EQ(seen.Color, 0x0000FF);
    EXPECT_FALSE(seen.OfferStyle || seen.OfferTransparency || seen.OfferTexture || seen.OfferAppearance);

    int style = 1;
    helper.colorAnswers.push_back(1);
    EXPECT_FALSE(core->RunColorDialog(u"Fill", &colour, &style, 1, nullptr, nullptr, 0, nullptr, 0));
    EXPECT_EQ(style, 1) << "a cancelled chooser writes nothing back";
    EXPECT_FALSE(core->RunColorDialog(u"None", nullptr, &style, 1, nullptr, nullptr, 0, nullptr, 0));
}

TEST_F(ColorDialogTest, ATextureFromOutsideComesBackAsTheProjectsCopy)
{
    const std::string outside = WritePicture("outside.png");
    helper.colorChoice = [&outside](CPlColorDialogParams& params) { params.Texture = Wide(outside); };
    uint32_t colour = 0x808080;
    CPlStringW texture;
    ASSERT_TRUE(core->RunColorDialog(u"Floor", &colour, nullptr, 1, nullptr, &texture, kPlNoColorValue, nullptr, 0));
    const std::string copy = Narrow(texture);
    const std::string folder = Narrow(core->m_project.GetTempFolder());
    EXPECT_NE(copy, outside);
    EXPECT_EQ(copy.rfind(folder, 0), 0u) << copy << " in " << folder;
    EXPECT_TRUE(helper.FileExists(texture));
}

TEST_F(ColorDialogTest, APictureObjectTakesThePicturesProportions)
{
    const std::string file = WritePicture("wide.png");  // 20 × 10
    const int index = AddObject(EPlPartType::Logo, 0, 0, 80, 10);
    CPlPart& part = Floor().Parts[index];
    part.AppearFill.texture = Wide(file);
    core->ApplyObjectPicture(part, 0);
    EXPECT_DOUBLE_EQ(part.Height, 40);
    EXPECT_NE(part.Picture, nullptr);

    const int box = AddObject(EPlPartType::Rectangle, 0, 0, 80, 10);
    Floor().Parts[box].AppearFill.texture = Wide(file);
    core->ApplyObjectPicture(Floor().Parts[box], 30);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].Width, 30);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].Height, 15);
}

TEST_F(ColorDialogTest, TheOnlyRoomsFloorColourIsTheFloorsToo)
{
    SetWalls({{0, 0, 400, 0}, {400, 0, 400, 300}, {400, 300, 0, 300}, {0, 300, 0, 0}});
    core->RebuildFloorPlan();
    ASSERT_EQ(core->m_floorPlan->GetRoomCount(), 1);
    core->ShowSelectionInfo(3, 0);
    EXPECT_EQ(core->m_editInfoKind, 3);
    helper.colorChoice = [](CPlColorDialogParams& params) { params.Appearance.color = 0x123456; };
    const int before = Snapshots();
    core->ChangeHomeEditColor(u"Floor color:");
    EXPECT_EQ(core->m_floorPlan->rooms[0].floorAppearance.color, 0x123456u);
    EXPECT_EQ(Floor().FloorAppear.color, 0x123456u);
    EXPECT_EQ(Snapshots(), before + 1);
}

TEST_F(ColorDialogTest, TheLinkOfARoomOpensTheRoomsManagerOnThatRoom)
{
    SetWalls({{0, 0, 400, 0}, {400, 0, 400, 300}, {400, 300, 0, 300}, {0, 300, 0, 0}});
    core->RebuildFloorPlan();
    ASSERT_EQ(core->m_floorPlan->GetRoomCount(), 1);
    core->ShowSelectionInfo(3, 0);
    helper.calls.clear();
    core->OpenHomeEditProperties();
    EXPECT_TRUE(helper.Called("ShowRoomManager 0"));

    helper.calls.clear();
    core->ShowSelectionInfo(0, -1);
    core->OpenHomeEditProperties();
    EXPECT_FALSE(helper.Called("ShowRoomManager 0")) << "an empty section links nowhere";
}

TEST_F(ColorDialogTest, TheEditSectionRecolorsTheFillAndCancelRecordsNothing)
{
    const int index = AddObject(EPlPartType::Rectangle, 0, 0, 80, 40);
    core->ShowSelectionInfo(1, index);
    ASSERT_EQ(core->m_editInfoKind, 1);
    const int before = Snapshots();
    helper.colorAnswers.push_back(1);
    core->ChangeHomeEditColor(u"Fill:");
    EXPECT_EQ(Snapshots(), before);

    helper.colorChoice = [](CPlColorDialogParams& params) {
        params.Appearance.color = 0x00AA00;
        params.FillStyle = 3;
    };
    core->ChangeHomeEditColor(u"Fill:");
    EXPECT_EQ(Floor().Parts[index].AppearFill.color, 0x00AA00u);
    EXPECT_EQ(Floor().Parts[index].FillStyle, 3);
    EXPECT_EQ(Snapshots(), before + 1);

    // An item that is gone clears the section.
    core->ShowSelectionInfo(1, index);
    Floor().Parts.clear();
    core->ChangeHomeEditColor(u"Fill:");
    EXPECT_EQ(core->m_editInfoKind, 0);
}

}  // namespace
