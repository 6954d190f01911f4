#include "viewer/engine/x3d/loaders/md3_model.h"

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/download.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/text_reader.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/loaders/loader_helpers.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <cstring>

namespace {

constexpr std::int32_t Md3Version = 15;
constexpr std::int64_t HeaderSize = 108;
constexpr std::int64_t FrameSize = 56;
constexpr std::int64_t TagSize = 112;
constexpr std::int64_t TriangleSize = 12;
constexpr std::int64_t VertexSize = 8;
constexpr std::int64_t TexCoordSize = 8;

// Little-endian values at offsets of the file, each checked against its size.
class TMd3Bytes {
public:
    // Only the bytes asked for are read (valid until the next call).
    explicit TMd3Bytes(TOnDemandBytes& bytes) : m_bytes(&bytes) { }

    // EReadError unless count bytes lie at offset.
    const std::uint8_t* At(std::int64_t offset, std::int64_t count) const { return Records(offset, count, 1); }
    // EReadError unless count records of recordSize bytes lie at offset; the
    // check divides, so no product of file values can overflow.
    const std::uint8_t* Records(std::int64_t offset, std::int64_t count, std::int64_t recordSize) const
    {
        const std::int64_t size = m_bytes->Size();
        if (offset < 0 || count < 0 || offset > size || count > (size - offset) / recordSize)
            throw EReadError("Stream read error");
        return m_bytes->Upto(offset + count * recordSize) + offset;
    }
    std::int32_t Int32(std::int64_t offset) const
    {
        const std::uint8_t* p = At(offset, 4);
        return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
                            | (std::uint32_t(p[3]) << 24));
    }
    std::int16_t Int16(std::int64_t offset) const
    {
        const std::uint8_t* p = At(offset, 2);
        return std::int16_t(std::uint16_t(p[0] | (p[1] << 8)));
    }
    float Single(std::int64_t offset) const
    {
        const std::uint32_t bits = std::uint32_t(Int32(offset));
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // The bytes of a fixed-size name up to its first zero byte, or all of them.
    std::string Name(std::int64_t offset, std::int64_t size) const
    {
        const char* p = reinterpret_cast<const char*>(At(offset, size));
        std::size_t length = 0;
        while (length < std::size_t(size) && p[length] != 0)
            ++length;
        return std::string(p, length);
    }
    bool Identifier(std::int64_t offset) const { return std::memcmp(At(offset, 4), "IDP3", 4) == 0; }

private:
    TOnDemandBytes* m_bytes;
};

std::unique_ptr<TMd3Surface> ReadSurface(const TMd3Bytes& bytes, std::int64_t start, std::int64_t& next)
{
    bytes.At(start, HeaderSize);
    if (!bytes.Identifier(start))
        throw EInvalidMD3("Identifier of MD3 Surface must be \"IDP3\"");
    auto surface = std::make_unique<TMd3Surface>();
    surface->SurfaceName = bytes.Name(start + 4, 64);
    surface->FrameCount = bytes.Int32(start + 72);
    surface->VertexesPerFrame = bytes.Int32(start + 80);
    const std::int32_t triangleCount = bytes.Int32(start + 84);
    const std::int64_t trianglesAt = start + bytes.Int32(start + 88);
    const std::int64_t texCoordsAt = start + bytes.Int32(start + 96);
    const std::int64_t vertexesAt = start + bytes.Int32(start + 100);
    next = start + bytes.Int32(start + 104);

    if (triangleCount > 0) {
        bytes.Records(trianglesAt, triangleCount, TriangleSize);
        surface->Triangles.resize(std::size_t(triangleCount));
        for (std::int64_t i = 0; i < triangleCount; ++i)
            for (std::int64_t k = 0; k < 3; ++k)
                surface->Triangles[std::size_t(i)].Indexes[std::size_t(k)] =
                    bytes.Int32(trianglesAt + i * TriangleSize + k * 4);
    }
    const std::int64_t vertexCount = std::int64_t(surface->FrameCount) * surface->VertexesPerFrame;
    if (vertexCount > 0 && surface->FrameCount > 0) {
        bytes.Records(vertexesAt, vertexCount, VertexSize);
        surface->Vertexes.resize(std::size_t(vertexCount));
        for (std::int64_t i = 0; i < vertexCount; ++i)
            for (std::int64_t k = 0; k < 3; ++k)
                surface->Vertexes[std::size_t(i)].Position[std::size_t(k)] =
                    bytes.Int16(vertexesAt + i * VertexSize + k * 2);
    }
    if (surface->VertexesPerFrame > 0) {
        bytes.Records(texCoordsAt, surface->VertexesPerFrame, TexCoordSize);
        surface->TextureCoords.resize(std::size_t(surface->VertexesPerFrame));
        for (std::int64_t i = 0; i < surface->VertexesPerFrame; ++i)
            surface->TextureCoords[std::size_t(i)] = {bytes.Single(texCoordsAt + i * TexCoordSize),
                                                      bytes.Single(texCoordsAt + i * TexCoordSize + 4)};
    }
    return surface;
}

}  // namespace

TObject3DMD3::TObject3DMD3(const std::string& url)
{
    if (!FindMd3SkinTexture(url, TextureUrl))
        TextureUrl.clear();
    // The file is read, as far as its header and the records it declares
    // go, once its identifier and version are right: a file of another kind
    // is refused unread.
    constexpr std::int64_t MaxMd3FileSize = std::int64_t(1) << 30;
    std::string mimeType;
    const std::unique_ptr<TStream> stream = OpenRecognized(
        url, mimeType, 8,
        [](std::string_view head, const std::string&) {
            return head.size() == 8 && head.substr(0, 4) == "IDP3" && head[4] == char(Md3Version) && head[5] == 0
                && head[6] == 0 && head[7] == 0;
        },
        MaxMd3FileSize);
    TOnDemandBytes bytes(*stream);
    Read(bytes);
}

TObject3DMD3::TObject3DMD3(std::string_view data, const std::string& textureUrl) : TextureUrl(textureUrl)
{
    TOnDemandBytes bytes(data);
    Read(bytes);
}

void TObject3DMD3::Read(TOnDemandBytes& data)
{
    const TMd3Bytes bytes(data);
    // The identifier and the version first: a file refused by them holds
    // no more than those 8 bytes here, and says which of them is wrong.
    if (!bytes.Identifier(0))
        throw EInvalidMD3("Identifier of MD3 file must be \"IDP3\"");
    if (bytes.Int32(4) != Md3Version)
        throw EInvalidMD3(Format("Only supported version of MD3 file is \"%d\"", {Md3Version}));
    bytes.At(0, HeaderSize);
    ModelName = bytes.Name(8, 64);
    FrameCount = bytes.Int32(76);
    const std::int32_t tagCount = bytes.Int32(80);
    const std::int32_t surfaceCount = bytes.Int32(84);
    // Frames and tags are not used, but they must be there.
    if (FrameCount > 0)
        bytes.Records(bytes.Int32(92), FrameCount, FrameSize);
    if (tagCount > 0)
        bytes.Records(bytes.Int32(96), tagCount, TagSize);

    std::int64_t position = bytes.Int32(100);
    // Every surface has at least its header in the file.
    if (surfaceCount > 0)
        bytes.Records(0, surfaceCount, HeaderSize);
    for (std::int32_t i = 0; i < surfaceCount; ++i) {
        std::int64_t next = 0;
        std::unique_ptr<TMd3Surface> surface = ReadSurface(bytes, position, next);
        if (surface->FrameCount != FrameCount)
            throw EInvalidMD3(Format("Surface frame count (%d) is different than model's frame count (%d)",
                                     {surface->FrameCount, FrameCount}));
        Surfaces.push_back(std::move(surface));
        position = next;
    }
}

bool FindMd3SkinTexture(const std::string& url, std::string& textureName)
{
    const std::string skin = DeleteURIExt(url) + "_default.skin";
    const std::string dir = ExtractURIPath(url);
    if (!URIFileExists(skin)) {
        const std::string candidate = DeleteURIExt(url) + ".jpg";
        if (!URIFileExists(candidate))
            return false;
        textureName = candidate;
        return true;
    }
    TTextReader reader(skin);
    while (!reader.Eof()) {
        const std::string line = reader.Readln();
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        const std::string name = ExtractURIName(TrimControl(std::string_view(line).substr(comma + 1)));
        if (name.empty())
            continue;
        for (const char* ext : {"", ".jpg", ".tga"}) {
            const std::string candidate = *ext ? ChangeURIExt(name, ext) : name;
            if (URIFileExists(dir + candidate)) {
                textureName = candidate;
                return true;
            }
        }
        if (name == "null")
            continue;
        textureName = name;
        return true;
    }
    return false;
}

TX3DRootNode* LoadMD3Frame(const TObject3DMD3& model, std::int32_t frame, const std::string& baseUrl)
{
    auto root = std::make_unique<TX3DRootNode>(MakeX3DName(model.ModelName), baseUrl);
    root->VersionForced = true;
    root->ForcedVersion = {3, 2};
    TBox3D box = EmptyBox3D;

    TImageTextureNode* texture = nullptr;
    if (!model.TextureUrl.empty()) {
        texture = new TImageTextureNode("", baseUrl);
        texture->FdUrl->Items().Add(model.TextureUrl);
    }
    struct TUnusedTexture {
        TImageTextureNode*& Texture;
        ~TUnusedTexture()
        {
            if (Texture)
                TX3DNode::FreeWhenUnreferenced(Texture);
        }
    } unused{texture};

    for (const auto& surface : model.Surfaces) {
        auto* shape = new TShapeNode(MakeX3DName(surface->SurfaceName), baseUrl);
        root->FdChildren->Add(shape);
        auto* faceSet = new TIndexedFaceSetNode("", baseUrl);
        shape->FdGeometry->SetValue(faceSet);
        faceSet->FdCreaseAngle->SetValue(0.5f);
        faceSet->FdSolid->SetValue(false);
        TLongIntList& coordIndex = faceSet->FdCoordIndex->Items();
        TLongIntList& texCoordIndex = faceSet->FdTexCoordIndex->Items();
        for (const TMd3Triangle& triangle : surface->Triangles) {
            for (std::int32_t index : triangle.Indexes) {
                coordIndex.Add(index);
                texCoordIndex.Add(index);
            }
            coordIndex.Add(-1);
            texCoordIndex.Add(-1);
        }

        auto* coord = new TCoordinateNode("", baseUrl);
        faceSet->FdCoord->SetValue(coord);
        TVector3SingleList& points = coord->FdPoint->Items();
        const std::size_t first = std::size_t(std::int64_t(frame) * surface->VertexesPerFrame);
        for (std::size_t i = first; i < first + std::size_t(surface->VertexesPerFrame) && i < surface->Vertexes.size();
             ++i) {
            const auto& p = surface->Vertexes[i].Position;
            points.Add({p[0] / 64.0f, p[1] / 64.0f, p[2] / 64.0f});
        }
        if (points.Count() > 0)
            box = Box3DSum(box, CalculateBoundingBoxList(points));

        auto* texCoord = new TTextureCoordinateNode("", baseUrl);
        faceSet->FdTexCoord->SetValue(texCoord);
        for (const TVector2Single& st : surface->TextureCoords)
            texCoord->FdPoint->Items().Add({st[0], 1 - st[1]});

        shape->SetMaterial(new TMaterialNode("", baseUrl));
        if (texture)
            shape->SetTexture(texture);
    }

    root->FdChildren->Add(MakeCameraNodeForBox(1, baseUrl, box, 0, 2, false, true));
    return root.release();
}

TX3DRootNode* LoadMD3(const std::string& url)
{
    const TObject3DMD3 model(url);
    return LoadMD3Frame(model, 0, AbsoluteURI(url));
}

void LoadMD3Sequence(const std::string& url, TX3DNodeList& modelRoots, TSingleList& times, std::int32_t& scenesPerTime,
                     float& equalityEpsilon, bool& timeLoop, bool& timeBackwards)
{
    const TObject3DMD3 model(url);
    const std::string baseUrl = AbsoluteURI(url);
    for (std::int32_t i = 0; i < model.FrameCount; ++i) {
        modelRoots.Add(LoadMD3Frame(model, i, baseUrl));
        times.Add(float(i) / 30);
    }
    scenesPerTime = 30;
    equalityEpsilon = 0.0f;
    timeLoop = false;
    timeBackwards = false;
}
