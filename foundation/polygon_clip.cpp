#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "foundation/polygon.h"
#include "foundation/segments.h"

namespace {

CPlDPoint Between(const CPlDPoint& from, const CPlDPoint& to, double t)
{
    return CPlDPoint(from.x * (1 - t) + to.x * t, from.y * (1 - t) + to.y * t);
}

// The first point of the list nearest to p by squared distance.
int NearestIndex(const std::vector<CPlDPoint>& points, const CPlDPoint& p)
{
    int best = 0;
    for (int i = 1; i < static_cast<int>(points.size()); ++i) {
        if (DPointDistanceSq(points[i], p) < DPointDistanceSq(points[best], p))
            best = i;
    }
    return best;
}

// What a walk has passed: the crossings it took into b and out of it (each an edge of a
// with an edge of b) and the vertices of a and of b it appended. A walk of sound
// outlines passes each of them once; coming back to one means that the outlines touch
// or run along each other (a needle of a running out and back along itself, edges lying
// on each other), so that the walk goes round the same stretch again and would never
// come back to its start.
class CPlClipTrail {
public:
    CPlClipTrail(int nA, int nB) : m_nB(static_cast<uint64_t>(nB)), m_aVertices(nA), m_bVertices(nB) { }

    // Each notes one step and tells whether the walk had made it before.
    bool Enter(int edgeA, int edgeB) { return !m_entries.insert(Key(edgeA, edgeB)).second; }
    bool Leave(int edgeA, int edgeB) { return !m_exits.insert(Key(edgeA, edgeB)).second; }
    bool PassA(int i) { return Pass(m_aVertices, i); }
    bool PassB(int i) { return Pass(m_bVertices, i); }

private:
    uint64_t Key(int edgeA, int edgeB) const
    {
        return static_cast<uint64_t>(edgeA) * m_nB + static_cast<uint64_t>(edgeB);
    }
    static bool Pass(std::vector<bool>& passed, int i)
    {
        const bool before = passed[static_cast<size_t>(i)];
        passed[static_cast<size_t>(i)] = true;
        return before;
    }

    uint64_t m_nB;
    std::unordered_set<uint64_t> m_entries;
    std::unordered_set<uint64_t> m_exits;
    std::vector<bool> m_aVertices;
    std::vector<bool> m_bVertices;
};

// Walks round a, switching to b's outline where a's outline enters b and back to a where
// b's outline leaves a. With b running the other way the walk along b follows the part
// of b inside a, which gives a minus b. closed receives whether the walk came back to
// where it began without passing anything twice; stopAtRepeat ends it at the first
// repeat, whose ring is then no sound result anyway.
CPlDPolygon ClipWalk(const CPlDPolygon& a, const CPlDPolygon& b, bool stopAtRepeat, bool& closed)
{
    const std::vector<CPlDPoint>& pa = a.Points;
    const std::vector<CPlDPoint>& pb = b.Points;
    const int nA = a.Count();
    const int nB = b.Count();

    CPlDPolygon result;
    closed = true;
    int start = 0;
    while (start < nA && b.ContainsOrVertex(pa[start]))
        ++start;
    if (start == nA)
        return result;  // a lies inside b, or has no points

    std::vector<CPlDPoint>& r = result.Points;
    r.push_back(pa[start]);
    CPlClipTrail trail(nA, nB);
    trail.PassA(start);
    bool repeated = false;
    bool ended = false;
    bool anyCrossing = false;
    int ia = start;
    // Self-crossing or touching outlines can keep the walk switching between the two;
    // the bound ends it with the points gathered so far.
    const size_t bound = 2 * (static_cast<size_t>(nA) + static_cast<size_t>(nB));
    while (!ended && r.size() < bound && !(repeated && stopAtRepeat)) {
        // One step along a, from the last point towards a's next point.
        const int next = (ia + 1) % nA;
        const CPlDPoint from = r.back();
        const CPlDPoint& to = pa[next];
        double bestT = 1;
        int entered = -1;
        for (int ib = 0; ib < nB; ++ib) {
            const CPlDPoint& edgeStart = pb[ib];
            const CPlDPoint& edgeEnd = pb[(ib + 1) % nB];
            double t = 0, s = 0;
            if (!DSegmentIntersect(from, to, edgeStart, edgeEnd, t, s))
                continue;
            if (!(t > 1e-7 && t - bestT < 1e-7 && s > -1e-7 && s <= 1 - 1e-7))
                continue;
            // On b's vertex the crossing counts only where b's edge leaving it goes into a.
            if (std::fabs(s) < 1e-7 && !a.Contains(Between(edgeStart, edgeEnd, 0.05)))
                continue;
            bestT = t;
            entered = ib;
        }
        if (entered < 0) {
            if (next == start) {
                ended = true;
                break;
            }
            r.push_back(to);
            repeated = trail.PassA(next) || repeated;
            ia = next;
            continue;
        }
        r.push_back(Between(from, to, bestT));
        repeated = trail.Enter(ia, entered) || repeated;
        anyCrossing = true;

        // Along b from the edge entered, until b's outline leaves a or b is gone round.
        for (int ib = (entered + 1) % nB;; ib = (ib + 1) % nB) {
            const CPlDPoint bFrom = r.back();
            const CPlDPoint& bTo = pb[ib];
            double bestTb = 1.00001;
            int left = -1;
            for (int ea = 0; ea < nA; ++ea) {
                double t = 0, s = 0;
                if (!DSegmentIntersect(bFrom, bTo, pa[ea], pa[(ea + 1) % nA], t, s))
                    continue;
                if (t > 1e-7 && t - bestTb < 1e-7 && s > -1e-7 && s < 1 + 1e-7) {
                    bestTb = t;
                    left = ea;
                }
            }
            if (left >= 0) {
                r.push_back(Between(bFrom, bTo, bestTb));
                repeated = trail.Leave(left, ib) || repeated;
                ia = left;
                break;
            }
            r.push_back(bTo);
            repeated = trail.PassB(ib) || repeated;
            if (ib == entered) {
                ended = true;
                break;
            }
        }
    }
    closed = ended && !repeated;

    // No crossing at all: b inside a becomes a hole, joined to a's outline by a bridge
    // between a's point nearest to b and b's point nearest to that one.
    if (!anyCrossing && nB > 0 && a.Contains(pb[0])) {
        const int m = NearestIndex(pa, pb[0]);
        const int j = NearestIndex(pb, pa[m]);
        r.clear();
        for (int i = 0; i <= nA; ++i)
            r.push_back(pa[(m + i) % nA]);
        for (int i = 0; i <= nB; ++i)
            r.push_back(pb[(j + i) % nB]);
    }
    return result;
}

}  // namespace

CPlDPolygon CPlDPolygon::Clip(const CPlDPolygon& a, const CPlDPolygon& b)
{
    bool closed = false;
    return ClipWalk(a, b, false, closed);
}

CPlDPolygon CPlDPolygon::Clip(const CPlDPolygon& a, const CPlDPolygon& b, bool& closed)
{
    return ClipWalk(a, b, true, closed);
}
