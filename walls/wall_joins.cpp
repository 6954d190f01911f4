#include "walls/wall_joins.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/angles.h"
#include "foundation/number_text.h"
#include "foundation/polygon.h"
#include "foundation/segments.h"
#include "walls/wall.h"

namespace {

constexpr double kNoJoin = std::numeric_limits<double>::quiet_NaN();
constexpr double kNoCutAngle = 360.0;
// The key of the plain corner where a wall continues another of the same profile.
constexpr double kStraightKey = 180.0;

int JoinEntry(EPlWallFace face, bool atStart)
{
    if (face == kPlWallLeftFace)
        return atStart ? kPlJoinLeftStart : kPlJoinLeftEnd;
    return atStart ? kPlJoinRightStart : kPlJoinRightEnd;
}

// The line of a face, in the direction its parameter runs.
void FaceLine(const CPlWall& wall, EPlWallFace face, CPlDPoint& from, CPlDPoint& to)
{
    if (face == kPlWallLeftFace) {
        from = wall.corners[0];
        to = wall.corners[1];
    } else {
        from = wall.corners[3];
        to = wall.corners[2];
    }
}

// A crossing may lengthen a face beyond its joint end, but not lie past its far end.
bool CrossingReachable(EPlWallFace face, bool atStart, double t)
{
    if (atStart)
        return face == kPlWallLeftFace ? t <= 1.0 : t >= 0.0;
    return face == kPlWallLeftFace ? t >= 0.0 : t <= 1.0;
}

// The walls continue each other at the joint: their limits there are the plain face ends
// and no further crossing may move them.
void FixLimitsAtStart(CPlWall& wall)
{
    wall.joinLimit[kPlJoinLeftStart] = 0.0;
    wall.joinLimit[kPlJoinRightStart] = 1.0;
    wall.joinLimitFixed[kPlJoinLeftStart] = true;
    wall.joinLimitFixed[kPlJoinRightStart] = true;
}

void FixLimitsAtEnd(CPlWall& wall)
{
    wall.joinLimit[kPlJoinLeftEnd] = 1.0;
    wall.joinLimit[kPlJoinRightEnd] = 0.0;
    wall.joinLimitFixed[kPlJoinLeftEnd] = true;
    wall.joinLimitFixed[kPlJoinRightEnd] = true;
}

}  // namespace

void CPlWall::ResetJoins()
{
    joinLimit.fill(kNoJoin);
    joinLimitFixed.fill(false);
    joinCut.fill(kNoJoin);
    joinCutAngle.fill(kNoCutAngle);
}

bool CPlWall::RecordCrossing(EPlWallFace face, double t, bool atStart, double keyAngle, bool apply)
{
    const int entry = JoinEntry(face, atStart);
    if (!joinLimitFixed[entry]) {
        const bool nearStartOfFace = entry == kPlJoinLeftStart || entry == kPlJoinRightEnd;
        double& limit = joinLimit[entry];
        if (std::isnan(limit) || (nearStartOfFace ? t < limit : t > limit))
            limit = t;
    }
    if (!apply)
        return true;

    const double key = NormalizeAngle360(atStart ? keyAngle : -keyAngle);
    // The neighbour met first when sweeping towards the face cuts it; an equal key
    // replaces the earlier offer.
    if (std::isnan(joinCut[entry]) || key - joinCutAngle[entry] < 1e-7) {
        joinCut[entry] = t;
        joinCutAngle[entry] = key;
        return true;
    }
    return false;
}

void CPlWall::JoinWith(CPlWall& other)
{
    CPlWall& q = *this;
    CPlWall& p = other;
    const bool startStart = DPointEquals(q.start, p.start);
    const bool startEnd = DPointEquals(q.start, p.end);
    const bool endStart = DPointEquals(q.end, p.start);
    const bool endEnd = DPointEquals(q.end, p.end);
    if (!startStart && !startEnd && !endStart && !endEnd)
        return;
    const bool qAtStart = startStart || startEnd;
    const bool pAtStart = startStart || endStart;

    // Outgoing directions: from the joint into each wall.
    const double aq = q.angle + (qAtStart ? 0.0 : 180.0);
    const double ap = p.angle + (pAtStart ? 0.0 : 180.0);
    const double delta = ap - aq;

    if (std::fabs(q.angle - p.angle) < 1e-7 && qAtStart != pAtStart) {
        CPlWall& startsHere = qAtStart ? q : p;
        CPlWall& endsHere = qAtStart ? p : q;
        FixLimitsAtStart(startsHere);
        FixLimitsAtEnd(endsHere);
        if (q.alignment == p.alignment && std::fabs(q.thickness - p.thickness) < 1e-7) {
            startsHere.RecordCrossing(kPlWallLeftFace, 0.0, true, kStraightKey, true);
            startsHere.RecordCrossing(kPlWallRightFace, 1.0, true, kStraightKey, true);
            endsHere.RecordCrossing(kPlWallLeftFace, 1.0, false, kStraightKey, true);
            endsHere.RecordCrossing(kPlWallRightFace, 0.0, false, kStraightKey, true);
        }
        return;
    }

    struct FacePair {
        EPlWallFace qFace;
        EPlWallFace pFace;
        bool whenSame;  // cuts are set when both walls meet with the same kind of end
        double qKey;
        double pKey;
    };
    const bool same = qAtStart == pAtStart;
    const FacePair pairs[4] = {
        {kPlWallLeftFace, kPlWallLeftFace, false, delta, -delta},
        {kPlWallLeftFace, kPlWallRightFace, true, delta, delta},
        {kPlWallRightFace, kPlWallLeftFace, true, -delta, -delta},
        {kPlWallRightFace, kPlWallRightFace, false, -delta, delta},
    };
    for (const FacePair& pair : pairs) {
        CPlDPoint q0, q1, p0, p1;
        FaceLine(q, pair.qFace, q0, q1);
        FaceLine(p, pair.pFace, p0, p1);
        double t = 0.0;
        double u = 0.0;
        if (!DSegmentIntersect(q0, q1, p0, p1, t, u))
            continue;
        if (!CrossingReachable(pair.qFace, qAtStart, t) || !CrossingReachable(pair.pFace, pAtStart, u))
            continue;
        // Every reachable crossing widens the limits; only the pairs of this kind of
        // joint cut the faces.
        const bool apply = pair.whenSame == same;
        if (q.RecordCrossing(pair.qFace, t, qAtStart, pair.qKey, apply))
            p.RecordCrossing(pair.pFace, u, pAtStart, pair.pKey, apply);
    }
}

CPlDPoint CPlWall::FacePoint(EPlWallFace face, double t) const
{
    CPlDPoint from, to;
    FaceLine(*this, face, from, to);
    return CPlDPoint((1 - t) * from.x + t * to.x, (1 - t) * from.y + t * to.y);
}

void CPlWall::BuildOutline()
{
    const auto faceEnd = [this](EPlWallFace face, int entry, const CPlDPoint& plain) {
        const double cut = joinCut[entry];
        return std::isnan(cut) ? CPlDPoint(plain.x, plain.y) : FacePoint(face, cut);
    };
    outline[0] = CPlDPoint(start.x, start.y);
    outline[1] = faceEnd(kPlWallLeftFace, kPlJoinLeftStart, corners[0]);
    outline[2] = faceEnd(kPlWallLeftFace, kPlJoinLeftEnd, corners[1]);
    outline[3] = CPlDPoint(end.x, end.y);
    outline[4] = faceEnd(kPlWallRightFace, kPlJoinRightEnd, corners[3]);
    outline[5] = faceEnd(kPlWallRightFace, kPlJoinRightStart, corners[2]);
}

void CPlWall::GetScreenOutline(SPlWindowPoint points[6], bool* drawn, double offsetX, double offsetY, double zoom) const
{
    for (int i = 0; i < 6; ++i) {
        // Clamped to the integer range: a far-away wall must not wrap onto the screen.
        points[i].x = static_cast<int32_t>(RoundToInt(outline[i].x * zoom + offsetX));
        points[i].y = static_cast<int32_t>(RoundToInt(outline[i].y * zoom + offsetY));
    }
    if (!drawn)
        return;
    const bool startOpen = std::isnan(joinCut[kPlJoinLeftStart]);
    const bool endOpen = std::isnan(joinCut[kPlJoinLeftEnd]);
    drawn[0] = startOpen;
    drawn[1] = true;
    drawn[2] = endOpen;
    drawn[3] = endOpen;
    drawn[4] = true;
    drawn[5] = startOpen;
}

bool CPlWall::OutlineContains(double x, double y, double zoom) const
{
    CPlDPolygon polygon;
    polygon.Points.assign(outline.begin(), outline.end());
    return polygon.Contains(CPlDPoint(x / zoom, y / zoom));
}

namespace {

// The end points of the walls sorted by position, so that the walls meeting at a point are
// found among the few distinct x values within the tolerance instead of among all walls.
class CWallEndIndex {
public:
    CWallEndIndex(const std::vector<CPlWall>& walls, int count)
    {
        m_ends.reserve(2 * static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            // A non-finite coordinate never equals another: such an end joins nothing.
            for (const CPlDPoint& p : {walls[i].start, walls[i].end})
                if (std::isfinite(p.x) && std::isfinite(p.y))
                    m_ends.push_back({p.x, p.y, i});
        }
        std::sort(m_ends.begin(), m_ends.end(), [](const SEnd& a, const SEnd& b) {
            return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.wall < b.wall);
        });
    }

    // Appends the walls above after with an end point within the plan tolerance of p.
    void AddWallsAt(const CPlDPoint& p, int after, std::vector<int>& out) const
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        // x - e.x only falls as e.x grows, e.x - x only rises: both bounds are exact.
        auto column =
            std::partition_point(m_ends.begin(), m_ends.end(), [&](const SEnd& e) { return p.x - e.x >= kTolerance; });
        while (column != m_ends.end() && column->x - p.x < kTolerance) {
            const double columnX = column->x;
            const auto columnEnd =
                std::partition_point(column, m_ends.end(), [&](const SEnd& e) { return e.x == columnX; });
            auto it = std::partition_point(column, columnEnd, [&](const SEnd& e) { return p.y - e.y >= kTolerance; });
            for (; it != columnEnd && it->y - p.y < kTolerance; ++it)
                if (it->wall > after && DPointEquals(p, CPlDPoint(it->x, it->y)))
                    out.push_back(it->wall);
            column = columnEnd;
        }
    }

private:
    static constexpr double kTolerance = 1e-7;  // that of DPointEquals
    struct SEnd {
        double x;
        double y;
        int wall;
    };
    std::vector<SEnd> m_ends;
};

}  // namespace

int UpdateWallJoins(std::vector<CPlWall>& walls, int count)
{
    if (count > static_cast<int>(walls.size()))
        count = static_cast<int>(walls.size());
    for (int i = 0; i < count; ++i)
        walls[i].ResetJoins();
    // JoinWith does nothing for two walls without a common end point: only the pairs that
    // share one are joined, in the order of a run over all pairs (i ascending, then j).
    const CWallEndIndex ends(walls, count);
    std::vector<int> partners;
    int joined = 0;
    for (int i = 0; i < count; ++i) {
        partners.clear();
        ends.AddWallsAt(walls[i].start, i, partners);
        ends.AddWallsAt(walls[i].end, i, partners);
        std::sort(partners.begin(), partners.end());
        partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
        for (int j : partners)
            walls[i].JoinWith(walls[j]);
        joined += static_cast<int>(partners.size());
    }
    for (int i = 0; i < count; ++i)
        walls[i].BuildOutline();
    return joined;
}
