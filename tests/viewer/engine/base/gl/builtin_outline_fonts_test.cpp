// The built-in outline fonts: their metrics, and what their tessellated
// faces draw, against a reference picture.
#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "viewer/engine/base/gl/builtin_outline_fonts.h"
#include "viewer/engine/base/gl/gl_images.h"
#include "viewer/engine/base/gl/windows_1252.h"
#include "viewer/engine/base/image_files.h"
#include "viewer/engine/base/images.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct TNamedFont {
    const char* Name;
    const TOutlineFontData& (*Font)();
    bool FixedPitch;
};

const TNamedFont AllFonts[] = {
    {"sans", OutlineFontSans, false},
    {"sans bold", OutlineFontSansBold, false},
    {"sans italic", OutlineFontSansItalic, false},
    {"sans bold italic", OutlineFontSansBoldItalic, false},
    {"typewriter", OutlineFontTypewriter, true},
    {"typewriter bold", OutlineFontTypewriterBold, true},
    {"typewriter italic", OutlineFontTypewriterItalic, true},
    {"typewriter bold italic", OutlineFontTypewriterBoldItalic, true},
    {"serif", OutlineFontSerif, false},
    {"serif bold", OutlineFontSerifBold, false},
    {"serif italic", OutlineFontSerifItalic, false},
    {"serif bold italic", OutlineFontSerifBoldItalic, false},
};

TEST(BuiltInOutlineFonts, EveryCodeHasAGlyphAndTypewriterGlyphsAdvanceTwelve)
{
    for (const TNamedFont& f : AllFonts) {
        SCOPED_TRACE(f.Name);
        const TOutlineFontData& font = f.Font();
        for (int code = 0; code < 256; ++code) {
            ASSERT_NE(font.Glyphs[code], nullptr) << code;
            EXPECT_EQ(font.Glyphs[code]->AdvanceY, 0.0f) << code;
            if (f.FixedPitch) {
                EXPECT_EQ(font.Glyphs[code]->AdvanceX, 12.0f) << code;
            }
        }
        // The space only advances; a letter has outlines and height.
        EXPECT_EQ(font.Glyphs[static_cast<unsigned char>(' ')]->ContourCount, 0);
        EXPECT_GT(font.Glyphs[static_cast<unsigned char>(' ')]->AdvanceX, 0.0f);
        EXPECT_GT(font.Glyphs[static_cast<unsigned char>('A')]->ContourCount, 0);
        EXPECT_GT(font.Glyphs[static_cast<unsigned char>('A')]->Height, 0.0f);
        // Letters with a hole have two contours.
        EXPECT_EQ(font.Glyphs[static_cast<unsigned char>('o')]->ContourCount, 2);
        EXPECT_GT(font.Descend(), 0.0f);
        EXPECT_EQ(font.TextWidth(""), 0.0f);
        EXPECT_EQ(font.TextHeight(""), 0.0f);
    }
}

TEST(BuiltInOutlineFonts, EveryPrintableWindows1252CodeHasOutlines)
{
    for (const TNamedFont& f : AllFonts) {
        SCOPED_TRACE(f.Name);
        const TOutlineFontData& font = f.Font();
        for (int code = 33; code < 256; ++code) {
            // The no-break space and the soft hyphen only advance.
            const char32_t character = windows_1252::CharacterOf(code);
            if (character == 0 || character == 0xA0 || character == 0xAD)
                continue;
            EXPECT_GT(font.Glyphs[code]->ContourCount, 0) << code;
            EXPECT_GT(font.Glyphs[code]->AdvanceX, 0.0f) << code;
        }
        // Accented letters stand above their base letters; the euro sign is as wide as a digit or so.
        EXPECT_GT(font.Glyphs[0xC9]->Height, font.Glyphs[static_cast<unsigned char>('E')]->Height);
        EXPECT_NEAR(font.Glyphs[0x80]->AdvanceX, font.Glyphs[static_cast<unsigned char>('0')]->AdvanceX, 3.0f);
    }
}

TEST(BuiltInOutlineFonts, Metrics)
{
    const TOutlineFontData& sans = OutlineFontSans();
    const TOutlineGlyph& H = *sans.Glyphs[static_cast<unsigned char>('H')];
    const TOutlineGlyph& i = *sans.Glyphs[static_cast<unsigned char>('i')];
    EXPECT_FLOAT_EQ(sans.TextWidth("Hi"), H.AdvanceX + i.AdvanceX);
    EXPECT_FLOAT_EQ(sans.TextWidth("HiH"), 2 * H.AdvanceX + i.AdvanceX);
    EXPECT_FLOAT_EQ(sans.TextHeight("Hi"), std::max(H.Height, i.Height));
    EXPECT_FLOAT_EQ(sans.RowHeight(),
                    std::max(sans.Glyphs[static_cast<unsigned char>('M')]->Height,
                             sans.Glyphs[static_cast<unsigned char>('g')]->Height));
    EXPECT_FLOAT_EQ(sans.Descend(),
                    sans.Glyphs[static_cast<unsigned char>('y')]->Height
                        - sans.Glyphs[static_cast<unsigned char>('a')]->Height);
    // The em square is 20 units: a capital stands about 14.6 high.
    EXPECT_NEAR(H.Height, 14.6f, 0.2f);
    // Bold is wider than regular.
    EXPECT_GT(OutlineFontSansBold().TextWidth("Hi"), sans.TextWidth("Hi"));
    EXPECT_FLOAT_EQ(OutlineFontTypewriter().TextWidth("Hi !"), 48.0f);

    TGLOutlineFontAbstract* abstractFont = nullptr;
    TGLOutlineFont font(&sans);
    abstractFont = &font;
    EXPECT_FLOAT_EQ(abstractFont->TextWidth("Hi"), sans.TextWidth("Hi"));
    EXPECT_FLOAT_EQ(abstractFont->Descend(), sans.Descend());
}

// White text on black in the lower left 128 × 64 pixels, in window pixels.
class OutlineFontPictures : public GLTest {
protected:
    std::unique_ptr<TRGBImage> Draw(TGLOutlineFont& font, const std::string& text, float scale, float x, float y)
    {
        Context->BindScreen();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glColor3f(1, 1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(x, y, 0);
        glScalef(scale, scale, 1);
        font.Print(text);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return GrabScreenRGBImage(Rectangle(0, 0, 128, 64), cbColorAttachment0);
    }
    static int Lit(const TRGBImage& image, std::uint32_t x, std::uint32_t y)
    {
        return (*image.PixelPtr(x, y))[0] > 127;
    }
};

// The picture matches when at most 1 % of the pixels differ in brightness
// (rasterisers round edges differently). MIRVALE_WRITE_REFERENCE=1 writes a missing one.
::testing::AssertionResult MatchesPicture(const TRGBImage& picture, const std::string& name)
{
    // Appended piece by piece: GCC 12 takes a chained sum of these for an overflow.
    std::string path = MIRVALE_TEST_DATA_DIR;
    path += "/outline_fonts/";
    path += name;
    path += ".png";
    if (!std::filesystem::exists(path)) {
        if (const char* write = std::getenv("MIRVALE_WRITE_REFERENCE"); write && std::string(write) == "1") {
            SaveImage(picture, path);
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no reference picture " << path;
    }
    TRGBImage reference;
    reference.Assign(*LoadImage(path));
    if (reference.Width() != picture.Width() || reference.Height() != picture.Height())
        return ::testing::AssertionFailure() << "size differs from " << path;
    std::uint32_t differing = 0;
    for (std::uint32_t y = 0; y < picture.Height(); ++y)
        for (std::uint32_t x = 0; x < picture.Width(); ++x)
            differing += ((*picture.PixelPtr(x, y))[0] > 127) != ((*reference.PixelPtr(x, y))[0] > 127);
    if (differing * 100 > picture.Width() * picture.Height())
        return ::testing::AssertionFailure() << differing << " pixels differ from " << path;
    return ::testing::AssertionSuccess();
}

TEST_F(OutlineFontPictures, HiFlatMatchesItsPicture)
{
    std::bitset<256> printable;
    for (int c = 32; c <= 126; ++c)
        printable.set(std::size_t(c));
    TGLOutlineFont font(&OutlineFontSans(), 0, false, printable);
    // 2.5 pixels a unit: H is 36 pixels high, standing on y = 10.
    const auto picture = Draw(font, "Hi", 2.5f, 10, 10);
    EXPECT_TRUE(MatchesPicture(*picture, "hi_flat"));
    const TOutlineGlyph& H = *OutlineFontSans().Glyphs[static_cast<unsigned char>('H')];
    // The left stem and the bar of H are filled, the gaps above and below the bar are not.
    const std::uint32_t left = 10 + std::uint32_t(2.5f * 2.6f), middle = 10 + std::uint32_t(2.5f * H.AdvanceX / 2);
    EXPECT_TRUE(Lit(*picture, left, 20));
    EXPECT_TRUE(Lit(*picture, middle, 10 + 18));
    EXPECT_FALSE(Lit(*picture, middle, 10 + 5));
    EXPECT_FALSE(Lit(*picture, middle, 10 + 32));
    // Nothing below the baseline or above the dot of i.
    for (std::uint32_t x = 0; x < 128; ++x) {
        EXPECT_FALSE(Lit(*picture, x, 8)) << x;
        EXPECT_FALSE(Lit(*picture, x, 50)) << x;
    }
}

TEST_F(OutlineFontPictures, HolesStayOpen)
{
    TGLOutlineFont font(&OutlineFontSans(), 0, false);
    const auto picture = Draw(font, "o", 4, 10, 10);
    const TOutlineGlyph& o = *OutlineFontSans().Glyphs[static_cast<unsigned char>('o')];
    // The middle of o is empty; its ring on the left is filled.
    const std::uint32_t cx = 10 + std::uint32_t(4 * o.AdvanceX / 2), cy = 10 + std::uint32_t(4 * o.Height / 2);
    EXPECT_FALSE(Lit(*picture, cx, cy));
    EXPECT_TRUE(Lit(*picture, 10 + std::uint32_t(4 * 1.7f), cy));
}

}  // namespace
