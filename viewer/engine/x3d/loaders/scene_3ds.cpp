#include "viewer/engine/x3d/loaders/scene_3ds.h"

#include "viewer/engine/base/download.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/planes.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/loaders/loader_helpers.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <algorithm>
#include <cstring>

namespace {

// The chunk ids the reader knows.
enum : std::uint16_t {
    CHUNK_RGBF = 0x0010,
    CHUNK_RGBB = 0x0011,
    CHUNK_RGBB_GAMMA = 0x0012,
    CHUNK_RGBF_GAMMA = 0x0013,
    CHUNK_PERCENT_INT = 0x0030,
    CHUNK_VERSION = 0x0002,
    CHUNK_MAIN = 0x4D4D,
    CHUNK_3DEDITOR = 0x3D3D,
    CHUNK_OBJECT = 0x4000,
    CHUNK_TRIMESH = 0x4100,
    CHUNK_VERTLIST = 0x4110,
    CHUNK_FACELIST = 0x4120,
    CHUNK_FACEMAT = 0x4130,
    CHUNK_MAPLIST = 0x4140,
    CHUNK_LIGHT = 0x4600,
    CHUNK_CAMERA = 0x4700,
    CHUNK_MATERIAL = 0xAFFF,
    CHUNK_MATNAME = 0xA000,
    CHUNK_AMBIENT = 0xA010,
    CHUNK_DIFFUSE = 0xA020,
    CHUNK_SPECULAR = 0xA030,
    CHUNK_SHININESS = 0xA040,
    CHUNK_SHININESS_STRENGTH = 0xA041,
    CHUNK_TRANSPARENCY = 0xA050,
    CHUNK_TRANSPARENCY_FALLOFF = 0xA052,
    CHUNK_REFLECT_BLUR = 0xA053,
    CHUNK_TEXMAP_1 = 0xA200,
    CHUNK_TEXMAP_2 = 0xA33A,
    CHUNK_BUMPMAP = 0xA230,
    CHUNK_MAP_FILE = 0xA300,
    CHUNK_MAP_VSCALE = 0xA354,
    CHUNK_MAP_USCALE = 0xA356,
    CHUNK_MAP_UOFFSET = 0xA358,
    CHUNK_MAP_VOFFSET = 0xA35A,
};

[[noreturn]] void RaiseReadError()
{
    throw EReadError("Stream read error");
}

// Room for count records of recordSize bytes must remain before they are allocated.
void CheckRecordsPresent(const T3dsChunkReader& reader, std::int64_t count, std::int64_t recordSize)
{
    if (count * recordSize > reader.Size() - reader.Position())
        RaiseReadError();
}

// The first colour sub-chunk up to chunkEnd into color; the position ends at chunkEnd.
void ReadColor(T3dsChunkReader& reader, std::int64_t chunkEnd, TVector3Single& color)
{
    while (reader.Position() < chunkEnd) {
        const T3dsChunkHeader header = reader.ReadHeader(chunkEnd);
        if (header.Id == CHUNK_RGBF || header.Id == CHUNK_RGBF_GAMMA) {
            color = reader.ReadVector3();
            break;
        }
        if (header.Id == CHUNK_RGBB || header.Id == CHUNK_RGBB_GAMMA) {
            for (int i = 0; i < 3; ++i)
                color[i] = reader.ReadByte() / 255.0f;
            break;
        }
        reader.SetPosition(header.End);
    }
    reader.SetPosition(chunkEnd);
}

void ReadColor(T3dsChunkReader& reader, std::int64_t chunkEnd, TVector4Single& color)
{
    TVector3Single rgb{color[0], color[1], color[2]};
    ReadColor(reader, chunkEnd, rgb);
    color = {rgb[0], rgb[1], rgb[2], 1};
}

// The first whole-number percentage sub-chunk, as a fraction at most 1.
void ReadPercent(T3dsChunkReader& reader, std::int64_t chunkEnd, float& value)
{
    while (reader.Position() < chunkEnd) {
        const T3dsChunkHeader header = reader.ReadHeader(chunkEnd);
        if (header.Id == CHUNK_PERCENT_INT) {
            value = std::min(1.0f, reader.ReadWord() / 100.0f);
            break;
        }
        reader.SetPosition(header.End);
    }
    reader.SetPosition(chunkEnd);
}

void ReadMap(T3dsChunkReader& reader, std::int64_t chunkEnd, TMaterialMap3ds& map)
{
    map = TMaterialMap3ds();
    map.Exists = true;
    while (reader.Position() < chunkEnd) {
        const T3dsChunkHeader header = reader.ReadHeader(chunkEnd);
        switch (header.Id) {
        case CHUNK_MAP_FILE: map.MapFilename = reader.ReadString(); break;
        case CHUNK_MAP_USCALE: map.UScale = reader.ReadSingle(); break;
        case CHUNK_MAP_VSCALE: map.VScale = reader.ReadSingle(); break;
        case CHUNK_MAP_UOFFSET: map.UOffset = reader.ReadSingle(); break;
        case CHUNK_MAP_VOFFSET: map.VOffset = reader.ReadSingle(); break;
        default: break;
        }
        reader.SetPosition(header.End);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Bytes

const std::uint8_t* T3dsChunkReader::Take(std::int64_t count)
{
    if (count < 0 || m_position < 0 || count > Size() - m_position)
        RaiseReadError();
    const std::uint8_t* data = m_bytes.Upto(m_position + count) + m_position;
    m_position += count;
    return data;
}

std::uint8_t T3dsChunkReader::ReadByte()
{
    return *Take(1);
}

std::uint16_t T3dsChunkReader::ReadWord()
{
    const std::uint8_t* p = Take(2);
    return std::uint16_t(p[0] | (p[1] << 8));
}

std::uint32_t T3dsChunkReader::ReadDWord()
{
    const std::uint8_t* p = Take(4);
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

float T3dsChunkReader::ReadSingle()
{
    const std::uint32_t bits = ReadDWord();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TVector3Single T3dsChunkReader::ReadVector3()
{
    const float x = ReadSingle();
    const float y = ReadSingle();
    const float z = ReadSingle();
    return {x, y, z};
}

std::string T3dsChunkReader::ReadString()
{
    const std::int64_t start = m_position;
    const std::int64_t zero = start >= 0 ? m_bytes.Find(0, start) : -1;
    if (zero < 0)
        RaiseReadError();
    m_position = zero + 1;
    return std::string(reinterpret_cast<const char*>(m_bytes.Upto(zero) + start), std::size_t(zero - start));
}

T3dsChunkHeader T3dsChunkReader::ReadHeader(std::int64_t parentEnd)
{
    T3dsChunkHeader header;
    header.Start = m_position;
    header.Id = ReadWord();
    const std::uint32_t length = ReadDWord();
    header.End = header.Start + std::int64_t(length);
    if (length < 6)
        throw EInvalid3dsFile(
            Format("Chunk 0x%x is shorter (%d bytes) than its header", {int(header.Id), std::int64_t(length)}));
    if (header.End > parentEnd)
        throw EInvalid3dsFile(Format("Chunk 0x%x reaches past the end of its parent chunk", {int(header.Id)}));
    return header;
}

// ---------------------------------------------------------------------------
// Materials

std::int32_t TMaterial3dsList::MaterialIndex(const std::string& name)
{
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i]->Name == name)
            return std::int32_t(i);
    Items.push_back(std::make_unique<TMaterial3ds>(name));
    return std::int32_t(Items.size() - 1);
}

void TMaterial3dsList::ReadMaterial(T3dsChunkReader& reader, std::int64_t chunkEnd)
{
    const std::int64_t start = reader.Position();
    std::string name;
    while (reader.Position() < chunkEnd) {
        const T3dsChunkHeader header = reader.ReadHeader(chunkEnd);
        if (header.Id == CHUNK_MATNAME) {
            name = reader.ReadString();
            break;
        }
        reader.SetPosition(header.End);
    }
    reader.SetPosition(start);
    if (name.empty())
        throw EInvalid3dsFile("Unnamed material");

    TMaterial3ds& material = *Items[std::size_t(MaterialIndex(name))];
    if (material.Initialized)
        throw EInvalid3dsFile("Duplicate material " + name + " specification");

    while (reader.Position() < chunkEnd) {
        const T3dsChunkHeader header = reader.ReadHeader(chunkEnd);
        switch (header.Id) {
        case CHUNK_AMBIENT: ReadColor(reader, header.End, material.AmbientCol); break;
        case CHUNK_DIFFUSE: ReadColor(reader, header.End, material.DiffuseCol); break;
        case CHUNK_SPECULAR: ReadColor(reader, header.End, material.SpecularCol); break;
        case CHUNK_SHININESS: ReadPercent(reader, header.End, material.Shininess); break;
        case CHUNK_SHININESS_STRENGTH: ReadPercent(reader, header.End, material.ShininessStrength); break;
        case CHUNK_TRANSPARENCY: ReadPercent(reader, header.End, material.Transparency); break;
        case CHUNK_TRANSPARENCY_FALLOFF: ReadPercent(reader, header.End, material.TransparencyFalloff); break;
        case CHUNK_REFLECT_BLUR: ReadPercent(reader, header.End, material.ReflectBlur); break;
        case CHUNK_TEXMAP_1: ReadMap(reader, header.End, material.TextureMap1); break;
        case CHUNK_TEXMAP_2: ReadMap(reader, header.End, material.TextureMap2); break;
        case CHUNK_BUMPMAP: ReadMap(reader, header.End, material.BumpMap); break;
        default: break;
        }
        reader.SetPosition(header.End);
    }
    material.Initialized = true;
}

void TMaterial3dsList::CheckAllInitialized() const
{
    for (const auto& material : Items)
        if (!material->Initialized)
            throw EMaterialNotInitialized("Material \"" + material->Name + "\" used but does not exist");
}

// ---------------------------------------------------------------------------
// Objects

TTrimesh3ds::TTrimesh3ds(std::string name, TScene3DS* scene, T3dsChunkReader& reader, std::int64_t chunkEnd)
    : TObject3DS(std::move(name), scene)
{
    while (reader.Position() < chunkEnd) {
        const T3dsChunkHeader header = reader.ReadHeader(chunkEnd);
        if (header.Id == CHUNK_VERTLIST) {
            ReadVertexCount(reader);
            for (TVertex3ds& vertex : Verts)
                vertex.Pos = reader.ReadVector3();
        } else if (header.Id == CHUNK_MAPLIST) {
            ReadVertexCount(reader);
            HasTexCoords = true;
            for (TVertex3ds& vertex : Verts) {
                const float u = reader.ReadSingle();
                const float v = reader.ReadSingle();
                vertex.TexCoord = {u, v};
            }
        } else if (header.Id == CHUNK_FACELIST) {
            if (FacesCount != 0)
                throw EInvalid3dsFile("Duplicate faces specification for 3ds object " + Name);
            FacesCount = reader.ReadWord();
            CheckRecordsPresent(reader, FacesCount, 8);
            Faces.assign(FacesCount, TFace3ds());
            for (TFace3ds& face : Faces) {
                for (std::uint32_t& index : face.VertsIndices)
                    index = reader.ReadWord();
                const std::uint16_t flags = reader.ReadWord();
                face.EdgeFlags = {(flags & 4) != 0, (flags & 2) != 0, (flags & 1) != 0};
                face.Wrap = {(flags & 8) != 0, (flags & 16) != 0};
            }
            while (reader.Position() < header.End) {
                const T3dsChunkHeader sub = reader.ReadHeader(header.End);
                if (sub.Id == CHUNK_FACEMAT)
                    ReadFaceMaterials(reader);
                reader.SetPosition(sub.End);
            }
        }
        reader.SetPosition(header.End);
    }
}

void TTrimesh3ds::ReadVertexCount(T3dsChunkReader& reader)
{
    const std::uint16_t count = reader.ReadWord();
    if (VertsCount != 0) {
        if (count != VertsCount)
            throw EInvalid3dsFile("Different VertexCount info for 3ds object " + Name);
        return;
    }
    CheckRecordsPresent(reader, count, 8);
    VertsCount = count;
    Verts.assign(count, TVertex3ds());
}

void TTrimesh3ds::ReadFaceMaterials(T3dsChunkReader& reader)
{
    const std::string materialName = reader.ReadString();
    const std::int32_t materialIndex = Scene->Materials.MaterialIndex(materialName);
    const std::uint16_t count = reader.ReadWord();
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t faceNumber = reader.ReadWord();
        if (faceNumber >= FacesCount)
            throw EInvalid3dsFile("Invalid face number for material " + materialName);
        TFace3ds& face = Faces[faceNumber];
        if (face.FaceMaterialIndex != -1)
            throw EInvalid3dsFile("Duplicate material specification for face");
        face.FaceMaterialIndex = materialIndex;
    }
}

TCamera3ds::TCamera3ds(std::string name, TScene3DS* scene, T3dsChunkReader& reader, std::int64_t)
    : TObject3DS(std::move(name), scene)
{
    Position = reader.ReadVector3();
    Target = reader.ReadVector3();
    Bank = reader.ReadSingle();
    Lens = reader.ReadSingle();
}

TVector3Single TCamera3ds::Direction() const
{
    return VectorSubtract(Target, Position);
}

TVector3Single TCamera3ds::Up() const
{
    const TVector3Single direction = Direction();
    const TVector3Single up0 =
        VectorsParallel(direction, {0, 0, 1}) ? TVector3Single{0, 1, 0} : TVector3Single{0, 0, 1};
    return RotatePointAroundAxisDeg(Bank, up0, direction);
}

TLight3ds::TLight3ds(std::string name, TScene3DS* scene, T3dsChunkReader& reader, std::int64_t chunkEnd)
    : TObject3DS(std::move(name), scene)
{
    Pos = reader.ReadVector3();
    ReadColor(reader, chunkEnd, Col);
}

// ---------------------------------------------------------------------------
// Scene

TScene3DS::TScene3DS(const std::string& url)
{
    // The file is read as far as its chunks go: one beyond this is refused unread.
    constexpr std::int64_t Max3DSFileSize = std::int64_t(1) << 30;
    std::string mimeType;
    std::unique_ptr<TStream> stream = OpenRecognized(
        url, mimeType, 6,
        // The main chunk's id, 0x4D4D little-endian, and a length that holds
        // at least its header: a start of zeros after the id is no chunk.
        [](std::string_view head, const std::string&) {
            if (head.size() < 6 || head.substr(0, 2) != "MM")
                return false;
            std::uint32_t length = 0;
            for (int i = 5; i >= 2; --i)
                length = (length << 8) | static_cast<unsigned char>(head[std::size_t(i)]);
            return length >= 6;
        },
        Max3DSFileSize);
    T3dsChunkReader reader(*stream);
    Read(reader);
}

TScene3DS::TScene3DS(TStream& stream)
{
    stream.SetPosition(0);
    T3dsChunkReader reader(stream);
    Read(reader);
}

void TScene3DS::Read(T3dsChunkReader& reader)
{
    if (reader.Size() < 2 || reader.ReadWord() != CHUNK_MAIN)
        throw EInvalid3dsFile("First chunk id <> CHUNK_MAIN");
    reader.SetPosition(0);
    const T3dsChunkHeader main = reader.ReadHeader(reader.Size());
    while (reader.Position() < main.End) {
        const T3dsChunkHeader header = reader.ReadHeader(main.End);
        if (header.Id == CHUNK_VERSION) {
            Version = reader.ReadDWord();
        } else if (header.Id == CHUNK_3DEDITOR) {
            while (reader.Position() < header.End) {
                const T3dsChunkHeader sub = reader.ReadHeader(header.End);
                if (sub.Id == CHUNK_OBJECT)
                    ReadObject(reader, sub.End);
                else if (sub.Id == CHUNK_MATERIAL)
                    Materials.ReadMaterial(reader, sub.End);
                reader.SetPosition(sub.End);
            }
        }
        reader.SetPosition(header.End);
    }
    Materials.CheckAllInitialized();
}

void TScene3DS::ReadObject(T3dsChunkReader& reader, std::int64_t chunkEnd)
{
    const std::string name = reader.ReadString();
    bool made = false;
    while (!made && reader.Position() < chunkEnd) {
        const T3dsChunkHeader header = reader.ReadHeader(chunkEnd);
        made = true;
        if (header.Id == CHUNK_TRIMESH)
            Trimeshes.push_back(std::make_unique<TTrimesh3ds>(name, this, reader, header.End));
        else if (header.Id == CHUNK_LIGHT)
            Lights.push_back(std::make_unique<TLight3ds>(name, this, reader, header.End));
        else if (header.Id == CHUNK_CAMERA)
            Cameras.push_back(std::make_unique<TCamera3ds>(name, this, reader, header.End));
        else
            made = false;
        reader.SetPosition(header.End);
    }
    if (!made)
        throw EInvalid3dsFile("No object recorded under the name " + name);
    reader.SetPosition(chunkEnd);
}

// ---------------------------------------------------------------------------
// Nodes

namespace {

TAppearanceNode* MakeAppearance3ds(const TMaterial3ds& material, const std::string& baseUrl)
{
    auto* appearance = new TAppearanceNode("Material_" + MakeX3DName(material.Name), baseUrl);
    auto* x3dMaterial = new TMaterialNode("", baseUrl);
    appearance->FdMaterial->SetValue(x3dMaterial);
    x3dMaterial->FdDiffuseColor->SetValue({material.DiffuseCol[0], material.DiffuseCol[1], material.DiffuseCol[2]});
    x3dMaterial->FdAmbientIntensity->SetValue(AverageColorRatio(material.AmbientCol, material.DiffuseCol));
    x3dMaterial->FdSpecularColor->SetValue({material.SpecularCol[0], material.SpecularCol[1], material.SpecularCol[2]});
    x3dMaterial->FdShininess->SetValue(material.Shininess);
    x3dMaterial->FdTransparency->SetValue(material.Transparency);
    if (!material.TextureMap1.Exists)
        return appearance;

    const TMaterialMap3ds& map = material.TextureMap1;
    auto* texture = new TImageTextureNode("", baseUrl);
    texture->FdUrl->Items().Add(FindTextureFile(baseUrl, map.MapFilename));
    appearance->FdTexture->SetValue(texture);
    auto* textureTransform = new TTextureTransformNode("", baseUrl);
    textureTransform->FdScale->SetValue({map.UScale, map.VScale});
    appearance->FdTextureTransform->SetValue(textureTransform);
    if (material.BumpMap.Exists) {
        auto* normalMap = new TImageTextureNode("", baseUrl);
        normalMap->FdUrl->Items().Add(FindTextureFile(baseUrl, material.BumpMap.MapFilename));
        appearance->FdNormalMap->SetValue(normalMap);
        if (!FloatsEqual(map.UScale, material.BumpMap.UScale) || !FloatsEqual(map.VScale, material.BumpMap.VScale))
            OnWarning(wtMinor, "VRML/X3D",
                      "Texture scale for diffuse and normal (bump) maps is different in the 3DS file. Currently this "
                      "is not correctly handled when converting to VRML/X3D");
    }
    return appearance;
}

void AddTrimeshShapes(TX3DRootNode& root, const TTrimesh3ds& mesh, const TX3DNodeList& appearances,
                      const std::string& baseUrl)
{
    const std::string trimeshName = "Trimesh_" + MakeX3DName(mesh.Name);
    auto* coord = new TCoordinateNode("Coord_" + trimeshName, baseUrl);
    TTextureCoordinateNode* texCoord = nullptr;
    struct TUnused {
        TX3DNode* Coord;
        TTextureCoordinateNode*& TexCoord;
        ~TUnused()
        {
            TX3DNode::FreeWhenUnreferenced(Coord);
            if (TexCoord)
                TX3DNode::FreeWhenUnreferenced(TexCoord);
        }
    } unused{coord, texCoord};

    for (const TVertex3ds& vertex : mesh.Verts)
        coord->FdPoint->Items().Add(vertex.Pos);
    if (mesh.HasTexCoords) {
        texCoord = new TTextureCoordinateNode("TexCoord_" + trimeshName, baseUrl);
        for (const TVertex3ds& vertex : mesh.Verts)
            texCoord->FdPoint->Items().Add(vertex.TexCoord);
    }

    std::size_t i = 0;
    while (i < mesh.Faces.size()) {
        auto* faceSet = new TIndexedFaceSetNode("", baseUrl);
        auto* shape = new TShapeNode("", baseUrl);
        shape->FdGeometry->SetValue(faceSet);
        root.FdChildren->Add(shape);
        faceSet->FdTexCoord->SetValue(texCoord);
        faceSet->FdCoord->SetValue(coord);
        faceSet->FdCreaseAngle->SetValue(0.5f);
        faceSet->FdSolid->SetValue(false);
        const std::int32_t materialIndex = mesh.Faces[i].FaceMaterialIndex;
        if (materialIndex != -1)
            shape->FdAppearance->SetValue(appearances[materialIndex]);
        TLongIntList& coordIndex = faceSet->FdCoordIndex->Items();
        for (; i < mesh.Faces.size() && mesh.Faces[i].FaceMaterialIndex == materialIndex; ++i) {
            for (std::uint32_t index : mesh.Faces[i].VertsIndices)
                coordIndex.Add(std::int32_t(index));
            coordIndex.Add(-1);
        }
    }
}

}  // namespace

TX3DRootNode* Load3DS(const std::string& url)
{
    const std::string baseUrl = AbsoluteURI(url);
    TScene3DS scene(url);

    auto root = std::make_unique<TX3DRootNode>("", baseUrl);
    root->VersionForced = true;
    root->ForcedVersion = {3, 2};

    for (const auto& camera : scene.Cameras) {
        TX3DNode* node = MakeCameraNode(1, baseUrl, camera->Position, camera->Direction(), camera->Up(), camera->Up());
        node->NodeName = "Camera_" + MakeX3DName(camera->Name);
        root->FdChildren->Add(node);
    }
    for (const auto& light : scene.Lights) {
        auto* node = new TPointLightNode("Light_" + MakeX3DName(light->Name), baseUrl);
        root->FdChildren->Add(node);
        node->FdOn->SetValue(light->Enabled);
        node->FdLocation->SetValue(light->Pos);
        node->FdColor->SetValue(light->Col);
    }

    TX3DNodeList appearances(false);
    struct TUnusedAppearances {
        TX3DNodeList& List;
        ~TUnusedAppearances()
        {
            for (std::int32_t i = 0; i < List.Count(); ++i)
                TX3DNode::FreeWhenUnreferenced(List[i]);
        }
    } unused{appearances};
    for (const auto& material : scene.Materials.Items)
        appearances.Add(MakeAppearance3ds(*material, baseUrl));

    for (const auto& mesh : scene.Trimeshes)
        AddTrimeshShapes(*root, *mesh, appearances, baseUrl);
    return root.release();
}
