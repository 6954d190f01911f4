#include "drawing/device_context.h"

namespace {

// 96 dots per inch, the screen's resolution that memory bitmaps take.
constexpr int kDotsPerMeter96 = 3780;

// Selects the object in the slot and returns the one it replaces; null selects nothing.
template <class TObject> TObject* SwapSelected(TObject*& selected, TObject* object)
{
    if (object == nullptr)
        return nullptr;
    TObject* previous = selected;
    selected = object;
    return previous;
}

}  // namespace

CPlBitmap::CPlBitmap(int width, int height)
    : m_image(width > 0 ? width : 1, height > 0 ? height : 1, QImage::Format_ARGB32_Premultiplied)
{
    m_image.fill(0xFF000000u);
    m_image.setDotsPerMeterX(kDotsPerMeter96);
    m_image.setDotsPerMeterY(kDotsPerMeter96);
}

CPlDeviceContext::CPlDeviceContext() = default;

CPlDeviceContext::CPlDeviceContext(QPaintDevice* device)
{
    BeginOn(device);
}

CPlDeviceContext::CPlDeviceContext(QPainter* painter)
{
    m_painter = painter != nullptr && painter->isActive() ? painter : nullptr;
    TakeBase();
}

CPlDeviceContext* CPlDeviceContext::CreateMemory()
{
    CPlDeviceContext* context = new CPlDeviceContext();
    context->m_memory = true;
    context->m_stockBitmap = std::make_unique<CPlBitmap>(1, 1);
    context->m_bitmap = context->m_stockBitmap.get();
    context->BeginOn(&context->m_bitmap->Image());
    return context;
}

CPlDeviceContext::~CPlDeviceContext()
{
    if (m_ownPainter)
        m_ownPainter->end();
}

void CPlDeviceContext::BeginOn(QPaintDevice* device)
{
    if (m_ownPainter)
        m_ownPainter->end();
    m_painter = nullptr;
    if (device == nullptr)
        return;
    if (!m_ownPainter)
        m_ownPainter = std::make_unique<QPainter>();
    if (m_ownPainter->begin(device))
        m_painter = m_ownPainter.get();
    TakeBase();
    ApplyClip();
}

void CPlDeviceContext::TakeBase()
{
    m_baseTransform = QTransform();
    m_baseClip.reset();
    if (m_painter == nullptr)
        return;
    m_baseTransform = m_painter->worldTransform();
    if (m_painter->hasClipping())
        m_baseClip = m_painter->clipRegion();
}

int CPlDeviceContext::LogPixelsY() const
{
    if (m_painter == nullptr || m_painter->device() == nullptr)
        return 96;
    return m_painter->device()->logicalDpiY();
}

CPlBitmap* CPlDeviceContext::SelectBitmap(CPlBitmap* bitmap)
{
    if (!m_memory || bitmap == nullptr)
        return nullptr;
    CPlBitmap* previous = m_bitmap;
    m_bitmap = bitmap;
    BeginOn(&bitmap->Image());
    return previous;
}

CPlGdiPen* CPlDeviceContext::SelectPen(CPlGdiPen* pen)
{
    return SwapSelected(m_pen, pen);
}

CPlGdiBrush* CPlDeviceContext::SelectBrush(CPlGdiBrush* brush)
{
    return SwapSelected(m_brush, brush);
}

CPlGdiFont* CPlDeviceContext::SelectFont(CPlGdiFont* font)
{
    return SwapSelected(m_font, font);
}

void CPlDeviceContext::IntersectClipRect(const QRect& rect)
{
    QRegion region(rect.normalized());
    m_appClip = m_appClip ? m_appClip->intersected(region) : region;
    ApplyClip();
}

void CPlDeviceContext::RemoveClip()
{
    m_appClip.reset();
    ApplyClip();
}

void CPlDeviceContext::ApplyClip()
{
    if (m_painter == nullptr)
        return;
    // Clip regions are given in the device's own coordinates.
    QTransform kept = m_painter->worldTransform();
    m_painter->setWorldTransform(m_baseTransform);
    if (m_appClip)
        m_painter->setClipRegion(m_baseClip ? m_baseClip->intersected(*m_appClip) : *m_appClip);
    else if (m_baseClip)
        m_painter->setClipRegion(*m_baseClip);
    else
        m_painter->setClipping(false);
    m_painter->setWorldTransform(kept);
}
