#include "core/part_selection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/application_core.h"
#include "core/editing_modes.h"
#include "project/floor.h"
#include "drawing/footprint.h"
#include "foundation/angles.h"
#include "objects/part.h"
#include "objects/part_types.h"

namespace {

constexpr uint32_t kRotateHandleColor = 0x64FF64;
// Resize handles sit this many pixels outside the outline.
constexpr int kHandleGap = 4;

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

double AcosDegrees(double quotient)
{
    return std::acos(std::clamp(quotient, -1.0, 1.0)) * 180.0 / kPi;
}

// The footprint sizes in pixels the handles are placed by: a door as deep as wide, a
// tilted shape by its tilted footprint.
void HandleFrame(const CPlPart& part, double zoom, int& w, int& h)
{
    double width = part.Width * zoom;
    double depth = part.Height * zoom;
    if (part.Type == EPlPartType::Door)
        depth = width;
    if (std::fabs(part.Rotation3D) >= 1e-7 && part.HasCapability(EPlCapability::Tiltable)) {
        const double tilt = Radians(part.Rotation3D);
        depth = (std::fabs(std::sin(tilt)) * part.ZHeight + std::fabs(std::cos(tilt)) * part.Height) * zoom;
    }
    // A footprint wider than any screen keeps its handles off it, with room for their gap.
    constexpr int kFarOff = std::numeric_limits<int>::max() / 2;
    w = std::clamp(TruncToInt(width), -kFarOff, kFarOff);
    h = std::clamp(TruncToInt(depth), -kFarOff, kFarOff);
}

// The place of an edge or corner handle (types 0 to 7, 1 and 11 at corner P1), of the
// move handle at the centre and of the opening rotation handle right of it.
bool FramePos(SPlWindowPoint& out, const SPlWindowPoint* corners, int type, int w, int h)
{
    const int out_w = w + kHandleGap;
    const int out_h = h + kHandleGap;
    switch (type) {
    case 0: MapQuadPoint(out, corners, 1, 2, -kHandleGap, h); return true;
    case 1:
    case kPlHandleRotate: MapQuadPoint(out, corners, out_w, w, -kHandleGap, h); return true;
    case 2: MapQuadPoint(out, corners, out_w, w, 1, 2); return true;
    case 3: MapQuadPoint(out, corners, out_w, w, out_h, h); return true;
    case 4: MapQuadPoint(out, corners, 1, 2, out_h, h); return true;
    case 5: MapQuadPoint(out, corners, -kHandleGap, w, out_h, h); return true;
    case 6: MapQuadPoint(out, corners, -kHandleGap, w, 1, 2); return true;
    case 7: MapQuadPoint(out, corners, -kHandleGap, w, -kHandleGap, h); return true;
    case kPlHandleMove: MapQuadPoint(out, corners, 1, 2, 1, 2); return true;
    case kPlHandleRotateOpening:
        MapQuadPoint(out, corners, 1, 2, 1, 2);
        out.x += 20;
        return true;
    default: return false;
    }
}

void AngleHandlePos(SPlWindowPoint& out, CPlPart& part, const SPlWindowPoint* corners, int type)
{
    CPlDPoint vertex;
    CPlDPoint arm1;
    CPlDPoint arm2;
    part.GetAngleGeometry(vertex, arm1, arm2);
    const CPlDPoint& at = type == 4 ? arm1 : (type == 5 ? vertex : arm2);
    MapQuadPointF(out, corners, at.x, at.y);
}

}  // namespace

void CPlPartSelection::Build(CPlFloor& floor, double zoom)
{
    m_handles.clear();
    m_objectCount = 0;
    const bool sideView = SideViewActive();
    for (size_t i = 0; i < floor.Parts.size(); ++i) {
        CPlPart& part = floor.Parts[i];
        if (!part.Present || !part.Selected)
            continue;
        const SPlWindowPoint* corners = part.GetScreenCorners(0, 0, zoom);
        const size_t first = m_handles.size();
        const bool locked = part.Locked == 1;
        if (part.Type == EPlPartType::Line) {
            for (int type : {0, 4}) {
                CPlSelSymbol handle(corners[type == 0 ? 0 : 3]);
                handle.type = type;
                handle.disabled = locked;
                m_handles.push_back(handle);
            }
        } else if (part.Type == EPlPartType::Angle) {
            for (int type : {4, 5, 6}) {
                SPlWindowPoint at;
                AngleHandlePos(at, part, corners, type);
                CPlSelSymbol handle(at);
                handle.type = type;
                handle.disabled = locked;
                m_handles.push_back(handle);
            }
        } else {
            int w = 0;
            int h = 0;
            HandleFrame(part, zoom, w, h);
            const bool rotatable = part.HasCapability(EPlCapability::Rotatable) && !locked
                && (!sideView || part.Type == EPlPartType::MeasLine);
            const bool resizeDisabled = part.Locked != 0 || !part.HasCapability(EPlCapability::Resizable);
            for (int type : {0, 2, 3, 4, 5, 6, 7, 1}) {
                if (type == 1 && rotatable)
                    type = kPlHandleRotate;
                SPlWindowPoint at;
                FramePos(at, corners, type, w, h);
                CPlSelSymbol handle(at);
                handle.type = type;
                handle.disabled = type == kPlHandleRotate ? locked : resizeDisabled;
                if (type == kPlHandleRotate)
                    handle.color = kRotateHandleColor;
                m_handles.push_back(handle);
            }
        }
        for (size_t k = first; k < m_handles.size(); ++k) {
            m_handles[k].objectIndex = static_cast<int32_t>(i);
            m_handles[k].angle = part.Rotation;
        }
        ++m_objectCount;
    }
}

void CPlPartSelection::UpdateHandles(CPlPart& part, int objectIndex, double zoom)
{
    auto handle = std::find_if(m_handles.begin(), m_handles.end(),
                               [objectIndex](const CPlSelSymbol& h) { return h.objectIndex == objectIndex; });
    const SPlWindowPoint* corners = part.GetScreenCorners(0, 0, zoom);
    int w = 0;
    int h = 0;
    HandleFrame(part, zoom, w, h);
    for (; handle != m_handles.end() && handle->objectIndex == objectIndex; ++handle) {
        handle->angle = part.Rotation;
        SPlWindowPoint at;
        if (part.Type == EPlPartType::Line) {
            at = corners[handle->type == 0 ? 0 : 3];
        } else if (part.Type == EPlPartType::Angle) {
            if (handle->type < 4 || handle->type > 6)
                continue;
            AngleHandlePos(at, part, corners, handle->type);
        } else if (!FramePos(at, corners, handle->type, w, h)) {
            continue;
        }
        handle->SetPos(at);
    }
}

bool CPlPartSelection::DragTo(CPlFloor& floor, double x, double y, double zoom, int snap, CPlIntRect* dirty)
{
    if (!m_dragging)
        return false;
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_handles.size()))
        return false;
    const CPlSelSymbol handle = m_handles[m_currentIndex];
    if (handle.objectIndex < 0 || handle.objectIndex >= static_cast<int>(floor.Parts.size()))
        return false;
    CPlPart& part = floor.Parts[handle.objectIndex];
    if (m_core != nullptr)
        m_core->AddPartScreenRect(dirty, part, true);
    if (!DragHandle(handle.type, handle.angle, part, x, y, zoom, snap))
        return false;
    part.SnapToWalls(floor.RoomWalls);
    part.InvalidateCache();
    UpdateHandles(part, handle.objectIndex, zoom);
    if (m_core != nullptr)
        m_core->AddPartScreenRect(dirty, part, false);
    return true;
}

void CPlPartSelection::TakeSnapshot(CPlPart& part)
{
    m_startWidth = part.Width;
    m_startDepth = part.Height;
    m_startHeight3D = part.ZHeight;
    m_startPos = {part.PosX, part.PosY};
    m_startRotation = part.Rotation;
    m_startAngle = part.Angle;
    const CPlDRect bounds = part.GetBounds(1.0);
    m_startCenter = {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

bool CPlPartSelection::DragHandle(int type, double handleAngle, CPlPart& part, double x, double y, double zoom,
                                  int snap)
{
    if (m_capturePending) {
        TakeSnapshot(part);
        m_capturePending = false;
    }
    const bool shift = (snap & 1) != 0;
    if (type == kPlHandleRotateOpening || type == kPlHandleRotate)
        return DragRotation(type, part, x, y, zoom, shift);
    if (!part.HasCapability(EPlCapability::Resizable))
        return true;
    if (part.Type == EPlPartType::Line && (type == 0 || type == 4)) {
        DragLineEnd(type, part, x, y, zoom, shift);
        return true;
    }
    if (part.Type == EPlPartType::Angle && type >= 4 && type <= 6) {
        DragAngleObject(type, part, x, y, zoom, shift);
        return true;
    }
    return DragResize(type, handleAngle, part, x, y, zoom, shift);
}

bool CPlPartSelection::DragRotation(int type, CPlPart& part, double x, double y, double zoom, bool shift)
{
    if (!part.HasCapability(EPlCapability::Rotatable))
        return true;
    const double dx = x - m_startCenter.x * zoom;
    const double dy = y - m_startCenter.y * zoom;
    if (dx == 0 && dy == 0)
        return true;
    double pointer = AcosDegrees(dx / std::sqrt(dx * dx + dy * dy));
    if (dy < 0)
        pointer = -pointer;
    double base = m_startRotation;
    if (type == kPlHandleRotate) {
        // The angle of the diagonal towards corner P1; an object without size has none.
        const double diagonal = std::sqrt(m_startWidth * m_startWidth + m_startDepth * m_startDepth);
        if (!(diagonal > 0) || !std::isfinite(diagonal))
            return true;
        base = AcosDegrees(m_startWidth / diagonal);
    }
    double rotation = base + pointer + 360;
    if (shift)
        rotation = std::floor((rotation + 22) / 45) * 45;
    rotation = std::floor(NormalizeAngle360(rotation) * 10 + 0.5) * 0.1;
    if (rotation >= 357 || rotation <= 3) {
        rotation = 0;
    } else {
        for (int magnet = 45; magnet < 360; magnet += 45) {
            if (rotation >= magnet - 3 && rotation <= magnet + 3) {
                rotation = magnet;
                break;
            }
        }
    }
    if (!std::isfinite(rotation))
        return true;
    part.Rotation = rotation;
    // Turned about the centre the drag began with.
    part.PosX = m_startCenter.x;
    part.PosY = m_startCenter.y;
    part.InvalidateCache();
    const CPlDRect bounds = part.GetBounds(1.0);
    part.PosX += m_startCenter.x - (bounds.left + bounds.right) / 2;
    part.PosY += m_startCenter.y - (bounds.top + bounds.bottom) / 2;
    RoundPoint(part.PosX, part.PosY);
    return true;
}

void CPlPartSelection::DragLineEnd(int type, CPlPart& part, double x, double y, double zoom, bool shift)
{
    const CPlDPoint pointer(x / zoom, y / zoom);
    const double r = Radians(m_startRotation);
    CPlDPoint start = m_startPos;
    CPlDPoint end = pointer;
    if (type == 0) {
        start = pointer;
        end = {m_startPos.x - m_startDepth * std::sin(r), m_startPos.y + m_startDepth * std::cos(r)};
    }
    double length = DPointDistance(start, end);
    const double u = end.x - start.x;
    const double v = end.y - start.y;
    double heading = 0;
    if (length > 0) {
        heading = AcosDegrees(-v / length);
        if (u < 0)
            heading = -heading;
    }
    if (shift) {
        heading = std::floor((NormalizeAngle360(heading) + 22) / 45) * 45;
        if (heading == 90 || heading == 270)
            length = std::fabs(u);
        else if (heading == 0 || heading == 180)
            length = std::fabs(v);
        if (type == 0) {
            const double a = Radians(heading);
            start = {end.x - std::sin(a) * length, end.y + std::cos(a) * length};
        }
    }
    part.PosX = start.x;
    part.PosY = start.y;
    part.Height = length;
    part.Rotation = NormalizeAngle360(heading + 180);
    RoundPoint(part.PosX, part.PosY);
    part.InvalidateCache();
}

void CPlPartSelection::DragAngleObject(int type, CPlPart& part, double x, double y, double zoom, bool shift)
{
    CPlPart start(part);
    start.PosX = m_startPos.x;
    start.PosY = m_startPos.y;
    start.Width = m_startWidth;
    start.Height = m_startDepth;
    start.Rotation = m_startRotation;
    start.Angle = m_startAngle;
    start.InvalidateCache();
    CPlDPoint fractions[3];
    start.GetAngleGeometry(fractions[1], fractions[0], fractions[2]);
    const SPlWindowPoint* corners = start.GetScreenCorners(0, 0, 1.0);
    CPlDPoint points[3];  // first arm end, vertex, second arm end: handles 4, 5, 6
    for (int k = 0; k < 3; ++k)
        MapQuadPointD(points[k], corners, fractions[k].x, fractions[k].y);
    points[type - 4] = {x / zoom, y / zoom};
    part.SetAngleFromPoints(points[1], points[0], points[2], type, shift);
    part.InvalidateCache();
}

bool CPlPartSelection::DragResize(int type, double handleAngle, CPlPart& part, double x, double y, double zoom,
                                  bool shift)
{
    CPlDPoint d(x - m_dragStart.x, y - m_dragStart.y);
    DPointRotate(d, -handleAngle);
    d = DPointDivide(d, zoom);
    RoundPoint(d.x, d.y);
    const double W = m_startWidth;
    const double H = m_startDepth;
    bool keep = false;
    bool scaleHeight = false;
    if (SideViewActive()) {
        const int side = m_core->m_sideEditor->Side();
        const bool frontal = side == 0 || side == 2;
        const bool upright = std::fabs(part.Rotation) < 1e-7 || std::fabs(part.Rotation - 180) < 1e-7;
        keep = frontal == upright && part.KeepsUprightAspectRatio();
    } else {
        keep = part.KeepsAspectRatio();
        scaleHeight = part.KeepsUprightAspectRatio();
    }
    if (shift)
        keep = true;
    // Without both sizes there is no aspect to keep, and a ratio would divide by zero.
    if (!(W > 0 && H > 0)) {
        keep = false;
        scaleHeight = scaleHeight && W > 0;
    }
    double nw = 0;
    double nh = 0;
    switch (type) {
    case 0:
        nh = H - d.y;
        d.x = 0;
        if (keep)
            nw = nh * W / H;
        break;
    case 1:
        nw = W + d.x;
        nh = H - d.y;
        d.x = 0;
        if (keep) {
            nh = nw * H / W;
            d.y = H - nh;
        }
        break;
    case 2:
        nw = W + d.x;
        d = {0, 0};
        if (keep)
            nh = nw * H / W;
        break;
    case 3:
        nw = W + d.x;
        nh = H + d.y;
        d = {0, 0};
        if (keep) {
            if (W <= H)
                nw = nh * W / H;
            else
                nh = nw * H / W;
        }
        break;
    case 4:
        nh = H + d.y;
        d = {0, 0};
        if (keep)
            nw = nh * W / H;
        break;
    case 5:
        nw = W - d.x;
        nh = H + d.y;
        d.y = 0;
        if (keep) {
            nw = nh * W / H;
            d.x = W - nw;
        }
        break;
    case 6:
        nw = W - d.x;
        d.y = 0;
        if (keep)
            nh = nw * H / W;
        break;
    case 7:
        nw = W - d.x;
        nh = H - d.y;
        if (keep) {
            if (W <= H) {
                nw = nh * W / H;
                d.x = W - nw;
            } else {
                nh = nw * H / W;
                d.y = H - nh;
            }
        }
        break;
    case kPlHandleMove:
        part.PosX = m_startPos.x + d.x;
        part.PosY = m_startPos.y + d.y;
        RoundPoint(part.PosX, part.PosY);
        return true;
    default: return false;
    }
    RoundSize(nw);
    RoundSize(nh);
    if (!std::isfinite(nw) || !std::isfinite(nh) || !std::isfinite(d.x) || !std::isfinite(d.y))
        return false;
    if (!((nw != part.Width && nw > 0) || (nh != part.Height && nh > 0)))
        return false;
    if (nw == 0)
        nw = part.Width;
    if (nh == 0)
        nh = part.Height;
    part.SetSize(nw, nh);
    if (scaleHeight) {
        part.ZHeight = nw * m_startHeight3D / W;
        RoundSize(part.ZHeight);
    }
    DPointRotate(d, handleAngle);
    part.PosX = m_startPos.x + d.x;
    part.PosY = m_startPos.y + d.y;
    RoundPoint(part.PosX, part.PosY);
    return true;
}

void CPlPartSelection::RoundPoint(double& x, double& y) const
{
    if (m_core != nullptr)
        m_core->m_project.RoundPoint(x, y, 4);
}

void CPlPartSelection::RoundSize(double& value) const
{
    if (m_core != nullptr)
        m_core->m_project.RoundValue(value, 2);
}

bool CPlPartSelection::SideViewActive() const
{
    return m_core != nullptr && m_core->m_sideEditor != nullptr && m_core->ActiveEditor() == m_core->m_sideEditor.get();
}
