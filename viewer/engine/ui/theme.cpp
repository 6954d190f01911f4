#include "viewer/engine/ui/theme.h"

#include "viewer/engine/base/gl/gl_images.h"
#include "viewer/engine/base/image_files.h"
#include "viewer/engine/base/streams.h"

#include <cstring>

struct TThemePng {
    const std::uint8_t* Data;
    std::size_t Size;
};
// The PNG files of data/viewer/theme, in the order of TThemeImageKind.
extern const TThemePng ThemePngs[ThemeImageKindCount];

namespace {

struct TBuiltInImage {
    std::uint32_t Width, Height;
    bool Alpha;
    TVector4Integer Corners;
};

const TBuiltInImage BuiltIn[ThemeImageKindCount] = {
    {4, 256, true, {0, 0, 0, 0}},   {2, 8, false, {0, 0, 0, 0}},    {32, 32, true, {7, 7, 7, 7}},
    {32, 32, true, {1, 1, 1, 1}},   {8, 256, true, {2, 2, 2, 2}},   {8, 256, true, {2, 2, 2, 2}},
    {8, 256, true, {2, 2, 2, 2}},   {16, 16, false, {2, 2, 2, 2}},  {16, 16, false, {1, 1, 1, 1}},
    {16, 128, false, {2, 2, 2, 2}}, {16, 16, true, {4, 7, 4, 7}},   {10, 20, false, {1, 1, 1, 1}},
    {16, 16, true, {2, 2, 2, 2}},   {16, 16, true, {2, 2, 2, 2}},   {16, 16, false, {1, 1, 1, 1}},
    {50, 50, true, {0, 0, 0, 0}},   {150, 150, true, {0, 0, 0, 0}}, {50, 50, true, {0, 0, 0, 0}},
    {150, 150, true, {0, 0, 0, 0}},
};

std::unique_ptr<TZidariImage> DecodeBuiltIn(TThemeImageKind kind)
{
    const TBuiltInImage& info = BuiltIn[kind];
    TMemoryStream stream;
    stream.Write(ThemePngs[kind].Data, static_cast<std::int64_t>(ThemePngs[kind].Size));
    stream.Seek(0, TSeekOrigin::soBeginning);
    const TImageClass imageClass = info.Alpha ? TRGBAlphaImage::Class() : TRGBImage::Class();
    std::unique_ptr<TZidariImage> image = LoadImage(stream, "image/png", {imageClass});
    if (image->Width() != info.Width || image->Height() != info.Height)
        throw EInternalError::CreateFmt("Theme image %d has the wrong size", static_cast<int>(kind));
    return image;
}

}  // namespace

TZidariImage& ThemeBuiltInImage(TThemeImageKind kind)
{
    static std::array<std::unique_ptr<TZidariImage>, ThemeImageKindCount> images = [] {
        std::array<std::unique_ptr<TZidariImage>, ThemeImageKindCount> result;
        for (std::size_t k = 0; k < ThemeImageKindCount; ++k)
            result[k] = DecodeBuiltIn(static_cast<TThemeImageKind>(k));
        return result;
    }();
    return *images[kind];
}

TZidariTheme::TZidariTheme()
{
    for (std::size_t k = 0; k < ThemeImageKindCount; ++k) {
        Images[k] = &ThemeBuiltInImage(static_cast<TThemeImageKind>(k));
        Corners[k] = BuiltIn[k].Corners;
    }
}

TZidariTheme::~TZidariTheme()
{
    for (std::size_t k = 0; k < ThemeImageKindCount; ++k)
        if (OwnsImages[k])
            delete Images[k];
}

void TZidariTheme::Draw(const TRectangle& rect, TThemeImageKind kind)
{
    Draw(rect, kind, TZidariColor{1, 1, 1, 1});
}

void TZidariTheme::Draw(const TRectangle& rect, TThemeImageKind kind, const TZidariColor& color)
{
    std::unique_ptr<TGLImage>& image = m_glImages[kind];
    if (!image)
        image = std::make_unique<TGLImage>(*Images[kind], true);
    image->Color = color;
    image->Draw3x3(rect, Corners[kind]);
}

void TZidariTheme::GLContextClose()
{
    for (auto& image : m_glImages)
        image.reset();
}

TZidariTheme& Theme()
{
    static TZidariTheme* theme = new TZidariTheme();
    return *theme;
}
