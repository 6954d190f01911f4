#include <cmath>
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

}  // namespace

// Walks round a, switching to b's outline where a's outline enters b and back to a where
// b's outline leaves a. With b running the other way the walk along b follows the part
// of b inside a, which gives a minus b.
CPlDPolygon CPlDPolygon::Clip(const CPlDPolygon& a, const CPlDPolygon& b)
{
    const std::vector<CPlDPoint>& pa = a.Points;
    const std::vector<CPlDPoint>& pb = b.Points;
    const int nA = a.Count();
    const int nB = b.Count();

    CPlDPolygon result;
    int start = 0;
    while (start < nA && b.ContainsOrVertex(pa[start]))
        ++start;
    if (start == nA)
        return result;  // a lies inside b, or has no points

    std::vector<CPlDPoint>& r = result.Points;
    r.push_back(pa[start]);
    bool anyCrossing = false;
    int ia = start;
    // Self-crossing or touching outlines can keep the walk switching between the two;
    // the bound ends it with the points gathered so far.
    const size_t bound = 2 * (static_cast<size_t>(nA) + static_cast<size_t>(nB));
    bool walking = true;
    while (walking && r.size() < bound) {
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
            if (next == start)
                break;
            r.push_back(to);
            ia = next;
            continue;
        }
        r.push_back(Between(from, to, bestT));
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
                ia = left;
                break;
            }
            r.push_back(bTo);
            if (ib == entered) {
                walking = false;
                break;
            }
        }
    }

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
