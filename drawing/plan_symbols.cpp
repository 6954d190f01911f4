#include "drawing/plan_symbols.h"

#include <array>
#include <cstddef>

#include "drawing/draw_helpers.h"
#include "drawing/footprint.h"
#include "drawing/symbol_part.h"
#include "foundation/angles.h"

namespace {

constexpr int32_t kFirstSymbolId = 20;
constexpr int32_t kLastSymbolId = 820;

enum class EFamily : uint8_t { None, Beds, Round, Cabinets, Openings, Other };

// The ids that have a plan symbol, by family; ranges are written out.
constexpr int32_t kBeds[] = {23, 24, 28, 29, 30, 31, 32, 34, 35, 83, 108, 137};
constexpr int32_t kRound[] = {25,  26,  27,  33,  39,  40,  44,  45,  46,  47,  48,  49,  50,  51,  80,
                              81,  94,  95,  96,  97,  98,  99,  101, 102, 103, 104, 107, 112, 114, 120,
                              126, 151, 177, 186, 192, 248, 249, 250, 251, 253, 256, 259, 260, 813};
constexpr int32_t kCabinets[] = {
    21,  22,  41,  42,  54,  55,  56,  57,  58,  59,  60,  63,  64,  67,  82,  87,  88,  92,  100, 109, 110, 111,
    115, 116, 117, 124, 133, 144, 145, 146, 153, 163, 164, 183, 191, 193, 194, 202, 203, 204, 205, 206, 207, 208,
    209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 222, 223, 224, 225, 227, 228, 229, 230, 231, 232,
    233, 234, 243, 244, 245, 801, 803, 804, 805, 806, 807, 808, 809, 810, 812, 814, 815, 816, 818, 819, 820};
constexpr int32_t kOpenings[] = {65,  93,  106, 123, 147, 148, 149, 154, 155, 156, 157, 158, 159,
                                 160, 161, 170, 171, 173, 182, 184, 195, 196, 197, 198, 199, 200,
                                 246, 257, 258, 261, 262, 263, 264, 265, 266, 267, 272, 273, 811};
constexpr int32_t kOther[] = {20,  43,  52,  53,  61,  66,  68,  69,  70,  71,  72,  73,  74,  75,  77,  85,  86,  89,
                              91,  105, 121, 130, 131, 132, 134, 135, 136, 139, 141, 142, 143, 150, 152, 162, 165, 166,
                              167, 168, 169, 178, 189, 190, 201, 226, 247, 252, 254, 255, 268, 269, 270, 271, 399};

using FamilyTable = std::array<EFamily, kLastSymbolId + 1>;

template <std::size_t N> constexpr void Mark(FamilyTable& table, const int32_t (&ids)[N], EFamily family)
{
    for (int32_t id : ids)
        table[static_cast<std::size_t>(id)] = family;
}

constexpr FamilyTable BuildFamilies()
{
    FamilyTable table{};
    Mark(table, kBeds, EFamily::Beds);
    Mark(table, kRound, EFamily::Round);
    Mark(table, kCabinets, EFamily::Cabinets);
    Mark(table, kOpenings, EFamily::Openings);
    Mark(table, kOther, EFamily::Other);
    return table;
}

constexpr FamilyTable kFamilies = BuildFamilies();

static_assert(std::size(kBeds) + std::size(kRound) + std::size(kCabinets) + std::size(kOpenings) + std::size(kOther)
              == 235);

EFamily FamilyOf(int32_t id)
{
    if (id < kFirstSymbolId || id > kLastSymbolId)
        return EFamily::None;
    return kFamilies[static_cast<std::size_t>(id)];
}

}  // namespace

bool DrawLibraryPartPlan(IPlSymbolPart& part, CPlDC& dc, int32_t libObjId, int32_t offsetX, int32_t offsetY,
                         double zoom, int flags)
{
    EFamily family = FamilyOf(libObjId);
    if (family == EFamily::None)
        return false;
    const SPlWindowPoint* corners = part.GetScreenCorners(offsetX, offsetY, zoom);
    if (corners == nullptr)
        return false;
    CPlPlanSymbolPainter painter(part, dc, corners, offsetX, offsetY, zoom);
    switch (family) {
    case EFamily::Beds: return DrawPlanSymbolBeds(painter, libObjId);
    case EFamily::Round: return DrawPlanSymbolRound(painter, libObjId);
    case EFamily::Cabinets: return DrawPlanSymbolCabinets(painter, libObjId);
    case EFamily::Openings: return DrawPlanSymbolOpenings(painter, libObjId);
    case EFamily::Other: return DrawPlanSymbolOther(painter, libObjId);
    case EFamily::None: break;
    }
    return false;
}

int LibraryItemShapeType(int32_t libObjId, bool plain)
{
    if (plain)
        return kPlShapeRectangle;
    switch (libObjId) {
    case 25:
    case 69:
    case 101:
    case 107: return kPlShapeOctagon;
    case 26:
    case 27:
    case 33:
    case 81:
    case 95:
    case 96:
    case 97:
    case 98:
    case 99:
    case 104:
    case 118: return kPlShapeCircle;
    case 50:
    case 51:
    case 102:
    case 103:
    case 120:
    case 248:
    case 249:
    case 250:
    case 251: return kPlShapeEllipse;
    case 68:
    case 152: return kPlShapeHexagon;
    default: return kPlShapeRectangle;
    }
}

int LibraryItemShapeType(const IPlSymbolPart& part, bool plain)
{
    return LibraryItemShapeType(part.GetLibObjID(), plain);
}

CPlPlanSymbolPainter::CPlPlanSymbolPainter(IPlSymbolPart& part, CPlDC& dc, const SPlWindowPoint* corners,
                                           int32_t offsetX, int32_t offsetY, double zoom)
    : CPlQuadSymbolPainter(part, dc, corners), m_offsetX(offsetX), m_offsetY(offsetY), m_zoom(zoom),
      m_width(part.GetWidth()), m_height(part.GetHeight()),
      // The rotation-dependent symbols and the pictures take the angle within one turn.
      m_rotation(NormalizeAngle360(part.GetRotation())), m_lineColor(part.GetLineColor())
{
}

bool CPlPlanSymbolPainter::LineColorSet() const
{
    return (m_lineColor >> 24) != kPlNoColorByte;
}

uint32_t CPlPlanSymbolPainter::FillColor() const
{
    return m_part.GetFillColor();
}

bool CPlPlanSymbolPainter::FillColorSet() const
{
    return (FillColor() >> 24) != kPlNoColorByte;
}

int32_t CPlPlanSymbolPainter::Radius(double planLength) const
{
    return TruncToInt(m_zoom * planLength);
}

void CPlPlanSymbolPainter::RoundedBlock(SPlFrac u0, SPlFrac u1, SPlFrac v0, SPlFrac v1)
{
    SPlWindowPoint points[4] = {P(u0, v0), P(u1, v0), P(u1, v1), P(u0, v1)};
    DrawQuadRoundRect(m_dc, points);
}

void CPlPlanSymbolPainter::Oval(SPlFrac u0, SPlFrac u1, SPlFrac v0, SPlFrac v1)
{
    SPlWindowPoint points[4] = {P(u0, v0), P(u1, v0), P(u1, v1), P(u0, v1)};
    DrawQuadEllipse(m_dc, points);
}

void CPlPlanSymbolPainter::Oval()
{
    DrawQuadEllipse(m_dc, m_corners);
}

void CPlPlanSymbolPainter::RoundedOutline()
{
    DrawQuadRoundRect(m_dc, m_corners);
}

void CPlPlanSymbolPainter::Dot(SPlWindowPoint at)
{
    m_dc.Ellipse(at.x - 1, at.y - 1, at.x + 2, at.y + 2);
}

void CPlPlanSymbolPainter::Stroke(std::initializer_list<SPlWindowPoint> points)
{
    bool first = true;
    for (const SPlWindowPoint& point : points) {
        if (first)
            m_dc.MoveTo(point.x, point.y);
        else
            m_dc.LineTo(point.x, point.y);
        first = false;
    }
}

void CPlPlanSymbolPainter::Polyline(std::initializer_list<SPlWindowPoint> points)
{
    m_dc.Polyline(points.begin(), static_cast<int>(points.size()));
}

void CPlPlanSymbolPainter::Curve(std::initializer_list<SPlWindowPoint> points)
{
    m_dc.PolyBezier(points.begin(), static_cast<int>(points.size()));
}

void CPlPlanSymbolPainter::FrontStrip(SPlFrac v)
{
    Front([&] { Block(0, 1, v, 1); });
}

bool CPlPlanSymbolPainter::FrontColorEnabled() const
{
    return m_part.GetFrontColorEnable();
}
