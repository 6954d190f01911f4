#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "drawing/pic_repos.h"
#include "foundation/file_refs.h"
#include "objects/part.h"
#include "tests/objects/objects_test_support.h"

namespace {

using mirvale_test::PartTest;
using mirvale_test::ReadPart;
using mirvale_test::ReadParts;
using mirvale_test::ScratchFolder;
using mirvale_test::SectionKeys;
using mirvale_test::SectionValue;
using mirvale_test::Wide;
using mirvale_test::WriteParts;
using Keys = std::vector<std::string>;

class PartKeysTest : public PartTest { };

CPlPart Present(EPlPartType type = EPlPartType::Rectangle)
{
    CPlPart part;
    part.Present = true;
    part.Type = type;
    return part;
}

// The text of one object written as "Part1".
CPlStringA WriteOne(CPlPart part, bool library = false)
{
    std::vector<CPlPart> parts{part};
    return WriteParts(parts, library);
}

TEST_F(PartKeysTest, DefaultTopLevelObjectWritesOnlyTheKeysItMust)
{
    EXPECT_EQ(SectionKeys(WriteOne(Present()), "Part1"),
              (Keys{"Type", "Width", "Height", "ZHeight", "PosX", "PosY", "Rotation", "PosZ", "AppearFill"}));
    EXPECT_EQ(SectionKeys(WriteOne(Present(EPlPartType::Door)), "Part1"),
              (Keys{"Type", "Width", "Height", "ZHeight", "PosX", "PosY", "Rotation", "PosZ", "HandleType",
                    "AppearFill", "Opened"}));
    CPlPart garage = Present(EPlPartType::Library);
    garage.LibObjID = 246;
    EXPECT_EQ(SectionKeys(WriteOne(garage, true), "Part1"),
              (Keys{"Type", "Width", "Height", "ZHeight", "PosZ", "HandleType", "AppearFill", "Opened", "LibObjID"}));
    EXPECT_EQ(SectionValue(WriteOne(Present()), "Part1", "Type"), "Rectangle");
}

TEST_F(PartKeysTest, EveryKeyWrittenInItsOrder)
{
    CPlPart part = Present(EPlPartType::MeasLine);
    part.Caption = u"A";
    part.Rotation3D = 1;
    part.Font = std::make_unique<CPlFont>();
    part.SubType = 2;
    part.Doorframe = true;
    part.LineColor = 1;
    part.FillStyle = 2;
    part.TextColor = 3;
    part.FrontColorEnable = true;
    part.EmissiveColor = 4;
    part.LineStyle = 1;
    part.Layer = 1;
    part.Locked = 2;
    part.SnapToWall = true;
    part.WallRotation = 90;
    part.FileLink = u"http://example.org";
    part.SoundClip = u"/s/a.wav";
    part.AppTag = 1;
    part.OverlayTexture = u"/s/o.png";
    part.Price = 5;
    part.CustomID = u"id";
    part.LibObjID = 7;
    part.UserLibID = 8;
    part.Lib3DImgIdx = 2;
    part.Lib3DImgPng = u"/s/strip.png";
    part.WrlProto = u"/s/a.wrl";
    part.WrlPrototype = u"Chair";
    part.WrlProtoWidth = 2;
    part.WrlProtoHeight = 3;
    part.WrlProtoZHeight = 4;
    part.GroupID = 9;
    EXPECT_EQ(SectionKeys(WriteOne(part, true), "Part1"),
              (Keys{"Type",        "Caption",        "Width",          "Height",          "ZHeight",
                    "PosZ",        "Rotation3D",     "Font",           "SubType",         "Doorframe",
                    "LineColor",   "FillStyle",      "TextColor",      "AppearFill",      "FrontColorEnable",
                    "AppearFront", "EmissiveColor",  "LineStyle",      "LineEnds",        "Layer",
                    "Locked",      "SnapToWall",     "WallRotation",   "FileLink",        "SoundClip",
                    "AppTag",      "OverlayTexture", "Price",          "CustomID",        "LibObjID",
                    "UserLibID",   "Lib3DImgIdx",    "Lib3DImgPng",    "WrlProto",        "WrlPrototype",
                    "WrlProtoStd", "WrlProtoWidth",  "WrlProtoHeight", "WrlProtoZHeight", "GroupID"}));
    const CPlStringA text = WriteOne(part);
    EXPECT_EQ(SectionValue(text, "Part1", "LineColor"), "0x000001");
    EXPECT_EQ(SectionValue(text, "Part1", "Type"), "MeasLine");
    EXPECT_EQ(SectionValue(text, "Part1", "UserLibID"), "<none>") << "only in libraries";

    CPlPart angle = Present(EPlPartType::Angle);
    angle.Angle = 45;
    EXPECT_EQ(SectionValue(WriteOne(angle), "Part1", "Angle"), "45");
    CPlPart polygon = Present(EPlPartType::Polygon);
    EXPECT_EQ(SectionValue(WriteOne(polygon), "Part1", "Polygon"), "<none>");
    polygon.Polygon.Points.emplace_back(1, 2);
    polygon.Polygon.Flags.push_back(false);
    EXPECT_EQ(SectionValue(WriteOne(polygon), "Part1", "Polygon"), WideToUtf8(polygon.Polygon.ToText()));
}

TEST_F(PartKeysTest, CaptionOfTwoLinesIsOneValue)
{
    CPlPart part = Present(EPlPartType::Label);
    part.Caption = u"First\r\nSecond";
    const CPlStringA text = WriteOne(part);
    EXPECT_EQ(SectionValue(text, "Part1", "Caption"), "First\\nSecond");
    EXPECT_EQ(ReadParts(text).front().Caption, u"First\r\nSecond");
}

TEST_F(PartKeysTest, ComplexObjectWritesItsMembersAfterIt)
{
    CPlPart complex = Present(EPlPartType::Complex);
    complex.GroupID = 4;
    complex.LineColor = 0x0000FF;
    CPlPart same = Present();
    same.LineColor = 0x0000FF;
    same.Layer = 3;  // a member's layer is its owner's
    CPlPart other = Present();
    other.LineColor = 0x00FF00;
    complex.SubParts = {same, other};

    CPlStringWriter writer;
    complex.Save(writer, "Part3", false, nullptr);
    const CPlStringA text = writer.GetText();
    EXPECT_NE(text.find("[Part3]\r\n"), std::string::npos);
    EXPECT_LT(text.find("[Part3]"), text.find("[Part3.1]"));
    EXPECT_LT(text.find("[Part3.1]"), text.find("[Part3.2]"));
    EXPECT_EQ(SectionValue(text, "Part3.1", "GroupID"), "4");
    EXPECT_EQ(SectionValue(text, "Part3.2", "GroupID"), "4");
    EXPECT_EQ(SectionValue(text, "Part3.1", "LineColor"), "<none>");
    EXPECT_EQ(SectionValue(text, "Part3.2", "LineColor"), "0x00FF00");
    EXPECT_EQ(SectionValue(text, "Part3.1", "Layer"), "<none>");
    EXPECT_EQ(SectionValue(text, "Part3.1", "PosX"), "100");
    EXPECT_EQ(complex.SubParts[0].GroupID, 4);

    // Read alone, a member that took its owner's line colour still has it unset.
    CPlStringReader reader(text, kPlCodePageUtf8);
    reader.FileVersion = 720;
    reader.ReadFirstSection();
    reader.ReadSection(nullptr);
    reader.ReadSection(nullptr);
    ASSERT_EQ(reader.SectionName, "Part3.1");
    CPlPart member;
    member.LoadFromReader(reader);
    EXPECT_TRUE(member.IsLoadedMember());
    EXPECT_EQ(member.LineColor, kPlPartUnset);
    EXPECT_EQ(member.TextColor, kPlPartUnset);
}

TEST_F(PartKeysTest, ColoursReadAsHexadecimalOrDecimal)
{
    EXPECT_EQ(ReadPart("LineColor=0xFF8000\r\n").LineColor, 0xFF8000u);
    EXPECT_EQ(ReadPart("LineColor=16744448\r\n").LineColor, 0xFF8000u);
    EXPECT_EQ(ReadPart("TextColor=0xEF112233\r\n").TextColor, 0xEF112233u);
    EXPECT_EQ(ReadPart("LineColor=red\r\n").LineColor, 0u) << "unreadable: the default";
}

TEST_F(PartKeysTest, LegacyTransparencyIsAFraction)
{
    struct Row {
        const char* value;
        int percent;
    } rows[] = {{"0.25", 25}, {"0.999", 100}, {"0", 0},   {"1", 100},  {"0.004", 0}, {"0.005", 1},
                {"x", 7},     {"nan", 7},     {"2.5", 7}, {"-0.5", 7}, {"1e300", 7}};
    for (const Row& row : rows) {
        CPlPart part = ReadPart(std::string("AppearFill=||0|0|0|0|-1|0|0|0|0|0|0|0xFFFFFF|0xFFFFFF|0xFFFFFF|"
                                            "0xFFFFFF|0xEFDEDEDE|0|7|0|\r\nTransparency=")
                                + row.value + "\r\n");
        EXPECT_EQ(part.AppearFill.transparency, row.percent) << row.value;
    }
}

TEST_F(PartKeysTest, DoorWithEqualWidthAndDepthGetsAThinLeaf)
{
    CPlPart door = ReadPart("Type=Door\r\nWidth=90\r\nHeight=90\r\n");
    EXPECT_EQ(door.Height, 3.0);
    EXPECT_EQ(door.AppearFill.color, 0xFDFDFDu);
    CPlPart other = ReadPart("Type=Door\r\nWidth=90\r\nHeight=5\r\n");
    EXPECT_EQ(other.Height, 5.0);
    // A colour the section gives stays, in either form, also for a door of no size.
    for (const char* colour :
         {"AppearFill=||0|0|0|0|-1|0|0|0|0|0|0|0xD9FFFF|0xFFFFFF|0xFFFFFF|0xFFFFFF|0xEFDEDEDE|0|0|0|",
          "FillColor=0xD9FFFF"}) {
        CPlPart chosen = ReadPart(std::string("Type=Door\r\nWidth=0\r\nHeight=0\r\n") + colour + "\r\n",
                                  std::string(colour).rfind("Fill", 0) == 0 ? 700 : 720);
        EXPECT_EQ(chosen.Height, 3.0) << colour;
        EXPECT_EQ(chosen.AppearFill.color, 0xD9FFFFu) << colour;
    }
}

TEST_F(PartKeysTest, MissingHeightComesFromTheLibraryOrTheType)
{
    EXPECT_EQ(ReadPart("Type=Window\r\nZHeight=-1\r\nLibObjID=55\r\n").ZHeight, 130.0);
    EXPECT_EQ(ReadPart("Type=Door\r\nZHeight=-1\r\n").ZHeight, 195.0);
    EXPECT_EQ(ReadPart("Type=LibraryObject\r\nZHeight=-1\r\nLibObjID=55\r\n").ZHeight, 100.0);
    EXPECT_EQ(ReadPart("Type=Window\r\n").ZHeight, 100.0);
    core.zHeights[55] = 72.5;
    EXPECT_EQ(ReadPart("Type=LibraryObject\r\nZHeight=-1\r\nLibObjID=55\r\n").ZHeight, 72.5);
}

TEST_F(PartKeysTest, OlderPrototypeKeysSplitTheirName)
{
    CPlPart old = ReadPart("WrlProto=a.wrl#Chair\r\n", 700);
    EXPECT_EQ(old.WrlProto, u"a.wrl");
    EXPECT_EQ(old.WrlPrototype, u"Chair");
    CPlPart current = ReadPart("WrlProto=a.wrl#Chair\r\n", 720);
    EXPECT_EQ(current.WrlProto, u"a.wrl#Chair");
    EXPECT_TRUE(current.WrlPrototype.IsEmpty());
    EXPECT_EQ(ReadPart("WrlProto=lib\\models\\a.wrl\r\n").WrlProto, u"lib/models/a.wrl");

    core.protos[812] = u"/proto/tree.wrl";
    EXPECT_EQ(ReadPart("LibObjID=812\r\n", 450).WrlProto, u"/proto/tree.wrl");
    EXPECT_TRUE(ReadPart("LibObjID=812\r\n", 500).WrlProto.IsEmpty());
}

TEST_F(PartKeysTest, UnsetColoursTakeTheDefaultsOfTheirSource)
{
    CPlOptions& options = *CPlOptions::GetInstance();
    options.DefLineColor = 0x0000FF;
    options.DefTextColor = 0x00FF00;
    options.DefFillColor = 0xABCDEF;
    options.DefFillStyle = 3;
    const std::string keys = "Type=Rectangle\r\n";
    CPlPart fromLibrary = ReadPart(keys, 720, kPlSourceMainLibrary);
    EXPECT_EQ(fromLibrary.LineColor, 0x0000FFu);
    EXPECT_EQ(fromLibrary.TextColor, 0x00FF00u);
    EXPECT_EQ(fromLibrary.AppearFill.color, 0xABCDEFu);
    EXPECT_EQ(fromLibrary.FillStyle, 3);
    EXPECT_EQ(fromLibrary.LineStyle, 0);
    CPlPart fromProject = ReadPart(keys, 720, kPlSourceProject);
    EXPECT_EQ(fromProject.LineColor, 0u);
    EXPECT_EQ(fromProject.TextColor, 0u);
    EXPECT_EQ(fromProject.AppearFill.color, 0xABCDEFu);
    EXPECT_EQ(fromProject.FillStyle, 0);
    EXPECT_EQ(fromProject.LibraryPageTypes, 1u);
    EXPECT_TRUE(fromProject.Present);
}

TEST_F(PartKeysTest, FillColourInsideTheAppearanceCountsFromVersion720)
{
    const std::string keys = "FillColor=0x112233\r\nAppearFill=||0|0|0|0|-1|0|0|0|0|0|0|0x445566|0xFFFFFF|0xFFFFFF|"
                             "0xFFFFFF|0xEFDEDEDE|0|0|0|\r\n";
    EXPECT_EQ(ReadPart(keys, 710).AppearFill.color, 0x112233u);
    EXPECT_EQ(ReadPart(keys, 720).AppearFill.color, 0x445566u);
}

TEST_F(PartKeysTest, LegacyFrontAndTextureKeys)
{
    CPlPart part = ReadPart("FrontColor=0x00FF00\r\nFrontTransp=30\r\nFrontTexture=/t/f.png\r\nTexture=/t/a.png\r\n");
    EXPECT_EQ(part.AppearFront->color, 0x00FF00u);
    EXPECT_EQ(part.AppearFront->transparency, 30);
    EXPECT_EQ(part.AppearFront->texture, u"/t/f.png");
    EXPECT_EQ(part.AppearFill.texture, u"/t/a.png");
    EXPECT_FALSE(part.FrontColorEnable);

    // Before version 601 a front colour that is switched on moves the texture to the front.
    CPlPart old = ReadPart("FrontColor=0x00FF00\r\nTexture=/t/a.png\r\nTransparency=0.4\r\n", 600);
    EXPECT_TRUE(old.FrontColorEnable);
    EXPECT_EQ(old.AppearFront->texture, u"/t/a.png");
    EXPECT_EQ(old.AppearFront->transparency, 40);
    EXPECT_TRUE(old.AppearFill.texture.IsEmpty());
    CPlPart hollow = ReadPart("Texture=/t/a.png\r\n", 600);
    EXPECT_FALSE(hollow.FrontColorEnable);
    EXPECT_EQ(hollow.AppearFill.texture, u"/t/a.png");

    EXPECT_EQ(ReadPart("Type=Window\r\nLibObjID=106\r\n", 600).Type, EPlPartType::Library);
    EXPECT_EQ(ReadPart("Type=Window\r\nLibObjID=106\r\n", 601).Type, EPlPartType::Window);
    EXPECT_EQ(ReadPart("Type=LibraryObject\r\nLibObjID=196\r\nHandleType=2\r\n", 700).HandleType, 4);
    EXPECT_EQ(ReadPart("Type=LibraryObject\r\nLibObjID=196\r\nHandleType=2\r\n", 701).HandleType, 2);
}

TEST_F(PartKeysTest, LibraryPagesSetTheirBits)
{
    CPlPart part = ReadPart("Library=Doors|My shelf||Basic\r\n");
    EXPECT_EQ(part.Library, u"Doors|My shelf||Basic");
    EXPECT_EQ(part.LibraryPageTypes, (1u << 2) | (1u << 30) | (1u << 1));
    EXPECT_EQ(core.pagesAsked, (std::vector<CPlStringW>{u"Doors", u"My shelf", u"Basic"}));
}

TEST_F(PartKeysTest, RepairsAfterReading)
{
    EXPECT_EQ(ReadPart("EmissiveColor=300\r\n").EmissiveColor, 44);
    EXPECT_EQ(ReadPart("EmissiveColor=-1\r\n").EmissiveColor, 255);
    EXPECT_EQ(ReadPart("Type=MeasLine\r\nAppTag=3\r\n").AppTag, 0);
    EXPECT_EQ(ReadPart("Type=MeasLine\r\nAppTag=1\r\n").AppTag, 1);
    EXPECT_EQ(ReadPart("Type=Line\r\nAppTag=3\r\n").AppTag, 3);
    EXPECT_EQ(ReadPart("Type=Nothing\r\nWidth=5\r\nWidth=6\r\nColour=1\r\n").Width, 6.0);
    EXPECT_EQ(ReadPart("Width=5\r\n").Type, EPlPartType::Rectangle);
    EXPECT_EQ(ReadPart("Opened=0\r\nSnapToWall=2\r\nDoorframe=x\r\n").Opened, false);
    EXPECT_EQ(ReadPart("SnapToWall=2\r\n").SnapToWall, true);
}

// Numbers that are not finite or that lie beyond any plan fall back to the default.
TEST_F(PartKeysTest, NumbersOutsideThePlanKeepTheirDefault)
{
    const char* values[] = {"nan", "inf", "-inf", "1e12", "-1e12", "1e300", "abc"};
    for (const char* value : values) {
        const std::string v = value;
        CPlPart part = ReadPart("PosX=" + v + "\r\nPosZ=" + v + "\r\nWidth=" + v + "\r\nZHeight=" + v
                                + "\r\nRotation=" + v + "\r\nRotation3D=" + v + "\r\nAngle=" + v
                                + "\r\nWallRotation=" + v + "\r\nWrlProtoWidth=" + v + "\r\n");
        EXPECT_EQ(part.PosX, 100.0) << value;
        EXPECT_EQ(part.PosZ, 0.0) << value;
        EXPECT_EQ(part.Width, 100.0) << value;
        EXPECT_EQ(part.ZHeight, 100.0) << value;
        EXPECT_EQ(part.Rotation, 0.0) << value;
        EXPECT_EQ(part.Rotation3D, 0.0) << value;
        EXPECT_EQ(part.Angle, 90.0) << value;
        EXPECT_EQ(part.WallRotation, 0.0) << value;
        EXPECT_EQ(part.WrlProtoWidth, 1.0) << value;
    }
    EXPECT_EQ(ReadPart("PosX=1e11\r\n").PosX, 1e11);
    EXPECT_EQ(ReadPart("PosX=-12.5\r\n").PosX, -12.5);
    EXPECT_EQ(ReadPart("SubType=70000\r\nLineEnds=-40000\r\n").SubType, 0);
    EXPECT_EQ(ReadPart("LineEnds=-40000\r\n").LineEnds, 0);
    EXPECT_EQ(ReadPart("SubType=5\r\n").SubType, 5);

    CPlPart font = ReadPart("Font=Arial|nan|1|0|1\r\n");
    ASSERT_NE(font.Font, nullptr);
    EXPECT_EQ(font.Font->Face, u"Arial");
    EXPECT_EQ(font.Font->Size, 11.0);
    EXPECT_TRUE(font.Font->Bold);

    CPlPart polygon = ReadPart("Type=Polygon\r\nPolygon=3|2|1;2;0|nan;4;1|5;6;1\r\n");
    ASSERT_EQ(polygon.Polygon.Count(), 2);
    EXPECT_EQ(polygon.Polygon.Points[1].x, 5.0);
    EXPECT_EQ(polygon.Polygon.Flags[1], true);
    EXPECT_EQ(polygon.Polygon.Orientation, 2);

    CPlPart tiles =
        ReadPart("AppearFill=||0|1|0|0|-1|inf|nan|0|0|0|0|0x445566|0xFFFFFF|0xFFFFFF|0xFFFFFF|0xEFDEDEDE|0|0|0|\r\n");
    EXPECT_TRUE(std::isfinite(tiles.AppearFill.tileWidth));
    EXPECT_TRUE(std::isfinite(tiles.AppearFill.tileHeight));
    EXPECT_EQ(tiles.AppearFill.tiles, 1);
}

TEST_F(PartKeysTest, TextsWithLineBreaksAndBackslashesSurviveSaveAndReload)
{
    const CPlStringW texts[] = {u"one\r\ntwo",         u"cr\ronly", u"lf\nonly", u"back\\slash",      u"\\n literally",
                                u"ends with \\",       u"\\\r\n",   u"\\\\r",    u"50% 100%0D%0A%25", u"",
                                u"C:\\new\\readme.txt"};
    for (const CPlStringW& text : texts) {
        CPlPart part = Present(EPlPartType::Label);
        part.Caption = text;
        part.FileLink = text;
        part.CustomID = text;
        part.WrlProto = u"/models/" + text.ReplaceAll(u"\\", u"") + u".wrl";
        part.WrlPrototype = text;
        part.SoundClip = u"/sounds/" + text + u".wav";
        part.OverlayTexture = u"/pictures/" + text + u".png";
        const CPlStringA written = WriteOne(part);
        CPlPart read = ReadParts(written).front();
        EXPECT_EQ(read.Caption, part.Caption);
        EXPECT_EQ(read.FileLink, part.FileLink);
        EXPECT_EQ(read.CustomID, part.CustomID);
        EXPECT_EQ(read.WrlProto, part.WrlProto);
        EXPECT_EQ(read.WrlPrototype, part.WrlPrototype);
        EXPECT_EQ(read.SoundClip, part.SoundClip);
        EXPECT_EQ(read.OverlayTexture, part.OverlayTexture);
        EXPECT_EQ(WriteOne(read), written);
    }
}

// A rich set of objects, a nested complex object and one without a number among them,
// written, read and written again.
TEST_F(PartKeysTest, WriteReadWriteIsByteIdentical)
{
    std::vector<CPlPart> parts;
    CPlPart box = Present();
    box.Caption = u"Box\r\nsecond line";
    box.PosX = 12.345678901;
    box.Rotation = 33.3;
    box.Rotation3D = 45;
    box.ZHeight = 80;
    box.LineColor = 0x102030;
    box.TextColor = 0x405060;
    box.AppearFill.color = 0x708090;
    box.AppearFill.transparency = 20;
    box.FrontColorEnable = true;
    box.AppearFront.Edit().color = 0x0A0B0C;
    box.Font = std::make_unique<CPlFont>();
    box.Font->Face = u"Arial";
    box.Font->Size = 9.5;
    box.Font->Italic = true;
    box.LineStyle = 2;
    box.FillStyle = 4;
    box.EmissiveColor = 12;
    box.Layer = 2;
    box.Locked = 1;
    box.FileLink = u"https://example.org/x";
    box.SoundClip = u"/sounds/ding.wav";
    box.OverlayTexture = u"/pictures/over.png";
    box.Price = 150;
    box.CustomID = u"A-1";
    box.LibObjID = 17;
    box.Lib3DImgIdx = 4;
    box.Lib3DImgPng = u"/strips/s.png";
    box.WrlProto = u"/models/box.wrl";
    box.WrlPrototype = u"Box";
    box.WrlProtoStd = true;
    box.WrlProtoWidth = 2.5;
    parts.push_back(box);

    CPlPart door = Present(EPlPartType::Door);
    door.Width = 90;
    door.Height = 4;
    door.SubType = 3;
    door.HandleType = 5;
    door.Opened = false;
    door.Doorframe = true;
    door.SnapToWall = true;
    door.WallRotation = 180;
    parts.push_back(door);

    CPlPart polygon = Present(EPlPartType::Polygon);
    for (auto [x, y] : {std::pair{0, 0}, {1000, 0}, {500, 1000}})
        polygon.Polygon.Points.emplace_back(x, y);
    polygon.Polygon.Flags = {false, true, false};
    polygon.Polygon.Orientation = 2;
    parts.push_back(polygon);

    CPlPart measure = Present(EPlPartType::MeasLine);
    measure.LineEnds = 3;
    measure.AppTag = 1;
    parts.push_back(measure);

    CPlPart complex = Present(EPlPartType::Complex);
    complex.GroupID = 1;
    complex.LineColor = 0x0000FF;
    complex.TextColor = 0x00FF00;
    complex.AppearFill.color = 0xFF0000;
    complex.LineStyle = 1;
    CPlPart inner = Present(EPlPartType::Complex);
    inner.LineColor = 0x0000FF;
    inner.TextColor = 0x00FF00;
    inner.LineStyle = 1;
    CPlPart leaf = Present();
    leaf.LineColor = 0x0000FF;
    leaf.TextColor = 0x00FF00;
    leaf.LineStyle = 1;
    CPlPart odd = Present(EPlPartType::Circle);
    odd.LineColor = 0x00FFFF;
    inner.SubParts = {leaf, odd};
    CPlPart member = Present(EPlPartType::Triangle);
    member.LineColor = 0x0000FF;
    member.TextColor = 0x00FF00;
    member.LineStyle = 1;
    complex.SubParts = {inner, member};
    parts.push_back(complex);

    CPlPart unnumbered = Present(EPlPartType::Complex);
    unnumbered.SubParts = {Present(EPlPartType::Ellipse)};
    parts.push_back(unnumbered);
    parts.push_back(Present(EPlPartType::Arrow));

    const CPlStringA first = WriteParts(parts);
    std::vector<CPlPart> read = ReadParts(first);
    ASSERT_EQ(read.size(), parts.size());
    const CPlStringA second = WriteParts(read);
    EXPECT_EQ(second, first);

    EXPECT_EQ(read[0].Caption, box.Caption);
    EXPECT_EQ(read[0].Font->Size, 9.5);
    EXPECT_EQ(read[0].SoundClip, box.SoundClip);
    EXPECT_EQ(read[1].HandleType, 5);
    EXPECT_FALSE(read[1].Opened);
    EXPECT_EQ(read[2].Polygon.Count(), 3);
    ASSERT_EQ(read[4].SubParts.size(), 2u);
    ASSERT_EQ(read[4].SubParts[0].SubParts.size(), 2u);
    EXPECT_EQ(read[4].SubParts[0].SubParts[0].LineColor, 0x0000FFu);
    EXPECT_EQ(read[4].SubParts[0].SubParts[1].LineColor, 0x00FFFFu);
    EXPECT_EQ(read[4].SubParts[0].LineColor, 0x0000FFu);
    EXPECT_EQ(read[4].SubParts[0].TextColor, 0x00FF00u);
    EXPECT_EQ(read[4].SubParts[1].LineStyle, 1);
    EXPECT_EQ(read[4].SubParts[0].GroupID, 1);
    EXPECT_EQ(read[4].SubParts[0].SubParts[0].GroupID, 1);
    ASSERT_EQ(read[5].SubParts.size(), 1u);
    EXPECT_EQ(read[5].SubParts[0].Type, EPlPartType::Ellipse);
    EXPECT_EQ(read[6].Type, EPlPartType::Arrow);
    EXPECT_TRUE(read[6].SubParts.empty());
    for (const CPlPart& part : read)
        EXPECT_TRUE(part.LoadedSection.IsEmpty());
}

TEST_F(PartKeysTest, StoredFileNamesAreRelativeToTheDocument)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string base = folder.Path() + "/";
    CPlPart part = Present();
    part.SoundClip = Wide(base + "sounds/ding.wav");
    part.OverlayTexture = Wide(base + "over lay.png");
    part.WrlProto = Wide(base + "models/chair.wrl");
    part.WrlPrototype = u"Chair";
    part.Lib3DImgIdx = 1;
    part.Lib3DImgPng = Wide("/elsewhere/strip.png");

    const CPlStringW path = Wide(base + "plan.mvp");
    {
        CPlIniWriter writer(path);
        ASSERT_TRUE(writer.IsOpen());
        part.Save(writer, "Part1", false, nullptr);
        ASSERT_TRUE(writer.Close());
    }
    CPlIniFileReader reader(path, kPlCodePageUtf8);
    reader.FileVersion = 720;
    ASSERT_TRUE(reader.ReadFirstSection());
    CPlPart read;
    read.LoadFromReader(reader);
    EXPECT_EQ(read.SoundClip, part.SoundClip);
    EXPECT_EQ(read.OverlayTexture, part.OverlayTexture);
    EXPECT_EQ(read.WrlProto, part.WrlProto);
    EXPECT_EQ(read.Lib3DImgPng, part.Lib3DImgPng);

    std::ifstream file(folder / "plan.mvp", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("SoundClip=sounds/ding.wav\r\n"), std::string::npos);
    EXPECT_NE(text.find("OverlayTexture=over lay.png\r\n"), std::string::npos);
    EXPECT_NE(text.find("Lib3DImgPng=/elsewhere/strip.png\r\n"), std::string::npos);
}

TEST_F(PartKeysTest, PictureBearingObjectLoadsItsPicture)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    CPlPicBuf* source = CreatePicBuf();
    source->Allocate(4, 3);
    source->FillRect(0, 0, 4, 3, 0x00FF00, 255);
    const std::string png = folder / "logo.png";
    ASSERT_TRUE(source->SavePng(Wide(png).CStr()));
    source->Release();

    const std::string appearance = "AppearFill=" + png
        + "||0|0|0|0|-1|0|0|0|0|0|0|0xFFFFFF|0xFFFFFF|0xFFFFFF|0xFFFFFF|"
          "0xEFDEDEDE|0|0|0|\r\n";
    {
        CPlPart logo = ReadPart("Type=Logo\r\n" + appearance);
        ASSERT_NE(logo.Picture, nullptr);
        EXPECT_EQ(logo.Picture->Width(), 4);
        CPlPart copy(logo);
        EXPECT_EQ(copy.Picture, logo.Picture);
        EXPECT_FALSE(logo.HasCapability(EPlCapability::LineColor));
    }
    EXPECT_EQ(ReadPart("Type=Rectangle\r\n" + appearance).Picture, nullptr) << "not picture-bearing";
    EXPECT_EQ(ReadPart("Type=Logo\r\nAppearFill=/missing.png||0|0|0|0|-1|0|0|0|0|0|0|0xFFFFFF|0xFFFFFF|0xFFFFFF|"
                       "0xFFFFFF|0xEFDEDEDE|0|0|0|\r\n")
                  .Picture,
              nullptr);
}

TEST_F(PartKeysTest, NestedComplexMembersKeepTheColoursTheyShareWithTheirOwner)
{
    // Written as the complex object writes them: the nested complex object and its member
    // leave out the colours they share with their owners.
    const CPlStringA text("[Part1]\r\nType=ComplexObject\r\nLineColor=0x0000FF\r\nTextColor=0x00FF00\r\nGroupID=1\r\n"
                          "[Part1.1]\r\nType=ComplexObject\r\nGroupID=1\r\n"
                          "[Part1.1.1]\r\nType=Rectangle\r\nGroupID=1\r\n"
                          "[Part1.2]\r\nType=Circle\r\nLineColor=0x123456\r\nGroupID=1\r\n");
    std::vector<CPlPart> parts = ReadParts(text);
    ASSERT_EQ(parts.size(), 1u);
    ASSERT_EQ(parts[0].SubParts.size(), 2u);
    const CPlPart& inner = parts[0].SubParts[0];
    EXPECT_EQ(inner.LineColor, 0x0000FFu);
    EXPECT_EQ(inner.TextColor, 0x00FF00u);
    ASSERT_EQ(inner.SubParts.size(), 1u);
    EXPECT_EQ(inner.SubParts[0].LineColor, 0x0000FFu);
    EXPECT_EQ(inner.SubParts[0].TextColor, 0x00FF00u);
    EXPECT_EQ(inner.BaseLineColor, 0x0000FFu);
    EXPECT_EQ(parts[0].SubParts[1].LineColor, 0x123456u);
    EXPECT_EQ(parts[0].SubParts[1].TextColor, 0x00FF00u);
}

TEST_F(PartKeysTest, RegroupingNeverSwallowsUnrelatedObjects)
{
    // A complex object without a number, an ordinary object after it, a complex object
    // with a number and an object that merely carries the same number.
    const CPlStringA text("[Part1]\r\nType=ComplexObject\r\nLineColor=0x0000FF\r\n"
                          "[Part1.1]\r\nType=Rectangle\r\n"
                          "[Part2]\r\nType=Ellipse\r\n"
                          "[Part3]\r\nType=ComplexObject\r\nGroupID=1\r\n"
                          "[Part4]\r\nType=Triangle\r\nGroupID=1\r\n"
                          "[Part9.1]\r\nType=Hexagon\r\nGroupID=1\r\n"
                          "[Part2.1]\r\nType=Octagon\r\n");
    std::vector<CPlPart> parts = ReadParts(text);
    ASSERT_EQ(parts.size(), 6u);
    ASSERT_EQ(parts[0].SubParts.size(), 1u);
    EXPECT_EQ(parts[0].SubParts[0].LineColor, 0x0000FFu);
    EXPECT_EQ(parts[1].Type, EPlPartType::Ellipse);
    EXPECT_TRUE(parts[2].SubParts.empty());
    EXPECT_EQ(parts[3].Type, EPlPartType::Triangle);
    EXPECT_EQ(parts[3].LineColor, 0u) << "an ordinary object gets the defaults";
    // Members without their complex object stay, with the document defaults.
    EXPECT_EQ(parts[4].Type, EPlPartType::Hexagon);
    EXPECT_EQ(parts[4].LineColor, 0u);
    EXPECT_EQ(parts[4].AppearFill.color, 0xD9FFFFu);
    EXPECT_EQ(parts[5].Type, EPlPartType::Octagon);
    EXPECT_EQ(parts[5].LineColor, 0u);
}

TEST_F(PartKeysTest, MembersJoinTheLatestSectionOfTheirOwnersName)
{
    // The clipboard's objects after a floor's: the same names again.
    std::vector<CPlPart> slots;
    for (const char* name : {"Part1", "Part1.1", "Part1", "Part1.1"}) {
        const std::string keys = std::string("[") + name
            + "]\r\nType=" + (std::string(name) == "Part1" ? "ComplexObject" : "Rectangle") + "\r\n";
        CPlStringReader reader(CPlStringA(keys), kPlCodePageUtf8);
        reader.FileVersion = 720;
        reader.ReadFirstSection();
        slots.emplace_back();
        slots.back().LoadFromReader(reader);
    }
    slots[3].PosX = 5;
    GroupLoadedMembers(slots);
    EXPECT_TRUE(slots[0].Present);
    EXPECT_FALSE(slots[1].Present);
    EXPECT_TRUE(slots[2].Present);
    EXPECT_FALSE(slots[3].Present);
    ASSERT_EQ(slots[0].SubParts.size(), 1u);
    ASSERT_EQ(slots[2].SubParts.size(), 1u);
    EXPECT_EQ(slots[2].SubParts[0].PosX, 5.0);

    // Run again (after a paste), the objects read before have forgotten their sections.
    GroupLoadedMembers(slots);
    EXPECT_EQ(slots[0].SubParts.size(), 1u);
}

TEST_F(PartKeysTest, NestingIsBoundedSoNoObjectRecursesWithoutLimit)
{
    std::string text;
    std::string name = "Part1";
    for (int level = 0; level < 40; ++level) {
        text += "[" + name + "]\r\nType=ComplexObject\r\n";
        name += ".1";
    }
    std::vector<CPlPart> parts = ReadParts(CPlStringA(text));
    ASSERT_EQ(parts.size(), 2u);
    int depth = 0;
    for (const CPlPart* part = &parts[0]; !part->SubParts.empty(); part = &part->SubParts[0])
        ++depth;
    EXPECT_EQ(depth, 32);
    depth = 0;
    for (const CPlPart* part = &parts[1]; !part->SubParts.empty(); part = &part->SubParts[0])
        ++depth;
    EXPECT_EQ(depth, 40 - 33 - 1);
}

}  // namespace
