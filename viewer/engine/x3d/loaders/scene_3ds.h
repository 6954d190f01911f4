// 3D Studio files (".3ds", ".max"): the chunk tree is read into plain
// objects (meshes, cameras, lights, materials), which then become nodes.
// Coordinates stay as stored.
#pragma once

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

ZIDARI_EXCEPTION_CLASS(EInvalid3dsFile, Exception);
ZIDARI_EXCEPTION_CLASS(EMaterialNotInitialized, EInvalid3dsFile);

class TScene3DS;

struct T3dsChunkHeader {
    std::uint16_t Id = 0;
    std::int64_t Start = 0;
    std::int64_t End = 0;  // the header's position plus the chunk length
};

// Little-endian values of the file's bytes, checked against the end of
// the data before each read (EReadError past it).
class T3dsChunkReader {
public:
    explicit T3dsChunkReader(std::string_view bytes) : m_bytes(bytes) { }
    // The stream's bytes from its position, read only as far as the chunks
    // that are read reach.
    explicit T3dsChunkReader(TStream& stream) : m_bytes(stream) { }
    std::int64_t Position() const { return m_position; }
    void SetPosition(std::int64_t position) { m_position = position; }
    std::int64_t Size() const { return m_bytes.Size(); }

    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::uint32_t ReadDWord();
    float ReadSingle();
    TVector3Single ReadVector3();
    // Bytes up to and including a zero byte (EReadError without one).
    std::string ReadString();
    // A chunk header; EInvalid3dsFile for a length below 6 or a chunk
    // reaching past parentEnd.
    T3dsChunkHeader ReadHeader(std::int64_t parentEnd);

private:
    const std::uint8_t* Take(std::int64_t count);

    TOnDemandBytes m_bytes;
    std::int64_t m_position = 0;
};

struct TMaterialMap3ds {
    bool Exists = false;
    std::string MapFilename;
    float UScale = 1, VScale = 1, UOffset = 0, VOffset = 0;
};

class TMaterial3ds {
public:
    explicit TMaterial3ds(std::string name) : Name(std::move(name)) { }
    std::string Name;
    bool Initialized = false;
    TVector4Single AmbientCol{0.2f, 0.2f, 0.2f, 1};
    TVector4Single DiffuseCol{0.8f, 0.8f, 0.8f, 1};
    TVector4Single SpecularCol{0, 0, 0, 1};
    TMaterialMap3ds TextureMap1, TextureMap2, BumpMap;
    float Shininess = 0.2f;
    float ShininessStrength = 0, Transparency = 0, TransparencyFalloff = 0, ReflectBlur = 0;
};

// Materials in the order they were first named, by a face list or by their own chunk.
class TMaterial3dsList {
public:
    // The index of the first material of exactly that name; a new
    // uninitialised one is appended when there is none.
    std::int32_t MaterialIndex(const std::string& name);
    void ReadMaterial(T3dsChunkReader& reader, std::int64_t chunkEnd);
    // EMaterialNotInitialized for the first material named but never defined.
    void CheckAllInitialized() const;

    std::vector<std::unique_ptr<TMaterial3ds>> Items;
};

class TObject3DS {
public:
    TObject3DS(std::string name, TScene3DS* scene) : Name(std::move(name)), Scene(scene) { }
    virtual ~TObject3DS() = default;
    std::string Name;
    TScene3DS* Scene;
};

struct TVertex3ds {
    TVector3Single Pos{};
    TVector2Single TexCoord{};
};

struct TFace3ds {
    std::array<std::uint32_t, 3> VertsIndices{};
    std::array<bool, 3> EdgeFlags{};
    std::array<bool, 2> Wrap{};
    std::int32_t FaceMaterialIndex = -1;
};

class TTrimesh3ds : public TObject3DS {
public:
    TTrimesh3ds(std::string name, TScene3DS* scene, T3dsChunkReader& reader, std::int64_t chunkEnd);
    std::uint16_t VertsCount = 0;
    std::uint16_t FacesCount = 0;
    bool HasTexCoords = false;
    std::vector<TVertex3ds> Verts;
    std::vector<TFace3ds> Faces;

private:
    void ReadVertexCount(T3dsChunkReader& reader);
    void ReadFaceMaterials(T3dsChunkReader& reader);
};

class TCamera3ds : public TObject3DS {
public:
    TCamera3ds(std::string name, TScene3DS* scene, T3dsChunkReader& reader, std::int64_t chunkEnd);
    TVector3Single Position{}, Target{};
    float Bank = 0, Lens = 0;
    TVector3Single Direction() const;
    TVector3Single Up() const;
};

class TLight3ds : public TObject3DS {
public:
    TLight3ds(std::string name, TScene3DS* scene, T3dsChunkReader& reader, std::int64_t chunkEnd);
    TVector3Single Pos{}, Col{0, 0, 0};
    bool Enabled = true;
};

class TScene3DS {
public:
    // Opens the URL and reads it as far as its chunks go.
    explicit TScene3DS(const std::string& url);
    // Reads the chunk tree of the stream from its start.
    explicit TScene3DS(TStream& stream);

    std::vector<std::unique_ptr<TTrimesh3ds>> Trimeshes;
    std::vector<std::unique_ptr<TCamera3ds>> Cameras;
    std::vector<std::unique_ptr<TLight3ds>> Lights;
    TMaterial3dsList Materials;
    std::uint32_t Version = 0;

private:
    void Read(T3dsChunkReader& reader);
    void ReadObject(T3dsChunkReader& reader, std::int64_t chunkEnd);
};

// A new root (the caller owns it) of the 3DS file at the URL.
TX3DRootNode* Load3DS(const std::string& url);
