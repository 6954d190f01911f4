// Ready-made controls drawn over the 3D view: a base giving a control a
// font and a tooltip, a push button with an optional image, a control
// showing one image, and a multi-line label (also the tooltip box).
// Backgrounds come from the theme, text from the font interface.
#pragma once

#include "viewer/engine/base/images.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/ui/fonts.h"
#include "viewer/engine/ui/theme.h"
#include "viewer/engine/ui/ui_controls.h"

#include <functional>
#include <memory>
#include <string>

class TGLImage;
class TZidariLabel;

// The process-wide UI font over the built-in 20-pixel sans-serif data, made on first use.
TZidariFont* DefaultUIFont();

class TUIControlFont : public TUIRectangularControl {
public:
    explicit TUIControlFont(TComponent* owner);
    ~TUIControlFont() override;

    // Shown in a tooltip box while the control has the focus.
    std::string Tooltip;
    bool OwnsCustomFont = false;
    TZidariFont* CustomFont() const { return m_customFont; }
    // Frees the previous font when owned.
    void SetCustomFont(TZidariFont* value);

    bool TooltipExists() override { return !Tooltip.empty(); }
    void DrawTooltip() override;
    void GLContextClose() override;
    // None while the GL resources are closed; CustomFont, else DefaultUIFont.
    virtual TZidariFont* Font();

private:
    TZidariFont* m_customFont = nullptr;
    std::unique_ptr<TZidariLabel> m_tooltipLabel;
};

enum TZidariButtonImageLayout : std::uint8_t { ilTop, ilBottom, ilLeft, ilRight };

class TZidariButton : public TUIControlFont {
public:
    explicit TZidariButton(TComponent* owner);
    ~TZidariButton() override;

    std::function<void(TZidariButton&)> OnClick;

    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    void SetWidth(std::uint32_t value);
    void SetHeight(std::uint32_t value);
    bool AutoSize() const { return m_autoSize; }
    bool AutoSizeWidth() const { return m_autoSizeWidth; }
    bool AutoSizeHeight() const { return m_autoSizeHeight; }
    void SetAutoSize(bool value);
    void SetAutoSizeWidth(bool value);
    void SetAutoSizeHeight(bool value);
    std::uint32_t MinWidth() const { return m_minWidth; }
    std::uint32_t MinHeight() const { return m_minHeight; }
    void SetMinWidth(std::uint32_t value);
    void SetMinHeight(std::uint32_t value);
    // Room kept for an image even when none is set.
    std::uint32_t MinImageWidth() const { return m_minImageWidth; }
    std::uint32_t MinImageHeight() const { return m_minImageHeight; }
    void SetMinImageWidth(std::uint32_t value);
    void SetMinImageHeight(std::uint32_t value);
    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& value);
    // A toggle button keeps Pressed as its OnClick handler sets it.
    bool Toggle = false;
    bool Pressed() const { return m_pressed; }
    // Only a toggle button's Pressed may be written; otherwise a change is an Exception.
    void SetPressed(bool value);
    TZidariButtonImageLayout ImageLayout() const { return m_imageLayout; }
    void SetImageLayout(TZidariButtonImageLayout value);
    // An image with alpha is drawn by alpha test instead of blending.
    bool ImageAlphaTest = false;
    std::uint32_t ImageMargin() const { return m_imageMargin; }
    void SetImageMargin(std::uint32_t value);
    TZidariImage* Image() const { return m_image; }
    // Replaces the image (freeing the previous one when owned) and resizes.
    void SetImage(TZidariImage* image, bool ownsImage);
    std::int32_t TextWidth() const { return m_textWidth; }
    std::int32_t TextHeight() const { return m_textHeight; }

    bool Press(const TInputEvent& event) override;
    bool Release(const TInputEvent& event) override;
    bool PositionInside(std::int32_t x, std::int32_t y) override;
    void Draw() override;
    void GLContextOpen() override;
    void GLContextClose() override;
    void SetFocused(bool value) override;
    TRectangle Rect() override;
    virtual void DoClick();

private:
    void UpdateTextSize();
    void UpdateSize();
    void MakeGLImage();

    std::uint32_t m_width = 0, m_height = 0;
    bool m_autoSize = true, m_autoSizeWidth = true, m_autoSizeHeight = true;
    std::uint32_t m_minWidth = 0, m_minHeight = 0;
    std::uint32_t m_minImageWidth = 0, m_minImageHeight = 0;
    std::string m_caption;
    bool m_pressed = false;
    TZidariButtonImageLayout m_imageLayout = ilLeft;
    std::uint32_t m_imageMargin = 10;
    TZidariImage* m_image = nullptr;
    bool m_ownsImage = false;
    std::unique_ptr<TGLImage> m_glImage;
    std::int32_t m_textWidth = 0, m_textHeight = 0;
    bool m_clickStarted = false;
};

class TZidariImageControl : public TUIRectangularControl {
public:
    explicit TZidariImageControl(TComponent* owner);
    ~TZidariImageControl() override;

    const std::string& URL() const { return m_url; }
    // Loads the image at every assignment; an empty URL clears it. A load
    // error keeps the previous image and URL.
    void SetURL(const std::string& value);
    const std::string& FileName() const { return m_url; }
    void SetFileName(const std::string& value) { SetURL(value); }
    TZidariImage* Image() const { return m_image.get(); }
    void SetImage(std::unique_ptr<TZidariImage> image);
    TAutoAlphaChannel AlphaChannel() const { return m_alphaChannel; }
    void SetAlphaChannel(TAutoAlphaChannel value);
    bool Blending() const { return m_alphaChannel == acFullRange; }
    void SetBlending(bool value) { SetAlphaChannel(value ? acFullRange : acSimpleYesNo); }
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool value);
    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    void SetWidth(std::uint32_t value);
    void SetHeight(std::uint32_t value);
    // With Stretch, the image covers the container; it claims every point either way.
    bool FullSize() const { return m_fullSize; }
    void SetFullSize(bool value);

    bool PositionInside(std::int32_t x, std::int32_t y) override;
    void Draw() override;
    void GLContextOpen() override;
    void GLContextClose() override;
    TRectangle Rect() override;

private:
    void RefreshGLImage();

    std::string m_url;
    std::unique_ptr<TZidariImage> m_image;
    std::unique_ptr<TGLImage> m_glImage;
    TAutoAlphaChannel m_alphaChannel = acAuto;
    bool m_stretch = false;
    std::uint32_t m_width = 0, m_height = 0;
    bool m_fullSize = false;
};

class TZidariLabel : public TUIControlFont {
public:
    explicit TZidariLabel(TComponent* owner);

    TZidariStringList& Text() { return m_text; }
    std::int32_t Padding = 0;
    // Extra pixels between lines.
    std::int32_t LineSpacing = 0;
    // Lines may carry colour tags.
    bool Tags = false;
    TZidariColor Color{1, 1, 1, 1};
    TThemeImageKind BackgroundImage = thLabelBackground;

    void Draw() override;
    TRectangle Rect() override;

private:
    TZidariStringList m_text;
};
