// The arrays generators of the coordinate-based geometry nodes: how each
// family's index or counts become points, line strips, triangles, quads,
// fans and strips, which fields feed the colour, texture and normal levels,
// and where flat normals come from when the node gives none.
#pragma once

#include "viewer/engine/scene/arrays_generator.h"
#include "viewer/engine/scene/polygon_triangulation.h"

#include <vector>

class TPointSetGenerator : public TAbstractColorGenerator {
public:
    TPointSetGenerator(TShape& shape, bool refined);

protected:
    void PrepareIndexes() override;
    void EmitGeometry() override;
    void BeforeEmit() override;
};

// VRML 1.0 points, unlit in the first colour of the Material in force.
class TPointSet_1Generator : public TAbstractColorGenerator {
public:
    using TAbstractColorGenerator::TAbstractColorGenerator;

protected:
    void PrepareIndexes() override;
    void EmitGeometry() override;
    void BeforeEmit() override;
};

// One line strip per range of the node.
class TAbstractLineSetGenerator : public TAbstractBumpMappingGenerator {
public:
    using TAbstractBumpMappingGenerator::TAbstractBumpMappingGenerator;

protected:
    void PrepareIndexes() override;
    void EmitGeometry() override;
    void EmitRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex) override;
};

// IndexedLineSet and LineSet.
class TLineSetGenerator : public TAbstractLineSetGenerator {
public:
    TLineSetGenerator(TShape& shape, bool refined);

protected:
    void BeforeEmit() override;
};

// The VRML 1.0 IndexedLineSet: materials and normals by the bindings in force.
class TIndexedLineSet_1Generator : public TAbstractLineSetGenerator {
public:
    TIndexedLineSet_1Generator(TShape& shape, bool refined);
};

// The triangle, quad, fan and strip sets: their own flat normal per
// primitive when the node gives no normals.
class TFlatNormalsGenerator : public TAbstractBumpMappingGenerator {
public:
    TFlatNormalsGenerator(TShape& shape, bool refined);
    static bool CanUseNormalMap() { return true; }

protected:
    void EmitVertex(std::int32_t indexNum) override;
    TVector3Single GetNormal(std::int32_t indexNum, std::uint32_t rangeNumber) override;
    // The unit normal of the triangle of three index numbers; zero when degenerate.
    TVector3Single NormalOf(std::int32_t a, std::int32_t b, std::int32_t c);
    // Normals per coordinate (smoothOrdered: per index position without a coordinate index).
    void UseNormalNode(bool smoothWithoutNormals);

    TVector3Single FlatNormal{0, 0, 0};
};

class TTriangleSetGenerator : public TFlatNormalsGenerator {
public:
    TTriangleSetGenerator(TShape& shape, bool refined);

protected:
    void PrepareIndexes() override;
    void EmitGeometry() override;
};

class TQuadSetGenerator : public TFlatNormalsGenerator {
public:
    TQuadSetGenerator(TShape& shape, bool refined);

protected:
    void PrepareIndexes() override;
    void EmitGeometry() override;
};

// Fans and strips share the ranges; they differ in the triangle a vertex completes.
class TTriangleRunsGenerator : public TFlatNormalsGenerator {
public:
    TTriangleRunsGenerator(TShape& shape, bool refined);

protected:
    void PrepareIndexes() override;
    void EmitGeometry() override;
    void EmitRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex) override;
    void BeforeEmit() override;
    virtual TPrimitiveKind RunKind() const = 0;
    virtual const char* ShortRunWarning() const = 0;
    // The triangle that vertex i of the run starting at begin completes.
    virtual TVector3LongInt CompletedTriangle(std::int32_t begin, std::int32_t i) const = 0;
};

class TTriangleFanSetGenerator : public TTriangleRunsGenerator {
public:
    using TTriangleRunsGenerator::TTriangleRunsGenerator;

protected:
    TPrimitiveKind RunKind() const override { return pkTriangleFan; }
    const char* ShortRunWarning() const override { return "Triangle fan has less than 3 vertexes."; }
    TVector3LongInt CompletedTriangle(std::int32_t begin, std::int32_t i) const override { return {begin, i - 1, i}; }
};

// The X3D strip sets and the VRML 1.0 IndexedTriangleMesh, which takes its
// materials and normals by the bindings in force, winding and culling from
// the ShapeHints in force.
class TTriangleStripSetGenerator : public TTriangleRunsGenerator {
public:
    TTriangleStripSetGenerator(TShape& shape, bool refined);

protected:
    void BeforeEmit() override;
    TPrimitiveKind RunKind() const override { return pkTriangleStrip; }
    const char* ShortRunWarning() const override { return "Triangle strip has less than 3 vertexes."; }
    // Odd triangles are turned so that the whole strip keeps its winding.
    TVector3LongInt CompletedTriangle(std::int32_t begin, std::int32_t i) const override
    {
        return (i - begin - 2) % 2 == 0 ? TVector3LongInt{i - 2, i - 1, i} : TVector3LongInt{i - 1, i - 2, i};
    }

    bool Mesh_1 = false;
    bool HintsCcw = true;
    bool HintsSolid = false;
};

// Faces fanned from their first corner when convex, else cut into ears;
// both passes see the same triangles.
class TAbstractIndexedFaceSetGenerator : public TAbstractBumpMappingGenerator {
public:
    using TAbstractBumpMappingGenerator::TAbstractBumpMappingGenerator;
    static bool CanUseNormalMap() { return true; }

protected:
    void PrepareIndexes() override;
    void EmitGeometry() override;
    void EmitRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex) override;

    std::int32_t TriangulatedIndexCount = 0;
    std::int32_t TriangulatedWritten = 0;
    bool Convex = true;

private:
    // The triangles of a face as index positions.
    void FaceTriangles(std::int32_t beginIndex, std::int32_t endIndex, std::vector<TVector3LongInt>& triangles);
    // Concave faces' triangles of the first pass, per range number.
    std::vector<std::vector<TVector3LongInt>> m_concaveTriangles;
};

class TIndexedFaceSetGenerator : public TAbstractIndexedFaceSetGenerator {
public:
    TIndexedFaceSetGenerator(TShape& shape, bool refined);
};

// The VRML 1.0 IndexedFaceSet: materials and normals by the bindings in
// force, convexity, winding and culling from the ShapeHints in force.
class TIndexedFaceSet_1Generator : public TAbstractIndexedFaceSetGenerator {
public:
    TIndexedFaceSet_1Generator(TShape& shape, bool refined);

protected:
    void BeforeEmit() override;

    bool HintsCcw = true;
    bool HintsSolid = false;
};
