// Turns the geometry of one shape into TGeometryArrays. A chain of classes,
// each adding one kind of vertex data (texture coordinates, colours,
// normals, fog coordinates), ends in one class per family of geometry
// nodes that knows how its indexes become primitives. The caller creates
// the generator for a shape (GeneratorClassFor), sets the inputs, calls
// BuildArrays once and owns the result.
#pragma once

#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/base/vector_lists.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/scene/geometry_arrays.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TShape;
class TX3DGraphTraverseState;
class TAbstractGeometryNode;
class TAbstractIndexedNode_1;
class TX3DNode;
class TMFVec3f;
class TMFVec2f;
class TMFLong;
class TMFVec4f;

// Too few items for a copy into the blocks.
ZIDARI_EXCEPTION_CLASS(EAssignInterleavedRangeError, Exception);

// Colour (in, and out), shape, local position, coordinate index.
using TVertexColorFunction =
    std::function<void(TVector3Single& color, TShape& shape, const TVector3Single& position, std::int32_t coordIndex)>;
// Geometry, the vertex's first transfer vector, vectors per vertex: the colour.
using TRadianceTransferFunction =
    std::function<TVector3Single(TAbstractGeometryNode& geometry, const TVector3Single* transfer, std::int32_t count)>;

class TArraysGenerator {
public:
    // ECheckFailed when the shape's geometry is not coordinate-based.
    TArraysGenerator(TShape& shape, bool refined);
    virtual ~TArraysGenerator();
    TArraysGenerator(const TArraysGenerator&) = delete;
    TArraysGenerator& operator=(const TArraysGenerator&) = delete;

    // Inputs, set before BuildArrays.
    std::uint32_t TexCoordUnits = 0;
    float ShapeOpacity = 0;
    bool FogIsVolumetric = false;
    TVector3Single VolumetricFogDirection{0, 0, 0};
    float VolumetricFogStart = 0;
    bool NormalMapActive = false;
    TRadianceTransferFunction RadianceTransferCallback;
    TVertexColorFunction VertexColorCallback;
    bool WantFaceIndexes = false;

    std::unique_ptr<TGeometryArrays> BuildArrays();
    static bool CanUseNormalMap() { return false; }

protected:
    // Chooses ArrayIndex; the levels then write their data there.
    virtual void EmitVertex(std::int32_t indexNum);
    virtual void EmitGeometry() = 0;
    virtual void BeforeEmit() { }
    virtual void AfterEmit() { }
    virtual void EmitRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex);
    virtual void PrepareIndexes() = 0;
    virtual void RegisterAttributes(bool& allowIndexed);

    TVector3Single VertexPositionAt(std::int32_t indexNum);
    std::int32_t IndexNumCount() const;
    // Coordinate number of an index number (itself without a coordinate index).
    std::int32_t CoordinateOf(std::int32_t indexNum) const;
    void WarnColorsAndNormals(bool colorPerVertex, bool normalPerVertex);
    // Whether every vertex of the index numbers has a finite position; the
    // first failure of a build warns.
    bool PositionsFinite(std::initializer_list<std::int32_t> indexNums);
    bool RangeFinite(std::int32_t beginIndex, std::int32_t endIndex);
    // The ranges of the geometry, through EmitRange.
    void EmitRanges();
    // One run per range of at least minimumCount vertices (with finite
    // positions when asked), and the coordinate indexes of the runs.
    void PrepareRuns(TPrimitiveKind kind, std::int32_t minimumCount, bool finiteOnly);

    static void CopyInterleaved(const void* source, std::int32_t sourceCount, std::size_t itemSize, void* target,
                                std::int32_t stride, std::int32_t count);
    static void CopyInterleavedIndexed(const void* source, std::int32_t sourceCount, std::size_t itemSize, void* target,
                                       std::int32_t stride, std::int32_t count, const TLongIntList& indexes);
    template <class TList>
    void CopyPerVertex(const TList& source, void* target, std::int32_t stride, bool followCoordIndex)
    {
        if (followCoordIndex && !Arrays->Indexed && ExpandedIndexes)
            CopyInterleavedIndexed(source.L(), source.Count(), sizeof(*source.L()), target, stride,
                                   Arrays->VertexCount(), *ExpandedIndexes);
        else
            CopyInterleaved(source.L(), source.Count(), sizeof(*source.L()), target, stride, Arrays->VertexCount());
    }

    TShape& Shape;
    TX3DGraphTraverseState* State;
    TAbstractGeometryNode* Geometry;
    std::uint32_t CurrentRange = 0;
    TMFVec3f* Coord = nullptr;
    TMFLong* CoordIndex = nullptr;
    bool Refined;
    std::unique_ptr<TLongIntList> ExpandedIndexes;
    std::int32_t ArrayIndex = -1;
    TGeometryArrays* Arrays = nullptr;

private:
    // Whether every coordinate is finite, found once a build: then no face
    // needs its own test.
    bool AllCoordinatesFinite();

    bool m_nonFiniteWarned = false;
    std::optional<bool> m_allCoordinatesFinite;
};

enum TTexCoordSource : std::uint8_t {
    tcsNoUnits,
    tcsDefaultMapping,
    tcsOwnIndexList,
    tcsFollowCoordIndex,
    tcsVertexOrder
};

// Texture coordinates of every needed unit: explicit ones written per
// vertex, generated ones (bounds planes, generator modes) only described.
class TAbstractTextureCoordinateGenerator : public TArraysGenerator {
public:
    TAbstractTextureCoordinateGenerator(TShape& shape, bool refined);

protected:
    void RegisterAttributes(bool& allowIndexed) override;
    void BeforeEmit() override;
    void EmitVertex(std::int32_t indexNum) override;

    // The default mapping of geometry without texture coordinates: S along
    // the box's longest side, T along the second keeping the aspect.
    void Bounds2DPlanes(TVector4Single (&planes)[3]);
    void Bounds3DPlanes(TVector4Single (&planes)[3]);

    // The unit's coordinate of a vertex computed here (explicit, bounds or
    // object-linear ones), (0, 0, 0, 1) for other generated kinds; false
    // without such a unit.
    bool GetTextureCoord(std::int32_t indexNum, std::int32_t unit, TVector4Single& coord);
    bool GetTextureCoord2D(std::int32_t indexNum, std::int32_t unit, TVector2Single& coord);
    // The texture in force on the unit is a volume texture (or a shader
    // texture asking for 3D bounds).
    bool Texture3DOnUnit(std::int32_t unit) const;

    TTexCoordSource TexCoordSource = tcsNoUnits;
    // One entry per unit in each; the one of the unit's dimensions may be set.
    std::vector<TMFVec2f*> UnitPoints2D;
    std::vector<TMFVec3f*> UnitPoints3D;
    std::vector<TMFVec4f*> UnitPoints4D;
    TX3DNode* TexCoordNode = nullptr;
    TMFLong* TexCoordIndex = nullptr;

private:
    void AllUnitsBounds(bool threeD);
    void UnitFromNode(TX3DNode* node, std::int32_t unit, bool insideMulti);
    void ResizeUnits(std::size_t count);
    // Coordinate k of the unit's explicit list (zero beyond it).
    TVector4Single ExplicitCoord(std::size_t unit, std::int32_t k) const;
};

// TextureCoordinateGenerator.mode as a generation kind (unknown modes warn
// and give tcgObjectLinear).
TTexCoordGeneration ModeToGeneration(const std::string& mode, bool is3D);
// The projector matrix of a generator node in PROJECTION mode or of a
// ProjectedTextureCoordinate (a light's or a viewpoint's); none, after a
// warning, without a usable projector.
std::function<TMatrix4Single()> ProjectorFor(TX3DNode* node);

// How the colours of a VRML 1.0 Material reach the vertices.
enum TMaterial1Mode : std::uint8_t {
    m1Uniform,
    m1VertexByCoordinate,
    m1VertexByMaterialIndex,
    m1FaceByNumber,
    m1FaceByMaterialIndex
};

// VRML 1.0 material binding: the colours of the Material in force per
// part, face or vertex, with or without materialIndex. A uniform binding
// writes nothing here (the renderer sets the one material).
class TAbstractMaterial1Generator : public TAbstractTextureCoordinateGenerator {
public:
    TAbstractMaterial1Generator(TShape& shape, bool refined);

protected:
    // The mode of MaterialBinding and MaterialIndex; the VRML 1.0 classes
    // call it again after setting both.
    void ChooseMaterial1Mode();
    // The material's diffuse colour (emissive for an emissive-only one) at
    // the index, with its opacity there.
    TVector4Single Material1Color(std::int32_t materialIndex);
    void RegisterAttributes(bool& allowIndexed) override;
    void EmitRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex) override;
    void EmitVertex(std::int32_t indexNum) override;

    TMaterial1Mode Material1Mode = m1Uniform;
    TVector4Single CurrentFaceMaterialColor{0, 0, 0, 1};
    TMFLong* MaterialIndex = nullptr;
    // Numbered as the VRML 1.0 MaterialBinding values; DEFAULT (0) here.
    std::int32_t MaterialBinding = 0;
};

// Colours of Color/ColorRGBA nodes, of the per-vertex callback and of
// radiance transfer.
class TAbstractColorGenerator : public TAbstractMaterial1Generator {
public:
    using TAbstractMaterial1Generator::TAbstractMaterial1Generator;

protected:
    void RegisterAttributes(bool& allowIndexed) override;
    void EmitRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex) override;
    void EmitVertex(std::int32_t indexNum) override;

    std::int32_t TransferVectorsPerVertex = 0;
    const TVector3SingleList* RadianceTransfer = nullptr;
    TVector4Single CurrentFaceColor{0, 0, 0, 1};
    TMFVec3f* Color = nullptr;
    TMFVec4f* ColorRGBA = nullptr;
    bool ColorPerVertex = true;
    TMFLong* ColorIndex = nullptr;
};

enum TNormalImplementation : std::uint8_t {
    niNone,
    niOneForAll,
    niPerIndexPosition,
    niPerCoordinate,
    niPerVertexOwnIndex,
    niPerFaceNumber,
    niPerFaceOwnIndex
};

// Normals from a Normal node or computed for the shape; nothing reads past
// a list (missing normals are zero).
class TAbstractNormalGenerator : public TAbstractColorGenerator {
public:
    using TAbstractColorGenerator::TAbstractColorGenerator;

protected:
    void RegisterAttributes(bool& allowIndexed) override;
    void BeforeEmit() override;
    void EmitRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex) override;
    void EmitVertex(std::int32_t indexNum) override;
    void AfterEmit() override;
    virtual TVector3Single GetNormal(std::int32_t indexNum, std::uint32_t rangeNumber);
    virtual bool NormalsArePerFace() const;
    TVector3Single NormalFromList(std::int32_t i) const;

    // Normals computed for the shape, which caches (and owns) them.
    void UseComputedNormals(const TVector3SingleList* normals, TNormalImplementation implementation);
    // Without a Normal node: smooth, crease or flat normals by the angle.
    void UseCreaseAngle(float angle);
    // The refinement to ask the shape's normals of: unrefined when the
    // refined geometry and state are the shape's own, so that drawing finds
    // the normals its collision triangles were made with in the shape's cache.
    bool NormalsRefined();
    // The implementation a VRML 1.0 NormalBinding value gives the Normal
    // node and normalIndex set before.
    TNormalImplementation NormalImplementationFromBinding(std::int32_t binding) const;
    // VRML 1.0 indexed geometry: the node's index fields with the
    // MaterialBinding, Normal, NormalBinding and vertex ordering in force
    // (defined with the geometry classes).
    void UseBindings_1(TAbstractIndexedNode_1& node);

    const TVector3SingleList* NormalList = nullptr;
    TVector3Single CurrentFaceNormal{0, 0, 0};
    TMFLong* NormalIndex = nullptr;
    const TVector3SingleList* NormalsSource = nullptr;
    bool NormalsMatchCcw = true;
    TNormalImplementation NorImplementation = niNone;

private:
    std::unique_ptr<TVector3SingleList> m_negated;
};

// Fog coordinates: the depths of a FogCoordinate node, or the distance
// along the volumetric fog's direction.
class TAbstractFogGenerator : public TAbstractNormalGenerator {
public:
    TAbstractFogGenerator(TShape& shape, bool refined);

protected:
    void RegisterAttributes(bool& allowIndexed) override;
    void EmitVertex(std::int32_t indexNum) override;

    const TSingleList* FogDepths = nullptr;
};

// The geometry's vertex-attribute nodes as named GLSL attributes, read per
// coordinate.
class TAbstractShaderAttribGenerator : public TAbstractFogGenerator {
public:
    TAbstractShaderAttribGenerator(TShape& shape, bool refined);

protected:
    void RegisterAttributes(bool& allowIndexed) override;
    void EmitVertex(std::int32_t indexNum) override;

    // Not owning; the nodes of the attrib field that are vertex attributes.
    std::vector<TX3DNode*> VertexAttributes;

private:
    // Those that got their attribute reserved, in order.
    std::vector<TX3DNode*> m_reserved;
};

// The last level of the chain, which the polygon geometry classes derive
// from: the tangent-to-object-space matrix of bump-mapped shapes.
class TAbstractBumpMappingGenerator : public TAbstractShaderAttribGenerator {
public:
    using TAbstractShaderAttribGenerator::TAbstractShaderAttribGenerator;

protected:
    void RegisterAttributes(bool& allowIndexed) override;
    void EmitVertex(std::int32_t indexNum) override;
    // The face's tangent and bitangent from three index numbers, before its vertices.
    void ComputeFaceTangents(std::int32_t a, std::int32_t b, std::int32_t c);

    bool TangentsValid = false;
    TVector3Single FaceTangent{0, 0, 0};
    TVector3Single FaceBitangent{0, 0, 0};
};

// The attribute of the tangent-to-object-space matrices.
inline constexpr const char* TangentToObjectSpaceAttrib = "zidari_tangent_to_object_space";

using TGeneratorClassRef = std::unique_ptr<TArraysGenerator> (*)(TShape& shape, bool refined);
// Null for geometry that has no generator (primitives reach one through their proxies).
TGeneratorClassRef GeneratorClassFor(TAbstractGeometryNode* geometry);
// Whether the generator of the geometry can give tangents for a normal map.
bool GeneratorCanUseNormalMap(TAbstractGeometryNode* geometry);
