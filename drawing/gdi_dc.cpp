#include "drawing/gdi_dc.h"

#include <QFontMetrics>
#include <QPolygon>
#include <array>
#include <cmath>

#include "drawing/paint_helpers.h"
#include "drawing/pic_buf.h"
#include "foundation/angles.h"

namespace {

// The patterns of dash, dot, dash-dot and dash-dot-dot pens.
using DashPatterns = std::array<QList<qreal>, 4>;

// The pattern of the pen kind; dash-dot-dot for any other kind.
const QList<qreal>& DashPattern(int kind, const DashPatterns& patterns)
{
    switch (kind) {
    case kPlPenDash: return patterns[0];
    case kPlPenDot: return patterns[1];
    case kPlPenDashDot: return patterns[2];
    default: return patterns[3];
    }
}

// Cosmetic dash patterns in pixels; geometric ones in pen widths.
const QList<qreal>& CosmeticDashes(int kind)
{
    static const DashPatterns patterns{QList<qreal>{18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
    return DashPattern(kind, patterns);
}

const QList<qreal>& GeometricDashes(int kind)
{
    static const DashPatterns patterns{QList<qreal>{3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
    return DashPattern(kind, patterns);
}

QPen GdiQPen(const CPlGdiPen& pen)
{
    int kind = pen.style & kPlPenStyleMask;
    if (kind == kPlPenNull)
        return QPen(Qt::NoPen);
    bool geometric = (pen.style & kPlPenGeometric) != 0;
    bool dashed = kind >= kPlPenDash && kind <= kPlPenDashDotDot;
    QPen q(RgbToQColor(pen.colour));
    if (!geometric && pen.width <= 1) {
        // A cosmetic line leaves out its last pixel.
        q.setWidth(0);
        q.setCapStyle(Qt::FlatCap);
        q.setJoinStyle(Qt::MiterJoin);
        if (dashed)
            q.setDashPattern(CosmeticDashes(kind));
        return q;
    }
    q.setWidth(pen.width > 1 ? pen.width : 1);
    if (!geometric) {
        // Wide cosmetic pens are solid with round ends.
        q.setCapStyle(Qt::RoundCap);
        q.setJoinStyle(Qt::RoundJoin);
        return q;
    }
    switch (pen.style & kPlPenEndCapMask) {
    case kPlPenEndCapSquare: q.setCapStyle(Qt::SquareCap); break;
    case kPlPenEndCapFlat: q.setCapStyle(Qt::FlatCap); break;
    default: q.setCapStyle(Qt::RoundCap); break;
    }
    switch (pen.style & kPlPenJoinMask) {
    case kPlPenJoinBevel: q.setJoinStyle(Qt::BevelJoin); break;
    case kPlPenJoinMiter: q.setJoinStyle(Qt::MiterJoin); break;
    default: q.setJoinStyle(Qt::RoundJoin); break;
    }
    if (dashed)
        q.setDashPattern(GeometricDashes(kind));
    return q;
}

QBrush GdiQBrush(const CPlGdiBrush& brush)
{
    switch (brush.style) {
    case kPlBrushSolid: return QBrush(RgbToQColor(brush.colour));
    case kPlBrushHatched: return QBrush(RgbToQColor(brush.colour), HatchPattern(brush.hatch));
    default: return QBrush(Qt::NoBrush);
    }
}

void Normalize(int& left, int& top, int& right, int& bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

// The outline box of a GDI shape: right and bottom excluded.
QRectF OutlineBox(int left, int top, int right, int bottom)
{
    return QRectF(left, top, right - left - 1, bottom - top - 1);
}

// The figures that shapes add to a path being collected.
QPainterPath RectFigure(const QRectF& box)
{
    QPainterPath figure;
    figure.addRect(box);
    return figure;
}

QPainterPath RoundedRectFigure(const QRectF& box, int radius)
{
    QPainterPath figure;
    figure.addRoundedRect(box, radius, radius);
    return figure;
}

QPainterPath EllipseFigure(const QRectF& box)
{
    QPainterPath figure;
    figure.addEllipse(box);
    return figure;
}

QPainterPath PolygonFigure(const QPolygon& polygon)
{
    QPainterPath figure;
    figure.addPolygon(polygon);
    return figure;
}

// The outline box of an arc or pie, with the painter's angles from its two radial points.
struct SPlRadialArc {
    QRectF box;
    double start = 0.0;
    double sweep = 0.0;
};

SPlRadialArc RadialArc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    Normalize(left, top, right, bottom);
    SPlRadialArc arc;
    arc.box = OutlineBox(left, top, right, bottom);
    ArcFromRadialPoints(arc.box, x1, y1, x2, y2, arc.start, arc.sweep);
    return arc;
}

QPolygon ToPolygon(const SPlWindowPoint* points, int count)
{
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon.setPoint(i, points[i].x, points[i].y);
    return polygon;
}

// A line of the path: continues the figure when it starts at its end.
void PathLine(QPainterPath& path, const QPointF& from, const QPointF& to)
{
    if (path.elementCount() == 0 || path.currentPosition() != from)
        path.moveTo(from);
    path.lineTo(to);
}

// Every figure of the path closed, as filling and outlining a path closes them.
QPainterPath ClosedFigures(const QPainterPath& path)
{
    QPainterPath closed;
    closed.setFillRule(path.fillRule());
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (i > 0)
                closed.closeSubpath();
            closed.moveTo(e.x, e.y);
        } else if (e.isLineTo()) {
            closed.lineTo(e.x, e.y);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element& c2 = path.elementAt(i + 1);
            const QPainterPath::Element& end = path.elementAt(i + 2);
            closed.cubicTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
            i += 2;
        }
    }
    if (path.elementCount() > 0)
        closed.closeSubpath();
    return closed;
}

// The text as shown: "&" marks the next character (underlined), "&&" shows one "&".
QString WithoutPrefixes(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

}  // namespace

CPlGdiDC::~CPlGdiDC()
{
    Attach(nullptr);
}

void CPlGdiDC::Release()
{
    if (m_hdc != nullptr) {
        ClearStacks();
        if (m_savedPen != nullptr) {
            CPlGdiPen* replaced = m_hdc->SelectPen(m_savedPen);
            if (replaced != m_savedPen)
                delete replaced;
            m_savedPen = nullptr;
        }
        if (m_savedBrush != nullptr) {
            CPlGdiBrush* replaced = m_hdc->SelectBrush(m_savedBrush);
            if (replaced != m_savedBrush)
                delete replaced;
            m_savedBrush = nullptr;
        }
        if (m_savedFont != nullptr) {
            CPlGdiFont* replaced = m_hdc->SelectFont(m_savedFont);
            if (replaced != m_savedFont)
                delete replaced;
            m_savedFont = nullptr;
        }
        m_hdc->pathCollecting = false;
        m_hdc->pathReady = false;
        m_hdc->path = QPainterPath();
    }
    ReleaseOffscreen(m_hdc, m_savedBitmap, m_ownsOffscreen);
}

void CPlGdiDC::Attach(PlHdc hdc)
{
    Release();
    m_hdc = hdc;
}

void CPlGdiDC::CreateOffscreen(int width, int height)
{
    Release();
    CPlDeviceContext* memory = CPlDeviceContext::CreateMemory();
    m_savedBitmap = memory->SelectBitmap(new CPlBitmap(width, height));
    m_hdc = memory;
    m_ownsOffscreen = true;
}

int CPlGdiDC::GetLogPixelsY()
{
    return m_hdc != nullptr ? m_hdc->LogPixelsY() : 96;
}

template <class TObject, class TSelect> void CPlGdiDC::Select(TObject* made, TObject*& saved, TSelect select)
{
    TObject* replaced = select(made);
    if (replaced == nullptr)
        return;  // nothing was selected
    if (saved == nullptr)
        saved = replaced;
    else if (replaced != saved)
        delete replaced;
}

void CPlGdiDC::SelectPen(int style, int width, uint32_t colour, uint8_t alpha)
{
    if (m_hdc == nullptr || (style & kPlPenStyleMask) > kPlPenInsideFrame)
        return;  // a pen of that style cannot be made: the previous one stays
    CPlGdiPen* pen = new CPlGdiPen{style, width, colour};
    Select(pen, m_savedPen, [this](CPlGdiPen* p) { return m_hdc->SelectPen(p); });
}

void CPlGdiDC::SelectBrush(int style, uint32_t colour, int hatch, uint8_t alpha)
{
    if (m_hdc == nullptr || style < kPlBrushSolid || style > kPlBrushHatched)
        return;
    if (style == kPlBrushHatched && (hatch < kPlHatchHorizontal || hatch > kPlHatchDiagonalCross))
        return;
    CPlGdiBrush* brush = new CPlGdiBrush{style, colour, hatch};
    Select(brush, m_savedBrush, [this](CPlGdiBrush* b) { return m_hdc->SelectBrush(b); });
}

void CPlGdiDC::SelectFont(const CPlFont& font)
{
    if (m_hdc == nullptr)
        return;
    CPlGdiFont* made = new CPlGdiFont();
    font.ToLogFont(made->logFont, GetLogPixelsY());
    made->font = LogFontToQFont(made->logFont);
    Select(made, m_savedFont, [this](CPlGdiFont* f) { return m_hdc->SelectFont(f); });
}

void CPlGdiDC::PushGradientBrush(uint32_t first, uint32_t second, int angle, const CPlIntRect& rect)
{
    SelectBrush(kPlBrushSolid, MeanColor(MapColor(first), MapColor(second)), 0, 255);
    CPlDC::PushGradientBrush(first, second, angle, rect);
}

void CPlGdiDC::PushTextureBrush(double scale, double angle, int dx, int dy, CPlPicBuf* picture)
{
    SelectBrush(kPlBrushSolid, 0xC0C0C0, 0, 255);
    CPlDC::PushTextureBrush(scale, angle, dx, dy, picture);
}

int CPlGdiDC::GetBkMode()
{
    return m_hdc != nullptr ? m_hdc->bkMode : 0;
}

int CPlGdiDC::SetBkMode(int mode)
{
    if (m_hdc == nullptr || (mode != kPlBkTransparent && mode != kPlBkOpaque))
        return 0;
    int previous = m_hdc->bkMode;
    m_hdc->bkMode = mode;
    return previous;
}

uint32_t CPlGdiDC::GetBkColor()
{
    return m_hdc != nullptr ? m_hdc->bkColor : 0xFFFFFFFF;
}

uint32_t CPlGdiDC::SetBkColor(uint32_t colour)
{
    if (m_hdc == nullptr)
        return 0xFFFFFFFF;
    uint32_t previous = m_hdc->bkColor;
    m_hdc->bkColor = MapColor(colour);
    return previous;
}

bool CPlGdiDC::PenIsNull() const
{
    return (m_hdc->Pen().style & kPlPenStyleMask) == kPlPenNull;
}

QPainter* CPlGdiDC::Prepare(bool withPen, bool withBrush)
{
    QPainter* p = m_hdc != nullptr ? m_hdc->Painter() : nullptr;
    if (p == nullptr)
        return nullptr;
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setWorldTransform(m_hdc->BaseTransform());
    // The gaps of styled lines and hatches take the background colour when opaque.
    p->setBackgroundMode(m_hdc->bkMode == kPlBkOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
    p->setBackground(RgbToQColor(m_hdc->bkColor));
    p->setPen(withPen ? GdiQPen(m_hdc->Pen()) : QPen(Qt::NoPen));
    p->setBrush(withBrush ? GdiQBrush(m_hdc->Brush()) : QBrush(Qt::NoBrush));
    return p;
}

QFont CPlGdiDC::CurrentQFont() const
{
    return m_hdc->Font().font;
}

bool CPlGdiDC::AddToPath(const QPainterPath& figure, bool closed)
{
    if (m_hdc == nullptr || !m_hdc->pathCollecting)
        return false;
    m_hdc->path.addPath(figure);
    if (closed)
        m_hdc->path.closeSubpath();
    return true;
}

void CPlGdiDC::CollectOrDraw(const QPainterPath& figure, bool closed)
{
    if (AddToPath(figure, closed))
        return;
    if (QPainter* p = Prepare(true, closed))
        p->drawPath(figure);
}

void CPlGdiDC::Line(int x1, int y1, int x2, int y2)
{
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void CPlGdiDC::MoveTo(int x, int y)
{
    if (m_hdc != nullptr)
        m_hdc->position = QPoint(x, y);
}

void CPlGdiDC::LineTo(int x, int y)
{
    if (m_hdc == nullptr)
        return;
    QPoint from = m_hdc->position;
    m_hdc->position = QPoint(x, y);
    if (m_hdc->pathCollecting) {
        PathLine(m_hdc->path, from, QPointF(x, y));
        return;
    }
    if (QPainter* p = Prepare(true, false))
        p->drawLine(from, QPoint(x, y));
}

void CPlGdiDC::Rectangle(int left, int top, int right, int bottom)
{
    Normalize(left, top, right, bottom);
    if (m_hdc == nullptr)
        return;
    if (m_hdc->pathCollecting) {
        AddToPath(RectFigure(OutlineBox(left, top, right, bottom)), true);
        return;
    }
    if (right - left < 1 || bottom - top < 1)
        return;
    QPainter* p = Prepare(false, true);
    if (p == nullptr)
        return;
    bool nullPen = PenIsNull();
    // Without an outline the fill leaves out the right and bottom edges too.
    QRect fill = nullPen ? QRect(left, top, right - left - 1, bottom - top - 1)
                         : QRect(left + 1, top + 1, right - left - 2, bottom - top - 2);
    if (fill.width() > 0 && fill.height() > 0 && p->brush().style() != Qt::NoBrush)
        p->drawRect(fill);
    if (!nullPen) {
        p->setPen(GdiQPen(m_hdc->Pen()));
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    }
}

void CPlGdiDC::RoundRect(int left, int top, int right, int bottom, int radius)
{
    if (radius <= 1) {
        Rectangle(left, top, right, bottom);
        return;
    }
    Normalize(left, top, right, bottom);
    if (m_hdc == nullptr)
        return;
    QRectF box = OutlineBox(left, top, right, bottom);
    if (m_hdc->pathCollecting) {
        AddToPath(RoundedRectFigure(box, radius), true);
        return;
    }
    if (QPainter* p = Prepare(true, true))
        p->drawRoundedRect(box, radius, radius);
}

void CPlGdiDC::Ellipse(int left, int top, int right, int bottom)
{
    Normalize(left, top, right, bottom);
    if (m_hdc == nullptr)
        return;
    QRectF box = OutlineBox(left, top, right, bottom);
    if (m_hdc->pathCollecting) {
        AddToPath(EllipseFigure(box), true);
        return;
    }
    if (QPainter* p = Prepare(true, true))
        p->drawEllipse(box);
}

void CPlGdiDC::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, float, float)
{
    if (m_hdc == nullptr)
        return;
    SPlRadialArc arc = RadialArc(left, top, right, bottom, x1, y1, x2, y2);
    CollectOrDraw(PieFigure(arc.box, arc.start, arc.sweep), true);
}

void CPlGdiDC::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, float, float)
{
    if (m_hdc == nullptr)
        return;
    SPlRadialArc arc = RadialArc(left, top, right, bottom, x1, y1, x2, y2);
    CollectOrDraw(ArcFigure(arc.box, arc.start, arc.sweep), false);
}

void CPlGdiDC::Polygon(const SPlWindowPoint* points, int count)
{
    if (m_hdc == nullptr || points == nullptr || count < 2)
        return;
    QPolygon polygon = ToPolygon(points, count);
    if (m_hdc->pathCollecting) {
        AddToPath(PolygonFigure(polygon), true);
        return;
    }
    if (QPainter* p = Prepare(true, true))
        p->drawPolygon(polygon, Qt::OddEvenFill);
}

void CPlGdiDC::Polyline(const SPlWindowPoint* points, int count)
{
    if (m_hdc == nullptr || points == nullptr || count < 2)
        return;
    QPolygon polygon = ToPolygon(points, count);
    if (m_hdc->pathCollecting) {
        AddToPath(PolygonFigure(polygon), false);
        return;
    }
    if (QPainter* p = Prepare(true, false))
        p->drawPolyline(polygon);
}

void CPlGdiDC::PolyBezier(const SPlWindowPoint* points, int count)
{
    if (m_hdc == nullptr || points == nullptr || count < 4)
        return;
    QPainterPath figure;
    figure.moveTo(points[0].x, points[0].y);
    for (int i = 1; i + 2 < count; i += 3)
        figure.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
    CollectOrDraw(figure, false);
}

void CPlGdiDC::PolyBezierTo(const SPlWindowPoint* points, int count)
{
    if (m_hdc == nullptr || points == nullptr || count < 3)
        return;
    QPointF from = m_hdc->position;
    QPainterPath continued;
    QPainterPath& figure = m_hdc->pathCollecting ? m_hdc->path : continued;
    if (figure.elementCount() == 0 || figure.currentPosition() != from)
        figure.moveTo(from);
    int last = -1;
    for (int i = 0; i + 2 < count; i += 3) {
        figure.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
        last = i + 2;
    }
    if (last >= 0)
        m_hdc->position = QPoint(points[last].x, points[last].y);
    if (m_hdc->pathCollecting)
        return;
    if (QPainter* p = Prepare(true, false))
        p->drawPath(continued);
}

void CPlGdiDC::SetPixel(int x, int y, uint32_t colour)
{
    if (QPainter* p = Prepare(false, false)) {
        p->setPen(QPen(RgbToQColor(MapColor(colour)), 0));
        p->drawPoint(x, y);
    }
}

int CPlGdiDC::DrawTextInRect(const char16_t* text, CPlIntRect& rect, uint32_t format, uint32_t colour,
                             bool fillBackground)
{
    if (fillBackground)
        Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    if (m_hdc == nullptr || text == nullptr || !CanDrawText())
        return 0;
    QPainter* p = Prepare(false, false);
    if (p == nullptr)
        return 0;
    m_hdc->textColor = MapColor(colour);

    QString s = QString::fromUtf16(text, TextLength(text));
    bool single = (format & kPlDtSingleLine) != 0;
    int flags = 0;
    if (format & kPlDtCenter)
        flags |= Qt::AlignHCenter;
    else if (format & kPlDtRight)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (single && (format & kPlDtVCenter))
        flags |= Qt::AlignVCenter;
    else if (single && (format & kPlDtBottom))
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    if (single)
        flags |= Qt::TextSingleLine;
    else if (format & kPlDtWordBreak)
        flags |= Qt::TextWordWrap;
    if (format & kPlDtNoClip)
        flags |= Qt::TextDontClip;
    if (!(format & kPlDtNoPrefix))
        flags |= Qt::TextShowMnemonic;
    if (format & kPlDtExpandTabs)
        flags |= Qt::TextExpandTabs;

    QFont font = CurrentQFont();
    QFontMetrics metrics(font, p->device());
    QRect box(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    if (format & kPlDtEndEllipsis)
        s = metrics.elidedText(s, Qt::ElideRight, box.width(), flags & Qt::TextShowMnemonic);

    if (format & kPlDtCalcRect) {
        int width = 0;
        int height = 0;
        if (flags & Qt::TextWordWrap) {
            QRect bound = metrics.boundingRect(
                QRect(rect.left, rect.top, box.width(), 0),
                Qt::AlignLeft | Qt::AlignTop | (flags & ~(Qt::AlignVertical_Mask | Qt::AlignHorizontal_Mask)), s);
            width = bound.width();
            height = bound.height();
        } else {
            // The extent of the widest line, as GetTextExtent measures it.
            QStringList lines = single ? QStringList{s} : s.split(u'\n');
            for (const QString& line : lines) {
                QString shown = (flags & Qt::TextShowMnemonic) ? WithoutPrefixes(line) : line;
                width = std::max(width, metrics.horizontalAdvance(shown));
            }
            height = metrics.height() + (static_cast<int>(lines.size()) - 1) * metrics.lineSpacing();
        }
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
        return height;
    }

    p->setFont(font);
    p->setPen(RgbToQColor(m_hdc->textColor));
    QRect drawn;
    p->drawText(box, flags, s, &drawn);
    if (flags & (Qt::AlignVCenter | Qt::AlignBottom))
        return drawn.bottom() + 1 - rect.top;
    return drawn.height();
}

void CPlGdiDC::TextOutAt(const char16_t* text, int length, int x, int y, uint32_t align, uint32_t colour)
{
    if (m_hdc == nullptr)
        return;
    m_hdc->textColor = MapColor(colour);
    uint32_t previousAlign = m_hdc->textAlign;
    m_hdc->textAlign = align;
    m_hdc->position = QPoint(x, y);
    QPainter* p = text != nullptr && length > 0 && CanDrawText() ? Prepare(false, false) : nullptr;
    if (p != nullptr) {
        int available = TextLength(text);
        QString s = QString::fromUtf16(text, length < available ? length : available);
        QFont font = CurrentQFont();
        QFontMetricsF metrics(font, p->device());
        QPointF reference = m_hdc->position;
        double width = metrics.horizontalAdvance(s);
        double left = reference.x();
        if ((align & kPlTaCenter) == kPlTaRight)
            left -= width;
        else if (align & 4)
            left -= width / 2.0;
        double baseline = reference.y() + metrics.ascent();
        if ((align & kPlTaBaseline) == kPlTaBaseline)
            baseline = reference.y();
        else if (align & kPlTaBottom)
            baseline = reference.y() - metrics.descent();
        // The escapement turns the text about its reference point (counterclockwise
        // tenths of a degree).
        double angle = -m_hdc->Font().logFont.escapement / 10.0;
        if (angle != 0.0) {
            QTransform turn = QTransform::fromTranslate(-reference.x(), -reference.y()) * QTransform().rotate(angle)
                * QTransform::fromTranslate(reference.x(), reference.y());
            p->setWorldTransform(turn * m_hdc->BaseTransform());
        }
        p->setFont(font);
        p->setPen(RgbToQColor(m_hdc->textColor));
        p->drawText(QPointF(left, baseline), s);
        p->setWorldTransform(m_hdc->BaseTransform());
        if (align & kPlTaUpdateCp) {
            double advance = 0.0;
            if ((align & kPlTaCenter) == 0)
                advance = width;
            else if ((align & kPlTaCenter) == kPlTaRight)
                advance = -width;
            double radians = angle * kPi / 180.0;
            m_hdc->position = QPoint(x + static_cast<int>(std::lround(advance * std::cos(radians))),
                                     y + static_cast<int>(std::lround(advance * std::sin(radians))));
        }
    }
    m_hdc->textAlign = previousAlign;
}

bool CPlGdiDC::GetTextExtent(const char16_t* text, int length, SPlTextSize& size)
{
    if (m_hdc == nullptr || text == nullptr || !CanDrawText())
        return false;
    int available = TextLength(text);
    int count = length < 0 || length > available ? available : length;
    QFontMetrics metrics(CurrentQFont(), m_hdc->Painter() != nullptr ? m_hdc->Painter()->device() : nullptr);
    size.cx = metrics.horizontalAdvance(QString::fromUtf16(text, count));
    size.cy = metrics.height();
    return true;
}

void CPlGdiDC::BeginPath()
{
    if (m_hdc == nullptr)
        return;
    m_hdc->path = QPainterPath();
    m_hdc->path.setFillRule(Qt::OddEvenFill);
    m_hdc->pathCollecting = true;
    m_hdc->pathReady = false;
}

void CPlGdiDC::EndPath()
{
    if (m_hdc == nullptr || !m_hdc->pathCollecting)
        return;
    m_hdc->pathCollecting = false;
    m_hdc->pathReady = true;
}

void CPlGdiDC::StrokeAndFillPath()
{
    if (m_hdc == nullptr || !m_hdc->pathReady)
        return;
    if (QPainter* p = Prepare(true, true))
        p->drawPath(ClosedFigures(m_hdc->path));
    m_hdc->pathReady = false;
    m_hdc->path = QPainterPath();
}

void CPlGdiDC::SetClipRect(const CPlIntRect* rect)
{
    if (m_hdc == nullptr)
        return;
    if (rect != nullptr)
        m_hdc->IntersectClipRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    else
        m_hdc->RemoveClip();
}

void CPlGdiDC::DrawPicture(int x, int y, int width, int height, double angle, CPlPicBuf* picture, bool)
{
    if (m_hdc == nullptr)
        return;
    angle = NormalizeAngle360(angle);
    m_hdc->stretchMode = kPlStretchHalftone;
    QImage image = PictureImage(picture);
    QPainter* p = image.isNull() ? nullptr : Prepare(false, false);
    if (p == nullptr)
        return;
    // The pixels are copied, alpha included, not blended.
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->setRenderHint(QPainter::SmoothPixmapTransform, m_hdc->stretchMode == kPlStretchHalftone);
    if (std::fabs(angle) < 1e-7) {
        p->drawImage(QRectF(x, y, width, height), image);
    } else {
        double radians = angle * kPi / 180.0;
        double c = std::cos(radians);
        double s = std::sin(radians);
        p->setWorldTransform(QTransform(c, s, -s, c, x, y) * m_hdc->BaseTransform());
        p->drawImage(QRectF(0, 0, width, height), image);
        p->setWorldTransform(m_hdc->BaseTransform());
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}
