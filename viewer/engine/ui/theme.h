// The look of the 2D controls: one process-wide table of images by kind,
// each with the border widths its 3×3 drawing keeps unscaled, their
// textures (made on first use per context) and the controls' text colours.
#pragma once

#include "viewer/engine/base/images.h"
#include "viewer/engine/base/rectangles.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/ui/fonts.h"

#include <array>
#include <cstdint>
#include <memory>

class TGLImage;

enum TThemeImageKind : std::uint8_t {
    thPanelStrip,
    thSeparator,
    thLightBox,
    thGreenFill,
    thButtonPressed,
    thButtonFocused,
    thButtonNormal,
    thFramedDarkBox,
    thLightGreyBox,
    thBlueBar,
    thTrackFrame,
    thKnob,
    thLabelBackground,
    thWhiteFrame,
    thTooltip,
    thArrowsInner,
    thRingOuter,
    thArrowsInnerAlt,
    thSlotOuter,
};
constexpr std::size_t ThemeImageKindCount = 19;

class TZidariTheme {
public:
    // Over the built-in images, none of them owned.
    TZidariTheme();
    // Frees the images it owns; the textures are freed by GLContextClose.
    ~TZidariTheme();
    TZidariTheme(const TZidariTheme&) = delete;
    TZidariTheme& operator=(const TZidariTheme&) = delete;

    std::array<TZidariImage*, ThemeImageKindCount> Images{};
    std::array<bool, ThemeImageKindCount> OwnsImages{};
    // Top, right, bottom, left.
    std::array<TVector4Integer, ThemeImageKindCount> Corners{};
    TZidariColor TooltipTextColor{0, 0, 0, 1};
    TZidariColor TextColor{0, 0, 0, 1};

    void Draw(const TRectangle& rect, TThemeImageKind kind);
    void Draw(const TRectangle& rect, TThemeImageKind kind, const TZidariColor& color);
    // Frees every texture; the next Draw makes them again.
    void GLContextClose();
    // Whether the texture of the kind exists.
    bool HasGLImage(TThemeImageKind kind) const { return m_glImages[kind] != nullptr; }

private:
    std::array<std::unique_ptr<TGLImage>, ThemeImageKindCount> m_glImages;
};

// The built-in image of a kind, decoded from the program on first use.
TZidariImage& ThemeBuiltInImage(TThemeImageKind kind);
// The process-wide theme, made on first use.
TZidariTheme& Theme();
