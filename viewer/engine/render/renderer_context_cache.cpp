#include "viewer/engine/render/renderer_context_cache.h"

#include "viewer/engine/base/gl/gl_video.h"
#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/render/gl_renderer.h"
#include "viewer/engine/render/x3d_glsl_program.h"
#include "viewer/engine/scene/shape.h"
#include "viewer/engine/scene/shared_proxies.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TShapeCache

TShapeCache::TShapeCache() = default;

TShapeCache::~TShapeCache()
{
    ReleaseArraysEntry(AllBufferKinds);
    if (BufferIds[bkCoordinate] != 0 && GLExt.glDeleteBuffers)
        GLExt.glDeleteBuffers(BufferKindCount, BufferIds);
}

void TShapeCache::ReleaseArraysEntry(TBufferKinds kinds)
{
    VertexArrays.reset();
    BuffersStale |= kinds;
}

void TShapeCache::LoadBuffer(TBufferKind kind, GLenum target, std::int64_t size, const void* data, bool fresh,
                             GLenum usage)
{
    if (!fresh && !(BuffersStale & BufferKindBit(kind)) && size == BufferBytes[kind])
        return;
    GLExt.glBindBuffer(target, BufferIds[kind]);
    if (fresh || BufferUsage != usage || size != BufferBytes[kind]) {
        GLExt.glBufferData(target, static_cast<GLsizeiptr>(size), data, usage);
        BufferBytes[kind] = size;
    } else {
        GLExt.glBufferSubData(target, 0, static_cast<GLsizeiptr>(size), data);
    }
}

void TShapeCache::UploadToBuffers(bool dynamicGeometry)
{
    TGeometryArrays& arrays = *VertexArrays;
    const bool fresh = BufferIds[bkCoordinate] == 0;
    if (fresh)
        GLExt.glGenBuffers(BufferKindCount, BufferIds);
    const GLenum usage = dynamicGeometry ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const std::int64_t vertices = arrays.VertexCount();
    LoadBuffer(bkCoordinate, GL_ARRAY_BUFFER, TGeometryArrays::CoordinateStride * vertices, arrays.PositionBase(),
               fresh, usage);
    LoadBuffer(bkAttribute, GL_ARRAY_BUFFER, arrays.AttributeStride * vertices, arrays.AttributeBase(), fresh, usage);
    if (arrays.Indexed)
        LoadBuffer(bkIndex, GL_ELEMENT_ARRAY_BUFFER, 4 * static_cast<std::int64_t>(arrays.IndexCount),
                   arrays.IndexAddress(0), fresh, usage);
    BufferUsage = usage;
    arrays.NoteRepeatedTriangles();
    arrays.FreeData();
    BuffersStale = 0;
}

// ---------------------------------------------------------------------------
// Textures

TGLRendererContextCache::~TGLRendererContextCache() = default;

TGLOutlineFont& TGLRendererContextCache::OutlineFont(const TOutlineFontData& fontData)
{
    std::unique_ptr<TGLOutlineFont>& font = m_outlineFonts[&fontData];
    if (!font)
        font = std::make_unique<TGLOutlineFont>(&fontData, 0.0f, false);
    return *font;
}

TGLOutlineFont& TGLRendererContextCache::OutlineFont_IncReference(const TOutlineFontData& fontData)
{
    TGLOutlineFont& font = OutlineFont(fontData);
    ++m_outlineFontHolders[&fontData];
    return font;
}

void TGLRendererContextCache::OutlineFont_DecReference(const TOutlineFontData& fontData)
{
    const auto holders = m_outlineFontHolders.find(&fontData);
    if (holders == m_outlineFontHolders.end())
        throw EInternalError("OutlineFont_DecReference: the font was not taken");
    if (--holders->second > 0)
        return;
    m_outlineFontHolders.erase(holders);
    m_outlineFonts.erase(&fontData);
}

GLuint TGLRendererContextCache::TextureImage_IncReference(const TEncodedImage& image, const std::string& sourceUrl,
                                                          const TDDSImage* dds, const TTextureWrap2D& wrap,
                                                          float anisotropy, const TTextureFilters& filters,
                                                          TX3DNode* node)
{
    for (const auto& item : m_imageTextures) {
        if (((!sourceUrl.empty() && sourceUrl == item->SourceUrl) || item->OwnerNode == node)
            && item->Filters == filters && item->AnisotropyDegree == anisotropy && item->WrapModes == wrap) {
            ++item->UseCount;
            return item->TextureId;
        }
    }
    const GLuint name = LoadGLTexture(image, filters.ForUpload(), wrap, dds);
    SetTextureAnisotropy(GL_TEXTURE_2D, anisotropy);
    auto item = std::make_unique<TTextureImageCache>();
    item->SourceUrl = sourceUrl;
    item->OwnerNode = node;
    item->Filters = filters;
    item->AnisotropyDegree = anisotropy;
    item->WrapModes = wrap;
    item->UseCount = 1;
    item->TextureId = name;
    m_imageTextures.push_back(std::move(item));
    return name;
}

void TGLRendererContextCache::TextureImage_DecReference(GLuint textureId)
{
    auto at = std::find_if(m_imageTextures.begin(), m_imageTextures.end(),
                           [&](const auto& item) { return item->TextureId == textureId; });
    if (at == m_imageTextures.end())
        throw EInternalError::CreateFmt(
            "TGLRendererContextCache.TextureImage_DecReference: no reference found to texture %d",
            static_cast<std::int32_t>(textureId));
    if (--(*at)->UseCount == 0) {
        glDeleteTextures(1, &(*at)->TextureId);
        m_imageTextures.erase(at);
    }
}

// ---------------------------------------------------------------------------
// Videos, cube maps, 3D textures

TTextureVideoCache::TTextureVideoCache() = default;
TTextureVideoCache::~TTextureVideoCache() = default;

TGLVideo3D* TGLRendererContextCache::TextureVideo_IncReference(const TVideo& video, const std::string& sourceUrl,
                                                               const TTextureWrap2D& wrap, float anisotropy,
                                                               const TTextureFilters& filters, TX3DNode* node)
{
    for (const auto& item : m_videoTextures) {
        if (((!sourceUrl.empty() && sourceUrl == item->SourceUrl) || item->OwnerNode == node)
            && item->Filters == filters && item->AnisotropyDegree == anisotropy && item->WrapModes == wrap) {
            ++item->UseCount;
            return item->VideoTexture.get();
        }
    }
    auto item = std::make_unique<TTextureVideoCache>();
    item->VideoTexture = std::make_unique<TGLVideo3D>(video, filters.ForUpload(), anisotropy, wrap);
    item->SourceUrl = sourceUrl;
    item->OwnerNode = node;
    item->Filters = filters;
    item->AnisotropyDegree = anisotropy;
    item->WrapModes = wrap;
    item->UseCount = 1;
    TGLVideo3D* result = item->VideoTexture.get();
    m_videoTextures.push_back(std::move(item));
    return result;
}

void TGLRendererContextCache::TextureVideo_DecReference(TGLVideo3D* video)
{
    auto at = std::find_if(m_videoTextures.begin(), m_videoTextures.end(),
                           [&](const auto& item) { return item->VideoTexture.get() == video; });
    if (at == m_videoTextures.end())
        throw EInternalError::CreateFmt(
            "TGLRendererContextCache.TextureVideo_DecReference: no reference found to texture %s", PointerToStr(video));
    if (--(*at)->UseCount == 0)
        m_videoTextures.erase(at);
}

GLuint TGLRendererContextCache::TextureCubeMap_IncReference(TX3DNode* node, const TTextureFilters& filters,
                                                            const TDDSImage* dds, const TEncodedImage* const faces[6],
                                                            float anisotropy)
{
    for (const auto& item : m_cubeMapTextures) {
        if (item->OwnerNode == node && item->Filters == filters && item->AnisotropyDegree == anisotropy) {
            ++item->UseCount;
            return item->TextureId;
        }
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    SetTextureFilter(GL_TEXTURE_CUBE_MAP, filters.ForUpload());
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, static_cast<GLint>(GLFeatures->ClampToEdgeMode));
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, static_cast<GLint>(GLFeatures->ClampToEdgeMode));
    try {
        LoadGLCubeMapTexture(*faces[0], *faces[1], *faces[2], *faces[3], *faces[4], *faces[5], dds,
                             filters.ForUpload().NeedsMipmaps());
    } catch (...) {
        glDeleteTextures(1, &name);
        throw;
    }
    SetTextureAnisotropy(GL_TEXTURE_CUBE_MAP, anisotropy);
    auto item = std::make_unique<TTextureCubeMapCache>();
    item->OwnerNode = node;
    item->Filters = filters;
    item->AnisotropyDegree = anisotropy;
    item->UseCount = 1;
    item->TextureId = name;
    m_cubeMapTextures.push_back(std::move(item));
    return name;
}

void TGLRendererContextCache::TextureCubeMap_DecReference(GLuint textureId)
{
    auto at = std::find_if(m_cubeMapTextures.begin(), m_cubeMapTextures.end(),
                           [&](const auto& item) { return item->TextureId == textureId; });
    if (at == m_cubeMapTextures.end())
        throw EInternalError::CreateFmt(
            "TGLRendererContextCache.TextureCubeMap_DecReference: no reference found to texture %d",
            static_cast<std::int32_t>(textureId));
    if (--(*at)->UseCount == 0) {
        glDeleteTextures(1, &(*at)->TextureId);
        m_cubeMapTextures.erase(at);
    }
}

GLuint TGLRendererContextCache::Texture3D_IncReference(TX3DNode* node, const TTextureFilters& filters,
                                                       const TDDSImage* dds, const TEncodedImage& image,
                                                       const TTextureWrap3D& wrap, float anisotropy)
{
    for (const auto& item : m_volumeTextures) {
        if (item->OwnerNode == node && item->Filters == filters && item->AnisotropyDegree == anisotropy
            && item->WrapModes == wrap) {
            ++item->UseCount;
            return item->TextureId;
        }
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_3D, name);
    try {
        LoadGLTexture3D(image, filters.ForUpload(), dds);
    } catch (...) {
        glDeleteTextures(1, &name);
        throw;
    }
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap[0]));
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap[1]));
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, static_cast<GLint>(wrap[2]));
    SetTextureAnisotropy(GL_TEXTURE_3D, anisotropy);
    auto item = std::make_unique<TTexture3DCache>();
    item->OwnerNode = node;
    item->Filters = filters;
    item->AnisotropyDegree = anisotropy;
    item->WrapModes = wrap;
    item->UseCount = 1;
    item->TextureId = name;
    m_volumeTextures.push_back(std::move(item));
    return name;
}

void TGLRendererContextCache::Texture3D_DecReference(GLuint textureId)
{
    auto at = std::find_if(m_volumeTextures.begin(), m_volumeTextures.end(),
                           [&](const auto& item) { return item->TextureId == textureId; });
    if (at == m_volumeTextures.end())
        throw EInternalError::CreateFmt(
            "TGLRendererContextCache.Texture3D_DecReference: no reference found to texture %d",
            static_cast<std::int32_t>(textureId));
    if (--(*at)->UseCount == 0) {
        glDeleteTextures(1, &(*at)->TextureId);
        m_volumeTextures.erase(at);
    }
}

// ---------------------------------------------------------------------------
// Depth and float textures

TTextureDepthOrFloatCache* TGLRendererContextCache::FindDepthOrFloat(TX3DNode* node, const TTextureWrap2D& wrap)
{
    for (const auto& item : m_depthFloatTextures)
        if (item->OwnerNode == node && item->WrapModes == wrap) {
            ++item->UseCount;
            return item.get();
        }
    return nullptr;
}

GLuint TGLRendererContextCache::AddDepthOrFloat(TX3DNode* node, const TTextureWrap2D& wrap)
{
    auto item = std::make_unique<TTextureDepthOrFloatCache>();
    item->OwnerNode = node;
    item->WrapModes = wrap;
    item->UseCount = 1;
    glGenTextures(1, &item->TextureId);
    glBindTexture(GL_TEXTURE_2D, item->TextureId);
    const GLuint name = item->TextureId;
    m_depthFloatTextures.push_back(std::move(item));
    return name;
}

GLuint TGLRendererContextCache::TextureDepth_IncReference(TX3DNode* node, const TTextureWrap2D& wrap,
                                                          TSFString* compareMode, std::uint32_t width,
                                                          std::uint32_t height, bool showDepth)
{
    if (TTextureDepthOrFloatCache* found = FindDepthOrFloat(node, wrap))
        return found->TextureId;
    const GLuint name = AddDepthOrFloat(node, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap[0]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap[1]));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, nullptr);
    if (GLFeatures && GLFeatures->HasARBShadow) {
        const std::string mode = compareMode ? compareMode->Value() : std::string("NONE");
        if (!compareMode || showDepth || mode == "NONE") {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_ARB, GL_NONE);
        } else if (mode == "COMPARE_R_LEQUAL" || mode == "COMPARE_R_GEQUAL") {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_ARB, GL_COMPARE_R_TO_TEXTURE_ARB);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_ARB,
                            mode == "COMPARE_R_LEQUAL" ? GL_LEQUAL : GL_GEQUAL);
        } else {
            OnWarning(wtMajor, "VRML/X3D", "Invalid value for GeneratedShadowMode.compareMode: \"" + mode + "\"");
        }
        glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE_ARB, GL_LUMINANCE);
    } else {
        OnWarning(wtMinor, "VRML/X3D",
                  "OpenGL doesn't support ARB_shadow, we cannot set depth comparison for depth texture");
    }
    return name;
}

GLuint TGLRendererContextCache::TextureFloat_IncReference(TX3DNode* node, const TTextureFilters& filters,
                                                          bool precision32, std::uint32_t width, std::uint32_t height,
                                                          const TTextureWrap2D& wrap)
{
    if (TTextureDepthOrFloatCache* found = FindDepthOrFloat(node, wrap))
        return found->TextureId;
    const GLuint name = AddDepthOrFloat(node, wrap);
    SetTextureFilter(GL_TEXTURE_2D, filters.ForUpload());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap[0]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap[1]));
    glTexImage2D(GL_TEXTURE_2D, 0, precision32 ? GL_RGB32F_ARB : GL_RGB16F_ARB, static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, GL_RGB, GL_FLOAT, nullptr);
    return name;
}

void TGLRendererContextCache::DepthOrFloat_DecReference(GLuint textureId, const char* operation)
{
    auto at = std::find_if(m_depthFloatTextures.begin(), m_depthFloatTextures.end(),
                           [&](const auto& item) { return item->TextureId == textureId; });
    if (at == m_depthFloatTextures.end())
        throw EInternalError::CreateFmt(std::string("TGLRendererContextCache.") + operation
                                            + ": no reference found to texture %d",
                                        static_cast<std::int32_t>(textureId));
    if (--(*at)->UseCount == 0) {
        glDeleteTextures(1, &(*at)->TextureId);
        m_depthFloatTextures.erase(at);
    }
}

void TGLRendererContextCache::TextureDepth_DecReference(GLuint textureId)
{
    DepthOrFloat_DecReference(textureId, "TextureDepth_DecReference");
}

void TGLRendererContextCache::TextureFloat_DecReference(GLuint textureId)
{
    DepthOrFloat_DecReference(textureId, "TextureFloat_DecReference");
}

// ---------------------------------------------------------------------------
// Shapes

static bool SameFog(const TFogParameters& a, const TFogParameters& b)
{
    if (a.FogIsVolumetric != b.FogIsVolumetric)
        return false;
    if (!a.FogIsVolumetric)
        return true;
    return a.VolumetricFogDirection[0] == b.VolumetricFogDirection[0]
        && a.VolumetricFogDirection[1] == b.VolumetricFogDirection[1]
        && a.VolumetricFogDirection[2] == b.VolumetricFogDirection[2] && a.VolumetricFogStart == b.VolumetricFogStart;
}

static bool AppearanceHasShaders(TShape& shape)
{
    TAbstractShapeNode* shapeNode = shape.ShapeNode();
    TAppearanceNode* appearance = shapeNode ? shapeNode->GetAppearance() : nullptr;
    return appearance && appearance->FdShaders->Count() > 0;
}

// The shape's arrays depend on its Shape node only through the opacity
// and emissive colour of a Material: a Shape and Appearance of their very
// classes, without texture, shaders, normal or height map, effects, fill
// properties or shadow receivers. Else nothing.
static std::optional<TShapeCache::TPlainAppearance> PlainAppearanceOf(TShape& shape)
{
    TAbstractShapeNode* shapeNode = shape.ShapeNode();
    if (!shapeNode || shapeNode->NodeClass() != &TShapeNode::ClassInfo)
        return std::nullopt;
    TShapeCache::TPlainAppearance plain;
    TAppearanceNode* appearance = shapeNode->GetAppearance();
    if (!appearance)
        return plain;
    if (appearance->NodeClass() != &TAppearanceNode::ClassInfo || appearance->FdTexture->Value()
        || appearance->FdShaders->Count() > 0 || appearance->FdNormalMap->Value() || appearance->FdHeightMap->Value()
        || appearance->FdEffects->Count() > 0 || appearance->FdFillProperties->Value()
        || appearance->FdReceiveShadows->Count() > 0)
        return std::nullopt;
    TX3DNode* material = appearance->FdMaterial->Value();
    if (!material)
        return plain;
    if (material->NodeClass() != &TMaterialNode::ClassInfo)
        return std::nullopt;
    const auto& node = static_cast<TMaterialNode&>(*material);
    const TVector3Single& emissive = node.FdEmissiveColor->Value();
    plain.HasMaterial = true;
    plain.Opacity = node.Opacity();
    plain.Emissive = {emissive[0], emissive[1], emissive[2]};
    return plain;
}

namespace {

// What shapes of equal arrays have in common. A proxy the scene shares is
// the same for the shapes of every node it stands for (a primitive USEd many
// times, or many primitives of equal fields): those share arrays by it. Any
// other proxy made in the source's own state is the same for every shape of
// that source node and an equal state (a node USEd many times): such shapes
// share arrays by the source, as shapes without proxies do.
TAbstractGeometryNode* ArraysGeometryOf(TShape& shape)
{
    TAbstractGeometryNode* used = shape.Geometry(true);
    if (used != shape.SourceGeometry() && TSharedProxies::Shares(shape.SourceGeometry()))
        return used;
    return shape.State(true) == shape.SourceState() ? shape.SourceGeometry() : used;
}

}  // namespace

TShapeCache* TGLRendererContextCache::Shape_IncReference(TShape& shape, IAbstractFogObject* fog, TGLRenderer& renderer)
{
    const TRenderingAttributes& attributes = renderer.Attributes();
    const TFogParameters fogParameters = ComputeFogParameters(fog, attributes);
    TX3DGraphTraverseState* state = shape.State(true);
    TAbstractGeometryNode* geometry = ArraysGeometryOf(shape);
    const bool ignoreTransform = !AppearanceHasShaders(shape) && !attributes.RadianceTransferCallback().Code
        && !attributes.VertexColorCallback().Code && !fogParameters.FogIsVolumetric;
    const std::optional<TShapeCache::TPlainAppearance> plain =
        ignoreTransform ? PlainAppearanceOf(shape) : std::nullopt;
    std::vector<TShapeCache*>& sameGeometry = m_shapeArraysOfGeometry[{geometry, plain ? nullptr : state->ShapeNode}];
    for (TShapeCache* item : sameGeometry) {
        const bool sameState = plain ? item->PlainAppearance == plain && item->TraverseState->Equals(*state, true, true)
                                     : !item->PlainAppearance && item->TraverseState->Equals(*state, ignoreTransform);
        if (sameState && attributes.SameForArrays(*item->SettingsUsed) && SameFog(item->Fog, fogParameters)) {
            ++item->UseCount;
            return item;
        }
    }
    auto item = std::make_unique<TShapeCache>();
    item->SettingsUsed = &attributes;
    item->GeometryNode = geometry;
    item->TraverseState = std::make_unique<TX3DGraphTraverseState>(*state);
    item->PlainAppearance = plain;
    // The entry may outlive the Shape node of the state it was made in.
    if (plain)
        item->TraverseState->ShapeNode = nullptr;
    item->FogObject = fog;
    item->Fog = fogParameters;
    item->UseCount = 1;
    TShapeCache* added = item.get();
    sameGeometry.push_back(added);
    m_shapeArrays.emplace(added, std::move(item));
    return added;
}

void TGLRendererContextCache::Shape_DecReference(TShapeCache*& cache)
{
    const auto at = m_shapeArrays.find(cache);
    if (at == m_shapeArrays.end())
        throw EInternalError("TGLRendererContextCache.Shape_DecReference: no reference found");
    if (--at->second->UseCount == 0) {
        const auto sameGeometry =
            m_shapeArraysOfGeometry.find({at->second->GeometryNode, at->second->TraverseState->ShapeNode});
        std::erase(sameGeometry->second, cache);
        if (sameGeometry->second.empty())
            m_shapeArraysOfGeometry.erase(sameGeometry);
        m_shapeArrays.erase(at);
    }
    cache = nullptr;
}

TShaderProgramCache::TItem* TGLRendererContextCache::Program_IncReference(TGLRenderer& renderer, TShader& shader,
                                                                          const std::string& shapeName)
{
    return m_programs.Item_IncReference(shader, shapeName,
                                        [&renderer] { return std::make_unique<TX3DGLSLProgram>(renderer); });
}
