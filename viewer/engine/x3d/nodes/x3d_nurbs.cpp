#include "viewer/engine/x3d/nodes/x3d_nurbs.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/nodes/x3d_cad_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_triangulation_detail.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

bool WeightsUsed(const TVector3SingleList& points, const TDoubleList& weights)
{
    return weights.Count() == points.Count();
}

// Warns and answers false when there is a problem.
bool Usable(const std::string& problem)
{
    if (problem.empty())
        return true;
    VrmlX3DWarning(problem);
    return false;
}

bool Near(const TVector3Single& a, const TVector3Single& b)
{
    for (int c = 0; c < 3; ++c)
        if (std::fabs(a[c] - b[c]) > 1e-6f)
            return false;
    return true;
}

// A closed flag whose points do not meet is ignored: the log says which.
void LogClosedTest(bool closed)
{
    if (!Log())
        return;
    WritelnLog("NURBS",
               closed ? "Checking if NURBS surface is really closed: yes"
                      : "Checking if NURBS surface is really closed (because it's VRML 97 NurbsSurface or "
                        "NurbsPatchSurface with .xClosed is TRUE): no, ignoring (otherwise would cause "
                        "invalid geometry/normals)");
}

}  // namespace

const char* const NurbsZeroWeightMessage = "NURBS weighted sum is 0 at a sample: nothing is drawn";

std::string NurbsOrderProblem(std::int32_t order, std::int32_t dimension)
{
    if (order < 2)
        return "NURBS order must be >= 2";
    if (order > dimension)
        return Format("NURBS order (%d) is larger than the number of control points (%d)", {order, dimension});
    return {};
}

std::string NurbsSurfaceProblem(std::int32_t pointCount, std::int32_t uDimension, std::int32_t vDimension,
                                std::int32_t uOrder, std::int32_t vOrder, const std::string& nodeText)
{
    const std::int64_t product = std::int64_t(uDimension) * vDimension;
    if (pointCount != product)
        return Format("Number of coordinates in %s.controlPoint (%d) doesn't match uDimension * vDimension (%d * %d "
                      "= %d)",
                      {nodeText, pointCount, uDimension, vDimension, product});
    if (uDimension < 0 || vDimension < 0)
        return nodeText + ".u/vDimension is < 0";
    std::string problem = NurbsOrderProblem(uOrder, uDimension);
    return problem.empty() ? NurbsOrderProblem(vOrder, vDimension) : problem;
}

std::int32_t NurbsTessellationCount(std::int32_t tessellation, std::int32_t dimension)
{
    std::int64_t segments = tessellation > 0 ? tessellation
        : tessellation < 0                   ? -std::int64_t(tessellation) * dimension
                                             : 2 * std::int64_t(dimension);
    // The budget bounds the samples; beyond it the callers draw nothing.
    return static_cast<std::int32_t>(std::min<std::int64_t>(segments + 1, MaxProxyPoints + 1));
}

std::uint32_t NurbsTessellationPointCount(std::int32_t tessellation, std::uint32_t dimension)
{
    if (tessellation > 0)
        return std::uint32_t(tessellation) + 1u;
    if (tessellation == 0)
        return 2u * dimension + 1u;
    // -tessellation in unsigned arithmetic also covers the lowest int32.
    return (0u - std::uint32_t(tessellation)) * dimension + 1u;
}

void NurbsKnotIfNeeded(TDoubleList& knots, std::int32_t dimension, std::int32_t order)
{
    if (knots.Count() == dimension + order)
        return;
    knots.SetCount(dimension + order);
    const double m = dimension - order + 1;
    double* k = knots.L();
    for (std::int32_t i = 0; i < order; ++i)
        k[i] = 0;
    for (std::int32_t i = 0; i < dimension - order; ++i)
        k[order + i] = i + 1;
    for (std::int32_t i = dimension; i < dimension + order; ++i)
        k[i] = m;
    for (std::int32_t i = 0; i < dimension + order; ++i)
        k[i] /= m;
}

std::int32_t NurbsKnotSpanIndex(std::int32_t pointsCount, std::int32_t order, const TDoubleList& knots, float u)
{
    // Every test is u >= knot in double precision, false for a NaN on either side.
    const double x = u;
    const auto atOrAbove = [&](std::int32_t index) { return x >= knots.Items(index); };
    if (atOrAbove(pointsCount + order - 1))
        return pointsCount - 1;
    std::int32_t low = order - 1, high = pointsCount, mid = (low + high) / 2;
    while (!atOrAbove(mid) || atOrAbove(mid + 1)) {
        const std::int32_t oldLow = low, oldHigh = high, oldMid = mid;
        if (atOrAbove(mid))
            low = mid;
        else
            high = mid;
        mid = (low + high) / 2;
        // Low and high only close in; a step that changes nothing ends the search.
        if (low == oldLow && high == oldHigh && mid == oldMid)
            break;
    }
    return mid;
}

void NurbsBasisFunctions(std::int32_t span, std::int32_t order, const TDoubleList& knots, TDoubleList& derivatives,
                         TDoubleList& values, float u)
{
    values.SetCount(0);
    values.SetCount(order);
    derivatives.SetCount(0);
    derivatives.SetCount(order);
    std::vector<double> left(std::size_t(order), 0), right(std::size_t(order), 0);
    double* n = values.L();
    double* d = derivatives.L();
    const double* k = knots.L();
    n[0] = 1;
    for (std::int32_t j = 1; j < order; ++j) {
        left[j] = u - k[span + 1 - j];
        right[j] = k[span + j] - u;
        double saved = 0, dsaved = 0;
        for (std::int32_t r = 0; r < j; ++r) {
            const double denom = right[r + 1] + left[j - r];
            if (denom == 0)
                return;
            const float temp = static_cast<float>(n[r] / denom);
            n[r] = saved + right[r + 1] * temp;
            d[r] = dsaved - j * temp;
            dsaved = j * temp;
            saved = left[j - r] * temp;
        }
        n[j] = saved;
        d[j] = dsaved;
    }
}

bool NurbsCurvePoint(const TVector3SingleList& points, std::int32_t order, const TDoubleList& knots,
                     const TDoubleList& weights, float u, TVector3Single& point, TVector3Single* tangent)
{
    const std::int32_t span = NurbsKnotSpanIndex(points.Count(), order, knots, u);
    TDoubleList n, d;
    NurbsBasisFunctions(span, order, knots, d, n, u);
    const bool weighted = WeightsUsed(points, weights);
    TVector3Single a{0, 0, 0}, da{0, 0, 0};
    double w = 0, dw = 0;
    for (std::int32_t r = 0; r < order; ++r) {
        const std::int32_t k = span - order + 1 + r;
        a = a + points[k] * float(n[r]);
        da = da + points[k] * float(d[r]);
        w += n[r] * (weighted ? weights[k] : 1);
        dw += d[r] * (weighted ? weights[k] : 1);
    }
    if (w == 0)
        return false;
    point = a * float(1 / w);
    if (tangent) {
        *tangent = (da - point * float(dw)) * float(1 / w);
        if (!IsZeroVector(*tangent))
            NormalizeVar(*tangent);
    }
    return true;
}

TVector3Single NurbsCurvePositionFromList(const TVector3SingleList& points, std::int32_t order,
                                          const TDoubleList& knots, float u, const TDoubleList& weights,
                                          TVector3Single* tangent)
{
    TVector3Single point{0, 0, 0};
    // The span's control points s - order + 1 .. s exist only for 2 <= order <= points.
    if (!NurbsOrderProblem(order, points.Count()).empty())
        return point;
    NurbsCurvePoint(points, order, knots, weights, u, point, tangent);
    return point;
}

bool NurbsSurfacePoint(const TVector3SingleList& points, std::int32_t uDimension, std::int32_t vDimension,
                       std::int32_t uOrder, std::int32_t vOrder, const TDoubleList& uKnots, const TDoubleList& vKnots,
                       const TDoubleList& weights, float u, float v, TVector3Single& point, TVector3Single* normal)
{
    const std::int32_t spanU = NurbsKnotSpanIndex(uDimension, uOrder, uKnots, u);
    const std::int32_t spanV = NurbsKnotSpanIndex(vDimension, vOrder, vKnots, v);
    TDoubleList nu, du, nv, dv;
    NurbsBasisFunctions(spanU, uOrder, uKnots, du, nu, u);
    NurbsBasisFunctions(spanV, vOrder, vKnots, dv, nv, v);
    const bool weighted = WeightsUsed(points, weights);
    TVector3Single a{0, 0, 0}, au{0, 0, 0}, av{0, 0, 0};
    double w = 0, wu = 0, wv = 0;
    std::int32_t k = (spanV - vOrder + 1) * uDimension + spanU - uOrder + 1;
    for (std::int32_t r = 0; r < vOrder; ++r) {
        for (std::int32_t q = 0; q < uOrder; ++q, ++k) {
            const float b = float(nu[q] * nv[r]), bu = float(du[q] * nv[r]), bv = float(nu[q] * dv[r]);
            a = a + points[k] * b;
            au = au + points[k] * bu;
            av = av + points[k] * bv;
            const double weight = weighted ? weights[k] : 1;
            w += weight * b;
            wu += weight * bu;
            wv += weight * bv;
        }
        k += uDimension - uOrder;
    }
    if (w == 0)
        return false;
    point = a * float(1 / w);
    if (normal) {
        const TVector3Single su = (au - point * float(wu)) * float(1 / w);
        const TVector3Single sv = (av - point * float(wv)) * float(1 / w);
        *normal = VectorProduct(su, sv);
        if (!IsZeroVector(*normal))
            NormalizeVar(*normal);
    }
    return true;
}

TBox3D NurbsBoundingBox(const TVector3SingleList& points, const TDoubleList& weights, const TMatrix4Single& matrix)
{
    TBox3D box = EmptyBox3D;
    const bool weighted = WeightsUsed(points, weights);
    for (std::int32_t k = 0; k < points.Count(); ++k) {
        const double w = weighted && weights[k] != 0 ? weights[k] : 1;
        box.AddPoint(MatrixMultPoint(matrix, points[k] * float(1 / w)));
    }
    return box;
}

TBox3D NurbsBoundingBox(const TVector3SingleList& points, const TDoubleList& weights)
{
    return NurbsBoundingBox(points, weights, IdentityMatrix4Single);
}

TBox3D NurbsBoundingBox(const TVector3SingleList& points, const TSingleList& weights, const TMatrix4Single& matrix)
{
    TDoubleList doubles;
    doubles.SetCount(weights.Count());
    for (std::int32_t i = 0; i < weights.Count(); ++i)
        doubles[i] = weights[i];
    return NurbsBoundingBox(points, doubles, matrix);
}

TBox3D NurbsBoundingBox(const TVector3SingleList& points, const TSingleList& weights)
{
    return NurbsBoundingBox(points, weights, IdentityMatrix4Single);
}

void NurbsCurveProxy(TLineSetNode& lineSet, const TVector3SingleList& points, std::int32_t tessellation,
                     const TDoubleList& weights, const TDoubleList& knots, std::int32_t order)
{
    const std::int32_t n = points.Count();
    if (!Usable(NurbsOrderProblem(order, n)))
        return;
    TDoubleList k;
    k.Assign(knots);
    NurbsKnotIfNeeded(k, n, order);
    const std::int32_t samples = NurbsTessellationCount(tessellation, n);
    if (!ProxyPointsWithinBudget(samples, "NurbsCurve"))
        return;
    const double first = k[0], step = (k[k.Count() - 1] - first) / (samples - 1);
    std::vector<TVector3Single> sampled(std::size_t(samples), TVector3Single{0, 0, 0});
    for (std::int32_t s = 0; s < samples; ++s)
        if (!NurbsCurvePoint(points, order, k, weights, float(first + s * step), sampled[std::size_t(s)])) {
            VrmlX3DWarning(NurbsZeroWeightMessage);
            return;
        }
    auto* coord = new TCoordinateNode("", lineSet.BaseUrl);
    lineSet.FdCoord->SetValue(coord);
    for (const TVector3Single& p : sampled)
        coord->FdPoint->Items().Add(p);
    lineSet.FdVertexCount->Items().Clear();
    lineSet.FdVertexCount->Items().Add(samples);
}

void NurbsPatchSurfaceProxy(TIndexedQuadSetNode& quadSet, const TVector3SingleList& points, std::int32_t uTessellation,
                            std::int32_t vTessellation, TX3DNode* texCoordNode, bool ccw, bool solid, bool uClosed,
                            bool vClosed, const TDoubleList& weights, const TDoubleList& uKnots,
                            const TDoubleList& vKnots, std::int32_t uOrder, std::int32_t vOrder,
                            std::int32_t uDimension, std::int32_t vDimension)
{
    if (points.Count() == 0)
        return;
    if (!Usable(NurbsSurfaceProblem(points.Count(), uDimension, vDimension, uOrder, vOrder, "Nurbs[Patch]Surface")))
        return;

    const TVector3Single* p = points.L();
    bool uClosedOk = uClosed, vClosedOk = vClosed;
    for (std::int32_t j = 0; uClosedOk && j < vDimension; ++j)
        uClosedOk = Near(p[j * uDimension], p[j * uDimension + uDimension - 1]);
    if (uClosed)
        LogClosedTest(uClosedOk);
    for (std::int32_t i = 0; vClosedOk && i < uDimension; ++i)
        vClosedOk = Near(p[i], p[(vDimension - 1) * uDimension + i]);
    if (vClosed)
        LogClosedTest(vClosedOk);

    TDoubleList uk, vk;
    uk.Assign(uKnots);
    vk.Assign(vKnots);
    NurbsKnotIfNeeded(uk, uDimension, uOrder);
    NurbsKnotIfNeeded(vk, vDimension, vOrder);
    const std::int32_t su = NurbsTessellationCount(uTessellation, uDimension);
    const std::int32_t sv = NurbsTessellationCount(vTessellation, vDimension);
    if (!ProxyPointsWithinBudget(std::int64_t(su) * sv, "NurbsPatchSurface"))
        return;
    const double uFirst = uk[0], uStep = (uk[uk.Count() - 1] - uFirst) / (su - 1);
    const double vFirst = vk[0], vStep = (vk[vk.Count() - 1] - vFirst) / (sv - 1);

    auto coord = std::unique_ptr<TCoordinateNode>(new TCoordinateNode("", quadSet.BaseUrl));
    TVector3SingleList& sampled = coord->FdPoint->Items();
    sampled.SetCount(su * sv);
    for (std::int32_t j = 0; j < sv; ++j)
        for (std::int32_t i = 0; i < su; ++i)
            if (!NurbsSurfacePoint(points, uDimension, vDimension, uOrder, vOrder, uk, vk, weights,
                                   float(uFirst + i * uStep), float(vFirst + j * vStep), sampled[i + j * su])) {
                VrmlX3DWarning(NurbsZeroWeightMessage);
                return;
            }
    quadSet.FdCoord->SetValue(coord.release());

    const auto index = [&](std::int32_t a, std::int32_t b) {
        return (a == su - 1 && uClosedOk ? 0 : a) + (b == sv - 1 && vClosedOk ? 0 : b) * su;
    };
    TLongIntList& quads = quadSet.FdIndex->Items();
    quads.SetCount(4 * (su - 1) * (sv - 1));
    std::int32_t* out = quads.L();
    for (std::int32_t i = 1; i < su; ++i)
        for (std::int32_t j = 1; j < sv; ++j) {
            *out++ = index(i, j);
            *out++ = index(i - 1, j);
            *out++ = index(i - 1, j - 1);
            *out++ = index(i, j - 1);
        }
    quadSet.FdSolid->SetValue(solid);
    quadSet.FdCcw->SetValue(ccw);
    quadSet.FdTexCoord->SetValue(texCoordNode);
    if (!texCoordNode) {
        auto* generated = new TTextureCoordinateNode("", quadSet.BaseUrl);
        quadSet.FdTexCoord->SetValue(generated);
        TVector2SingleList& tex = generated->FdPoint->Items();
        tex.SetCount(su * sv);
        for (std::int32_t j = 0; j < sv; ++j)
            for (std::int32_t i = 0; i < su; ++i)
                tex[i + j * su] = {float(i) / float(su - 1), float(j) / float(sv - 1)};
    }
}
