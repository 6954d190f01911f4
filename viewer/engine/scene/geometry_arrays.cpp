#include "viewer/engine/scene/geometry_arrays.h"

#include "platform/large_pages.h"
#include "viewer/engine/base/core_utils.h"

#include <cstring>

namespace {

const char* BoolText(bool value)
{
    return value ? "TRUE" : "FALSE";
}

// The blocks of arrays that are gone, the largest of each kind per thread,
// for the next arrays made there: each shape's arrays then find memory that
// is faulted in and in the cache, where fresh blocks were faulted in and
// zeroed cold, shape after shape. Large blocks are given back at once.
constexpr std::size_t LargestSpareBlock = std::size_t{4} << 20;

// Arrays that a static object holds may go after their thread's spare
// blocks: from then on nothing is kept.
thread_local bool SpareGone = false;

struct TSpareBlocks {
    std::vector<std::uint8_t> Coordinate;
    std::vector<std::uint8_t> Attribute;
    ~TSpareBlocks() { SpareGone = true; }
};

thread_local TSpareBlocks Spare;

void KeepSpare(std::vector<std::uint8_t>& block, std::vector<std::uint8_t>& spare)
{
    if (!SpareGone && block.capacity() > spare.capacity() && block.capacity() <= LargestSpareBlock) {
        block.clear();
        spare.swap(block);
    }
    std::vector<std::uint8_t>().swap(block);
}

// A large block that grows is first reserved, then put on large pages, then
// zeroed; an empty one first takes the spare block when that is large enough.
void ResizeBlock(std::vector<std::uint8_t>& block, std::vector<std::uint8_t>& spare, std::size_t bytes)
{
    if (!SpareGone && block.capacity() == 0 && bytes > 0 && spare.capacity() >= bytes)
        block.swap(spare);
    if (bytes > block.capacity()) {
        block.reserve(bytes);
        platform::AdviseLargePages(block.data() + block.size(), bytes - block.size());
    }
    block.resize(bytes);
}

}  // namespace

const char* AttribValueKindText(TAttribValueKind kind)
{
    static const char* const texts[] = {"float", "vec2", "vec3", "vec4", "mat3", "mat4"};
    return texts[kind];
}

std::int32_t AttribValueKindSize(TAttribValueKind kind)
{
    static const std::int32_t sizes[] = {4, 8, 12, 16, 36, 64};
    return sizes[kind];
}

TGeometryAttrib* TGeometryAttribList::Find(const std::string& name) const
{
    for (const auto& attrib : *this)
        if (attrib->Name == name)
            return attrib.get();
    return nullptr;
}

void TGeometryArrays::SetVertexCount(std::int32_t count)
{
    if (count == m_vertexCount)
        return;
    m_vertexCount = count;
    ResizeBlock(m_coordinateBlock, Spare.Coordinate, static_cast<std::size_t>(count) * CoordinateStride);
    ResizeBlock(m_attributeBlock, Spare.Attribute,
                static_cast<std::size_t>(count) * static_cast<std::size_t>(AttributeStride));
    Indexed = IndexList != nullptr;
    IndexCount = Indexed ? IndexList->Count() : 0;
}

void TGeometryArrays::FreeData()
{
    DataReleased = true;
    IndexList.reset();
    FaceIndexes.reset();
    // Swapped out rather than assigned empty, which would keep the memory
    // and leave the addresses below pointing into it.
    ReleaseBlocks();
}

void TGeometryArrays::NoteRepeatedTriangles()
{
    if (RepeatsNoted || DataReleased)
        return;
    RepeatsNoted = true;
    if (PrimitiveKind != pkTriangles || RunCounts)
        return;
    const std::int32_t positions = Indexed ? IndexCount : VertexCount();
    const auto vertexAt = [this](std::int32_t position) { return Indexed ? IndexList->Items(position) : position; };
    const auto sameVertex = [this](std::int32_t a, std::int32_t b) {
        return a == b
            || (std::memcmp(Position(a), Position(b), CoordinateStride) == 0
                && (AttributeStride == 0
                    || std::memcmp(AttributeRecord(a), AttributeRecord(b), std::size_t(AttributeStride)) == 0));
    };
    // The triangle from that position is the one that many triangles before it.
    const auto repeats = [&](std::int32_t first, std::int32_t back) {
        if (first < 3 * back)
            return false;
        for (std::int32_t corner = 0; corner < 3; ++corner)
            if (!sameVertex(vertexAt(first + corner), vertexAt(first - 3 * back + corner)))
                return false;
        return true;
    };
    const auto note = [&](std::vector<TTriangleRun>& runs, const auto& isRepeat) {
        std::int32_t runFirst = 0;
        for (std::int32_t first = 3; first + 3 <= positions; first += 3) {
            if (!isRepeat(first))
                continue;
            if (first > runFirst)
                runs.push_back({runFirst, first - runFirst});
            runFirst = first + 3;
        }
        // Past a repeat (which leaves runFirst beyond 0), up to the end.
        if (runFirst > 0 && positions > runFirst)
            runs.push_back({runFirst, positions - runFirst});
    };
    note(UnrepeatedRuns, [&](std::int32_t first) { return repeats(first, 1); });
    note(UnrepeatedInTurnsRuns, [&](std::int32_t first) { return repeats(first, 1) || repeats(first, 2); });
}

TGeometryArrays::~TGeometryArrays()
{
    ReleaseBlocks();
}

void TGeometryArrays::ReleaseBlocks()
{
    KeepSpare(m_coordinateBlock, Spare.Coordinate);
    KeepSpare(m_attributeBlock, Spare.Attribute);
}

const void* TGeometryArrays::IndexAddress(std::int32_t i) const
{
    if (DataReleased)
        return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(i) * 4);
    return IndexList->L() + i;
}

std::uint8_t* TGeometryArrays::AttributeRecord(std::int32_t i, std::int32_t slot)
{
    // The slot is added to the offset, not to the address: arrays without
    // vertices have no block, and their address stays null.
    return BlockAddress(m_attributeBlock, static_cast<std::ptrdiff_t>(i) * AttributeStride + slot);
}

TVector4Single* TGeometryArrays::ColorAddress(std::int32_t i)
{
    return HasColors ? reinterpret_cast<TVector4Single*>(AttributeRecord(i, ColorSlot)) : nullptr;
}

float* TGeometryArrays::FogCoordAddress(std::int32_t i)
{
    return HasFogCoords ? reinterpret_cast<float*>(AttributeRecord(i, FogCoordSlot)) : nullptr;
}

void* TGeometryArrays::TexCoordAddress(std::int32_t unit, std::int32_t i)
{
    if (unit < 0 || unit >= static_cast<std::int32_t>(TexCoords.size()) || !TexCoords[static_cast<std::size_t>(unit)])
        return nullptr;
    return AttributeRecord(i, TexCoords[static_cast<std::size_t>(unit)]->SlotOffset);
}

void* TGeometryArrays::GLSLAttributeAddress(TAttribValueKind type, const std::string& name, std::int32_t i)
{
    const TGeometryAttrib* attrib = Attribs.Find(name);
    if (!attrib)
        throw Exception(Format("GLSL attribute \"%s\" is not allocated", {name}));
    if (attrib->AType != type)
        throw Exception(Format("GLSL attribute \"%s\" is allocated but for different type (%s) than currently "
                               "requested (%s)",
                               {name, AttribValueKindText(attrib->AType), AttribValueKindText(type)}));
    return AttributeRecord(i, attrib->SlotOffset);
}

void* TGeometryArrays::AttributeSlotAddress(const TGeometryAttrib& attrib, std::int32_t byteOffset)
{
    return BlockAddress(m_attributeBlock, attrib.SlotOffset + byteOffset);
}

void TGeometryArrays::ReserveColor()
{
    if (HasColors)
        return;
    HasColors = true;
    ColorSlot = AttributeStride;
    AttributeStride += 16;
}

void TGeometryArrays::ReserveFogCoord()
{
    if (HasFogCoords)
        return;
    HasFogCoords = true;
    FogCoordSlot = AttributeStride;
    AttributeStride += 4;
}

void TGeometryArrays::ReserveTexCoord(TTexCoordGeneration generation, std::uint8_t dimensions, std::int32_t unit)
{
    const auto at = static_cast<std::size_t>(unit);
    if (TexCoords.size() <= at)
        TexCoords.resize(at + 1);
    if (const TGeometryTexCoord* existing = TexCoords[at].get()) {
        if (existing->Dimensions != dimensions)
            throw Exception(Format("Texture unit %d is already allocated but for %d-dimensional tex coords (while "
                                   "%d requested)",
                                   {unit, static_cast<int>(existing->Dimensions), static_cast<int>(dimensions)}));
        if (existing->GenerationKind != generation)
            throw Exception(
                Format("Texture unit %d is already allocated but for different tex coords generation method", {unit}));
        return;
    }
    auto texCoord = std::make_unique<TGeometryTexCoord>();
    texCoord->GenerationKind = generation;
    texCoord->Dimensions = dimensions;
    if (generation == tcgExplicit) {
        texCoord->SlotOffset = AttributeStride;
        AttributeStride += 4 * dimensions;
    }
    TexCoords[at] = std::move(texCoord);
}

void TGeometryArrays::ReserveTexCoordCopy(std::int32_t newUnit, std::int32_t existingUnit)
{
    const TGeometryTexCoord& existing = *TexCoords.at(static_cast<std::size_t>(existingUnit));
    if (existing.GenerationKind != tcgExplicit) {
        ReserveGeneratedTexCoord(existing.GenerationKind, newUnit);
        TGeometryTexCoord& copy = *TexCoords[static_cast<std::size_t>(newUnit)];
        for (int plane = 0; plane < 3; ++plane)
            copy.BoundsPlanes[plane] = existing.BoundsPlanes[plane];
        copy.ProjectorMatrix = existing.ProjectorMatrix;
        return;
    }
    switch (existing.Dimensions) {
    case 2: ReserveTexCoord2D(newUnit); break;
    case 3: ReserveTexCoord3D(newUnit); break;
    case 4: ReserveTexCoord4D(newUnit); break;
    default: throw EInternalError("TexCoords[ExistingTextureUnit].Dimensions?");
    }
}

void TGeometryArrays::ReserveGLSLAttribute(TAttribValueKind type, const std::string& name, bool internal)
{
    if (const TGeometryAttrib* existing = Attribs.Find(name)) {
        if (existing->AType != type)
            throw Exception(Format("GLSL attribute \"%s\" is already allocated but for different type (%s) than "
                                   "currently requested (%s)",
                                   {name, AttribValueKindText(existing->AType), AttribValueKindText(type)}));
        if (existing->Internal != internal)
            throw Exception(Format("GLSL attribute \"%s\" is already allocated but for different internal (%s) "
                                   "than currently requested (%s)",
                                   {name, BoolText(existing->Internal), BoolText(internal)}));
        return;
    }
    auto attrib = std::make_unique<TGeometryAttrib>();
    attrib->Name = name;
    attrib->AType = type;
    attrib->Internal = internal;
    attrib->SlotOffset = AttributeStride;
    AttributeStride += AttribValueKindSize(type);
    Attribs.push_back(std::move(attrib));
}
