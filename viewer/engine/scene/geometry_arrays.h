// The vertex data of one shape as OpenGL takes it: an interleaved
// coordinate block (position and normal, 24 bytes a vertex), an interleaved
// attribute block whose slots (colour, fog coordinate, texture coordinates,
// GLSL attributes) are laid out as they are reserved, optional indexes,
// run counts and face ranges. All slots are reserved before the vertex
// count is set, which sizes the blocks.
#pragma once

#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/scene/triangle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum TPrimitiveKind : std::uint8_t { pkTriangles, pkQuads, pkTriangleFan, pkTriangleStrip, pkLineStrip, pkPoints };

enum TTexCoordGeneration : std::uint8_t {
    tcgExplicit,
    tcgBounds2D,
    tcgBounds3D,
    tcgSphereMap,
    tcgObjectLinear,
    tcgEyeLinear,
    tcgCameraSpaceNormal,
    tcgWorldSpaceNormal,
    tcgCameraSpaceReflection,
    tcgWorldSpaceReflection,
    tcgProjection
};

enum TAttribValueKind : std::uint8_t { avkFloat, avkVec2, avkVec3, avkVec4, avkMat3, avkMat4 };
// "float", "vec2", ... as messages name them.
const char* AttribValueKindText(TAttribValueKind kind);
std::int32_t AttribValueKindSize(TAttribValueKind kind);

struct TGeometryTexCoord {
    TTexCoordGeneration GenerationKind = tcgExplicit;
    TVector4Single BoundsPlanes[3]{};
    std::function<TMatrix4Single()> ProjectorMatrix;
    std::uint8_t Dimensions = 2;
    std::int32_t SlotOffset = 0;  // explicit units only
};

struct TGeometryAttrib {
    std::string Name;
    bool Internal = false;
    TAttribValueKind AType = avkFloat;
    std::int32_t SlotOffset = 0;
};

// Owns its items.
class TGeometryAttribList : public std::vector<std::unique_ptr<TGeometryAttrib>> {
public:
    // Case-sensitive; null when none.
    TGeometryAttrib* Find(const std::string& name) const;
};

class TGeometryArrays {
public:
    TGeometryArrays() = default;
    ~TGeometryArrays();
    TGeometryArrays(const TGeometryArrays&) = delete;
    TGeometryArrays& operator=(const TGeometryArrays&) = delete;

    // Assigned before the vertex count is set; null draws in vertex order.
    std::unique_ptr<TLongIntList> IndexList;
    std::int32_t IndexCount = 0;
    bool Indexed = false;
    TPrimitiveKind PrimitiveKind = pkTriangles;
    // Vertices (or indexes, when indexed) per strip, fan or line strip.
    std::unique_ptr<TCardinalList> RunCounts;
    // The first array position (or index) of each run. Ranges too short to
    // draw make no run, but their vertices may stay in the arrays; without
    // this list the runs lie end to end.
    std::unique_ptr<TCardinalList> RunFirsts;
    bool DataReleased = false;
    static constexpr std::int32_t CoordinateStride = 24;
    std::int32_t AttributeStride = 0;

    bool HasColors = false;
    std::int32_t ColorSlot = 0;
    bool HasFixedColor = false;
    TVector4Single FixedColor{};
    bool HasFogCoords = false;
    std::int32_t FogCoordSlot = 0;
    bool FogCoordsGiven = false;
    // Indexed by texture unit; null entries are unused units.
    std::vector<std::unique_ptr<TGeometryTexCoord>> TexCoords;
    TGeometryAttribList Attribs;
    bool BackFaceCulling = false;
    bool CounterClockwiseFront = false;
    bool FlatShadingRequired = false;
    // One face per array position, when asked for.
    std::unique_ptr<TFaceIndexList> FaceIndexes;

    // A run of triangles to draw: its first array position (or index) and
    // its count of positions.
    struct TTriangleRun {
        std::int32_t First;
        std::int32_t Count;
    };
    // The triangles of plain triangle arrays without those that repeat the
    // triangle just before them exactly, every value of their three
    // vertices; empty when none does. Where a repeat cannot change a pixel
    // (an opaque depth-tested pass), many copies of one face then cost one.
    std::vector<TTriangleRun> UnrepeatedRuns;
    // The same without also those that repeat the triangle two before them
    // (copies of two faces taken in turns, such as a face and its reverse):
    // for a depth test of LESS, where a repeat of any earlier triangle
    // cannot change a pixel.
    std::vector<TTriangleRun> UnrepeatedInTurnsRuns;
    bool RepeatsNoted = false;
    // Fills UnrepeatedRuns once, while the data is there.
    void NoteRepeatedTriangles();

    // Each run as its first position and its count, in drawing order.
    template <class THandler> void ForEachRun(const THandler& run) const
    {
        std::int32_t first = 0;
        for (std::int32_t i = 0; i < RunCounts->Count(); ++i) {
            const auto count = static_cast<std::int32_t>(RunCounts->Items(i));
            if (RunFirsts && i < RunFirsts->Count())
                first = static_cast<std::int32_t>(RunFirsts->Items(i));
            run(first, count);
            first += count;
        }
    }

    std::int32_t VertexCount() const { return m_vertexCount; }
    // Resizes both blocks (keeping what fits) and captures the index list.
    void SetVertexCount(std::int32_t count);
    // After an upload: drops the client data, keeps the layout.
    void FreeData();

    // A byte offset into the bound element buffer once the data is released.
    const void* IndexAddress(std::int32_t i) const;
    TVector3Single* PositionBase() { return Position(0); }
    TVector3Single* PositionAddress(std::int32_t i) { return Position(i); }
    TVector3Single* NormalBase() { return NormalAddress(0); }
    TVector3Single* NormalAddress(std::int32_t i)
    {
        return reinterpret_cast<TVector3Single*>(
            BlockAddress(m_coordinateBlock, static_cast<std::ptrdiff_t>(i) * CoordinateStride + 12));
    }
    static void StepVertex(const TVector3Single*& p)
    {
        p = reinterpret_cast<const TVector3Single*>(reinterpret_cast<const std::uint8_t*>(p) + CoordinateStride);
    }
    // The start of the attribute block (an offset once the data is released).
    void* AttributeBase() { return AttributeRecord(0); }
    TVector4Single* ColorAddress(std::int32_t i);
    float* FogCoordAddress(std::int32_t i);
    void* TexCoordAddress(std::int32_t unit, std::int32_t i);
    TVector2Single* TexCoord2DAddress(std::int32_t unit, std::int32_t i)
    {
        return static_cast<TVector2Single*>(TexCoordAddress(unit, i));
    }
    TVector3Single* TexCoord3DAddress(std::int32_t unit, std::int32_t i)
    {
        return static_cast<TVector3Single*>(TexCoordAddress(unit, i));
    }
    TVector4Single* TexCoord4DAddress(std::int32_t unit, std::int32_t i)
    {
        return static_cast<TVector4Single*>(TexCoordAddress(unit, i));
    }
    // Raises Exception when the name is not reserved, or reserved with another type.
    void* GLSLAttributeAddress(TAttribValueKind type, const std::string& name, std::int32_t i);
    float* GLSLFloatAddress(const std::string& name, std::int32_t i)
    {
        return static_cast<float*>(GLSLAttributeAddress(avkFloat, name, i));
    }
    TVector2Single* GLSLVec2Address(const std::string& name, std::int32_t i)
    {
        return static_cast<TVector2Single*>(GLSLAttributeAddress(avkVec2, name, i));
    }
    TVector3Single* GLSLVec3Address(const std::string& name, std::int32_t i)
    {
        return static_cast<TVector3Single*>(GLSLAttributeAddress(avkVec3, name, i));
    }
    TVector4Single* GLSLVec4Address(const std::string& name, std::int32_t i)
    {
        return static_cast<TVector4Single*>(GLSLAttributeAddress(avkVec4, name, i));
    }
    TMatrix3Single* GLSLMat3Address(const std::string& name, std::int32_t i)
    {
        return static_cast<TMatrix3Single*>(GLSLAttributeAddress(avkMat3, name, i));
    }
    TMatrix4Single* GLSLMat4Address(const std::string& name, std::int32_t i)
    {
        return static_cast<TMatrix4Single*>(GLSLAttributeAddress(avkMat4, name, i));
    }
    void* AttributeSlotAddress(const TGeometryAttrib& attrib, std::int32_t byteOffset);

    // Each reserves its slot once; a second call does nothing.
    void ReserveColor();
    void ReserveFogCoord();
    // Raises Exception when the unit is already taken with other dimensions
    // or another generation; generated units take no room.
    void ReserveTexCoord(TTexCoordGeneration generation, std::uint8_t dimensions, std::int32_t unit);
    void ReserveGeneratedTexCoord(TTexCoordGeneration generation, std::int32_t unit)
    {
        ReserveTexCoord(generation, 2, unit);
    }
    void ReserveTexCoord2D(std::int32_t unit) { ReserveTexCoord(tcgExplicit, 2, unit); }
    void ReserveTexCoord3D(std::int32_t unit) { ReserveTexCoord(tcgExplicit, 3, unit); }
    void ReserveTexCoord4D(std::int32_t unit) { ReserveTexCoord(tcgExplicit, 4, unit); }
    // The new unit as the existing one (its own slot when explicit).
    void ReserveTexCoordCopy(std::int32_t newUnit, std::int32_t existingUnit);
    // Raises Exception when the name is reserved with another type or internal flag.
    void ReserveGLSLAttribute(TAttribValueKind type, const std::string& name, bool internal);
    void ReserveGLSLFloat(const std::string& name, bool internal) { ReserveGLSLAttribute(avkFloat, name, internal); }
    void ReserveGLSLVec2(const std::string& name, bool internal) { ReserveGLSLAttribute(avkVec2, name, internal); }
    void ReserveGLSLVec3(const std::string& name, bool internal) { ReserveGLSLAttribute(avkVec3, name, internal); }
    void ReserveGLSLVec4(const std::string& name, bool internal) { ReserveGLSLAttribute(avkVec4, name, internal); }
    void ReserveGLSLMat3(const std::string& name, bool internal) { ReserveGLSLAttribute(avkMat3, name, internal); }
    void ReserveGLSLMat4(const std::string& name, bool internal) { ReserveGLSLAttribute(avkMat4, name, internal); }

private:
    // Written for every vertex a generator emits: in line.
    TVector3Single* Position(std::int32_t i)
    {
        return reinterpret_cast<TVector3Single*>(
            BlockAddress(m_coordinateBlock, static_cast<std::ptrdiff_t>(i) * CoordinateStride));
    }
    std::uint8_t* AttributeRecord(std::int32_t i, std::int32_t slot = 0);
    std::uint8_t* BlockAddress(std::vector<std::uint8_t>& block, std::ptrdiff_t offset)
    {
        // Once released an address is the offset into the bound buffer object.
        if (DataReleased)
            return reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(offset));
        // Arrays without vertices have no block to point into.
        if (block.empty())
            return nullptr;
        return block.data() + offset;
    }
    // Empties both blocks, the memory of each kept as its thread's spare.
    void ReleaseBlocks();

    std::int32_t m_vertexCount = 0;
    std::vector<std::uint8_t> m_coordinateBlock;
    std::vector<std::uint8_t> m_attributeBlock;
};
