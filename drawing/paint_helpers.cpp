#include "drawing/paint_helpers.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <cmath>

#include "drawing/device_context.h"
#include "drawing/pic_buf.h"
#include "foundation/angles.h"

namespace {

double Degrees(double radians)
{
    return radians * 180.0 / kPi;
}

// The parameter angle (clockwise, degrees) of the ellipse point on the ray at the
// geometric angle, continuous in the angle.
double ParameterAngle(double angle, double rx, double ry)
{
    double radians = angle * kPi / 180.0;
    double c = std::cos(radians);
    double s = std::sin(radians);
    double geometric = Degrees(std::atan2(s, c));
    double parameter = Degrees(std::atan2(s / ry, c / rx));
    double correction = parameter - geometric;
    while (correction > 180.0)
        correction -= 360.0;
    while (correction <= -180.0)
        correction += 360.0;
    return angle + correction;
}

}  // namespace

QColor RgbToQColor(uint32_t rgb, int alpha)
{
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, alpha);
}

uint32_t QColorToRgb(const QColor& colour)
{
    return static_cast<uint32_t>(colour.red()) | (static_cast<uint32_t>(colour.green()) << 8)
        | (static_cast<uint32_t>(colour.blue()) << 16);
}

QImage PictureImage(const CPlPicBuf* picture)
{
    if (picture == nullptr || picture->Pixels() == nullptr || picture->Width() <= 0 || picture->Height() <= 0)
        return QImage();
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit pictures are blue, green, red, alpha in memory");
    QImage view(picture->Pixels(), picture->Width(), picture->Height(), picture->RowLength(),
                picture->HasAlpha() ? QImage::Format_ARGB32 : QImage::Format_BGR888);
    // The image library wants rows on 4-byte boundaries; a view into a 24-bit picture
    // (a part drawn by DrawPicturePart) may start between them.
    if (reinterpret_cast<uintptr_t>(picture->Pixels()) % 4 != 0)
        return view.copy();
    return view;
}

Qt::BrushStyle HatchPattern(int hatch)
{
    switch (hatch) {
    case 1: return Qt::VerPattern;
    case 2: return Qt::FDiagPattern;
    case 3: return Qt::BDiagPattern;
    case 4: return Qt::CrossPattern;
    case 5: return Qt::DiagCrossPattern;
    default: return Qt::HorPattern;
    }
}

void ArcFromClockwiseAngles(const QRectF& box, double start, double sweep, double& qtStart, double& qtSweep)
{
    double rx = box.width() / 2.0;
    double ry = box.height() / 2.0;
    if (!(rx > 0.0) || !(ry > 0.0)) {
        qtStart = -start;
        qtSweep = -sweep;
        return;
    }
    double from = ParameterAngle(start, rx, ry);
    double to = ParameterAngle(start + sweep, rx, ry);
    qtStart = -from;
    qtSweep = -(to - from);
}

void ArcFromRadialPoints(const QRectF& box, double x1, double y1, double x2, double y2, double& qtStart,
                         double& qtSweep)
{
    double rx = box.width() / 2.0;
    double ry = box.height() / 2.0;
    if (!(rx > 0.0))
        rx = 1.0;
    if (!(ry > 0.0))
        ry = 1.0;
    QPointF centre = box.center();
    double from = Degrees(std::atan2((centre.y() - y1) / ry, (x1 - centre.x()) / rx));
    double to = Degrees(std::atan2((centre.y() - y2) / ry, (x2 - centre.x()) / rx));
    double sweep = to - from;
    while (sweep <= 0.0)
        sweep += 360.0;
    while (sweep > 360.0)
        sweep -= 360.0;
    qtStart = from;
    qtSweep = sweep;
}

int TextLength(const char16_t* text)
{
    int n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

void ReleaseOffscreen(CPlDeviceContext*& memory, CPlBitmap*& savedBitmap, bool& ownsOffscreen)
{
    if (!ownsOffscreen || savedBitmap == nullptr)
        return;
    CPlBitmap* offscreen = memory->SelectBitmap(savedBitmap);
    delete offscreen;
    delete memory;
    memory = nullptr;
    savedBitmap = nullptr;
    ownsOffscreen = false;
}

QPainterPath PieFigure(const QRectF& box, double qtStart, double qtSweep)
{
    QPainterPath figure;
    figure.moveTo(box.center());
    figure.arcTo(box, qtStart, qtSweep);
    figure.closeSubpath();
    return figure;
}

QPainterPath ArcFigure(const QRectF& box, double qtStart, double qtSweep)
{
    QPainterPath figure;
    figure.arcMoveTo(box, qtStart);
    figure.arcTo(box, qtStart, qtSweep);
    return figure;
}

QFont LogFontToQFont(const SPlLogFont& logFont)
{
    QFont font;
    QString face = QString::fromUtf16(logFont.faceName);
    if (!face.isEmpty())
        font.setFamily(face);
    int pixels = logFont.height < 0 ? -logFont.height : logFont.height;
    if (pixels > 0)
        font.setPixelSize(pixels);
    font.setWeight(logFont.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(logFont.italic != 0);
    font.setUnderline(logFont.underline != 0);
    font.setStrikeOut(logFont.strikeOut != 0);
    return font;
}

bool FontToGdiPlusQFont(const CPlFont& font, QFont& out)
{
    if (!(font.Size > 0.0) || !std::isfinite(font.Size))
        return false;
    QString face = QString::fromUtf16(font.Face.CStr(), font.Face.Length());
    QFont made;
    if (!face.isEmpty() && CanDrawText() && QFontDatabase::hasFamily(face)) {
        made.setFamily(face);
    } else {
        made.setFamily(QStringLiteral("sans-serif"));
        made.setStyleHint(QFont::SansSerif);
    }
    made.setPointSizeF(font.Size);
    made.setWeight(font.Bold ? QFont::Bold : QFont::Normal);
    made.setItalic(font.Italic);
    made.setUnderline(font.Underline);
    made.setStrikeOut(font.Strikeout);
    out = made;
    return true;
}

bool CanDrawText()
{
    return qGuiApp != nullptr;
}
