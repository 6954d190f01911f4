#include "drawing/gdiplus_dc.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPolygonF>
#include <cmath>

#include "drawing/paint_helpers.h"
#include "drawing/pic_buf.h"
#include "drawing/text_measure_cache.h"
#include "foundation/angles.h"

namespace {

constexpr int kSmoothingHighQuality = 2;
constexpr int kSmoothingNone = 3;

QRectF Box(int left, int top, int right, int bottom)
{
    return QRectF(left, top, right - left - 1, bottom - top - 1);
}

QPolygonF ToPolygonF(const SPlWindowPoint* points, int count)
{
    QPolygonF polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon.append(QPointF(points[i].x, points[i].y));
    return polygon;
}

}  // namespace

int StartGdiPlus()
{
    return 0;
}

CPlGdiPlusDC::~CPlGdiPlusDC()
{
    Attach(nullptr);
}

void CPlGdiPlusDC::Release()
{
    if (m_graphics) {
        ClearStacks();
        m_pen.reset();
        m_brush.reset();
        m_font.reset();
        m_path.reset();
        m_figureOpen = false;
        if (QPainter* p = m_hdc->Painter())
            p->restore();
        m_graphics = false;
    }
    ReleaseOffscreen(m_hdc, m_savedBitmap, m_ownsOffscreen);
}

void CPlGdiPlusDC::Attach(PlHdc hdc)
{
    Release();
    m_hdc = hdc;
    QPainter* p = hdc != nullptr ? hdc->Painter() : nullptr;
    if (p == nullptr)
        return;
    p->save();
    m_graphics = true;
    m_baseTransform = p->worldTransform();
    m_baseClip.reset();
    if (p->hasClipping())
        m_baseClip = p->clipRegion();
    m_world = QTransform();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    ApplySmoothing(m_smoothing);
}

void CPlGdiPlusDC::CreateOffscreen(int width, int height)
{
    Release();
    CPlDeviceContext* memory = CPlDeviceContext::CreateMemory();
    CPlBitmap* saved = memory->SelectBitmap(new CPlBitmap(width, height));
    Attach(memory);
    m_savedBitmap = saved;
    m_ownsOffscreen = true;
}

QPainter* CPlGdiPlusDC::Graphics() const
{
    return m_graphics ? m_hdc->Painter() : nullptr;
}

int CPlGdiPlusDC::GetLogPixelsY()
{
    return m_hdc != nullptr ? m_hdc->LogPixelsY() : 96;
}

void CPlGdiPlusDC::ApplyTransform(bool shapeOffset)
{
    QPainter* p = Graphics();
    if (p == nullptr)
        return;
    // Smoothed shapes take pixel centres on whole coordinates, so a 1-pixel outline on
    // a whole coordinate covers one pixel instead of two halves.
    if (shapeOffset && p->testRenderHint(QPainter::Antialiasing))
        p->setWorldTransform(QTransform::fromTranslate(0.5, 0.5) * m_world * m_baseTransform);
    else
        p->setWorldTransform(m_world * m_baseTransform);
}

void CPlGdiPlusDC::ApplySmoothing(int mode)
{
    QPainter* p = Graphics();
    if (p == nullptr)
        return;
    p->setRenderHint(QPainter::Antialiasing, mode == kSmoothingHighQuality);
    ApplyTransform(true);
}

bool CPlGdiPlusDC::SetAntialias(bool on)
{
    bool previous = m_antialias;
    m_antialias = on;
    m_smoothing = on ? kSmoothingHighQuality : kSmoothingNone;
    ApplySmoothing(m_smoothing);
    return previous;
}

int CPlGdiPlusDC::SetBkMode(int mode)
{
    int previous = m_bkMode;
    m_bkMode = mode;
    return previous;
}

uint32_t CPlGdiPlusDC::GetBkColor()
{
    return QColorToRgb(m_bkColor);
}

uint32_t CPlGdiPlusDC::SetBkColor(uint32_t colour)
{
    uint32_t previous = QColorToRgb(m_bkColor);
    m_bkColor = RgbToQColor(MapColor(colour));
    return previous;
}

void CPlGdiPlusDC::SelectPen(int style, int width, uint32_t colour, uint8_t alpha)
{
    m_pen.reset();
    if (style == kPlPenNull)
        return;
    QPen pen(RgbToQColor(colour, alpha));
    pen.setWidthF(width > 0 ? width : 0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    switch (style & kPlPenStyleMask) {
    case kPlPenDash:
    case kPlPenDot: pen.setDashPattern({3, 1}); break;
    case kPlPenDashDot: pen.setDashPattern({3, 1, 1, 1}); break;
    case kPlPenDashDotDot: pen.setDashPattern({3, 1, 1, 1, 1, 1}); break;
    default: break;
    }
    m_pen = pen;
}

void CPlGdiPlusDC::SelectBrush(int style, uint32_t colour, int hatch, uint8_t alpha)
{
    m_brush.reset();
    if (style == kPlBrushSolid) {
        m_brush = QBrush(RgbToQColor(colour, alpha));
    } else if (style == kPlBrushHatched) {
        int kept = hatch >= 1 && hatch <= 5 ? hatch : 0;
        m_brush = QBrush(RgbToQColor(colour, alpha), HatchPattern(kept));
        m_brushBackground = m_bkMode == kPlBkOpaque
            ? QColor(m_bkColor.red(), m_bkColor.green(), m_bkColor.blue(), alpha)
            : QColor(0, 0, 0, 0);
    }
}

void CPlGdiPlusDC::SelectFont(const CPlFont& font)
{
    m_font.reset();
    QFont made;
    if (FontToGdiPlusQFont(font, made))
        m_font = made;
    m_fontAngle = font.Angle;
}

void CPlGdiPlusDC::PushGradientBrush(uint32_t first, uint32_t second, int angle, const CPlIntRect& rect)
{
    m_brush.reset();
    QRectF box(rect.left, rect.top, rect.right - rect.left - 1, rect.bottom - rect.top - 1);
    // The gradient runs along the angle across the whole box: from the corner that lies
    // furthest back on that direction to the one furthest ahead.
    double radians = angle * 3.14159265358979323846 / 180.0;
    QPointF direction(std::cos(radians), std::sin(radians));
    QPointF centre = box.center();
    double reach = std::fabs(box.width() / 2.0 * direction.x()) + std::fabs(box.height() / 2.0 * direction.y());
    QLinearGradient gradient(centre - direction * reach, centre + direction * reach);
    gradient.setColorAt(0.0, RgbToQColor(MapColor(first)));
    gradient.setColorAt(1.0, RgbToQColor(MapColor(second)));
    gradient.setSpread(QGradient::RepeatSpread);
    m_brush = QBrush(gradient);
    CPlDC::PushGradientBrush(first, second, angle, rect);
}

void CPlGdiPlusDC::PushTextureBrush(double scale, double angle, int dx, int dy, CPlPicBuf* picture)
{
    m_brush.reset();
    QImage wrapper = PictureImage(picture);
    if (!wrapper.isNull()) {
        // The brush keeps its own copy of the pixels.
        QBrush brush(wrapper.copy());
        QTransform transform = QTransform::fromScale(scale, scale);
        if (angle != 0.0)
            transform = transform * QTransform().rotate(angle);
        if (dx != 0 || dy != 0)
            transform = transform * QTransform::fromTranslate(dx, dy);
        brush.setTransform(transform);
        m_brush = brush;
    }
    CPlDC::PushTextureBrush(scale, angle, dx, dy, picture);
}

bool CPlGdiPlusDC::PenDashed() const
{
    return m_pen && m_pen->style() != Qt::SolidLine;
}

void CPlGdiPlusDC::ApplyBrushBackground(QPainter& p) const
{
    if (m_brush && m_brush->style() >= Qt::Dense1Pattern && m_brush->style() <= Qt::DiagCrossPattern
        && m_brushBackground.alpha() > 0) {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(m_brushBackground);
    } else {
        p.setBackgroundMode(Qt::TransparentMode);
    }
}

void CPlGdiPlusDC::FillAndOutline(const QPainterPath& shape, Shape kind)
{
    QPainter* p = Graphics();
    if (p == nullptr)
        return;
    if (m_pen)
        ApplySmoothing(kSmoothingNone);
    if (m_brush) {
        ApplyBrushBackground(*p);
        p->fillPath(shape, *m_brush);
    }
    bool restoreNow = kind == Shape::kRectangle || kind == Shape::kPath || !PenDashed();
    if (restoreNow)
        ApplySmoothing(m_smoothing);
    if (m_pen) {
        p->setBackgroundMode(Qt::TransparentMode);
        p->strokePath(shape, *m_pen);
    }
    ApplySmoothing(m_smoothing);
}

void CPlGdiPlusDC::Stroke(const QPainterPath& shape, bool dashRule)
{
    QPainter* p = Graphics();
    if (p == nullptr || !m_pen)
        return;
    if (dashRule && PenDashed())
        ApplySmoothing(kSmoothingNone);
    p->setBackgroundMode(Qt::TransparentMode);
    p->strokePath(shape, *m_pen);
    ApplySmoothing(m_smoothing);
}

void CPlGdiPlusDC::PathAddLine(const QPointF& from, const QPointF& to)
{
    if (m_figureOpen)
        m_path->lineTo(from);
    else
        m_path->moveTo(from);
    m_path->lineTo(to);
    m_figureOpen = true;
}

void CPlGdiPlusDC::PathAddArc(const QRectF& box, double start, double sweep)
{
    double qtStart = 0.0;
    double qtSweep = 0.0;
    ArcFromClockwiseAngles(box, start, sweep, qtStart, qtSweep);
    QPainterPath probe;
    probe.arcMoveTo(box, qtStart);
    if (m_figureOpen)
        m_path->lineTo(probe.currentPosition());
    else
        m_path->moveTo(probe.currentPosition());
    m_path->arcTo(box, qtStart, qtSweep);
    m_figureOpen = true;
}

void CPlGdiPlusDC::PathAddClosed(const QPainterPath& figure)
{
    m_path->addPath(figure);
    m_path->closeSubpath();
    m_figureOpen = false;
}

void CPlGdiPlusDC::CollectOrFill(const QPainterPath& shape, Shape kind)
{
    if (m_path)
        PathAddClosed(shape);
    else
        FillAndOutline(shape, kind);
}

void CPlGdiPlusDC::CollectOrStroke(const QPainterPath& shape, bool dashRule)
{
    if (!m_path) {
        Stroke(shape, dashRule);
        return;
    }
    if (m_figureOpen)
        m_path->connectPath(shape);
    else
        m_path->addPath(shape);
    m_figureOpen = true;
}

void CPlGdiPlusDC::PathCloseFigure()
{
    if (m_path && m_figureOpen)
        m_path->closeSubpath();
    m_figureOpen = false;
}

void CPlGdiPlusDC::Line(int x1, int y1, int x2, int y2)
{
    if (m_path) {
        PathAddLine(QPointF(x1, y1), QPointF(x2, y2));
        return;
    }
    QPainterPath line;
    line.moveTo(x1, y1);
    line.lineTo(x2, y2);
    Stroke(line, true);
}

void CPlGdiPlusDC::MoveTo(int x, int y)
{
    m_position = QPoint(x, y);
}

void CPlGdiPlusDC::LineTo(int x, int y)
{
    QPoint from = m_position;
    m_position = QPoint(x, y);
    Line(from.x(), from.y(), x, y);
}

void CPlGdiPlusDC::Rectangle(int left, int top, int right, int bottom)
{
    if (left == -1 && top == -1 && right == -1 && bottom == -1) {
        if (QPainter* p = Graphics()) {
            // The whole surface becomes transparent white.
            p->save();
            p->setWorldTransform(QTransform());
            p->setCompositionMode(QPainter::CompositionMode_Source);
            p->fillRect(QRect(0, 0, p->device()->width(), p->device()->height()), QColor(255, 255, 255, 0));
            p->restore();
            ApplySmoothing(m_smoothing);
        }
        m_cleared = true;
        return;
    }
    QPainterPath shape;
    shape.addRect(Box(left, top, right, bottom));
    CollectOrFill(shape, Shape::kRectangle);
}

void CPlGdiPlusDC::RoundRect(int left, int top, int right, int bottom, int radius)
{
    if (radius <= 1) {
        Rectangle(left, top, right, bottom);
        return;
    }
    const double l = left;
    const double t = top;
    const double r = right;
    const double b = bottom;
    const double rho = radius;
    const double d = 2.0 * radius;
    BeginPath();
    PathAddLine(QPointF(l + rho, t), QPointF(r - d, t));
    PathAddArc(QRectF(r - d, t, d, d), 270, 90);
    PathAddLine(QPointF(r, t + rho), QPointF(r, b - d));
    PathAddArc(QRectF(r - d, b - d, d, d), 0, 90);
    PathAddLine(QPointF(r - d, b), QPointF(l + rho, b));
    PathAddArc(QRectF(l, b - d, d, d), 90, 90);
    PathAddLine(QPointF(l, b - d), QPointF(l, t + rho));
    PathAddArc(QRectF(l, t, d, d), 180, 90);
    PathCloseFigure();
    EndPath();
    StrokeAndFillPath();
}

void CPlGdiPlusDC::Ellipse(int left, int top, int right, int bottom)
{
    QPainterPath shape;
    shape.addEllipse(Box(left, top, right, bottom));
    CollectOrFill(shape, Shape::kEllipse);
}

void CPlGdiPlusDC::Pie(int left, int top, int right, int bottom, int, int, int, int, float startAngle, float sweepAngle)
{
    QRectF box = Box(left, top, right, bottom);
    double qtStart = 0.0;
    double qtSweep = 0.0;
    ArcFromClockwiseAngles(box, startAngle, sweepAngle, qtStart, qtSweep);
    CollectOrFill(PieFigure(box, qtStart, qtSweep), Shape::kEllipse);
}

void CPlGdiPlusDC::Arc(int left, int top, int right, int bottom, int, int, int, int, float startAngle, float sweepAngle)
{
    QRectF box = Box(left, top, right, bottom);
    if (m_path) {
        PathAddArc(box, startAngle, sweepAngle);
        return;
    }
    double qtStart = 0.0;
    double qtSweep = 0.0;
    ArcFromClockwiseAngles(box, startAngle, sweepAngle, qtStart, qtSweep);
    Stroke(ArcFigure(box, qtStart, qtSweep), true);
}

void CPlGdiPlusDC::Polygon(const SPlWindowPoint* points, int count)
{
    if (points == nullptr || count < 2)
        return;
    QPainterPath shape;
    shape.setFillRule(Qt::OddEvenFill);
    shape.addPolygon(ToPolygonF(points, count));
    shape.closeSubpath();
    CollectOrFill(shape, Shape::kPolygon);
}

void CPlGdiPlusDC::Polyline(const SPlWindowPoint* points, int count)
{
    if (points == nullptr || count < 2)
        return;
    if (m_path) {
        for (int i = 1; i < count; ++i)
            PathAddLine(QPointF(points[i - 1].x, points[i - 1].y), QPointF(points[i].x, points[i].y));
        return;
    }
    QPainterPath shape;
    shape.addPolygon(ToPolygonF(points, count));
    Stroke(shape, true);
}

void CPlGdiPlusDC::PolyBezier(const SPlWindowPoint* points, int count)
{
    if (points == nullptr || count < 4)
        return;
    QPainterPath shape;
    shape.moveTo(points[0].x, points[0].y);
    for (int i = 1; i + 2 < count; i += 3)
        shape.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
    CollectOrStroke(shape, true);
}

void CPlGdiPlusDC::PolyBezierTo(const SPlWindowPoint* points, int count)
{
    if (points == nullptr || count < 3)
        return;
    QPainterPath shape;
    shape.moveTo(m_position);
    int last = -1;
    for (int i = 0; i + 2 < count; i += 3) {
        shape.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
        last = i + 2;
    }
    if (last >= 0)
        m_position = QPoint(points[last].x, points[last].y);
    CollectOrStroke(shape, false);
}

void CPlGdiPlusDC::BeginPath()
{
    m_path = QPainterPath();
    m_path->setFillRule(Qt::OddEvenFill);
    m_figureOpen = false;
}

void CPlGdiPlusDC::StrokeAndFillPath()
{
    if (!m_path)
        return;
    QPainterPath shape = *m_path;
    m_path.reset();
    m_figureOpen = false;
    FillAndOutline(shape, Shape::kPath);
}

void CPlGdiPlusDC::SetClipRect(const CPlIntRect* rect)
{
    QPainter* p = Graphics();
    if (p == nullptr)
        return;
    QTransform kept = p->worldTransform();
    p->setWorldTransform(m_baseTransform);
    if (m_baseClip)
        p->setClipRegion(*m_baseClip);
    else
        p->setClipping(false);
    if (rect != nullptr) {
        QRect clip(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        if (m_baseClip)
            p->setClipRect(clip, Qt::IntersectClip);
        else
            p->setClipRect(clip, Qt::ReplaceClip);
    }
    p->setWorldTransform(kept);
}

QFont CPlGdiPlusDC::TextFont() const
{
    QFont font = *m_font;
    // On a cleared (transparent) surface text is smoothed in grey, which stays readable.
    font.setStyleStrategy(m_cleared ? QFont::NoSubpixelAntialias : QFont::PreferDefault);
    return font;
}

int CPlGdiPlusDC::DrawTextInRect(const char16_t* text, CPlIntRect& rect, uint32_t format, uint32_t colour,
                                 bool fillBackground)
{
    QPainter* p = Graphics();
    if (p == nullptr || text == nullptr || !m_font || !CanDrawText())
        return 0;
    QColor textColour = RgbToQColor(MapColor(colour));
    int flags = 0;
    if (format & kPlDtCenter)
        flags |= Qt::AlignHCenter;
    else if (format & kPlDtRight)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (format & kPlDtBottom)
        flags |= Qt::AlignBottom;
    else if (format & kPlDtVCenter)
        flags |= Qt::AlignVCenter;
    else
        flags |= Qt::AlignTop;
    if (!(format & kPlDtSingleLine))
        flags |= Qt::TextWordWrap;
    if (format & kPlDtNoClip)
        flags |= Qt::TextDontClip;

    QString s = QString::fromUtf16(text, TextLength(text));
    QFont font = TextFont();
    QRectF box(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);

    if (format & kPlDtCalcRect) {
        // A single line is one line high, however long: as GDI+ measures it.
        const QSizeF size = (format & kPlDtSingleLine) != 0
            ? QSizeF(CPlTextMeasureCache::Size(font, p->device(), s).width(), QFontMetricsF(font, p->device()).height())
            : CPlTextMeasureCache::WrappedSize(font, p->device(), box.width(), box.height(), s);
        QRectF sized(box.topLeft(), size);
        rect.left = static_cast<int>(sized.x());
        rect.top = static_cast<int>(sized.y());
        rect.right = static_cast<int>(sized.x() + sized.width());
        rect.bottom = static_cast<int>(sized.y() + sized.height());
        return 0;
    }
    if (format & kPlDtEndEllipsis) {
        s = CPlTextMeasureCache::Elided(font, p->device(), s, box.width());
    } else {
        // Texts are centred on the rectangle's centre, never cut or wrapped by it.
        QSizeF size = CPlTextMeasureCache::Size(font, p->device(), s);
        box.adjust(-(size.width() - box.width()) / 2.0, -(size.height() - box.height()) / 2.0,
                   (size.width() - box.width()) / 2.0, (size.height() - box.height()) / 2.0);
    }
    ApplyTransform(false);
    if (fillBackground && m_brush) {
        ApplyBrushBackground(*p);
        p->fillRect(box, *m_brush);
    }
    p->setBackgroundMode(Qt::TransparentMode);
    p->setFont(font);
    p->setPen(textColour);
    p->drawText(box, flags, s);
    ApplyTransform(true);
    return 0;
}

void CPlGdiPlusDC::TextOutAt(const char16_t* text, int, int x, int y, uint32_t align, uint32_t colour)
{
    QPainter* p = Graphics();
    if (p == nullptr || text == nullptr || !m_font || !CanDrawText())
        return;
    QString s = QString::fromUtf16(text, TextLength(text));
    QFont font = TextFont();
    if (m_fontAngle != 0.0)
        font.setStyleStrategy(QFont::NoSubpixelAntialias);
    QFontMetricsF metrics(font, p->device());
    double width = metrics.horizontalAdvance(s);
    double height = metrics.height();
    double left = x;
    if (align & 2)
        left -= width;
    else if (align & 4)
        left -= width / 2.0;
    double top = y;
    if (align & (2 | 4))
        top -= height / 2.0;
    else if (align & (8 | 16))
        top -= height;

    QTransform kept = m_world;
    if (m_fontAngle != 0.0) {
        m_world = QTransform::fromTranslate(-x, -y) * QTransform().rotate(m_fontAngle) * QTransform::fromTranslate(x, y)
            * m_world;
    }
    ApplyTransform(false);
    p->setBackgroundMode(Qt::TransparentMode);
    p->setFont(font);
    p->setPen(RgbToQColor(MapColor(colour)));
    p->drawText(QPointF(left, top + metrics.ascent()), s);
    m_world = kept;
    ApplyTransform(true);
}

bool CPlGdiPlusDC::GetTextExtent(const char16_t* text, int length, SPlTextSize& size)
{
    if (!m_font || text == nullptr || !CanDrawText())
        return false;
    int available = TextLength(text);
    int count = length < 0 || length > available ? available : length;
    QPainter* p = Graphics();
    QSizeF box =
        CPlTextMeasureCache::Size(TextFont(), p != nullptr ? p->device() : nullptr, QString::fromUtf16(text, count));
    size.cx = static_cast<int32_t>(box.width() + 0.5);
    size.cy = static_cast<int32_t>(box.height() + 0.5);
    return true;
}

void CPlGdiPlusDC::DrawPicture(int x, int y, int width, int height, double angle, CPlPicBuf* picture, bool smooth)
{
    QPainter* p = Graphics();
    QImage image = PictureImage(picture);
    if (p == nullptr || image.isNull())
        return;
    angle = NormalizeAngle360(angle);
    bool keptSmooth = p->testRenderHint(QPainter::SmoothPixmapTransform);
    p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    if (angle != 0.0) {
        m_world = QTransform().rotate(angle) * QTransform::fromTranslate(x, y) * m_world;
        ApplyTransform(false);
        p->drawImage(QRectF(0, 0, width, height), image);
        m_world = QTransform();
    } else {
        ApplyTransform(false);
        p->drawImage(QRectF(x, y, width, height), image);
    }
    p->setRenderHint(QPainter::SmoothPixmapTransform, keptSmooth);
    ApplyTransform(true);
}
