#pragma once
// The GDI+ back end of the drawing context: anti-aliased shapes, alpha on pens and
// brushes, gradient and texture fills, rotated text and pictures. It keeps its own pen,
// brush, font and path and leaves the device context's painter as it found it. The
// same unit holds the image file reader, which fills every picture the editor shows,
// and the PNG writer.

#include <QImage>
#include <QPainterPath>
#include <optional>

#include "drawing/device_context.h"
#include "drawing/drawing_context.h"

// Starts the drawing services once for the whole run, before the first context; 0 is
// success. Nothing needs starting here; kept for the start-up sequence.
int StartGdiPlus();

// The image reader's limits: the longest side of a loaded picture, and the largest
// image (in pixels) that is decoded at all, checked on the header before decoding.
constexpr int kPlPictureSideSmall = 512;
constexpr int kPlPictureSideNormal = 2000;
constexpr int64_t kPlMaxDecodedPixels = int64_t(64) * 1024 * 1024;

class CPlGdiPlusDC final : public CPlDC {
public:
    CPlGdiPlusDC() = default;
    ~CPlGdiPlusDC() override;

    void Attach(PlHdc hdc) override;
    PlHdc GetHdc() override { return m_hdc; }
    int GetLogPixelsY() override;
    bool SetAntialias(bool on) override;
    bool CanAntialias() override { return true; }
    void PushGradientBrush(uint32_t first, uint32_t second, int angle, const CPlIntRect& rect) override;
    void PushTextureBrush(double scale, double angle, int dx, int dy, CPlPicBuf* picture) override;
    int GetBkMode() override { return m_bkMode; }
    int SetBkMode(int mode) override;
    uint32_t GetBkColor() override;
    uint32_t SetBkColor(uint32_t colour) override;
    void CreateOffscreen(int width, int height) override;
    void SelectPen(int style, int width, uint32_t colour, uint8_t alpha) override;
    void SelectBrush(int style, uint32_t colour, int hatch, uint8_t alpha) override;
    void SelectFont(const CPlFont& font) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void RoundRect(int left, int top, int right, int bottom, int radius) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, float startAngle,
             float sweepAngle) override;
    void Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, float startAngle,
             float sweepAngle) override;
    void Polygon(const SPlWindowPoint* points, int count) override;
    void Polyline(const SPlWindowPoint* points, int count) override;
    void PolyBezier(const SPlWindowPoint* points, int count) override;
    void PolyBezierTo(const SPlWindowPoint* points, int count) override;
    void SetPixel(int x, int y, uint32_t colour) override { }
    int DrawTextInRect(const char16_t* text, CPlIntRect& rect, uint32_t format, uint32_t colour,
                       bool fillBackground) override;
    void TextOutAt(const char16_t* text, int length, int x, int y, uint32_t align, uint32_t colour) override;
    bool GetTextExtent(const char16_t* text, int length, SPlTextSize& size) override;
    void BeginPath() override;
    void EndPath() override { }
    void StrokeAndFillPath() override;
    void SetClipRect(const CPlIntRect* rect) override;
    void DrawPicture(int x, int y, int width, int height, double angle, CPlPicBuf* picture, bool smooth) override;

    // Reads the image file into the picture (4 bytes per pixel when alpha is kept and the
    // image has it, else 3 with rows padded to 4 bytes), limited to 512 or 2000 pixels on
    // its longer side. False for an unreadable, empty, oversized or unsupported image;
    // the picture is untouched then.
    [[nodiscard]] static bool LoadImageFile(const char16_t* fileName, bool small, bool keepAlpha, CPlPicBuf* picture,
                                            int& width, int& height, int& rowLength);
    // The same from bytes in memory (the reader of outside data under the loader).
    [[nodiscard]] static bool LoadImageData(const uint8_t* data, size_t size, bool small, bool keepAlpha,
                                            CPlPicBuf* picture, int& width, int& height, int& rowLength);
    // Converts a decoded image by its pixel format into the picture's pixels; false for a
    // format that is not read (1-bit, premultiplied and other formats).
    static bool ImageToPicture(const QImage& image, bool keepAlpha, CPlPicBuf* picture);
    // The index of the image encoder for the MIME type, with its identifier; -1 when none.
    static int FindEncoderClsid(const char16_t* mimeType, int& encoderId);
    [[nodiscard]] static bool SavePngFile(const char16_t* fileName, const CPlPicBuf* picture);

    bool IsCleared() const { return m_cleared; }

private:
    enum class Shape { kRectangle, kEllipse, kPolygon, kPath };

    void Release();
    QPainter* Graphics() const;
    // Smoothing 2 (high quality) or 3 (none) on the painter, with the pixel-centre
    // offset that shapes get while smoothing.
    void ApplySmoothing(int mode);
    void ApplyTransform(bool shapeOffset);
    bool PenDashed() const;
    // Fills with the brush and outlines with the pen: the fill under an outline without
    // smoothing, dashed outlines of ellipses, pies and polygons too.
    void FillAndOutline(const QPainterPath& shape, Shape kind);
    // Strokes with the pen; dashed pens without smoothing when asked.
    void Stroke(const QPainterPath& shape, bool dashRule);
    void ApplyBrushBackground(QPainter& p) const;
    QFont TextFont() const;

    // Path figures: lines and arcs continue the open figure, closed shapes stand alone.
    void PathAddLine(const QPointF& from, const QPointF& to);
    void PathAddArc(const QRectF& box, double start, double sweep);
    void PathAddClosed(const QPainterPath& figure);
    void PathCloseFigure();
    // A closed shape goes into the path being collected, or else is filled and outlined;
    // an open one continues the path's open figure, or else is stroked.
    void CollectOrFill(const QPainterPath& shape, Shape kind);
    void CollectOrStroke(const QPainterPath& shape, bool dashRule);

    PlHdc m_hdc = nullptr;
    bool m_antialias = true;
    bool m_graphics = false;
    std::optional<QPen> m_pen;
    std::optional<QBrush> m_brush;
    QColor m_brushBackground;  // behind hatch lines: the background colour when opaque
    std::optional<QFont> m_font;
    std::optional<QPainterPath> m_path;
    bool m_figureOpen = false;
    int m_bkMode = kPlBkTransparent;
    double m_fontAngle = 0.0;
    QColor m_bkColor = QColor(0, 0, 0, 255);
    int m_smoothing = 2;
    bool m_cleared = false;
    QPoint m_position;
    CPlBitmap* m_savedBitmap = nullptr;
    QTransform m_baseTransform;  // the device's own, taken at Attach
    std::optional<QRegion> m_baseClip;
    QTransform m_world;  // the graphics' world transform
};
