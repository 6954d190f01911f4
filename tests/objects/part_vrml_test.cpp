// Placed objects written into the exported VRML scene: placement, shapes, links and
// sounds, complex objects.

#include "tests/objects/objects_test_support.h"
#include "tests/objects/vrml_test_support.h"

namespace mirvale_test {
namespace {

// Centimetres at 3DZoom 100: one scene unit per metre.
constexpr double kScale = 0.01;

const char* const kRedMaterial =
    "Appearance {material Material {diffuseColor 0.50 0.00 0.00 emissiveColor 0.50 0.00 0.00 transparency 0.00}}";

class PartVrmlTest : public PartTest {
protected:
    std::string Write(const CPlPart& part, const CPlStringW& folder = CPlStringW())
    {
        MemoryStream out;
        part.WriteVrml(out.File(), u"library.wrl#", folder, kScale, walls, nullptr, state);
        return out.Text();
    }
    // The text between "crossSection [" and "]".
    static std::string CrossSection(const std::string& text)
    {
        const size_t start = text.find("crossSection [");
        if (start == std::string::npos)
            return "<none>";
        const size_t from = start + 14;
        return text.substr(from, text.find(']', from) - from);
    }

    FakeSnapWalls walls;
    CPlVrmlWriterState state;
    ScratchFolder scratch;
};

TEST_F(PartVrmlTest, RectangleIsAStretchedUnitBoxSharingItsAppearance)
{
    const CPlPart box = ScenePart(EPlPartType::Rectangle, 100, 200, 100, 50, 80);
    EXPECT_EQ(Write(box),
              std::string("Transform {translation 1.000 0.000 2.000 rotation 0 1 0 -0.0000 scale 1.000 0.800 0.500\r\n"
                          " children Rectangle {appearance DEF PL_WRLAPP_1 ")
                  + kRedMaterial + "}}\r\n");
    EXPECT_EQ(Write(box),
              "Transform {translation 1.000 0.000 2.000 rotation 0 1 0 -0.0000 scale 1.000 0.800 0.500\r\n"
              " children Rectangle {appearance USE PL_WRLAPP_1}}\r\n");
}

TEST_F(PartVrmlTest, ObjectsTooSmallOrNotIn3DWriteNothing)
{
    const struct {
        double width;
        double depth;
        double height;
    } sizes[] = {{0, 50, 80}, {100, -1, 80}, {100, 50, 0}, {0.09, 50, 80}, {100, 0.099, 80}, {100, 50, 0.05}};
    for (const auto& size : sizes) {
        const CPlPart part = ScenePart(EPlPartType::Rectangle, 0, 0, size.width, size.depth, size.height);
        EXPECT_EQ(Write(part), "") << size.width << " " << size.depth << " " << size.height;
    }
    CPlPart hidden = ScenePart(EPlPartType::Rectangle, 0, 0, 100, 100, 100);
    hidden.AppearFill.color = 0xEF0000FF;
    CPlPart line = ScenePart(EPlPartType::Line, 0, 0, 100, 100, 100);
    EXPECT_EQ(Write(hidden) + Write(line), "");
    EXPECT_EQ(state.AppearanceCache().size(), 0u);
}

TEST_F(PartVrmlTest, RotatedAndTiltedObjectsTakeTheirForms)
{
    CPlPart part = ScenePart(EPlPartType::Circle, 0, 0, 100, 100, 100);
    part.Rotation = 90;
    part.PosZ = 50;
    EXPECT_EQ(Write(part).substr(0, 98),
              "Transform {translation 0.000 0.500 0.000 rotation 0 1 0 -1.5708 scale 1.000 1.000 1.000\r\n children");
    part.Rotation3D = 30;
    EXPECT_EQ(Write(part),
              "Transform {translation 0.000 0.500 0.000 rotation 0 1 0 -1.5708\r\n"
              " children Transform {rotation 1 0 0 0.5236 scale 1.000 1.000 1.000\r\n"
              "  children Circle {appearance USE PL_WRLAPP_1}}}\r\n");
}

TEST_F(PartVrmlTest, PolygonIsAnExtrusionOfACleanedCopyOfItsOutline)
{
    CPlPart part = ScenePart(EPlPartType::Polygon, 0, 0, 200, 100, 50);
    part.Polygon.Points = {{0, 0}, {1000, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    part.Polygon.Flags = {false, false, false, false, false};
    part.Polygon.Orientation = 1;
    const CPlDPolygon stored = part.Polygon;
    const std::string text = Write(part);
    EXPECT_EQ(text,
              "Transform {translation 0.000 0.000 0.000 rotation 0 1 0 -0.0000 scale 2.000 0.500 1.000\r\n"
              " children Shape { appearance DEF PL_WRLAPP_1 "
                  + std::string(kRedMaterial)
                  + " geometry Extrusion { crossSection [0.000 0.000 1.000 0.000 1.000 1.000 0.000 1.000 0.000 0.000 ] "
                    "convex FALSE ccw TRUE }}\r\n}\r\n");
    EXPECT_EQ(part.Polygon.Count(), stored.Count());

    part.Polygon.Orientation = 2;
    part.Polygon.Points = {{0, 0}, {0, 0}, {1000, 0}, {1000, 0}};
    part.Polygon.Flags = {false, false, false, false};
    EXPECT_EQ(Write(part), "");
}

TEST_F(PartVrmlTest, CurvedPointAddsNinePointsOnItsCurve)
{
    CPlPart part = ScenePart(EPlPartType::Polygon, 0, 0, 200, 100, 50);
    part.Polygon.Points = {{100, 100}, {900, 100}, {900, 900}, {100, 900}};
    part.Polygon.Flags = {false, true, false, false};
    const std::string section = CrossSection(Write(part));
    std::vector<double> numbers;
    for (size_t at = 0; at < section.size();) {
        size_t used = 0;
        numbers.push_back(std::stod(section.substr(at), &used));
        at += used + 1;
    }
    ASSERT_EQ(numbers.size(), 2u * (4 + 9 + 1)) << section;
    EXPECT_EQ(section.substr(section.size() - 12), "0.100 0.100 ");
    EXPECT_EQ(section.substr(0, 24), "0.100 0.100 0.900 0.100 ");
    // Between point 1 and point 2, bulging out beyond the straight edge x = 0.9.
    for (int k = 0; k < 9; ++k) {
        const double x = numbers[4 + 2 * k];
        const double y = numbers[5 + 2 * k];
        EXPECT_GE(x, 0.9) << k;
        EXPECT_GT(y, 0.1) << k;
        EXPECT_LT(y, 0.9) << k;
    }
    EXPECT_GT(numbers[4 + 8], 0.9);
    EXPECT_EQ(section.substr(2 * 12 + 9 * 12, 12), "0.900 0.900 ");
}

TEST_F(PartVrmlTest, TiledRectangleIsATexturedBox)
{
    CPlPart part = ScenePart(EPlPartType::Rectangle, 0, 0, 100, 50, 80);
    part.AppearFill.tiles = 1;
    part.AppearFill.tileWidth = 25;
    part.AppearFill.generatedFile = Wide(scratch.Write("tiles.png", "png"));
    const std::string text = Write(part);
    EXPECT_NE(text.find(" children Shape { appearance Appearance {texture DEF PL_WRLTEX_1 "), std::string::npos)
        << text;
    EXPECT_NE(text.find("coordIndex [3 2 1 0 -1, 4 5 6 7 -1, 0 1 5 4 -1, 2 3 7 6 -1, 3 0 4 7 -1, 1 2 6 5 -1] "
                        "texCoord TextureCoordinate { point [1 1, 0 1, 0 0, 1 0, 0 1.600, 1 1.600, 0.500 1.600, "
                        "0.500 0] } texCoordIndex [3 0 1 2 -1, 3 0 1 2 -1, 6 4 2 7 -1, 6 4 2 7 -1, 5 4 2 3 -1, "
                        "5 4 2 3 -1] solid TRUE }}\r\n}\r\n"),
              std::string::npos)
        << text;
}

TEST_F(PartVrmlTest, OwnPrototypeIsScaledToTheUnitBoxOnlyWhenItsSizeIsNotOne)
{
    CPlPart part = ScenePart(EPlPartType::Imported, 0, 0, 100, 100, 100);
    part.WrlProto = u"/models/lamp.wrl";
    part.WrlProtoStd = false;
    part.WrlProtoWidth = part.WrlProtoHeight = part.WrlProtoZHeight = 1.0;
    MemoryStream declarations;
    part.DeclareVrmlPrototypes(declarations.File(), u"library.wrl#", CPlStringW(), state);
    EXPECT_EQ(Write(part),
              "Transform {translation 0.000 0.000 0.000 rotation 0 1 0 -0.0000 scale 1.000 1.000 1.000\r\n"
              " children Imported1 {}}\r\n");
    part.WrlProtoWidth = 2.0;
    part.WrlProtoZHeight = 4.0;
    EXPECT_NE(Write(part).find(" children Transform {scale 0.500 1.000 0.250 children Imported1 {} }}\r\n"),
              std::string::npos);
}

TEST_F(PartVrmlTest, WindowPictureAndOverlayUseTheirPrototypes)
{
    ASSERT_TRUE(scratch.Ok());
    CPlPart window = ScenePart(EPlPartType::Window, 0, 0, 100, 20, 120);
    window.SubType = 2;
    window.LineColor = 0x0000FF;
    EXPECT_NE(Write(window).find(" children WindowSub2 {appearance DEF PL_WRLAPP_1 " + std::string(kRedMaterial)
                                 + " colorW 1.00 0.00 0.00}}\r\n"),
              std::string::npos);

    const std::string photo = scratch.Write("photo.jpg", "jpeg");
    CPlPart picture = ScenePart(EPlPartType::Library, 0, 0, 100, 2, 80);
    picture.LibObjID = 171;
    picture.AppearFill.texture = Wide(photo);
    MemoryStream declarations;
    picture.DeclareVrmlPrototypes(declarations.File(), u"library.wrl#", CPlStringW(), state);
    EXPECT_EQ(Write(picture),
              "Transform {translation 0.000 0.000 0.000 rotation 0 1 0 -0.0000 scale 1.000 0.800 0.020\r\n"
              "  children UserPicLibraryObject171 {color 1.00 0.00 0.00 urlTexture \"file://"
                  + photo + "\"}}\r\n");

    CPlPart overlay = picture;
    overlay.LibObjID = 267;
    overlay.AppearFill.texture.Clear();
    overlay.OverlayTexture = Wide(scratch / "missing.png");
    const std::string text = Write(overlay);
    EXPECT_NE(text.find("  children OverlayLibraryObject267 {appearance "), std::string::npos) << text;
    EXPECT_NE(text.find(" urlTexture \"\"}}\r\n"), std::string::npos) << text;
}

TEST_F(PartVrmlTest, LinkWrapsTheObjectInAnAnchorAndWinsOverTheSound)
{
    ASSERT_TRUE(scratch.Ok());
    CPlPart part = ScenePart(EPlPartType::Circle, 0, 0, 100, 100, 100);
    part.SoundClip = Wide(scratch.Write("bell.wav", "RIFF"));
    const struct {
        const char16_t* link;
        const char* url;
    } rows[] = {
        {u"http://example.org/a", "http://example.org/a"},
        {u"HTTPS://Example.org/b", "HTTPS://Example.org/b"},
        {u"C:\\docs\\a.pdf", "file://C:\\\\docs\\\\a.pdf"},
        {u"/docs/x\" } Shape {", "file:///docs/x\\\" } Shape {"},
    };
    for (const auto& row : rows) {
        part.FileLink = row.link;
        const std::string text = Write(part);
        EXPECT_EQ(text.substr(0, text.find("Transform")),
                  std::string("Anchor { url \"") + row.url + "\" parameter \"target=_blank\" children\r\n");
        EXPECT_EQ(text.substr(text.size() - 7), "}}\r\n}\r\n");
        EXPECT_EQ(text.find("Sound"), std::string::npos);
    }
    EXPECT_EQ(state.GetVrmlRoutes(), "");

    CPlOptions::GetInstance()->Opt3DExportFileLinks = false;
    EXPECT_EQ(Write(part).substr(0, 15), "Group { childre");
}

TEST_F(PartVrmlTest, EachSoundGetsItsNumberAndItsRoute)
{
    ASSERT_TRUE(scratch.Ok());
    const std::string clip = scratch.Write("bell.wav", "RIFF");
    CPlPart part = ScenePart(EPlPartType::Circle, 0, 0, 100, 100, 100);
    part.SoundClip = Wide(clip);
    const std::string first = Write(part);
    EXPECT_EQ(
        first,
        "Group { children [\r\n DEF PL_SNDTOUCH_1 TouchSensor {}\r\n Sound { source DEF PL_SND_1 AudioClip { url "
        "\"file://"
            + clip
            + "\"}}\r\n Transform {translation 0.000 0.000 0.000 rotation 0 1 0 -0.0000 scale 1.000 1.000 1.000\r\n"
              " children Circle {appearance DEF PL_WRLAPP_1 "
            + kRedMaterial + "}}\r\n]}\r\n");
    EXPECT_NE(Write(part).find("DEF PL_SND_2 AudioClip"), std::string::npos);
    EXPECT_EQ(state.GetVrmlRoutes(),
              "ROUTE PL_SNDTOUCH_1.touchTime TO PL_SND_1.startTime\r\n"
              "ROUTE PL_SNDTOUCH_2.touchTime TO PL_SND_2.startTime\r\n");

    part.SoundClip = Wide(scratch / "missing.wav");
    EXPECT_EQ(Write(part).substr(0, 10), "Transform ");
}

TEST_F(PartVrmlTest, ComplexObjectPlacesItsMembersInItsOwnFrame)
{
    ASSERT_TRUE(scratch.Ok());
    CPlPart group = ScenePart(EPlPartType::Complex, 100, 200, 200, 100, 100);
    EXPECT_EQ(Write(group), "");
    group.SoundClip = Wide(scratch.Write("bell.wav", "RIFF"));
    EXPECT_EQ(Write(group), "");

    // Members are in thousandths of the group's width (both plan axes) and height.
    CPlPart member = ScenePart(EPlPartType::Rectangle, 500, 0, 500, 250, 250);
    member.SoundClip = group.SoundClip;
    group.SoundClip.Clear();
    group.SubParts = {member};
    EXPECT_EQ(Write(group),
              "Transform {translation 1.000 0.000 2.000 rotation 0 1 0 -0.0000 children [\r\n"
              "Transform {translation 1.000 0.000 0.000 rotation 0 1 0 -0.0000 scale 1.000 0.250 0.500\r\n"
              " children Rectangle {appearance DEF PL_WRLAPP_1 "
                  + std::string(kRedMaterial) + "}}\r\n]}\r\n");
    EXPECT_EQ(state.GetVrmlRoutes(), "");
}

TEST_F(PartVrmlTest, NestedComplexObjectsKeepTheirRealSizes)
{
    CPlPart outer = ScenePart(EPlPartType::Complex, 0, 0, 200, 200, 100);
    CPlPart inner = ScenePart(EPlPartType::Complex, 500, 0, 500, 500, 1000);  // 100 wide at x 100
    inner.SubParts = {ScenePart(EPlPartType::Rectangle, 1000, 0, 1000, 1000, 1000)};  // 100 wide at x 100 of inner
    outer.SubParts = {inner};
    EXPECT_EQ(Write(outer),
              "Transform {translation 0.000 0.000 0.000 rotation 0 1 0 -0.0000 children [\r\n"
              "Transform {translation 1.000 0.000 0.000 rotation 0 1 0 -0.0000 children [\r\n"
              "Transform {translation 1.000 0.000 0.000 rotation 0 1 0 -0.0000 scale 1.000 1.000 1.000\r\n"
              " children Rectangle {appearance DEF PL_WRLAPP_1 "
                  + std::string(kRedMaterial) + "}}\r\n]}\r\n]}\r\n");
}

}  // namespace
}  // namespace mirvale_test
