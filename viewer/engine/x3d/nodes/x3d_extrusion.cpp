#include "viewer/engine/x3d/nodes/x3d_extrusion.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/planes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"

namespace {

const TVector3Single AxisY{0, 1, 0};
const TVector3Single AxisZ{0, 0, 1};

// Normalized unless zero.
TVector3Single NormalizedOrZero(TVector3Single v)
{
    if (!IsZeroVector(v))
        NormalizeVar(v);
    return v;
}

// Z of a straight spine along y: Z turned as +Y is turned onto y.
TVector3Single ZFromY(const TVector3Single& y)
{
    float angle = AngleRadBetweenNormals(AxisY, y);
    const TVector3Single axis = VectorProduct(AxisY, y);
    if (IsZeroVector(axis))
        return AxisZ;
    if (PointsDistanceSqr(RotatePointAroundAxisRad(-angle, AxisY, axis), y)
        < PointsDistanceSqr(RotatePointAroundAxisRad(angle, AxisY, axis), y))
        angle = -angle;
    return RotatePointAroundAxisRad(angle, AxisZ, axis);
}

}  // namespace

void TVRMLExtrusion::SetNode(const TExtrusionNode& node)
{
    m_node = &node;
    const std::int32_t spines = node.FdSpine->Count();
    const std::int32_t scales = node.FdScale->Count(), orientations = node.FdOrientation->Count();
    if (spines == 0) {
        High = -1;
    } else if (scales == 0 || orientations == 0) {
        OnWarning(wtMajor, "VRML/X3D", "Extrusion has no scale or orientation specified");
        High = -1;
    } else {
        High = spines - 1;
        if (scales > 1 && scales < spines)
            OnWarning(wtMajor, "VRML/X3D",
                      "Extrusion has more scales than 1, but not as much as spines. We'll use only the first scale.");
        if (orientations > 1 && orientations < spines)
            OnWarning(wtMajor, "VRML/X3D",
                      "Extrusion has more orientations than 1, but not as much as spines. We'll use only the first "
                      "orientation.");
    }
    SpineClosed = node.SpineClosed();
    CrossSectionClosed = node.CrossSectionClosed();
    CrossSectionOmit = CrossSectionClosed ? 1 : 0;
    BeginEndCapsMatching = High >= 0 && SpineClosed && vector_ops::PerfectlyEqual(OrientationAt(0), OrientationAt(High))
        && vector_ops::PerfectlyEqual(ScaleAt(0), ScaleAt(High));
}

TVector2Single TVRMLExtrusion::ScaleAt(std::int32_t i) const
{
    const TMFVec2f& scale = *m_node->FdScale;
    return scale.Count() >= m_node->FdSpine->Count() ? scale.Item(i) : scale.Item(0);
}

TVector4Single TVRMLExtrusion::OrientationAt(std::int32_t i) const
{
    const TMFRotation& orientation = *m_node->FdOrientation;
    return orientation.Count() >= m_node->FdSpine->Count() ? orientation.Item(i) : orientation.Item(0);
}

TVector3Single TVRMLExtrusion::FirstSegment() const
{
    const TVector3SingleList& s = m_node->FdSpine->Items();
    for (std::int32_t k = 0; k < High; ++k) {
        const TVector3Single segment = s[k + 1] - s[k];
        if (!IsZeroVector(segment))
            return NormalizedOrZero(segment);
    }
    return AxisY;
}

TVector3Single TVRMLExtrusion::FirstTurn() const
{
    const TVector3SingleList& s = m_node->FdSpine->Items();
    for (std::int32_t k = 0; k + 2 <= High; ++k) {
        const TVector3Single turn = VectorProduct(s[k + 2] - s[k + 1], s[k] - s[k + 1]);
        if (!IsZeroVector(turn))
            return NormalizedOrZero(turn);
    }
    return {0, 0, 0};
}

void TVRMLExtrusion::SpineAxes(std::int32_t i, const TVector3Single& lastY, const TVector3Single& lastZ,
                               TVector3Single& y, TVector3Single& z) const
{
    const TVector3SingleList& s = m_node->FdSpine->Items();
    if (High == 0) {
        y = AxisY;
        z = AxisZ;
        return;
    }
    if ((i == 0 || i == High) && SpineClosed) {
        // High >= 1 here; a closed spine of two points has s[High - 1] = s[0].
        y = s[1] - s[High - 1];
        y = IsZeroVector(y) ? FirstSegment() : NormalizedOrZero(y);
        z = VectorProduct(s[1] - s[0], s[High - 1] - s[0]);
        if (IsZeroVector(z))
            z = FirstTurn();
        else
            NormalizeVar(z);
        if (IsZeroVector(z))
            z = ZFromY(y);
    } else if (i == 0) {
        y = s[1] - s[0];
        y = IsZeroVector(y) ? FirstSegment() : NormalizedOrZero(y);
        z = FirstTurn();
        if (IsZeroVector(z))
            z = ZFromY(y);
    } else if (i == High) {
        y = s[High] - s[High - 1];
        y = IsZeroVector(y) ? lastY : NormalizedOrZero(y);
        z = lastZ;
    } else {
        y = s[i + 1] - s[i - 1];
        y = IsZeroVector(y) ? lastY : NormalizedOrZero(y);
        z = VectorProduct(s[i + 1] - s[i], s[i - 1] - s[i]);
        z = IsZeroVector(z) ? lastZ : NormalizedOrZero(z);
    }
}

void TVRMLExtrusion::SpineTransformTo1st(std::int32_t i, TVector3Single& lastY, TVector3Single& lastZ,
                                         TMatrix4Single& transform) const
{
    TVector3Single y, z;
    SpineAxes(i, lastY, lastZ, y, z);
    if (i > 0 && VectorDotProduct(lastZ, z) < 0)
        z = -z;
    lastY = y;
    lastZ = z;
    const TVector3Single x = VectorProduct(y, z);
    const TVector2Single scale = ScaleAt(i);
    const TVector4Single orientation = OrientationAt(i);
    transform =
        MatrixMult(MatrixMult(TransformToCoordsMatrix(m_node->FdSpine->Item(i), x, y, z),
                              RotationMatrixRad(orientation[3], {orientation[0], orientation[1], orientation[2]})),
                   ScalingMatrix({scale[0], 1, scale[1]}));
}
