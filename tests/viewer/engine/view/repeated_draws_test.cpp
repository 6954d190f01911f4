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
    };
    TFrame FrameOf(const std::string& body, bool skipping)
    {
        TearDown();
        SetUp();
        Show("Viewpoint { position 0 0 6 } " + body);
        TGLRenderer& renderer = Scene->Renderer();
        renderer.RepeatedDrawsMayBeSkipped = skipping;
        const std::int64_t before = renderer.RepeatedDrawsSkipped();
        Frame();
        return {render_test::GrabPicture(*Context), renderer.RepeatedDrawsSkipped() - before};
    }
};

bool SameBytes(const TRGBImage& a, const TRGBImage& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height()
        && std::memcmp(a.RawPixels(), b.RawPixels(), std::size_t{a.Width()} * a.Height() * 3) == 0;
}

TEST_F(RepeatedDraws, OnlyInvisibleRepeatsAreLeftOutAndThePictureStaysTheSame)
{
    const struct {
        const char* What;
        std::string Body;
        std::int64_t Skipped;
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TFrame every = FrameOf(c.Body, false);
        const TFrame skipping = FrameOf(c.Body, true);
        EXPECT_EQ(every.Skipped, 0);
        EXPECT_EQ(skipping.Skipped, c.Skipped);
        EXPECT_TRUE(SameBytes(*skipping.Picture, *every.Picture));
        // Not a blank frame, which would match anything blank.
        const auto* pixels = static_cast<const std::uint8_t*>(every.Picture->RawPixels());
        EXPECT_TRUE(std::any_of(pixels, pixels + std::size_t{every.Picture->Width()} * every.Picture->Height() * 3,
                                [](std::uint8_t channel) { return channel != 0; }));
    }
}

}  // namespace
