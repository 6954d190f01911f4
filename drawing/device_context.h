#pragma once
// The surface the drawing contexts draw on, in place of a Windows device context: a
// painter (the caller's, or one of its own on a paint device or on a selected bitmap)
// and the state that GDI keeps per device context (selected pen, brush and font,
// background, text colour and alignment, current position, clipping, path). A GDI
// context selects into it and restores what it found; a GDI+ context keeps its own
// state and leaves the painter as it found it.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <optional>

#include "drawing/font.h"

// A bitmap that a memory device context draws on: 32-bit, 96 dots per inch, opaque
// black when made.
class CPlBitmap {
public:
    CPlBitmap(int width, int height);
    QImage& Image() { return m_image; }
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
};

// The GDI objects a device context selects, as they were made.
struct CPlGdiPen {
    int style = 0;  // with the geometric, end-cap and join bits
    int width = 0;
    uint32_t colour = 0;
};

struct CPlGdiBrush {
    int style = 0;  // 0 solid, 1 hollow, 2 hatched
    uint32_t colour = 0xFFFFFF;
    int hatch = 0;
};

struct CPlGdiFont {
    SPlLogFont logFont;
    QFont font;  // made once from the logical font
};

constexpr int kPlStretchHalftone = 4;

class CPlDeviceContext {
public:
    // Paints on the device with a painter of its own, begun now and ended on destruction.
    explicit CPlDeviceContext(QPaintDevice* device);
    // Draws through the caller's active painter; its transform and clipping at this
    // point stay the device's own (drawing never leaves them).
    explicit CPlDeviceContext(QPainter* painter);
    // A memory device context with a 1 × 1 bitmap of its own until another is selected.
    static CPlDeviceContext* CreateMemory();
    ~CPlDeviceContext();

    CPlDeviceContext(const CPlDeviceContext&) = delete;
    CPlDeviceContext& operator=(const CPlDeviceContext&) = delete;

    // Null when there is nothing to paint on.
    QPainter* Painter() const { return m_painter; }
    int LogPixelsY() const;

    // Memory device contexts: selects the bitmap, drawing moves to it, and the previous
    // one is returned. Other device contexts select nothing and return null.
    CPlBitmap* SelectBitmap(CPlBitmap* bitmap);
    CPlBitmap* SelectedBitmap() const { return m_bitmap; }

    // Selection returns the object replaced; null selects nothing and returns null.
    CPlGdiPen* SelectPen(CPlGdiPen* pen);
    CPlGdiBrush* SelectBrush(CPlGdiBrush* brush);
    CPlGdiFont* SelectFont(CPlGdiFont* font);
    const CPlGdiPen& Pen() const { return *m_pen; }
    const CPlGdiBrush& Brush() const { return *m_brush; }
    const CPlGdiFont& Font() const { return *m_font; }
    CPlGdiPen* CurrentPen() const { return m_pen; }
    CPlGdiBrush* CurrentBrush() const { return m_brush; }
    CPlGdiFont* CurrentFont() const { return m_font; }

    // The device's own transform and clipping, taken when the painter began.
    const QTransform& BaseTransform() const { return m_baseTransform; }
    const std::optional<QRegion>& BaseClip() const { return m_baseClip; }
    // The application's clipping: intersected rectangles, or none.
    void IntersectClipRect(const QRect& rect);
    void RemoveClip();

    int bkMode = 2;  // opaque
    uint32_t bkColor = 0xFFFFFF;
    uint32_t textColor = 0;
    uint32_t textAlign = 0;
    int stretchMode = 1;
    QPoint position;

    // The path bracket: collecting between BeginPath and EndPath, then ready until it is
    // drawn or replaced.
    bool pathCollecting = false;
    bool pathReady = false;
    QPainterPath path;

private:
    CPlDeviceContext();
    void BeginOn(QPaintDevice* device);
    void TakeBase();
    void ApplyClip();

    QPainter* m_painter = nullptr;
    std::unique_ptr<QPainter> m_ownPainter;
    bool m_memory = false;
    CPlBitmap* m_bitmap = nullptr;
    std::unique_ptr<CPlBitmap> m_stockBitmap;
    QTransform m_baseTransform;
    std::optional<QRegion> m_baseClip;
    std::optional<QRegion> m_appClip;

    CPlGdiPen m_stockPen;
    CPlGdiBrush m_stockBrush;
    CPlGdiFont m_stockFont;
    CPlGdiPen* m_pen = &m_stockPen;
    CPlGdiBrush* m_brush = &m_stockBrush;
    CPlGdiFont* m_font = &m_stockFont;
};
