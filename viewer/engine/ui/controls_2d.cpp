#include "viewer/engine/ui/controls_2d.h"

#include "viewer/engine/base/gl/gl_context_events.h"
#include "viewer/engine/base/gl/gl_images.h"
#include "viewer/engine/base/image_files.h"
#include "viewer/engine/ui/builtin_fonts.h"

#include <algorithm>

namespace {

TTextureFont*& DefaultUIFontSlot()
{
    static TTextureFont* font = nullptr;
    return font;
}

// The last context closing takes the textures of the shared font and theme with it.
void ReleaseSharedGLResources()
{
    if (DefaultUIFontSlot())
        DefaultUIFontSlot()->GLContextClose();
    Theme().GLContextClose();
}

const bool SharedResourcesRegistered = [] {
    GLContextCloseEvents().Add(ReleaseSharedGLResources);
    return true;
}();

}  // namespace

TZidariFont* DefaultUIFont()
{
    TTextureFont*& font = DefaultUIFontSlot();
    if (!font)
        font = new TTextureFont(&TextureFontSans20(), false);
    return font;
}

// TUIControlFont ------------------------------------------------------------

TUIControlFont::TUIControlFont(TComponent* owner) : TUIRectangularControl(owner) { }

TUIControlFont::~TUIControlFont()
{
    m_tooltipLabel.reset();
    SetCustomFont(nullptr);
}

void TUIControlFont::SetCustomFont(TZidariFont* value)
{
    if (value == m_customFont)
        return;
    if (OwnsCustomFont)
        delete m_customFont;
    m_customFont = value;
}

TZidariFont* TUIControlFont::Font()
{
    if (!GLInitialized())
        return nullptr;
    return m_customFont ? m_customFont : DefaultUIFont();
}

void TUIControlFont::DrawTooltip()
{
    if (!m_tooltipLabel) {
        m_tooltipLabel = std::make_unique<TZidariLabel>(nullptr);
        m_tooltipLabel->BackgroundImage = thTooltip;
        m_tooltipLabel->GLContextOpen();
    }
    TZidariLabel& label = *m_tooltipLabel;
    label.Padding = 5;
    label.Color = Theme().TooltipTextColor;
    label.Text().Clear();
    label.Text().Add(Tooltip);
    const TRectangle r = label.Rect();
    TUIContainer* c = Container();
    std::int64_t x = c ? c->TooltipX() : 0;
    std::int64_t y = std::int64_t(ContainerHeight()) - (c ? c->TooltipY() : 0);
    x = std::min(x, std::int64_t(ContainerWidth()) - r.Width);
    y = std::min(y, std::int64_t(ContainerHeight()) - r.Height);
    label.SetLeft(static_cast<std::int32_t>(std::max<std::int64_t>(x, 0)));
    label.SetBottom(static_cast<std::int32_t>(std::max<std::int64_t>(y, 0)));
    label.Draw();
}

void TUIControlFont::GLContextClose()
{
    m_tooltipLabel.reset();
    if (m_customFont)
        m_customFont->GLContextClose();
    TUIRectangularControl::GLContextClose();
}

// TZidariButton -------------------------------------------------------------

TZidariButton::TZidariButton(TComponent* owner) : TUIControlFont(owner) { }

TZidariButton::~TZidariButton()
{
    if (m_ownsImage)
        delete m_image;
    m_glImage.reset();
}

void TZidariButton::SetWidth(std::uint32_t value)
{
    m_width = value;
    if (Container())
        Container()->UpdateFocusAndMouseCursor();
}

void TZidariButton::SetHeight(std::uint32_t value)
{
    m_height = value;
    if (Container())
        Container()->UpdateFocusAndMouseCursor();
}

void TZidariButton::SetAutoSize(bool value)
{
    m_autoSize = value;
    UpdateTextSize();
}
void TZidariButton::SetAutoSizeWidth(bool value)
{
    m_autoSizeWidth = value;
    UpdateTextSize();
}
void TZidariButton::SetAutoSizeHeight(bool value)
{
    m_autoSizeHeight = value;
    UpdateTextSize();
}
void TZidariButton::SetMinWidth(std::uint32_t value)
{
    m_minWidth = value;
    UpdateSize();
    VisibleChange();
}
void TZidariButton::SetMinHeight(std::uint32_t value)
{
    m_minHeight = value;
    UpdateSize();
    VisibleChange();
}
void TZidariButton::SetMinImageWidth(std::uint32_t value)
{
    m_minImageWidth = value;
    UpdateSize();
    VisibleChange();
}
void TZidariButton::SetMinImageHeight(std::uint32_t value)
{
    m_minImageHeight = value;
    UpdateSize();
    VisibleChange();
}

void TZidariButton::SetImageLayout(TZidariButtonImageLayout value)
{
    m_imageLayout = value;
    UpdateSize();
    VisibleChange();
}

void TZidariButton::SetImageMargin(std::uint32_t value)
{
    m_imageMargin = value;
    UpdateSize();
    VisibleChange();
}

void TZidariButton::SetCaption(const std::string& value)
{
    if (value == m_caption)
        return;
    m_caption = value;
    UpdateTextSize();
}

void TZidariButton::SetPressed(bool value)
{
    if (value == m_pressed)
        return;
    if (!Toggle)
        throw Exception("You cannot modify TZidariButton.Pressed value when Toggle is false");
    m_pressed = value;
    VisibleChange();
}

void TZidariButton::SetImage(TZidariImage* image, bool ownsImage)
{
    if (image != m_image) {
        if (m_ownsImage)
            delete m_image;
        m_image = image;
        m_glImage.reset();
        if (GLInitialized())
            MakeGLImage();
    }
    m_ownsImage = ownsImage;
    UpdateSize();
    VisibleChange();
}

void TZidariButton::MakeGLImage()
{
    if (m_image && !m_glImage)
        m_glImage = std::make_unique<TGLImage>(*m_image, false);
}

void TZidariButton::UpdateTextSize()
{
    if (TZidariFont* font = Font()) {
        m_textWidth = font->TextWidth(m_caption);
        m_textHeight = font->RowHeightBase();
        UpdateSize();
    }
}

void TZidariButton::UpdateSize()
{
    if (!m_autoSize)
        return;
    if (m_autoSizeWidth)
        m_width = static_cast<std::uint32_t>(m_textWidth) + 20;
    if (m_autoSizeHeight)
        m_height = static_cast<std::uint32_t>(m_textHeight) + 20;
    if (m_image || m_minImageWidth != 0 || m_minImageHeight != 0) {
        const std::uint32_t w = m_image ? std::max(m_image->Width(), m_minImageWidth) : m_minImageWidth;
        const std::uint32_t h = m_image ? std::max(m_image->Height(), m_minImageHeight) : m_minImageHeight;
        const bool vertical = m_imageLayout == ilTop || m_imageLayout == ilBottom;
        if (m_autoSizeWidth)
            m_width = vertical ? std::max(m_width, w + 20) : m_width + w + m_imageMargin;
        if (m_autoSizeHeight)
            m_height = vertical ? m_height + h + m_imageMargin : std::max(m_height, h + 20);
    }
    if (m_autoSizeWidth)
        m_width = std::max(m_width, m_minWidth);
    if (m_autoSizeHeight)
        m_height = std::max(m_height, m_minHeight);
    if ((m_autoSizeWidth || m_autoSizeHeight) && Container())
        Container()->UpdateFocusAndMouseCursor();
}

bool TZidariButton::Press(const TInputEvent& event)
{
    const bool result = TUIControlFont::Press(event);
    if (result || !GetExists() || event.EventType != itMouseButton)
        return result;
    if (!Toggle)
        m_pressed = true;
    m_clickStarted = true;
    VisibleChange();
    return ExclusiveEvents;
}

bool TZidariButton::Release(const TInputEvent& event)
{
    const bool result = TUIControlFont::Release(event);
    if (result || !GetExists() || event.EventType != itMouseButton || !m_clickStarted)
        return result;
    if (!Toggle)
        m_pressed = false;
    m_clickStarted = false;
    VisibleChange();
    DoClick();
    return ExclusiveEvents;
}

void TZidariButton::DoClick()
{
    if (OnClick)
        OnClick(*this);
}

void TZidariButton::SetFocused(bool value)
{
    if (value != Focused()) {
        if (!value) {
            if (!Toggle)
                m_pressed = false;
            m_clickStarted = false;
        }
        VisibleChange();
    }
    TUIControlFont::SetFocused(value);
}

bool TZidariButton::PositionInside(std::int32_t x, std::int32_t y)
{
    return Rect().Contains(x, static_cast<std::int32_t>(ContainerHeight()) - y);
}

TRectangle TZidariButton::Rect()
{
    return Rectangle(Left(), Bottom(), m_width, m_height);
}

void TZidariButton::Draw()
{
    Theme().Draw(Rect(), m_pressed ? thButtonPressed : (Focused() ? thButtonFocused : thButtonNormal));
    std::int64_t textLeft = Left() + (std::int64_t(m_width) - m_textWidth) / 2;
    std::int64_t textBottom = Bottom() + (std::int64_t(m_height) - m_textHeight) / 2;
    const bool withImage = m_image && m_glImage;
    if (withImage) {
        const std::int64_t halfWidth = (m_image->Width() + m_imageMargin) / 2;
        const std::int64_t halfHeight = (m_image->Height() + m_imageMargin) / 2;
        switch (m_imageLayout) {
        case ilLeft: textLeft += halfWidth; break;
        case ilRight: textLeft -= halfWidth; break;
        case ilBottom: textBottom += halfHeight; break;
        case ilTop: textBottom -= halfHeight; break;
        }
    }
    if (TZidariFont* font = Font())
        font->Print(static_cast<std::int32_t>(textLeft), static_cast<std::int32_t>(textBottom), Theme().TextColor,
                    m_caption);
    if (!withImage)
        return;
    if (m_image->HasAlpha())
        m_glImage->SetAlpha(ImageAlphaTest ? acSimpleYesNo : acFullRange);
    const std::int64_t imageWidth = m_image->Width(), imageHeight = m_image->Height();
    std::int64_t x = 0, y = 0;
    switch (m_imageLayout) {
    case ilTop:
    case ilBottom: x = Left() + (std::int64_t(m_width) - imageWidth) / 2; break;
    case ilLeft: x = textLeft - imageWidth - m_imageMargin; break;
    case ilRight: x = textLeft + m_textWidth + m_imageMargin; break;
    }
    switch (m_imageLayout) {
    case ilTop: y = textBottom + m_textHeight + m_imageMargin; break;
    case ilBottom: y = textBottom - imageHeight - m_imageMargin; break;
    case ilLeft:
    case ilRight: y = Bottom() + (std::int64_t(m_height) - imageHeight) / 2; break;
    }
    m_glImage->Draw(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
}

void TZidariButton::GLContextOpen()
{
    TUIControlFont::GLContextOpen();
    MakeGLImage();
    UpdateTextSize();
}

void TZidariButton::GLContextClose()
{
    m_glImage.reset();
    TUIControlFont::GLContextClose();
}

// TZidariImageControl -------------------------------------------------------

TZidariImageControl::TZidariImageControl(TComponent* owner) : TUIRectangularControl(owner) { }

TZidariImageControl::~TZidariImageControl()
{
    m_glImage.reset();
    m_image.reset();
}

void TZidariImageControl::SetURL(const std::string& value)
{
    SetImage(value.empty() ? nullptr : LoadImage(value));
    m_url = value;
}

void TZidariImageControl::SetImage(std::unique_ptr<TZidariImage> image)
{
    if (image.get() == m_image.get())
        return;
    m_image = std::move(image);
    if (!m_image)
        m_glImage.reset();
    RefreshGLImage();
}

void TZidariImageControl::RefreshGLImage()
{
    if (!GLInitialized() || !m_image)
        return;
    m_glImage = std::make_unique<TGLImage>(*m_image, true);
    if (m_alphaChannel != acAuto)
        m_glImage->SetAlpha(m_alphaChannel);
    VisibleChange();
}

void TZidariImageControl::SetAlphaChannel(TAutoAlphaChannel value)
{
    if (value == m_alphaChannel)
        return;
    m_alphaChannel = value;
    if (m_glImage)
        m_glImage->SetAlpha(value != acAuto ? value : (m_image ? m_image->AlphaChannel(5, 0.01f) : acNone));
}

void TZidariImageControl::SetStretch(bool value)
{
    if (value == m_stretch)
        return;
    m_stretch = value;
    VisibleChange();
}

void TZidariImageControl::SetWidth(std::uint32_t value)
{
    if (value == m_width)
        return;
    m_width = value;
    VisibleChange();
}

void TZidariImageControl::SetHeight(std::uint32_t value)
{
    if (value == m_height)
        return;
    m_height = value;
    VisibleChange();
}

void TZidariImageControl::SetFullSize(bool value)
{
    if (value == m_fullSize)
        return;
    m_fullSize = value;
    VisibleChange();
}

TRectangle TZidariImageControl::Rect()
{
    if (!m_stretch)
        return m_image ? Rectangle(Left(), Bottom(), m_image->Width(), m_image->Height())
                       : Rectangle(Left(), Bottom(), 0, 0);
    if (m_fullSize)
        return ContainerRect();
    return Rectangle(Left(), Bottom(), m_width, m_height);
}

bool TZidariImageControl::PositionInside(std::int32_t x, std::int32_t y)
{
    return m_fullSize || Rect().Contains(x, static_cast<std::int32_t>(ContainerHeight()) - y);
}

void TZidariImageControl::Draw()
{
    if (m_glImage)
        m_glImage->Draw(Rect());
}

void TZidariImageControl::GLContextOpen()
{
    TUIRectangularControl::GLContextOpen();
    if (!m_glImage)
        RefreshGLImage();
}

void TZidariImageControl::GLContextClose()
{
    m_glImage.reset();
    TUIRectangularControl::GLContextClose();
}

// TZidariLabel --------------------------------------------------------------

TZidariLabel::TZidariLabel(TComponent* owner) : TUIControlFont(owner) { }

TRectangle TZidariLabel::Rect()
{
    TZidariFont* font = Font();
    const std::int32_t textWidth = font ? font->MaxTextWidth(m_text, Tags) : 0;
    const std::int32_t rows = font ? (font->RowHeight() + LineSpacing) * m_text.Count() + font->Descend() : 0;
    return Rectangle(Left(), Bottom(), static_cast<std::uint32_t>(std::max(0, textWidth + 2 * Padding)),
                     static_cast<std::uint32_t>(std::max(0, rows + 2 * Padding)));
}

void TZidariLabel::Draw()
{
    TZidariFont* font = Font();
    if (m_text.Count() == 0 || !font)
        return;
    Theme().Draw(Rect(), BackgroundImage);
    font->PrintStrings(Left() + Padding, Bottom() + Padding + font->Descend(), Color, m_text, Tags, LineSpacing);
}
