// The frames of an Extrusion: for each spine point, the transformation
// that scales, turns and places the cross-section there. Shared by the
// proxy, the boxes and the triangle count of the node.
#pragma once

#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/vectors.h"

#include <cstdint>

class TExtrusionNode;

class TVRMLExtrusion {
public:
    // Reads the node and warns about missing or partial scales and orientations.
    void SetNode(const TExtrusionNode& node);
    const TExtrusionNode* Node() const { return m_node; }

    // The last spine point used; -1 when there is nothing to generate.
    std::int32_t High = -1;
    bool SpineClosed = false;
    bool CrossSectionClosed = false;
    // Cross-section points left out of the caps: 1 when it is closed.
    std::int32_t CrossSectionOmit = 0;
    // A closed spine whose ends have exactly the same scale and orientation:
    // the last ring reuses the first one's points.
    bool BeginEndCapsMatching = false;

    TVector2Single ScaleAt(std::int32_t i) const;
    TVector4Single OrientationAt(std::int32_t i) const;
    // The matrix placing a cross-section point (x, 0, y) at spine point i;
    // callers go through i = 0 .. High in order, lastY and lastZ carrying
    // the previous point's axes.
    void SpineTransformTo1st(std::int32_t i, TVector3Single& lastY, TVector3Single& lastZ,
                             TMatrix4Single& transform) const;

private:
    void SpineAxes(std::int32_t i, const TVector3Single& lastY, const TVector3Single& lastZ, TVector3Single& y,
                   TVector3Single& z) const;
    // The first non-zero segment of the spine, normalized; +Y when none.
    TVector3Single FirstSegment() const;
    // The first non-zero turn of the spine, normalized; zero when none.
    TVector3Single FirstTurn() const;

    const TExtrusionNode* m_node = nullptr;
};
