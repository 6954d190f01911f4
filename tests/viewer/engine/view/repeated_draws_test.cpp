// Draws that repeat the draw before them exactly are left out only where
// that cannot change a pixel: the frame is the same to the byte with and
// without leaving them out.
#include "tests/viewer/engine/view/view_test_support.h"

#include "tests/viewer/engine/render/render_test_support.h"

#include <algorithm>
#include <cstring>

using namespace view_test;

namespace {

const std::string Red = "appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry Box { } ";

std::string Uses(const std::string& name, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "USE " + name + " ";
    return text;
}

class RepeatedDraws : public TManagerFixture {
protected:
    struct TFrame {
        std::unique_ptr<TRGBImage> Picture;
        std::int64_t Skipped;
        std::int64_t SkippedTriangles = 0;
    };
    // keeping: the renderer reuses the material and arrays of the draw before.
    TFrame FrameOf(const std::string& body, bool skipping, bool keeping = true)
    {
        TearDown();
        SetUp();
        Show("Viewpoint { position 0 0 6 } " + body);
        TGLRenderer& renderer = Scene->Renderer();
        renderer.RepeatedDrawsMayBeSkipped = skipping;
        renderer.KeptStateMayBeReused = keeping;
        const std::int64_t before = renderer.RepeatedDrawsSkipped();
        const std::int64_t trianglesBefore = renderer.RepeatedTrianglesSkipped();
        Frame();
        return {render_test::GrabPicture(*Context), renderer.RepeatedDrawsSkipped() - before,
                renderer.RepeatedTrianglesSkipped() - trianglesBefore};
    }
    TFrame NextFrame()
    {
        Frame();
        return {render_test::GrabPicture(*Context), 0};
    }
};

bool SameBytes(const TRGBImage& a, const TRGBImage& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height()
        && std::memcmp(a.RawPixels(), b.RawPixels(), std::size_t{a.Width()} * a.Height() * 3) == 0;
}

// Not a blank frame, which would match anything blank.
bool Drawn(const TRGBImage& picture)
{
    const auto* pixels = static_cast<const std::uint8_t*>(picture.RawPixels());
    return std::any_of(pixels, pixels + std::size_t{picture.Width()} * picture.Height() * 3,
                       [](std::uint8_t channel) { return channel != 0; });
}

// A face set of that many copies of each of the faces, one after another.
std::string Copies(const std::string& appearance, const std::vector<std::string>& faces, int count)
{
    std::string indexes;
    for (const std::string& face : faces)
        for (int i = 0; i < count; ++i)
            indexes += face + " -1 ";
    return "Shape { " + appearance
        + "geometry IndexedFaceSet { solid FALSE coord Coordinate { point [ -2 -1 0, 2 -1 0, 0 2 0, 0 -1 1 ] } "
          "coordIndex [ "
        + indexes + "] } } ";
}

TEST_F(RepeatedDraws, OnlyInvisibleRepeatsAreLeftOutAndThePictureStaysTheSame)
{
    const std::string translucent = "appearance Appearance { material Material { transparency 0.5 } } ";
    const struct {
        const char* What;
        std::string Body;
        std::int64_t Skipped;
        std::int64_t SkippedTriangles = 0;
    } cases[] = {
        {"many USEs in one place", "DEF B Shape { " + Red + "} " + Uses("B", 30), 30},
        {"a transparent shape: every layer blends",
         "DEF T Shape { appearance Appearance { material Material { transparency 0.5 } } geometry Box { } } "
             + Uses("T", 3),
         0},
        {"USEs in other places",
         "DEF B Shape { " + Red
             + "} Transform { translation 0.5 0 0 children USE B } "
               "Transform { translation 1 0.5 0 children USE B }",
         0},
        {"another shape between two draws of one",
         "DEF B Shape { " + Red + "} Shape { geometry Box { size 3 0.2 3 } } USE B", 0},
        {"lines",
         "DEF L Shape { geometry IndexedLineSet { coord Coordinate { point [ -2 -1 0, 2 1 0, 0 2 0 ] } "
         "coordIndex [ 0 1 2 0 -1 ] } } "
             + Uses("L", 4),
         0},
        {"an opaque repeat among transparent ones",
         "DEF T Shape { appearance Appearance { material Material { transparency 0.5 } } geometry Box { } } "
         "DEF B Shape { "
             + Red + "} USE B USE T USE B",
         2},
        {"copies of a face one after another", Copies("", {"0 1 2"}, 40), 0, 39},
        {"copies of two faces, then of the first again, and of a square, whose two triangles come in turns",
         Copies("", {"0 1 2", "0 3 1", "0 1 2", "0 1 3 2"}, 5), 0, 4 + 4 + 4 + 2 * 4},
        {"copies of a face and its reverse taken in turns (the depth test passes only what is nearer)",
         Copies("", {"0 1 2 -1 0 2 1"}, 6), 0, 10},
        {"transparent copies: every layer blends", Copies(translucent, {"0 1 2"}, 10), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TFrame every = FrameOf(c.Body, false);
        const TFrame skipping = FrameOf(c.Body, true);
        EXPECT_EQ(every.Skipped, 0);
        EXPECT_EQ(every.SkippedTriangles, 0);
        EXPECT_EQ(skipping.Skipped, c.Skipped);
        EXPECT_EQ(skipping.SkippedTriangles, c.SkippedTriangles);
        EXPECT_TRUE(SameBytes(*skipping.Picture, *every.Picture));
        EXPECT_TRUE(Drawn(*every.Picture));
    }
}

// The material and the coordinate arrays stay from one shape to the next
// where nothing else changed them: the frames are the same to the byte as
// when both are sent for every shape, and so are the frames after the first.
TEST_F(RepeatedDraws, StateKeptFromShapeToShapeDrawsAsStateSentForEveryShape)
{
    const std::string shiny = "material Material { diffuseColor 0.2 0.6 1 specularColor 1 1 1 shininess 0.5 } ";
    const std::string boxes = "Transform { translation -1.5 0 0 children DEF A Shape { appearance Appearance { " + shiny
        + "} geometry Box { size 0.8 0.8 0.8 } } } Transform { translation 1.5 0 0 children USE A } ";
    const struct {
        const char* What;
        std::string Body;
    } cases[] = {
        {"one material on shape after shape",
         boxes + "Shape { appearance Appearance { " + shiny + "} geometry Sphere { } }"},
        {"lit colours per vertex between two equal materials: the colours become the material",
         boxes + "Shape { appearance Appearance { " + shiny
             + "} geometry IndexedFaceSet { coord Coordinate { point [ -1 -1 0, 1 -1 0, 0 1 0 ] } "
               "color Color { color [ 1 0 0, 0 1 0, 1 1 0 ] } coordIndex [ 0 1 2 -1 ] } } "
               "Transform { translation 0 -1.5 0 children USE A }"},
        {"an unlit shape and lines between lit ones",
         boxes
             + "Shape { geometry Box { size 0.5 0.5 0.5 } } "
               "Shape { geometry IndexedLineSet { coord Coordinate { point [ -2 -1 0, 2 1 0 ] } coordIndex [ 0 1 -1 ] "
               "} } "
               "Transform { translation 0 1.5 0 children USE A }"},
        {"text between lit shapes",
         boxes + "Shape { appearance Appearance { " + shiny + "} geometry Text { string \"Ab\" } } "
             + "Transform { translation 0 -1.5 0 children USE A }"},
        {"a textured shape among plain ones",
         boxes + "Shape { appearance Appearance { " + shiny
             + "texture PixelTexture { image 2 2 3 0xFF0000 0x00FF00 0x0000FF 0xFFFFFF } } geometry Box { } } "
               "Transform { translation 0 1.5 0 children USE A }"},
        {"transparent shapes between opaque ones",
         boxes + "Shape { appearance Appearance { material Material { transparency 0.5 } } geometry Sphere { } }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TFrame sent = FrameOf(c.Body, false, false);
        const TFrame kept = FrameOf(c.Body, false, true);
        EXPECT_TRUE(Drawn(*sent.Picture));
        EXPECT_TRUE(SameBytes(*kept.Picture, *sent.Picture));
        EXPECT_TRUE(SameBytes(*NextFrame().Picture, *kept.Picture));
    }
}

// A geometry drawn in many places one after another (a prototype's box in
// thousands of instances) has its arrays sent once, not once per place,
// and the frame stays the same to the byte.
TEST_F(RepeatedDraws, OneGeometryInManyPlacesSendsItsArraysOnce)
{
    std::string body = "DEF A Shape { " + Red + "} ";
    for (int i = 0; i < 12; ++i)
        body += "Transform { translation " + std::to_string(i % 4 - 1.5) + " " + std::to_string(i / 4 - 1)
            + " 0 children "
            + (i == 0 ? "DEF B Shape { appearance Appearance { material Material { } } "
                        "geometry Box { size 0.4 0.4 0.4 } }"
                      : "USE B")
            + " } ";
    body += "Transform { translation 0 0 -2 children USE A }";
    const struct {
        const char* What;
        bool Keeping;
        std::int64_t Pointed;
    } cases[] = {
        {"sent for every shape", false, 14},
        {"kept: A, the twelve B, A again", true, 3},
    };
    std::unique_ptr<TRGBImage> first;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TearDown();
        SetUp();
        Show("Viewpoint { position 0 0 6 } " + body);
        TGLRenderer& renderer = Scene->Renderer();
        renderer.KeptStateMayBeReused = c.Keeping;
        // The first frame prepares the shapes' buffers; the second draws from them.
        Frame();
        const std::int64_t before = renderer.CoordinateArraysPointed();
        Frame();
        EXPECT_EQ(renderer.CoordinateArraysPointed() - before, c.Pointed);
        std::unique_ptr<TRGBImage> picture = render_test::GrabPicture(*Context);
        EXPECT_TRUE(Drawn(*picture));
        if (first)
            EXPECT_TRUE(SameBytes(*picture, *first));
        else
            first = std::move(picture);
    }
}

}  // namespace
