// The small lists a floor or the project keeps in sections of its own: view layers,
// local origins, viewpoints, attachments and room definitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/attachments.h"
#include "document/floor_plan_def.h"
#include "document/local_coords.h"
#include "document/view_layers.h"
#include "document/viewpoints.h"
#include "foundation/ini_reader.h"
#include "foundation/ini_writer.h"
#include "tests/document/document_test_support.h"

using mirvale_test::Narrow;
using mirvale_test::Wide;

namespace {

// Feeds the first section of the text to the client.
void ReadSection(const std::string& text, IPlReadIniClient& client)
{
    CPlStringReader reader(CPlStringA(text), 65001);
    ASSERT_TRUE(reader.ReadFirstSection());
    reader.ReadSection(&client);
}

// The section's lines as written, without the clipboard header.
template <typename Client> std::string Written(Client& client, const char* section)
{
    CPlStringWriter writer;
    client.Save(writer, section);
    std::string text = writer.GetText();
    size_t start = text.find(std::string("[") + section + "]");
    return start == std::string::npos ? text : text.substr(start);
}

}  // namespace

// ---- View layers

TEST(ViewLayers, NewListIsOneVisibleUnnamedLayerAndSavesSo)
{
    CPlViewLayers layers;
    EXPECT_EQ(layers.GetCount(), 1);
    EXPECT_TRUE(layers.IsLayerVisible(0));
    EXPECT_EQ(layers.GetLayerOpacity(0), 0);
    EXPECT_EQ(Written(layers, "ViewLayers"), "[ViewLayers]\r\nCount=1\r\nActive=0\r\nVisibility3D=1\r\nLayer00=1|\r\n");
}

TEST(ViewLayers, AccessorsTolerateIndicesOutOfRange)
{
    CPlViewLayers layers;
    layers.AddLayer(u"B");
    EXPECT_FALSE(CPlViewLayers().RemoveLayer(0));
    EXPECT_TRUE(layers.IsLayerVisible(7));
    EXPECT_EQ(layers.GetLayerOpacity(-1), 0);
    EXPECT_TRUE(layers.GetLayerName(5).IsEmpty());
    layers.SetLayerName(9, u"x");
    layers.SwapLayers(0, 4);
    EXPECT_EQ(Narrow(layers.GetLayerName(1)), "B");
}

TEST(ViewLayers, ActiveLayerFallsBackToFirstVisible)
{
    CPlViewLayers layers;
    layers.AddLayer(u"1");
    layers.AddLayer(u"2");
    layers.Active = 1;
    layers.SetLayerVisible(1, false);
    EXPECT_EQ(layers.GetActiveLayer(), 0);
    layers.SetLayerVisible(0, false);
    EXPECT_EQ(layers.GetActiveLayer(), 2);
    layers.SetLayerVisible(2, false);
    EXPECT_EQ(layers.GetActiveLayer(), 0);
    EXPECT_TRUE(layers.IsLayerShownIn3D(1));
    layers.SetShowHiddenIn3D(false);
    EXPECT_FALSE(layers.IsLayerShownIn3D(1));
}

TEST(ViewLayers, ReadingRebuildsTheListInFileOrder)
{
    CPlViewLayers layers;
    ReadSection("[ViewLayers]\r\nCount=3\r\nLayer00=1|\r\nLayer01=0|Old\r\n", layers);
    ASSERT_EQ(layers.GetCount(), 2);
    EXPECT_FALSE(layers.IsLayerVisible(1));
    EXPECT_EQ(Narrow(layers.GetLayerName(1)), "Old");

    CPlViewLayers appended;
    ReadSection("[ViewLayers]\r\nLayer05=1|Walls|x\r\nLayer00=0|Furniture|50\r\nLayer09=0\r\n", appended);
    ASSERT_EQ(appended.GetCount(), 3);  // the default layer is kept without Count
    EXPECT_EQ(appended.GetLayerOpacity(1), 100);
    EXPECT_EQ(Narrow(appended.GetLayerName(2)), "Furniture");
    EXPECT_EQ(appended.GetLayerOpacity(2), 50);
    EXPECT_NE(Written(appended, "ViewLayers").find("Layer02=0|Furniture|50\r\n"), std::string::npos);
}

// ---- Local coordinates

TEST(LocalCoords, ValuesRoundTripAndShortLinesKeepDefaults)
{
    CPlLocalCoordsSet set;
    ReadSection("[LocalCoords]\r\nCoord0=Door|120.5|0|0\r\nCoordinate=A|10\r\nSelected=5\r\n", set);
    ASSERT_EQ(set.Origins.size(), 2u);
    EXPECT_EQ(set.Origins[1].Position.x, 10.0);
    EXPECT_EQ(set.Origins[1].Position.y, 0.0);
    EXPECT_EQ(set.Selected, 5);
    EXPECT_EQ(Written(set, "LocalCoords"),
              "[LocalCoords]\r\nCoord0=Door|120.5|0|0\r\nCoord1=A|10|0|0\r\nSelected=5\r\n");
    double x = 1, y = 2;
    set.LocalToPlan(x, y);
    EXPECT_EQ(x, 1.0);
    set.Selected = 0;
    set.LocalToPlan(x, y);
    EXPECT_EQ(x, 121.5);
    set.PlanToLocal(x, y);
    EXPECT_EQ(x, 1.0);
}

TEST(LocalCoords, FlipMirrorsEveryOrigin)
{
    CPlLocalCoordsSet set;
    set.Origins.emplace_back(u"A");
    set.Origins[0].Position = {12.5, 3};
    set.Selected = 0;
    set.Scale(-1, 1, nullptr);
    EXPECT_EQ(set.Origins[0].Position.x, -12.5);
    EXPECT_EQ(set.Origins[0].Position.y, 3.0);
    EXPECT_EQ(set.Selected, 0);
}

// ---- Viewpoints

TEST(Viewpoints, ValuesRoundTripAndShortLinesKeepDefaults)
{
    CPlViewpointSet set;
    ReadSection("[Viewpoints]\r\nVP0=Start|250|180|0|90|1|0|1|-1\r\nVP7=Hall\r\nVP0=Odd|1|2|3|4|x|0|true|5\r\n"
                "IncludeStd=0\r\nAllFloors=abc\r\n",
                set);
    ASSERT_EQ(set.Viewpoints.size(), 3u);
    const CPlViewpoint& hall = set.Viewpoints[1];
    EXPECT_EQ(Narrow(hall.Caption), "Hall");
    EXPECT_EQ(hall.NavigationType, 1);
    EXPECT_TRUE(hall.AutomaticHeight);
    EXPECT_EQ(hall.Pitch, -1.0);
    EXPECT_EQ(set.Viewpoints[2].NavigationType, 1);
    EXPECT_FALSE(set.Viewpoints[2].AutomaticHeight);
    EXPECT_FALSE(set.IncludeStandardViews);
    EXPECT_TRUE(set.AllFloors);
    std::string text = Written(set, "Viewpoints");
    EXPECT_EQ(text.substr(0, text.find("VP1")), "[Viewpoints]\r\nVP0=Start|250|180|0|90|1|0|1|-1\r\n");
    EXPECT_NE(text.find("VP1=Hall|0|0|0|0|1|0|1|-1\r\n"), std::string::npos);
    EXPECT_NE(text.find("IncludeStd=0\r\nAllFloors=1\r\n"), std::string::npos);
}

TEST(Viewpoints, TransformsTurnHeadingsAndRoundHeights)
{
    struct Row {
        double heading;
        int degrees;
        double expected;
    };
    for (const Row& row : std::vector<Row>{{350.7, 20, 10}, {-90, 0, -90}, {10, -30, -20}}) {
        CPlViewpointSet set;
        set.Viewpoints.push_back(CPlViewpoint({0, 0}, row.heading, 0, true, true, 0, u""));
        set.Rotate(row.degrees, nullptr);
        EXPECT_EQ(set.Viewpoints[0].Heading, row.expected) << row.heading;
    }
    CPlViewpointSet set;
    set.Viewpoints.push_back(CPlViewpoint({1, 1}, 0, 40, false, false, 0, u""));
    set.Scale(2, 2, 2, nullptr);
    EXPECT_EQ(set.Viewpoints[0].Height, 80.0);
    EXPECT_EQ(set.Viewpoints[0].NavigationType, 0);
    set.Translate(0, 0, 0.004, nullptr);
    EXPECT_EQ(set.Viewpoints[0].Height, 80.0);
}

// ---- Attachments

TEST(Attachments, ValuesRoundTrip)
{
    CPlAttachments set;
    // A reader of a file in /x/ maps a relative name into that folder; writing in the same
    // folder stores the bare name again.
    ReadSection("[Attachments]\r\nItem0=kitchen.jpg|Kitchen from the door|310|95.5|270|0\r\nItems=a.png\r\n", set);
    ASSERT_EQ(set.Items.size(), 2u);
    EXPECT_EQ(Narrow(set.Items[0].Caption), "Kitchen from the door");
    EXPECT_EQ(set.Items[0].Position.y, 95.5);
    EXPECT_EQ(set.Items[0].Angle, 270.0);
    EXPECT_EQ(set.Items[1].Floor, 0u);
    EXPECT_TRUE(set.Items[1].Caption.IsEmpty());
    std::string text = Written(set, "Attachments");
    EXPECT_NE(text.find("Item0=kitchen.jpg|Kitchen from the door|310|95.5|270|0\r\n"), std::string::npos);
    set.Clear();
    EXPECT_TRUE(set.Items.empty());
}

// ---- Room definitions

TEST(FloorPlanDef, RoomValueRoundTripsAndZeroCoordinatesAddNothing)
{
    CPlFloorPlanDef defs;
    ReadSection("[FloorPlanDef]\r\nFloorAppear1=ignored\r\nRoom3=Kitchen|0xFFFFFF|0xE0E0E0|100|0|400|0|0||\r\n"
                "Room1=A|0xFF|0xFF|0|0|0|0|0||\r\nRoom1=B|0xFF|0xFF|0|0|5|0|7||\r\n",
                defs);
    ASSERT_EQ(defs.Items.size(), 2u);
    EXPECT_EQ(Narrow(defs.Items[0].Name), "Kitchen");
    EXPECT_EQ(defs.Items[0].WallsAppear.color, 0xE0E0E0u);
    EXPECT_EQ(defs.Items[1].P2.x, 5.0);
    EXPECT_EQ(defs.Items[1].Attribute, 7);
    CPlStringWriter writer;
    EXPECT_EQ(Narrow(defs.Items[0].ToText(writer)), "Kitchen|0xFFFFFF|0xE0E0E0|100|0|400|0|0||");
    std::string text = Written(defs, "FloorPlanDef");
    size_t room1 = text.find("Room1="), floor1 = text.find("FloorAppear1="), walls1 = text.find("WallsAppear1="),
           room2 = text.find("Room2=");
    EXPECT_LT(room1, floor1);
    EXPECT_LT(floor1, walls1);
    EXPECT_LT(walls1, room2);
    CPlFloorPlanDef empty;
    EXPECT_EQ(Written(empty, "FloorPlanDef"), "[FloorPlanDef]\r\n");
}

TEST(FloorPlanDef, AppearanceKeysChangeTheLastRoom)
{
    CPlFloorPlanDef defs;
    CPlAppearance red;
    red.color = 0x0000FF;
    CPlStringWriter writer;
    std::string redText = Narrow(red.ToText(&writer));
    ReadSection("[FloorPlanDef]\r\nRoom1=A|0x1|0x2|1|0|2|0|0||\r\nRoom2=B|0x1|0x2|3|0|4|0|0||\r\nFloorAppear1="
                    + redText + "\r\n",
                defs);
    ASSERT_EQ(defs.Items.size(), 2u);
    EXPECT_EQ(defs.Items[0].FloorAppear.color, 1u);
    EXPECT_EQ(defs.Items[1].FloorAppear.color, 0x0000FFu);
}
