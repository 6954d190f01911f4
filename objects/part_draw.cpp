// One placed object in the plan: fill and outline by type, tilted bodies, door swings
// and wall gaps, window symbols, measurement lines, pictures, QR codes and polygons.
#include <algorithm>
#include <cmath>

#include "drawing/draw_helpers.h"
#include "drawing/drawing_context.h"
#include "drawing/footprint.h"
#include "drawing/pic_repos.h"
#include "drawing/plan_symbols.h"
#include "foundation/angles.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "objects/part.h"
#include "objects/part_core.h"
#include "objects/part_drawing.h"
#include "objects/part_types.h"

namespace {

constexpr uint32_t kGreySide = 0x808080;

SPlWindowPoint At(const SPlWindowPoint* q, int a, int b, int c, int d)
{
    SPlWindowPoint p;
    MapQuadPoint(p, q, a, b, c, d);
    return p;
}

SPlWindowPoint AtF(const SPlWindowPoint* q, double u, double v)
{
    SPlWindowPoint p;
    MapQuadPointF(p, q, u, v);
    return p;
}

bool IsTilted(const CPlPart& part)
{
    return std::fabs(part.Rotation3D) >= 1e-7;
}

// Group 1: t <= 90 or 180 < t < 270.
bool TiltGroupOne(double t)
{
    return t <= 90.0 || (t > 180.0 && t < 270.0);
}

uint32_t WallLineColor(const SPlFloorColors& colors)
{
    return IsSetColor(colors.wallsContour) ? colors.wallsContour : colors.wallsColor;
}

SPlFloorColors DrawnFloorColors(const IPlPartFloor* floor)
{
    if (floor != nullptr)
        return floor->GetFloorColors();
    SPlFloorColors colors;
    CurrentDrawingServices().GetCurrentFloorColors(colors);
    return colors;
}

}  // namespace

void CPlPart::Draw(CPlDC& dc, double originX, double originY, double zoom, int flags, int layerTransparency,
                   double unitScale)
{
    const bool bare = (flags & 2) != 0;
    const uint32_t bkColor = dc.GetBkColor();
    const int bkMode = dc.GetBkMode();
    const bool complex = Type == EPlPartType::Complex;
    bool oldInherit = false;
    if (!complex)
        oldInherit = dc.SetAlphaInherit(true);
    if (!bare) {
        uint32_t fill = AppearFill.color;
        if (Type == EPlPartType::Line || Type == EPlPartType::MeasLine || Type == EPlPartType::Angle)
            fill = (fill & 0x00FFFFFF) | (kPlNoColorByte << 24);
        const double f = (100 - layerTransparency) * 0.01;
        double alpha = std::trunc(255.0 * f + 0.5);
        const int t = AppearFill.transparency;
        if (t > 0 && t < 100)
            alpha = std::trunc((100.0 - 0.7 * t) * 255.0 * 0.01 * f + 0.5);
        const uint8_t a = static_cast<uint8_t>(std::clamp(alpha, 0.0, 255.0));
        dc.PushFillBrush(fill, FillStyle, a, LineColor);
        dc.PushPen(PlanOutlinePenStyle(*this, CurrentPartCore().IsPrinting()), 0, LineColor, a);
    }
    DrawShape(dc, originX, originY, zoom, flags, layerTransparency, unitScale);

    const bool captionAllowed =
        !bare && !Caption.IsEmpty() && (!IsHollowColor(TextColor) || Type == EPlPartType::Label);
    if (captionAllowed && ((flags & 1) != 0 || Type == EPlPartType::Label || Type == EPlPartType::MeasLine)) {
        if (Type == EPlPartType::Label) {
            DrawLabelText(dc, originX, originY, zoom, unitScale);
        } else if (Type == EPlPartType::MeasLine) {
            DrawMeasurementText(dc, originX, originY, zoom, unitScale);
        } else if (Type != EPlPartType::QrCode) {
            DrawCaption(dc, GetScreenRect(static_cast<int>(originX), static_cast<int>(originY), zoom));
        }
    }
    if ((flags & 4) != 0 && (!FileLink.IsEmpty() || !SoundClip.IsEmpty())) {
        const CPlIntRect rect = GetScreenRect(static_cast<int>(originX), static_cast<int>(originY), zoom);
        DrawAttachmentMarker(dc, rect.right - 1, rect.bottom - 1, kPlMarkerAlignRight | kPlMarkerAlignBottom,
                             FileLink.IsEmpty() ? kPlMarkerSoundClip : kPlMarkerLink,
                             CurrentPartCore().ProgramFolder());
    }
    if (!complex)
        dc.SetAlphaInherit(oldInherit);
    if (!bare) {
        dc.PopPen();
        dc.PopBrush();
        dc.SetBkColor(bkColor);
        dc.SetBkMode(bkMode);
    }
}

namespace {

// The side brush of tilted objects: a hatch in the side colour over the fill colour.
void PushSideBrush(CPlDC& dc, uint32_t fill)
{
    dc.PushFillBrush(fill, 4, 255, ColorBlend(fill, kGreySide, 0.2));
}

void DrawQuad(CPlDC& dc, SPlWindowPoint a, SPlWindowPoint b, SPlWindowPoint c, SPlWindowPoint d)
{
    const SPlWindowPoint points[4] = {a, b, c, d};
    dc.Polygon(points, 4);
}

// A with S = A + B: the projected depth of a tilted object and the part its height adds.
void TiltExtents(const CPlPart& part, double& a, double& s)
{
    const double t = part.Rotation3D * M_PI / 180.0;
    a = std::fabs(std::sin(t)) * part.ZHeight;
    s = a + std::fabs(std::cos(t)) * part.Height;
}

void DrawTiltedBox(CPlPart& part, CPlDC& dc, const SPlWindowPoint* q)
{
    double a = 0;
    double s = 0;
    TiltExtents(part, a, s);
    const int32_t ai = TruncToInt(100.0 * a);
    const int32_t si = std::max(1, TruncToInt(100.0 * s));
    const bool one = TiltGroupOne(part.Rotation3D);
    const int32_t num = one ? ai : si - ai;
    const SPlWindowPoint p0 = At(q, 0, 1, 0, 1);
    const SPlWindowPoint p1 = At(q, 1, 1, 0, 1);
    const SPlWindowPoint p1f = At(q, 1, 1, num, si);
    const SPlWindowPoint p0f = At(q, 0, 1, num, si);
    if (one) {
        PushSideBrush(dc, part.AppearFill.color);
        DrawQuad(dc, p0, p1, p1f, p0f);
        dc.PopBrush();
        DrawQuad(dc, p1f, p0f, q[3], q[2]);
    } else {
        DrawQuad(dc, p0, p1, p1f, p0f);
        PushSideBrush(dc, part.AppearFill.color);
        DrawQuad(dc, p1f, p0f, q[3], q[2]);
        dc.PopBrush();
    }
}

void DrawTiltedCylinder(CPlPart& part, CPlDC& dc, const SPlWindowPoint* q)
{
    const double t = part.Rotation3D * M_PI / 180.0;
    const int32_t a = TruncToInt(100.0 * std::fabs(std::sin(t)) * part.ZHeight);
    const int32_t b = TruncToInt(100.0 * std::fabs(std::cos(t)) * part.Height);
    const int32_t s = std::max(1, a + b);
    const int32_t half = b / 2;
    const SPlWindowPoint nearCap[4] = {At(q, 0, 1, 0, 1), At(q, 1, 1, 0, 1), At(q, 1, 1, b, s), At(q, 0, 1, b, s)};
    const SPlWindowPoint farCap[4] = {At(q, 0, 1, a, s), At(q, 1, 1, a, s), At(q, 1, 1, 1, 1), At(q, 0, 1, 1, 1)};
    const SPlWindowPoint body[4] = {At(q, 0, 1, half, s), At(q, 1, 1, half, s), At(q, 1, 1, s - half, s),
                                    At(q, 0, 1, s - half, s)};
    const bool one = TiltGroupOne(part.Rotation3D);
    PushSideBrush(dc, part.AppearFill.color);
    DrawQuadEllipse(dc, one ? nearCap : farCap);
    const CPlDC::CPlPen pen = dc.PenStack().empty() ? CPlDC::CPlPen() : dc.PenStack().back();
    dc.PushPen(kPlPenNull, 0, pen.colour, pen.alpha);
    dc.Polygon(body, 4);
    dc.PopPen();
    dc.LineBetween(body[0], body[3]);
    dc.LineBetween(body[1], body[2]);
    dc.PopBrush();
    DrawQuadEllipse(dc, one ? farCap : nearCap);
}

void DrawTiltedTriangle(CPlPart& part, CPlDC& dc, const SPlWindowPoint* q)
{
    double a = 0;
    double s = 0;
    TiltExtents(part, a, s);
    const int32_t ai = TruncToInt(100.0 * a);
    const int32_t si = std::max(1, TruncToInt(100.0 * s));
    const double t = part.Rotation3D;
    const int32_t num = TiltGroupOne(t) ? ai : si - ai;
    const SPlWindowPoint m = At(q, 1, 1, num, si);
    const SPlWindowPoint o = At(q, 0, 1, num, si);
    SPlWindowPoint face[4];
    SPlWindowPoint end[3];
    if (t <= 90.0) {
        face[0] = q[0];
        face[1] = q[1];
        face[2] = m;
        face[3] = o;
        end[0] = m;
        end[1] = o;
        end[2] = q[3];
    } else if (t <= 180.0) {
        face[0] = q[3];
        face[1] = q[2];
        face[2] = m;
        face[3] = o;
        end[0] = m;
        end[1] = o;
        end[2] = q[0];
    } else if (t <= 270.0) {
        face[0] = q[0];
        face[1] = At(q, 1, 1, si - ai, si);
        face[2] = q[2];
        face[3] = o;
        end[0] = q[2];
        end[1] = o;
        end[2] = q[3];
    } else {
        face[0] = q[3];
        face[1] = At(q, 1, 1, ai, si);
        face[2] = q[1];
        face[3] = o;
        end[0] = q[1];
        end[1] = o;
        end[2] = q[0];
    }
    PushSideBrush(dc, part.AppearFill.color);
    dc.Polygon(face, 4);
    dc.PopBrush();
    dc.Polygon(end, 3);
}

void DrawWindowSymbol(CPlPart& part, CPlDC& dc, const SPlWindowPoint* q)
{
    const SPlFloorColors colors = DrawnFloorColors(CurrentPartCore().DrawnFloor());
    const uint32_t wallLine = WallLineColor(colors);
    DrawWindowQuad(dc, q, part.LineColor, false, nullptr);
    if (part.LibObjID >= 10)
        return;
    dc.PushPen(kPlPenSolid, 0, wallLine, 255);
    DrawQuad(dc, AtF(q, 0, 0.33), AtF(q, 1, 0.33), AtF(q, 1, 0.67), AtF(q, 0, 0.67));
    if (IsSetColor(part.LineColor)) {
        double sashes[8];
        int count = 0;
        part.GetWindowSashes(sashes, count);
        dc.PushBrush(kPlBrushSolid, part.LineColor, 0, 255);
        for (int i = 0; i + 1 < count; i += 2)
            DrawQuad(dc, AtF(q, sashes[i], 0.33), AtF(q, sashes[i + 1], 0.33), AtF(q, sashes[i + 1], 0.67),
                     AtF(q, sashes[i], 0.67));
        dc.PopBrush();
    }
    dc.PopPen();
}

void LineWithEnd(CPlDC& dc, SPlWindowPoint a, SPlWindowPoint b, uint32_t colour)
{
    dc.LineBetween(a, b);
    dc.SetPixel(b.x, b.y, colour);
}

void DrawMeasLine(CPlPart& part, CPlDC& dc, const SPlWindowPoint* q, double zoom)
{
    const SPlWindowPoint h = At(q, 1, 2, 0, 1);
    const SPlWindowPoint i = At(q, 1, 2, 1, 1);
    dc.LineBetween(h, i);
    LineWithEnd(dc, At(q, 1, 8, 0, 1), At(q, 7, 8, 0, 1), part.LineColor);
    LineWithEnd(dc, At(q, 1, 8, 1, 1), At(q, 7, 8, 1, 1), part.LineColor);
    if (part.Height <= 0)
        return;
    const int32_t k = TruncToInt(part.Width / part.Height * 2500.0);
    switch (part.LineEnds) {
    case 1:
        LineWithEnd(dc, At(q, 1, 4, -k, 10000), At(q, 3, 4, k, 10000), part.LineColor);
        LineWithEnd(dc, At(q, 1, 4, 10000 - k, 10000), At(q, 3, 4, 10000 + k, 10000), part.LineColor);
        break;
    case 2:
    case 4: {
        const int32_t s = part.LineEnds == 2 ? k : -k;
        dc.LineBetween(At(q, 1, 4, s, 5000), h);
        dc.LineBetween(At(q, 3, 4, s, 5000), h);
        dc.LineBetween(At(q, 1, 4, 5000 - s, 5000), i);
        dc.LineBetween(At(q, 3, 4, 5000 - s, 5000), i);
        break;
    }
    case 3: {
        const int32_t r = TruncToInt(part.Width * zoom * 0.125);
        dc.PushBrush(kPlBrushSolid, part.LineColor, 0, 255);
        dc.Ellipse(h.x - r, h.y - r, h.x + r, h.y + r);
        dc.Ellipse(i.x - r, i.y - r, i.x + r, i.y + r);
        dc.PopBrush();
        break;
    }
    default: break;
    }
}

// The caption call of a placeholder: the text stands in Caption for the one call.
void DrawPlaceholderCaption(CPlPart& part, CPlDC& dc, const CPlIntRect& rect, const CPlStringW& text)
{
    CPlStringW saved = part.Caption;
    part.Caption = text;
    part.DrawCaption(dc, rect);
    part.Caption = std::move(saved);
}

// Logo and QR code: the picture, or a box with its placeholder text.
void DrawPictureObject(CPlPart& part, CPlDC& dc, const SPlWindowPoint* q, double originX, double originY, double zoom)
{
    const bool qr = part.Type == EPlPartType::QrCode;
    if (qr) {
        const CPlStringW& text = part.FileLink.IsEmpty() ? part.Caption : part.FileLink;
        if (part.QrPictureText != text)
            part.Picture.Reset();
        if (part.Picture == nullptr && !text.IsEmpty()) {
            part.Picture.Adopt(CurrentAppHelper()->MakeQrCodePicture(text));
            part.QrPictureText = text;
        }
    }
    if (part.Picture != nullptr) {
        dc.DrawPicture(TruncToInt(originX + zoom * part.PosX + 0.5), TruncToInt(originY + zoom * part.PosY + 0.5),
                       TruncToInt(zoom * part.Width + 0.5), TruncToInt(zoom * part.Height + 0.5), part.Rotation,
                       part.Picture, !qr);
        return;
    }
    dc.Polygon(q, 4);
    if (part.Caption.IsEmpty() || IsHollowColor(part.TextColor)) {
        CPlIntRect rect;
        rect.left = TruncToInt(q[0].x + 0.5);
        rect.top = TruncToInt(q[0].y + 0.5);
        rect.right = TruncToInt(q[2].x + 0.5);
        rect.bottom = TruncToInt(q[2].y + 0.5);
        const CPlStringW text = qr ? CPlStringW(u"QR Code") : CPlLocalize::GetInstance()->GetMessageText(122, u"Logo");
        DrawPlaceholderCaption(part, dc, rect, text);
    }
}

void MapPolygon(const CPlDPolygon& polygon, const SPlWindowPoint* quad, std::vector<SPlWindowPoint>& out)
{
    out.resize(polygon.Points.size());
    for (size_t i = 0; i < out.size(); ++i)
        MapQuadPoint(out[i], quad, TruncToInt(polygon.Points[i].x), 1000, TruncToInt(polygon.Points[i].y), 1000);
}

void DrawPolygonObject(CPlPart& part, CPlDC& dc, const SPlWindowPoint* q, double originX, double originY, double zoom,
                       double unitScale)
{
    const int n = part.Polygon.Count();
    if (n < 3) {
        const SPlWindowPoint points[6] = {At(q, 3, 10, 0, 1), At(q, 7, 10, 0, 1), At(q, 1, 1, 2, 10),
                                          At(q, 6, 10, 1, 2), At(q, 6, 10, 1, 1), At(q, 0, 1, 5, 10)};
        dc.Polygon(points, 6);
        return;
    }
    std::vector<SPlWindowPoint> front;
    if (!IsTilted(part)) {
        MapPolygon(part.Polygon, q, front);
    } else {
        double a = 0;
        double s = 0;
        TiltExtents(part, a, s);
        if (s <= 0)
            s = 1;
        const double t = part.Rotation3D;
        SPlWindowPoint upper[4] = {q[0], q[1], AtF(q, 1, (s - a) / s), AtF(q, 0, (s - a) / s)};
        SPlWindowPoint lower[4] = {AtF(q, 0, a / s), AtF(q, 1, a / s), q[2], q[3]};
        SPlWindowPoint* nearQuad = TiltGroupOne(t) ? upper : lower;
        SPlWindowPoint* farQuad = TiltGroupOne(t) ? lower : upper;
        if (t > 90.0 && t < 270.0) {
            for (SPlWindowPoint* quad : {nearQuad, farQuad}) {
                std::swap(quad[0], quad[3]);
                std::swap(quad[1], quad[2]);
            }
        }
        std::vector<SPlWindowPoint> nearPoints;
        MapPolygon(part.Polygon, nearQuad, nearPoints);
        MapPolygon(part.Polygon, farQuad, front);
        PushSideBrush(dc, part.AppearFill.color);
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            DrawQuad(dc, nearPoints[i], nearPoints[j], front[j], front[i]);
        }
        dc.PopBrush();
    }
    CPlPicBuf* texture = nullptr;
    bool release = false;
    if (CPlOptions::GetInstance()->DrawFloorTextures && dc.IsGdiPlus()) {
        // A plain texture is painted as it is; only tiles and tints need a generated picture.
        texture = part.AppearFill.GetPicture(release, true, true);
        if (texture != nullptr && texture->Width() > 0) {
            const double span = std::max(part.Width, part.Height) * unitScale;
            const double scale = zoom * part.AppearFill.PaintedRepeatWidth(span) / texture->Width() / unitScale;
            dc.PushTextureBrush(scale, part.Rotation - part.AppearFill.tileAngle,
                                TruncToInt(originX + zoom * part.PosX), TruncToInt(originY + zoom * part.PosY),
                                texture);
        } else if (texture != nullptr) {
            if (release)
                texture->Release();
            texture = nullptr;
        }
    }
    DrawRoundedPolygon(dc, front.data(), n, part.Polygon.Flags);
    if (texture != nullptr) {
        dc.PopBrush();
        PictureLoadCacheKeep(texture);
        if (release)
            texture->Release();
    }
}

void DrawAngleObject(CPlPart& part, CPlDC& dc, const SPlWindowPoint* q, double zoom)
{
    CPlDPoint v;
    CPlDPoint e1;
    CPlDPoint e2;
    part.GetAngleGeometry(v, e1, e2);
    const SPlWindowPoint pv = AtF(q, v.x, v.y);
    const SPlWindowPoint p1 = AtF(q, e1.x, e1.y);
    const SPlWindowPoint p2 = AtF(q, e2.x, e2.y);
    const SPlWindowPoint line[3] = {p1, pv, p2};
    dc.Polyline(line, 3);
    const int32_t r = TruncToInt(std::hypot(v.x - e1.x, v.y - e1.y) * part.Width * 0.5 * zoom + 0.5);
    dc.Arc(pv.x - r, pv.y - r, pv.x + r, pv.y + r, p1.x, p1.y, p2.x, p2.y, static_cast<float>(part.Rotation),
           static_cast<float>(-part.Angle));
}

void DrawDoorSymbol(CPlPart& part, CPlDC& dc, const SPlWindowPoint* q, double originX, double originY, double zoom)
{
    const IPlPartFloor* floor = CurrentPartCore().DrawnFloor();
    const SPlFloorColors colors = DrawnFloorColors(floor);
    const bool ownPen = IsHollowColor(part.LineColor);
    if (ownPen)
        dc.PushPen(kPlPenSolid, 0, colors.wallsColor, 255);
    SPlWindowPoint swing[4] = {q[0], {}, {}, q[2]};
    swing[1].x = (q[0].x + 3 * q[1].x) / 4;
    swing[1].y = (q[0].y + 3 * q[1].y) / 4;
    swing[2].x = (q[2].x + 3 * q[1].x) / 4;
    swing[2].y = (q[2].y + 3 * q[1].y) / 4;
    dc.PolyBezier(swing, 4);
    dc.MoveTo(q[0].x, q[0].y);
    dc.LineTo(q[3].x, q[3].y);
    dc.LineTo(q[2].x, q[2].y);
    if (ownPen)
        dc.PopPen();

    if (!part.SnapToWall || part.WallLink == -1 || floor == nullptr)
        return;
    SPlWindowPoint outline[6];
    double direction = 0;
    double thickness = 0;
    if (!floor->GetWallGeometry(part.WallLink & 0xFFFF, originX, originY, zoom, outline, direction, thickness))
        return;
    const int side = (part.WallLink >> 16) & 0xFFFF;
    const double turn = (part.Rotation - side) * M_PI / 180.0;
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    const double d = NormalizeAngle360(direction);
    double dx = 0;
    double dy = 0;
    auto near = [d](double value) { return std::fabs(d - value) < 1e-7; };
    if (near(0) || near(90) || near(180) || near(270) || near(360)) {
        const bool horizontal = near(0) || near(180) || near(360);
        const double t = horizontal ? std::abs(outline[1].y - outline[5].y) : std::abs(outline[1].x - outline[5].x);
        dx = -t * s;
        dy = t * c;
    } else {
        dx = -zoom * thickness * s;
        dy = zoom * thickness * c;
    }
    SPlWindowPoint gap[4];
    if (side == 90 || side == 270) {
        gap[0] = q[3];
        gap[1] = q[0];
        gap[2] = q[0];
        gap[3] = q[3];
    } else {
        gap[0] = q[3];
        gap[1] = q[2];
        gap[2] = q[2];
        gap[3] = q[3];
    }
    if (side == 90 || side == 180) {
        dx = -dx;
        dy = -dy;
    }
    for (int i = 2; i < 4; ++i) {
        gap[i].x = RoundHalfAwayToInt(gap[i].x + dx);
        gap[i].y = RoundHalfAwayToInt(gap[i].y + dy);
    }
    DrawWindowQuad(dc, gap, part.LineColor, part.LineStyle != 0, &colors);
}

}  // namespace

void CPlPart::DrawShape(CPlDC& dc, double originX, double originY, double zoom, int flags, int layerTransparency,
                        double unitScale)
{
    const bool bare = (flags & 2) != 0;
    if (Type == EPlPartType::Complex) {
        const double r = Rotation * M_PI / 180.0;
        const double s = Width * 0.001;
        for (CPlPart& member : SubParts) {
            const double savedRotation = member.Rotation;
            const double savedZHeight = member.ZHeight;
            member.Rotation += Rotation;
            if (Width != 0)
                member.ZHeight *= ZHeight / Width;
            const double x = member.PosX;
            const double y = member.PosY;
            const double dx = (x * std::cos(r) - y * std::sin(r) - x) * s;
            const double dy = (x * std::sin(r) + y * std::cos(r) - y) * s;
            member.InvalidateCache();
            member.Draw(dc, originX + zoom * (PosX + dx), originY + zoom * (PosY + dy), zoom * s, flags & ~1,
                        layerTransparency, s);
            member.Rotation = savedRotation;
            member.ZHeight = savedZHeight;
            member.InvalidateCache();
        }
        return;
    }
    if (Type == EPlPartType::Library && LibObjID != 0 && !bare) {
        if (DrawLibraryPartPlan(*this, dc, LibObjID, static_cast<int32_t>(originX), static_cast<int32_t>(originY), zoom,
                                flags))
            return;
    }
    SPlWindowPoint* q = GetScreenCorners(originX, originY, zoom);
    const bool tilted = IsTilted(*this);
    switch (EffectiveType(false)) {
    case EPlPartType::Circle:
    case EPlPartType::Ellipse:
        if (tilted) {
            DrawTiltedCylinder(*this, dc, q);
        } else if (EffectiveType(false) == EPlPartType::Circle) {
            const SPlWindowPoint c = At(q, 1, 2, 1, 2);
            const int32_t radius = TruncToInt(Width * zoom * 0.5);
            dc.Ellipse(c.x - radius, c.y - radius, c.x + radius, c.y + radius);
        } else {
            DrawQuadEllipse(dc, q);
        }
        break;
    case EPlPartType::Triangle:
        if (tilted) {
            DrawTiltedTriangle(*this, dc, q);
        } else {
            const SPlWindowPoint points[3] = {q[0], q[1], q[3]};
            dc.Polygon(points, 3);
        }
        break;
    case EPlPartType::Hexagon: {
        const SPlWindowPoint points[6] = {At(q, 1, 4, 1, 16),  At(q, 3, 4, 1, 16),  At(q, 1, 1, 1, 2),
                                          At(q, 3, 4, 15, 16), At(q, 1, 4, 15, 16), At(q, 0, 1, 1, 2)};
        dc.Polygon(points, 6);
        break;
    }
    case EPlPartType::Octagon: {
        const SPlWindowPoint points[8] = {At(q, 3, 10, 0, 1), At(q, 7, 10, 0, 1), At(q, 1, 1, 3, 10),
                                          At(q, 1, 1, 7, 10), At(q, 7, 10, 1, 1), At(q, 3, 10, 1, 1),
                                          At(q, 0, 1, 7, 10), At(q, 0, 1, 3, 10)};
        dc.Polygon(points, 8);
        break;
    }
    case EPlPartType::Label:
        if (Caption.IsEmpty() && !CurrentPartCore().IsPrinting()) {
            dc.PushPen(kPlPenDot, 1, 0x000000, 255);
            dc.Polygon(q, 4);
            dc.PopPen();
        } else if (!IsHollowColor(AppearFill.color)) {
            dc.Polygon(q, 4);
        }
        break;
    case EPlPartType::Window:
        if (!bare)
            DrawWindowSymbol(*this, dc, q);
        break;
    case EPlPartType::Arrow: {
        double d = Height / 4;
        if (d > 1.5 * Width)
            d = 1.5 * Width;
        const int32_t k = Height != 0 ? TruncToInt(16 - 16 * d / Height) : 0;
        const SPlWindowPoint points[7] = {At(q, 1, 2, 0, 1),      At(q, 0, 1, 16 - k, 16), At(q, 2, 5, 16 - k, 16),
                                          At(q, 2, 5, 1, 1),      At(q, 3, 5, 1, 1),       At(q, 3, 5, 16 - k, 16),
                                          At(q, 1, 1, 16 - k, 16)};
        dc.Polygon(points, 7);
        break;
    }
    case EPlPartType::Line: dc.LineBetween(q[0], q[3]); break;
    case EPlPartType::MeasLine: DrawMeasLine(*this, dc, q, zoom); break;
    case EPlPartType::Compass: DrawPreview(dc, originX, originY, zoom, false); break;
    case EPlPartType::Logo:
    case EPlPartType::QrCode: DrawPictureObject(*this, dc, q, originX, originY, zoom); break;
    case EPlPartType::Polygon: DrawPolygonObject(*this, dc, q, originX, originY, zoom, unitScale); break;
    case EPlPartType::Angle: DrawAngleObject(*this, dc, q, zoom); break;
    case EPlPartType::Entrance: {
        const SPlWindowPoint points[3] = {At(q, 0, 1, 1, 1), At(q, 1, 2, 0, 1), At(q, 1, 1, 1, 1)};
        dc.Polygon(points, 3);
        break;
    }
    case EPlPartType::Door:
        if (!bare) {
            DrawDoorSymbol(*this, dc, q, originX, originY, zoom);
            break;
        }
        [[fallthrough]];
    default:
        if (tilted)
            DrawTiltedBox(*this, dc, q);
        else
            dc.Polygon(q, 4);
        break;
    }
}
