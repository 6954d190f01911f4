#include "viewer/engine/base/matrices.h"

#include <cmath>
#include <numbers>

namespace matrix_ops {

void ThrowPointToDirection()
{
    throw ETransformedResultInvalid("3D point transformed by 4x4 matrix to a direction");
}

void ThrowDirectionToPoint()
{
    throw ETransformedResultInvalid("3D direction transformed by 4x4 matrix to a point");
}

}  // namespace matrix_ops

namespace {

constexpr double DegToRad = std::numbers::pi / 180;

}  // namespace

TVector3Single TransformToCoords(const TVector3Single& v, const TVector3Single& newX, const TVector3Single& newY,
                                 const TVector3Single& newZ)
{
    TVector3Single r;
    for (int i = 0; i < 3; ++i)
        r[i] = newX[i] * v[0] + newY[i] * v[1] + newZ[i] * v[2];
    return r;
}

TMatrix4Single TranslationMatrix(const TVector3Single& t)
{
    TMatrix4Single m = IdentityMatrix4Single;
    m[3][0] = t[0];
    m[3][1] = t[1];
    m[3][2] = t[2];
    return m;
}

void TranslationMatrices(const TVector3Single& t, TMatrix4Single& m, TMatrix4Single& inverse)
{
    m = TranslationMatrix(t);
    inverse = TranslationMatrix(VectorNegate(t));
}

void MultMatrixTranslation(TMatrix4Single& m, const TVector3Single& t)
{
    for (int r = 0; r < 4; ++r)
        m[3][r] = m[0][r] * t[0] + m[1][r] * t[1] + m[2][r] * t[2] + m[3][r];
}

void MultMatricesTranslation(TMatrix4Single& m, TMatrix4Single& inverse, const TVector3Single& t)
{
    MultMatrixTranslation(m, t);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            inverse[c][r] -= t[r] * inverse[c][3];
}

TMatrix4Single ScalingMatrix(const TVector3Single& s)
{
    TMatrix4Single m = IdentityMatrix4Single;
    m[0][0] = s[0];
    m[1][1] = s[1];
    m[2][2] = s[2];
    return m;
}

void ScalingMatrices(const TVector3Single& s, bool invertedIdentityIfZero, TMatrix4Single& m, TMatrix4Single& inverse)
{
    m = ScalingMatrix(s);
    inverse = IdentityMatrix4Single;
    if (invertedIdentityIfZero && (IsZero(s[0]) || IsZero(s[1]) || IsZero(s[2])))
        return;
    inverse[0][0] = 1 / s[0];
    inverse[1][1] = 1 / s[1];
    inverse[2][2] = 1 / s[2];
}

TMatrix4Single VectorOuterProductMatrix(const TVector3Single& v)
{
    TMatrix4Single m = ZeroMatrix4Single;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            m[c][r] = v[r] * v[c];
    m[3][3] = 1;
    return m;
}

namespace {

// c I + (1 - c) n nT + sign * s [n]x; sign -1 gives the inverse (the transpose).
TMatrix4Single RotationMatrixSigned(float angle, const TVector3Single& axis, float sign)
{
    // A zero axis turns around nothing: no rotation, whatever the angle.
    if (IsZeroVector(axis))
        return IdentityMatrix4Single;
    const TVector3Single n = Normalized(axis);
    const float c = static_cast<float>(std::cos(double(angle)));
    const float s = static_cast<float>(std::sin(double(angle))) * sign;
    TMatrix4Single m = VectorOuterProductMatrix(n);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) {
            float& e = m[col][row];
            e = col == row ? e + (1 - e) * c : e * (1 - c);
        }
    m[1][0] -= n[2] * s;
    m[2][0] += n[1] * s;
    m[0][1] += n[2] * s;
    m[2][1] -= n[0] * s;
    m[0][2] -= n[1] * s;
    m[1][2] += n[0] * s;
    return m;
}

}  // namespace

TMatrix4Single RotationMatrixRad(float angle, const TVector3Single& axis)
{
    return RotationMatrixSigned(angle, axis, 1);
}

TMatrix4Single RotationMatrixDeg(float angleInDegrees, const TVector3Single& axis)
{
    return RotationMatrixRad(static_cast<float>(angleInDegrees * DegToRad), axis);
}

TMatrix4Single RotationMatrixRadXYZ(float angle, float x, float y, float z)
{
    return RotationMatrixRad(angle, Vector3Single(x, y, z));
}

void RotationMatricesRad(float angle, const TVector3Single& axis, TMatrix4Single& m, TMatrix4Single& inverse)
{
    m = RotationMatrixSigned(angle, axis, 1);
    inverse = RotationMatrixSigned(angle, axis, -1);
}

void RotationMatricesRadAxisAngle(const TVector4Single& axisAngle, TMatrix4Single& m, TMatrix4Single& inverse)
{
    RotationMatricesRad(axisAngle[3], Vector3SingleCut(axisAngle), m, inverse);
}

TMatrix4Single TransformToCoordsMatrix(const TVector3Single& newOrigin, const TVector3Single& newX,
                                       const TVector3Single& newY, const TVector3Single& newZ)
{
    return {{{newX[0], newX[1], newX[2], 0},
             {newY[0], newY[1], newY[2], 0},
             {newZ[0], newZ[1], newZ[2], 0},
             {newOrigin[0], newOrigin[1], newOrigin[2], 1}}};
}

TMatrix4Single TransformFromCoordsMatrix(const TVector3Single& newOrigin, const TVector3Single& newX,
                                         const TVector3Single& newY, const TVector3Single& newZ)
{
    TMatrix4Single m = ZeroMatrix4Single;
    for (int c = 0; c < 3; ++c) {
        m[c][0] = newX[c];
        m[c][1] = newY[c];
        m[c][2] = newZ[c];
    }
    m[3][0] = -VectorDotProduct(newOrigin, newX);
    m[3][1] = -VectorDotProduct(newOrigin, newY);
    m[3][2] = -VectorDotProduct(newOrigin, newZ);
    m[3][3] = 1;
    return m;
}

TMatrix4Single LookDirMatrix(const TVector3Single& eye, const TVector3Single& dir, const TVector3Single& up)
{
    const TVector3Single side = Normalized(VectorProduct(dir, up));
    const TVector3Single d = Normalized(dir);
    const TVector3Single newUp = VectorProduct(side, d);
    return TransformFromCoordsMatrix(eye, side, newUp, VectorNegate(d));
}

TMatrix4Single LookAtMatrix(const TVector3Single& eye, const TVector3Single& center, const TVector3Single& up)
{
    return LookDirMatrix(eye, VectorSubtract(center, eye), up);
}

TMatrix4Single FastLookDirMatrix(const TVector3Single& dir, const TVector3Single& up)
{
    return TransformFromCoordsMatrix(ZeroVector3Single, VectorProduct(dir, up), up, VectorNegate(dir));
}

TMatrix4Single OrthoProjMatrix(float left, float right, float bottom, float top, float zNear, float zFar)
{
    TMatrix4Single m = ZeroMatrix4Single;
    m[0][0] = 2 / (right - left);
    m[1][1] = 2 / (top - bottom);
    m[2][2] = -2 / (zFar - zNear);
    m[3][0] = -(right + left) / (right - left);
    m[3][1] = -(top + bottom) / (top - bottom);
    m[3][2] = -(zFar + zNear) / (zFar - zNear);
    m[3][3] = 1;
    return m;
}

TMatrix4Single PerspectiveProjMatrixRad(float fieldOfViewY, float aspect, float zNear, float zFar)
{
    const double k = 1 / std::tan(double(fieldOfViewY) / 2);
    TMatrix4Single m = ZeroMatrix4Single;
    m[0][0] = static_cast<float>(k / aspect);
    m[1][1] = static_cast<float>(k);
    m[2][3] = -1;
    if (zFar != 0) {
        m[2][2] = -(zFar + zNear) / (zFar - zNear);
        m[3][2] = -2 * zNear * zFar / (zFar - zNear);
    } else {
        m[2][2] = -1;
        m[3][2] = -2 * zNear;
    }
    return m;
}

TMatrix4Single PerspectiveProjMatrixDeg(float fieldOfViewY, float aspect, float zNear, float zFar)
{
    return PerspectiveProjMatrixRad(static_cast<float>(fieldOfViewY * DegToRad), aspect, zNear, zFar);
}

// ---------------------------------------------------------------------------
// Inverse through the complementary 2x2 minors of the upper and lower halves
// (rows 0-1 against rows 2-3).

namespace {

struct TMinors {
    // s[i]: minors of rows 0 and 1, c[i]: of rows 2 and 3, over the column pairs
    // (0,1), (0,2), (0,3), (1,2), (1,3), (2,3).
    double s[6];
    double c[6];
};

// a(r, c): row r, column c.
TMinors ComputeMinors(const TMatrix4Double& m)
{
    auto a = [&m](int r, int c) { return m[c][r]; };
    TMinors k;
    k.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    k.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    k.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    k.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    k.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    k.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    k.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    k.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    k.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    k.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    k.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    k.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    return k;
}

double DeterminantFromMinors(const TMinors& k)
{
    return k.s[0] * k.c[5] - k.s[1] * k.c[4] + k.s[2] * k.c[3] + k.s[3] * k.c[2] - k.s[4] * k.c[1] + k.s[5] * k.c[0];
}

}  // namespace

double MatrixDeterminant4Double(const TMatrix4Double& m)
{
    return DeterminantFromMinors(ComputeMinors(m));
}

TMatrix4Double MatrixInverse4Double(const TMatrix4Double& m, double determinant)
{
    auto a = [&m](int r, int c) { return m[c][r]; };
    const TMinors k = ComputeMinors(m);
    const double d = 1 / determinant;
    // inv(r, c) is the adjugate element (the cofactor of element (c, r)) times 1 / det.
    double inv[4][4];
    inv[0][0] = (a(1, 1) * k.c[5] - a(1, 2) * k.c[4] + a(1, 3) * k.c[3]) * d;
    inv[0][1] = (-a(0, 1) * k.c[5] + a(0, 2) * k.c[4] - a(0, 3) * k.c[3]) * d;
    inv[0][2] = (a(3, 1) * k.s[5] - a(3, 2) * k.s[4] + a(3, 3) * k.s[3]) * d;
    inv[0][3] = (-a(2, 1) * k.s[5] + a(2, 2) * k.s[4] - a(2, 3) * k.s[3]) * d;

    inv[1][0] = (-a(1, 0) * k.c[5] + a(1, 2) * k.c[2] - a(1, 3) * k.c[1]) * d;
    inv[1][1] = (a(0, 0) * k.c[5] - a(0, 2) * k.c[2] + a(0, 3) * k.c[1]) * d;
    inv[1][2] = (-a(3, 0) * k.s[5] + a(3, 2) * k.s[2] - a(3, 3) * k.s[1]) * d;
    inv[1][3] = (a(2, 0) * k.s[5] - a(2, 2) * k.s[2] + a(2, 3) * k.s[1]) * d;

    inv[2][0] = (a(1, 0) * k.c[4] - a(1, 1) * k.c[2] + a(1, 3) * k.c[0]) * d;
    inv[2][1] = (-a(0, 0) * k.c[4] + a(0, 1) * k.c[2] - a(0, 3) * k.c[0]) * d;
    inv[2][2] = (a(3, 0) * k.s[4] - a(3, 1) * k.s[2] + a(3, 3) * k.s[0]) * d;
    inv[2][3] = (-a(2, 0) * k.s[4] + a(2, 1) * k.s[2] - a(2, 3) * k.s[0]) * d;

    inv[3][0] = (-a(1, 0) * k.c[3] + a(1, 1) * k.c[1] - a(1, 2) * k.c[0]) * d;
    inv[3][1] = (a(0, 0) * k.c[3] - a(0, 1) * k.c[1] + a(0, 2) * k.c[0]) * d;
    inv[3][2] = (-a(3, 0) * k.s[3] + a(3, 1) * k.s[1] - a(3, 2) * k.s[0]) * d;
    inv[3][3] = (a(2, 0) * k.s[3] - a(2, 1) * k.s[1] + a(2, 2) * k.s[0]) * d;

    TMatrix4Double r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r[col][row] = inv[row][col];
    return r;
}

bool TryMatrixInverse(const TMatrix4Single& m, TMatrix4Single& inverse)
{
    const TMatrix4Double md = Matrix4SingleToDouble(m);
    const double det = MatrixDeterminant4Double(md);
    if (IsZeroDouble(det))
        return false;
    inverse = Matrix4SingleFromDouble(MatrixInverse4Double(md, det));
    return true;
}

std::string MatrixToNiceStr(const TMatrix4Single& m, std::string_view lineIndent)
{
    static constexpr std::string_view lineFormats[4] = {"%s[ %4s %4s %4s %4s ]", "%s| %4s %4s %4s %4s |",
                                                        "%s| %4s %4s %4s %4s |", "%s[ %4s %4s %4s %4s ]"};
    std::string result;
    for (int r = 0; r < 4; ++r) {
        if (r > 0)
            result += "\r\n";
        result += Format(lineFormats[r],
                         {lineIndent, FloatToRawStr(m[0][r]), FloatToRawStr(m[1][r]), FloatToRawStr(m[2][r]),
                          FloatToRawStr(m[3][r])});
    }
    return result;
}
