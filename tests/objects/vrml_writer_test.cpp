// Shared appearances and textures of one scene export: defined once, used by name
// afterwards, numbered from 1 in every export.

#include <clocale>

#include "tests/objects/objects_test_support.h"
#include "tests/objects/vrml_test_support.h"

namespace mirvale_test {
namespace {

class VrmlAppearanceTest : public PartTest {
protected:
    // A surface with a texture file that exists.
    CPlAppearance Textured(const std::string& name)
    {
        CPlAppearance appearance;
        appearance.texture = Wide(scratch.Write(name, "picture bytes"));
        return appearance;
    }
    std::string FileUrl(const std::string& name) { return "file://" + (scratch / name); }

    ScratchFolder scratch;
    CPlVrmlWriterState state;
    CPlStringW noFolder;
};

TEST_F(VrmlAppearanceTest, MaterialTextFollowsColourEmissionAndTransparency)
{
    struct Row {
        uint32_t color;
        int emissive;
        int transparency;
        const char* expected;
    } rows[] = {
        {0x0000FF, 0, 0,
         "appearance DEF PL_WRLAPP_1 Appearance {material Material {diffuseColor 0.50 0.00 0.00 emissiveColor 0.50 "
         "0.00 0.00 transparency 0.00}}"},
        {0x0000FF, 255, 0,
         "appearance DEF PL_WRLAPP_1 Appearance {material Material {diffuseColor 0.00 0.00 0.00 emissiveColor 1.00 "
         "0.00 0.00 transparency 0.00}}"},
        {0x00FF00, 0, 25,
         "appearance DEF PL_WRLAPP_1 Appearance {material Material {diffuseColor 0.00 0.50 0.00 emissiveColor 0.00 "
         "0.50 0.00 transparency 0.25}}"},
    };
    for (const Row& row : rows) {
        state.ResetVrmlWriterState();
        CPlPart part = ScenePart(EPlPartType::Rectangle, 0, 0, 100, 50, 80);
        part.AppearFill.color = row.color;
        part.AppearFill.transparency = static_cast<int16_t>(row.transparency);
        part.EmissiveColor = row.emissive;
        EXPECT_EQ(part.VrmlAppearanceText(noFolder, 0, 0, state), row.expected) << row.emissive;
    }
}

TEST_F(VrmlAppearanceTest, EqualSurfacesShareOneDefinitionUnlessTheirEmissionDiffers)
{
    CPlPart first = ScenePart(EPlPartType::Rectangle, 0, 0, 100, 50, 80);
    CPlPart second = first;
    CPlPart glowing = first;
    glowing.EmissiveColor = 100;
    EXPECT_EQ(first.VrmlAppearanceText(noFolder, 0, 0, state).substr(0, 36), "appearance DEF PL_WRLAPP_1 Appearanc");
    EXPECT_EQ(second.VrmlAppearanceText(noFolder, 0, 0, state), "appearance USE PL_WRLAPP_1");
    EXPECT_EQ(glowing.VrmlAppearanceText(noFolder, 0, 0, state).substr(0, 26), "appearance DEF PL_WRLAPP_2");
    EXPECT_EQ(state.AppearanceCache().size(), 2u);
}

TEST_F(VrmlAppearanceTest, AppearanceAndTextureNamesShareOneCounterThatRestartsEachExport)
{
    ASSERT_TRUE(scratch.Ok());
    const CPlAppearance wood = Textured("wood.jpg");
    CPlAppearance plain;
    plain.color = 0x123456;
    CPlAppearance missing;
    missing.texture = Wide(scratch / "gone.jpg");

    EXPECT_EQ(state.ShareAppearance(plain, 0, noFolder).substr(0, 13), "DEF PL_WRLAPP");
    EXPECT_EQ(state.VrmlTextureNode(missing, true, noFolder), "");
    EXPECT_EQ(state.VrmlTextureNode(wood, true, noFolder),
              "DEF PL_WRLTEX_2 ImageTexture {repeatS FALSE repeatT FALSE url \"" + FileUrl("wood.jpg") + "\"}");
    CPlAppearance other = plain;
    other.color = 0x654321;
    EXPECT_EQ(state.ShareAppearance(other, 0, noFolder).substr(0, 15), "DEF PL_WRLAPP_3");
    EXPECT_EQ(state.VrmlTextureNode(wood, true, noFolder), "USE PL_WRLTEX_2");
    EXPECT_EQ(state.TextureCache().size(), 1u);

    state.AddVrmlRoute("ROUTE a.b TO c.d\r\n");
    EXPECT_EQ(state.NextSoundNumber(), 1);
    EXPECT_EQ(state.NextDoorFrameNumber(), 1);
    state.ResetVrmlWriterState();
    EXPECT_EQ(state.GetVrmlRoutes(), "");
    EXPECT_EQ(state.NextSoundNumber(), 1);
    EXPECT_EQ(state.NextDoorFrameNumber(), 1);
    EXPECT_EQ(state.VrmlTextureNode(wood, true, noFolder).substr(0, 16), "DEF PL_WRLTEX_1 ");
}

TEST_F(VrmlAppearanceTest, TextureWithoutTilesIsComparedAndWrittenWithoutThem)
{
    ASSERT_TRUE(scratch.Ok());
    CPlAppearance tiled = Textured("floor.jpg");
    tiled.tiles = 1;
    tiled.tileWidth = 0;  // tiles not drawn, so the file itself is the export texture
    CPlAppearance untiled = tiled;
    untiled.tiles = 0;
    EXPECT_EQ(state.VrmlTextureNode(tiled, false, noFolder),
              "DEF PL_WRLTEX_1 ImageTexture {repeatS FALSE repeatT FALSE url \"" + FileUrl("floor.jpg") + "\"}");
    EXPECT_EQ(state.VrmlTextureNode(untiled, true, noFolder), "USE PL_WRLTEX_1");
    EXPECT_EQ(VrmlImageTextureText(tiled, noFolder),
              "ImageTexture {repeatS TRUE repeatT TRUE url \"" + FileUrl("floor.jpg") + "\"}");
}

TEST_F(VrmlAppearanceTest, TexturedSurfaceGivesTheGreyMaterialWithItsTexture)
{
    ASSERT_TRUE(scratch.Ok());
    CPlPart part = ScenePart(EPlPartType::Circle, 0, 0, 100, 50, 80);
    part.AppearFill = Textured("marble.png");
    EXPECT_EQ(part.VrmlAppearanceText(noFolder, 0, 0, state),
              "appearance DEF PL_WRLAPP_1 Appearance {texture ImageTexture {repeatS FALSE repeatT FALSE url \""
                  + FileUrl("marble.png") + "\"} material Material {diffuseColor .6 .6 .6 emissiveColor .4 .4 .4 }}");
}

TEST_F(VrmlAppearanceTest, TiledPolygonGetsTextureTransformHalvedForCheckersAndBricks)
{
    ASSERT_TRUE(scratch.Ok());
    CPlPart part = ScenePart(EPlPartType::Polygon, 0, 0, 200, 100, 10);
    part.AppearFill = Textured("tiles.png");
    part.AppearFill.tiles = 1;
    part.AppearFill.tileWidth = 50;
    part.AppearFill.tileHeight = 25;
    part.AppearFill.tileAngle = 0;
    part.AppearFill.generatedFile = Wide(scratch.Write("generated.png", "generated"));
    // su = 200 / 50 = 4; r = 100 / 200 * 50 / 25 = 1; rotation 180 degrees.
    const std::string grid = part.VrmlAppearanceText(noFolder, 0, 0, state);
    EXPECT_EQ(grid,
              "appearance Appearance {texture DEF PL_WRLTEX_1 ImageTexture {repeatS TRUE repeatT TRUE url \""
                  + FileUrl("generated.png")
                  + "\"}\r\n    textureTransform TextureTransform {scale 4.000 4.000 rotation 3.1416}}");
    part.AppearFill.tilePattern = kPlTilePatternBricks;
    EXPECT_NE(part.VrmlAppearanceText(noFolder, 0, 0, state).find("scale 2.000 2.000 rotation 3.1416}}"),
              std::string::npos);
}

TEST_F(VrmlAppearanceTest, SeparateFrontUsesTheFillUnlessItsOwnColourIsOn)
{
    CPlPart part = ScenePart(EPlPartType::Library, 0, 0, 100, 50, 80);
    part.LibObjID = 21;  // a library item with a front of its own
    ASSERT_TRUE(part.HasCapability(EPlCapability::Library3D));
    part.AppearFront.Edit().color = 0xFF0000;
    part.FrontColorEnable = false;
    const std::string shared = part.VrmlAppearanceText(noFolder, 0, 0, state);
    EXPECT_NE(shared.find("}} appearanceFront USE PL_WRLAPP_1"), std::string::npos) << shared;
    part.FrontColorEnable = true;
    EXPECT_EQ(part.VrmlAppearanceText(noFolder, 0, 0, state).substr(0, 60),
              "appearance USE PL_WRLAPP_1 appearanceFront DEF PL_WRLAPP_2 A");
}

TEST_F(VrmlAppearanceTest, WindowFrameTakesTheLineColour)
{
    CPlPart window = ScenePart(EPlPartType::Window, 0, 0, 100, 20, 120);
    window.LineColor = 0x00FF00;
    EXPECT_NE(window.VrmlAppearanceText(noFolder, 0, 0, state).find("diffuseColor 0.00 0.50 0.00"), std::string::npos);
}

TEST_F(VrmlAppearanceTest, NumbersStayInCConventionsUnderAGermanLocale)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing: run ./mirvale's set-up";
    CPlPart part = ScenePart(EPlPartType::Rectangle, 150, 0, 100, 50, 80);
    MemoryStream out;
    FakeSnapWalls walls;
    part.WriteVrml(out.File(), u"lib.wrl#", noFolder, 0.01, walls, nullptr, state);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(out.Text().substr(0, 30), "Transform {translation 1.500 0");
}

TEST(VrmlQuotedStrings, QuotesAndBackslashesAreEscaped)
{
    EXPECT_EQ(EscapeVrmlString("a\"b\\c"), "a\\\"b\\\\c");
    EXPECT_EQ(VrmlQuotedText(u"x\"}} Shape {"), "x\\\"}} Shape {");
    EXPECT_EQ(VrmlQuotedText(u"\u00e9"), "\xc3\xa9");
}

TEST(VrmlQuotedStrings, IdentifiersAreTheNamesVrmlAccepts)
{
    const struct {
        const char16_t* name;
        bool ok;
    } rows[] = {
        {u"Chair", true},   {u"_chair2", true}, {u"Stuhl\u00fc", true}, {u"a-b", true},   {u"", false},
        {u"2chair", false}, {u"-a", false},     {u"+a", false},         {u"a b", false},  {u"a\"b", false},
        {u"a#b", false},    {u"a.b", false},    {u"a{b", false},        {u"a}b", false},  {u"a[b]", false},
        {u"a,b", false},    {u"a'b", false},    {u"a\\b", false},       {u"a\nb", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsVrmlIdentifier(row.name), row.ok) << WideToUtf8(row.name);
}

}  // namespace
}  // namespace mirvale_test
