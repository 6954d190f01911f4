// OpenGL resources that several renderers (several scenes) of one context
// share, each with a use count: 2D image textures, depth and float
// textures, the vertex arrays of shapes with their buffer objects, and
// the linked programs of generated shaders. An
// inc-reference operation returns the existing resource when the key
// matches, else makes a new one; the matching dec-reference operation
// frees it when the count reaches zero.
#pragma once

#include "viewer/engine/base/gl/gl_textures.h"
#include "viewer/engine/base/gl/outline_font.h"
#include "viewer/engine/render/fog_parameters.h"
#include "viewer/engine/render/rendering_attributes.h"
#include "viewer/engine/render/shader_program_cache.h"
#include "viewer/engine/scene/geometry_arrays.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <unordered_map>
#include <vector>

class TX3DNode;
class TShape;
class TAbstractGeometryNode;
class TX3DGraphTraverseState;
class IAbstractFogObject;
class TGLRenderer;
class TSFString;
class TVideo;
class TGLVideo3D;

struct TTextureImageCache {
    std::string SourceUrl;
    TX3DNode* OwnerNode = nullptr;
    TTextureFilters Filters;
    float AnisotropyDegree = 0;
    TTextureWrap2D WrapModes{};
    std::uint32_t UseCount = 0;
    GLuint TextureId = 0;
};

struct TTextureVideoCache {
    TTextureVideoCache();
    ~TTextureVideoCache();
    std::string SourceUrl;
    TX3DNode* OwnerNode = nullptr;
    TTextureFilters Filters;
    float AnisotropyDegree = 0;
    TTextureWrap2D WrapModes{};
    std::uint32_t UseCount = 0;
    std::unique_ptr<TGLVideo3D> VideoTexture;
};

struct TTextureCubeMapCache {
    TX3DNode* OwnerNode = nullptr;
    TTextureFilters Filters;
    float AnisotropyDegree = 0;
    std::uint32_t UseCount = 0;
    GLuint TextureId = 0;
};

struct TTexture3DCache {
    TX3DNode* OwnerNode = nullptr;
    TTextureFilters Filters;
    float AnisotropyDegree = 0;
    TTextureWrap3D WrapModes{};
    std::uint32_t UseCount = 0;
    GLuint TextureId = 0;
};

struct TTextureDepthOrFloatCache {
    TX3DNode* OwnerNode = nullptr;
    TTextureWrap2D WrapModes{};
    std::uint32_t UseCount = 0;
    GLuint TextureId = 0;
};

enum TBufferKind : std::uint8_t { bkCoordinate, bkAttribute, bkIndex };
inline constexpr int BufferKindCount = 3;
using TBufferKinds = std::uint8_t;
constexpr TBufferKinds BufferKindBit(TBufferKind kind)
{
    return static_cast<TBufferKinds>(1u << kind);
}
inline constexpr TBufferKinds AllBufferKinds = 0b111;

class TShapeCache {
public:
    TShapeCache();
    ~TShapeCache();
    TShapeCache(const TShapeCache&) = delete;
    TShapeCache& operator=(const TShapeCache&) = delete;

    const TRenderingAttributes* SettingsUsed = nullptr;
    TAbstractGeometryNode* GeometryNode = nullptr;
    // A copy: the entry may outlive the shape that made it.
    std::unique_ptr<TX3DGraphTraverseState> TraverseState;
    IAbstractFogObject* FogObject = nullptr;
    TFogParameters Fog;
    std::uint32_t UseCount = 0;
    // What the arrays of a plain shape (a Shape without texture, shaders or
    // other appearance that reaches its arrays) take from its Shape node.
    // Set: shapes of any Shape node that agree in it share the entry (the
    // instances of a prototype, each with a Material of its own colour,
    // draw their one Box from one set of buffers), and the copied state
    // holds no Shape node. Unset: only shapes of the state's Shape node do.
    struct TPlainAppearance {
        bool HasMaterial = false;
        float Opacity = 1;
        std::array<float, 3> Emissive{1, 1, 1};
        bool operator==(const TPlainAppearance&) const = default;
    };
    std::optional<TPlainAppearance> PlainAppearance;

    std::unique_ptr<TGeometryArrays> VertexArrays;
    GLuint BufferIds[BufferKindCount] = {0, 0, 0};
    TBufferKinds BuffersStale = AllBufferKinds;
    GLenum BufferUsage = 0;
    std::int64_t BufferBytes[BufferKindCount] = {0, 0, 0};

    // Frees the arrays; the buffers stay and the kinds are refilled at the next upload.
    void ReleaseArraysEntry(TBufferKinds kinds);
    // Loads the arrays into the three buffers (uploading only what is
    // stale or changed in size or usage), then frees their client data.
    void UploadToBuffers(bool dynamicGeometry);

private:
    void LoadBuffer(TBufferKind kind, GLenum target, std::int64_t size, const void* data, bool fresh, GLenum usage);
};

class TGLRendererContextCache {
public:
    TGLRendererContextCache() = default;
    ~TGLRendererContextCache();
    TGLRendererContextCache(const TGLRendererContextCache&) = delete;
    TGLRendererContextCache& operator=(const TGLRendererContextCache&) = delete;

    // An item matches on (a non-empty equal URL, or the same node) and equal
    // filters, anisotropy and wrap modes; a miss uploads the image.
    GLuint TextureImage_IncReference(const TEncodedImage& image, const std::string& sourceUrl, const TDDSImage* dds,
                                     const TTextureWrap2D& wrap, float anisotropy, const TTextureFilters& filters,
                                     TX3DNode* node);
    void TextureImage_DecReference(GLuint textureId);

    // The frames of a movie as textures, by the same key as images.
    TGLVideo3D* TextureVideo_IncReference(const TVideo& video, const std::string& sourceUrl, const TTextureWrap2D& wrap,
                                          float anisotropy, const TTextureFilters& filters, TX3DNode* node);
    void TextureVideo_DecReference(TGLVideo3D* video);

    // An item matches on the node, the filters and the anisotropy; a miss
    // uploads the six faces (positive X, negative X, positive Y, negative Y,
    // positive Z, negative Z) with edge clamping.
    GLuint TextureCubeMap_IncReference(TX3DNode* node, const TTextureFilters& filters, const TDDSImage* dds,
                                       const TEncodedImage* const faces[6], float anisotropy);
    void TextureCubeMap_DecReference(GLuint textureId);

    // An item matches on the node, the filters, the anisotropy and the three wrap modes.
    GLuint Texture3D_IncReference(TX3DNode* node, const TTextureFilters& filters, const TDDSImage* dds,
                                  const TEncodedImage& image, const TTextureWrap3D& wrap, float anisotropy);
    void Texture3D_DecReference(GLuint textureId);

    // Match on the node and the wrap modes (depth and float textures share the list).
    GLuint TextureDepth_IncReference(TX3DNode* node, const TTextureWrap2D& wrap, TSFString* compareMode,
                                     std::uint32_t width, std::uint32_t height, bool showDepth);
    void TextureDepth_DecReference(GLuint textureId);
    GLuint TextureFloat_IncReference(TX3DNode* node, const TTextureFilters& filters, bool precision32,
                                     std::uint32_t width, std::uint32_t height, const TTextureWrap2D& wrap);
    void TextureFloat_DecReference(GLuint textureId);

    TShapeCache* Shape_IncReference(TShape& shape, IAbstractFogObject* fog, TGLRenderer& renderer);
    // Sets the variable to null.
    void Shape_DecReference(TShapeCache*& cache);

    // The linked program of the shader's code: shared when an item's hash,
    // sources and uniform source nodes are equal, else linked for the
    // renderer (a failed link is remembered as an item without program).
    TShaderProgramCache::TItem* Program_IncReference(TGLRenderer& renderer, TShader& shader,
                                                     const std::string& shapeName);
    // Sets the variable to null.
    void Program_DecReference(TShaderProgramCache::TItem*& item) { m_programs.Item_DecReference(item); }
    std::int32_t LinkedProgramCount() const { return m_programs.Count(); }

    // The drawable outline font of the data, its glyph faces recorded on
    // first use; kept while the context lives.
    TGLOutlineFont& OutlineFont(const TOutlineFontData& fontData);
    // The same font taken by a holder that gives it back: when the last
    // holder gives it back the font is freed (its display lists go, so the
    // context must be current). Uncounted users look the font up anew.
    TGLOutlineFont& OutlineFont_IncReference(const TOutlineFontData& fontData);
    void OutlineFont_DecReference(const TOutlineFontData& fontData);
    std::int32_t OutlineFontCount() const { return static_cast<std::int32_t>(m_outlineFonts.size()); }

    std::int32_t ImageTextureCount() const { return static_cast<std::int32_t>(m_imageTextures.size()); }
    std::int32_t VideoTextureCount() const { return static_cast<std::int32_t>(m_videoTextures.size()); }
    std::int32_t CubeMapTextureCount() const { return static_cast<std::int32_t>(m_cubeMapTextures.size()); }
    std::int32_t Texture3DCount() const { return static_cast<std::int32_t>(m_volumeTextures.size()); }
    std::int32_t ShapeArraysCount() const { return static_cast<std::int32_t>(m_shapeArrays.size()); }

private:
    TTextureDepthOrFloatCache* FindDepthOrFloat(TX3DNode* node, const TTextureWrap2D& wrap);
    GLuint AddDepthOrFloat(TX3DNode* node, const TTextureWrap2D& wrap);
    void DepthOrFloat_DecReference(GLuint textureId, const char* operation);

    std::vector<std::unique_ptr<TTextureImageCache>> m_imageTextures;
    std::vector<std::unique_ptr<TTextureVideoCache>> m_videoTextures;
    std::vector<std::unique_ptr<TTextureCubeMapCache>> m_cubeMapTextures;
    std::vector<std::unique_ptr<TTexture3DCache>> m_volumeTextures;
    std::vector<std::unique_ptr<TTextureDepthOrFloatCache>> m_depthFloatTextures;
    // By their own address: a scene of many shapes gives each back at once.
    std::unordered_map<const TShapeCache*, std::unique_ptr<TShapeCache>> m_shapeArrays;
    // The same entries by geometry node and shape node (which equal states
    // share), in the order they came: a scene of many shapes looks its
    // entries up without going through all of them, also when thousands of
    // shapes (prototype instances) hold one geometry node.
    using TShapeArraysKey = std::pair<const TAbstractGeometryNode*, const TX3DNode*>;
    struct TShapeArraysKeyHash {
        std::size_t operator()(const TShapeArraysKey& key) const
        {
            return std::hash<const void*>()(key.first) * 31 ^ std::hash<const void*>()(key.second);
        }
    };
    std::unordered_map<TShapeArraysKey, std::vector<TShapeCache*>, TShapeArraysKeyHash> m_shapeArraysOfGeometry;
    std::map<const TOutlineFontData*, std::unique_ptr<TGLOutlineFont>> m_outlineFonts;
    std::map<const TOutlineFontData*, std::int32_t> m_outlineFontHolders;
    TShaderProgramCache m_programs;
};
