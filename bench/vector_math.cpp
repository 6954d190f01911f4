// The engine's hottest vector mathematics beside plain loops of the same
// arithmetic, measured in the same run so the ratio holds on a noisy machine:
// transforming 10 million points by a matrix, and box-versus-triangle tests.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/figure.h"
#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/matrices.h"

namespace {

constexpr std::size_t PointCount = 10'000'000;
constexpr std::size_t TriangleCount = 1'000'000;

const std::vector<TVector3Single>& Points()
{
    static const std::vector<TVector3Single> points = [] {
        std::mt19937 random(1);
        std::uniform_real_distribution<float> coordinate(-100, 100);
        std::vector<TVector3Single> result(PointCount);
        for (TVector3Single& p : result)
            p = Vector3Single(coordinate(random), coordinate(random), coordinate(random));
        return result;
    }();
    return points;
}

std::vector<TVector3Single>& Output()
{
    static std::vector<TVector3Single> output(PointCount);
    return output;
}

TMatrix4Single AffineMatrix()
{
    return MatrixMult(
        TranslationMatrix(Vector3Single(1, -2, 3)),
        MatrixMult(RotationMatrixRad(0.7f, Vector3Single(1, 2, 3)), ScalingMatrix(Vector3Single(2, 2, 2))));
}

TMatrix4Single ProjectingMatrix()
{
    // Points lie in front of the camera after moving them back by 200.
    return MatrixMult(PerspectiveProjMatrixDeg(60, 1.5f, 0.1f, 1000), TranslationMatrix(Vector3Single(0, 0, -200)));
}

void BM_MatrixMultPoint(benchmark::State& state, TMatrix4Single m)
{
    const std::vector<TVector3Single>& in = Points();
    std::vector<TVector3Single>& out = Output();
    for (auto _ : state) {
        for (std::size_t i = 0; i < PointCount; ++i)
            out[i] = MatrixMultPoint(m, in[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * PointCount));
}

// The same arithmetic on bare floats: rows times (x, y, z, 1), and the division
// when the matrix projects.
void BM_PlainLoopTransform(benchmark::State& state, TMatrix4Single matrix)
{
    const float* in = &Points()[0][0];
    float* out = &Output()[0][0];
    float m[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m[4 * c + r] = matrix[c][r];
    const bool projects = !(m[3] == 0 && m[7] == 0 && m[11] == 0 && m[15] == 1);
    for (auto _ : state) {
        for (std::size_t i = 0; i < PointCount; ++i) {
            const float x = in[3 * i], y = in[3 * i + 1], z = in[3 * i + 2];
            float rx = m[0] * x + m[4] * y + m[8] * z + m[12];
            float ry = m[1] * x + m[5] * y + m[9] * z + m[13];
            float rz = m[2] * x + m[6] * y + m[10] * z + m[14];
            if (projects) {
                const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
                rx /= w;
                ry /= w;
                rz /= w;
            }
            out[3 * i] = rx;
            out[3 * i + 1] = ry;
            out[3 * i + 2] = rz;
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * PointCount));
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure1("BM_MatrixMultPoint/Affine", "BM_PlainLoopTransform/Affine",
                              "10 million points transformed by an affine matrix");
const bench::SFigure kFigure2("BM_MatrixMultPoint/Projecting", "BM_PlainLoopTransform/Projecting",
                              "10 million points transformed by a projecting matrix");
const bench::SFigure kFigure3("BM_BoxTriangleCollision", "BM_PlainLoopTriangleTest", "box-versus-triangle tests");

BENCHMARK_CAPTURE(BM_MatrixMultPoint, Affine, AffineMatrix())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainLoopTransform, Affine, AffineMatrix())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatrixMultPoint, Projecting, ProjectingMatrix())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainLoopTransform, Projecting, ProjectingMatrix())->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------

const std::vector<TTriangle3Single>& Triangles()
{
    // Small triangles scattered around the unit box: some inside, some touching, most apart.
    static const std::vector<TTriangle3Single> triangles = [] {
        std::mt19937 random(2);
        std::uniform_real_distribution<float> position(-1.5f, 2.5f);
        std::uniform_real_distribution<float> offset(-0.5f, 0.5f);
        std::vector<TTriangle3Single> result(TriangleCount);
        for (TTriangle3Single& t : result) {
            const TVector3Single p = Vector3Single(position(random), position(random), position(random));
            for (TVector3Single& v : t.Data)
                v = Vector3Single(p[0] + offset(random), p[1] + offset(random), p[2] + offset(random));
        }
        return result;
    }();
    return triangles;
}

const TBox3D UnitBox = Box3D(Vector3Single(0, 0, 0), Vector3Single(1, 1, 1));

void BM_BoxTriangleCollision(benchmark::State& state)
{
    const std::vector<TTriangle3Single>& triangles = Triangles();
    std::int64_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const TTriangle3Single& t : triangles)
            hits += UnitBox.IsTriangleCollision(t);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * TriangleCount));
}

// The same separating-axis tests written out on bare doubles.
bool PlainTriangleTest(const double (&h)[3], const double (&middle)[3], const TTriangle3Single& triangle)
{
    constexpr double eps = 1e-5;
    double q[3][3];
    for (int v = 0; v < 3; ++v)
        for (int c = 0; c < 3; ++c)
            q[v][c] = triangle[v][c] - middle[c];
    double e[3][3];
    for (int c = 0; c < 3; ++c) {
        e[0][c] = q[1][c] - q[0][c];
        e[1][c] = q[2][c] - q[1][c];
        e[2][c] = q[0][c] - q[2][c];
    }
    for (int c = 0; c < 3; ++c) {
        double lo = q[0][c], hi = q[0][c];
        for (int v = 1; v < 3; ++v) {
            lo = q[v][c] < lo ? q[v][c] : lo;
            hi = q[v][c] > hi ? q[v][c] : hi;
        }
        if (lo > h[c] + eps || hi < -(h[c] + eps))
            return false;
    }
    for (int k = 0; k < 3; ++k)
        for (int a = 0; a < 3; ++a) {
            const int b = (a + 1) % 3, c = (a + 2) % 3;
            double lo = 1e300, hi = -1e300;
            for (int v = 0; v < 3; ++v) {
                const double p = e[k][c] * q[v][b] - e[k][b] * q[v][c];
                lo = p < lo ? p : lo;
                hi = p > hi ? p : hi;
            }
            const double r = h[b] * std::fabs(e[k][c]) + h[c] * std::fabs(e[k][b]) + eps;
            if (lo > r || hi < -r)
                return false;
        }
    const double n[3] = {e[0][1] * e[1][2] - e[0][2] * e[1][1], e[0][2] * e[1][0] - e[0][0] * e[1][2],
                         e[0][0] * e[1][1] - e[0][1] * e[1][0]};
    const double d = -(n[0] * q[0][0] + n[1] * q[0][1] + n[2] * q[0][2]);
    double atMin = d, atMax = d;
    for (int c = 0; c < 3; ++c) {
        atMin -= std::fabs(n[c]) * h[c];
        atMax += std::fabs(n[c]) * h[c];
    }
    return atMin <= eps && atMax >= -eps;
}

void BM_PlainLoopTriangleTest(benchmark::State& state)
{
    const std::vector<TTriangle3Single>& triangles = Triangles();
    const double h[3] = {0.5, 0.5, 0.5}, middle[3] = {0.5, 0.5, 0.5};
    std::int64_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const TTriangle3Single& t : triangles)
            hits += PlainTriangleTest(h, middle, t);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * TriangleCount));
}

BENCHMARK(BM_BoxTriangleCollision)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoopTriangleTest)->Unit(benchmark::kMillisecond);

}  // namespace
