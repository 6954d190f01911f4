#include "viewer/engine/render/texture_node_renderers.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/gl/gl_video.h"
#include "viewer/engine/base/gl/render_to_texture.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/render/generated_textures.h"
#include "viewer/engine/render/gl_renderer.h"
#include "viewer/engine/render/shader_generation.h"
#include "viewer/engine/x3d/nodes/x3d_cube_map_texturing_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/nodes/x3d_texturing3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <algorithm>

namespace {

void Warn(int kind, const std::string& message)
{
    OnWarning(kind, "VRML/X3D", message);
}

const char* const MultiTextureChildWarning = "Child of MultiTexture node cannot be another MultiTexture node";

TMinFilterKind MinFilterFromName(const std::string& value, const TRenderingAttributes& attributes)
{
    const std::string name = AnsiUpperCase(value);
    const auto avalon = [&](const char* suggested) {
        Warn(wtMajor,
             "\"" + value + "\" is not allowed texture minification, this is an Avalon-only extension, please fix to \""
                 + suggested + "\"");
    };
    if (name == "AVG_PIXEL")
        return minfLinear;
    if (name == "AVG_PIXEL_AVG_MIPMAP")
        return minfLinearMipLinear;
    if (name == "AVG_PIXEL_NEAREST_MIPMAP")
        return minfLinearMipNearest;
    if (name == "NEAREST_PIXEL_AVG_MIPMAP")
        return minfNearestMipLinear;
    if (name == "NEAREST_PIXEL_NEAREST_MIPMAP")
        return minfNearestMipNearest;
    if (name == "NEAREST_PIXEL" || name == "FASTEST")
        return minfNearest;
    if (name == "DEFAULT")
        return attributes.DefaultMinFilter();
    if (name == "NICEST")
        return minfLinearMipLinear;
    if (name == "NEAREST") {
        avalon("NEAREST_PIXEL");
        return minfNearest;
    }
    if (name == "LINEAR") {
        avalon("AVG_PIXEL");
        return minfLinear;
    }
    Warn(wtMajor, "Unknown texture minification filter \"" + value + "\"");
    return attributes.DefaultMinFilter();
}

TMagFilterKind MagFilterFromName(const std::string& value, const TRenderingAttributes& attributes)
{
    const std::string name = AnsiUpperCase(value);
    const auto avalon = [&](const char* suggested) {
        Warn(wtMajor,
             "\"" + value
                 + "\" is not allowed texture magnification, this is an Avalon-only extension, please fix to \""
                 + suggested + "\"");
    };
    if (name == "AVG_PIXEL" || name == "NICEST")
        return magfLinear;
    if (name == "NEAREST_PIXEL" || name == "FASTEST")
        return magfNearest;
    if (name == "DEFAULT")
        return attributes.DefaultMagFilter();
    if (name == "NEAREST") {
        avalon("NEAREST_PIXEL");
        return magfNearest;
    }
    if (name == "LINEAR") {
        avalon("AVG_PIXEL");
        return magfLinear;
    }
    Warn(wtMajor, "Unknown texture magnification filter \"" + value + "\"");
    return attributes.DefaultMagFilter();
}

bool IsTextureNode(const TX3DNode* node)
{
    return dynamic_cast<const TAbstractTextureNode*>(node) != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lists

std::int32_t TResourceRendererList::FindNodeIndex(const TX3DNode* node) const
{
    const auto found = m_indexOfNode.find(node);
    return found == m_indexOfNode.end() ? -1 : found->second;
}

void TResourceRendererList::Add(std::unique_ptr<TResourceRenderer> item)
{
    m_indexOfNode.emplace(item->SourceNode(), static_cast<std::int32_t>(m_items.size()));
    m_items.push_back(std::move(item));
}

TResourceRenderer* TResourceRendererList::RendererOfNode(const TX3DNode* node) const
{
    const std::int32_t index = FindNodeIndex(node);
    return index < 0 ? nullptr : m_items[static_cast<std::size_t>(index)].get();
}

void TResourceRendererList::ReleaseNode(const TX3DNode* node)
{
    if (ReleaseDepth > 0)
        return;
    const std::int32_t index = FindNodeIndex(node);
    if (index < 0)
        return;
    std::unique_ptr<TResourceRenderer> item = std::move(m_items[static_cast<std::size_t>(index)]);
    m_items.erase(m_items.begin() + index);
    // The items after it move one place up; another item of the node, if
    // any, becomes the first.
    m_indexOfNode.clear();
    for (std::size_t i = m_items.size(); i-- > 0;)
        m_indexOfNode[m_items[i]->SourceNode()] = static_cast<std::int32_t>(i);
    item->Release();
}

void TResourceRendererList::ReleaseAll()
{
    ++ReleaseDepth;
    try {
        for (auto& item : m_items)
            item->Release();
        m_items.clear();
        m_indexOfNode.clear();
    } catch (...) {
        m_items.clear();
        m_indexOfNode.clear();
        --ReleaseDepth;
        throw;
    }
    --ReleaseDepth;
}

TGLTextureNode* TGLTextureNodes::RendererOfNode(const TX3DNode* node) const
{
    return static_cast<TGLTextureNode*>(TResourceRendererList::RendererOfNode(node));
}

bool TGLTextureNodes::BindNode(const TX3DNode* node, std::int32_t unit) const
{
    TGLTextureNode* item = RendererOfNode(node);
    return item && item->BindToUnit(unit);
}

bool TGLTextureNodes::EnableNode(const TX3DNode* node, std::int32_t unit, const TTextureEnv& env, TShader* shader) const
{
    TGLTextureNode* item = RendererOfNode(node);
    return item && item->EnableOnUnit(unit, env, shader);
}

namespace {

template <class TClass> std::unique_ptr<TGLTextureNode> MakeIfHandled(TX3DNode* node, TGLRenderer& renderer)
{
    if (!TClass::HandlesNode(node))
        return nullptr;
    return std::make_unique<TClass>(renderer, node);
}

}  // namespace

void TGLTextureNodes::PrepareNode(TX3DGraphTraverseState* state, TX3DNode* node, TGLRenderer& renderer)
{
    if (!node || FindNodeIndex(node) >= 0)
        return;
    using TMaker = std::unique_ptr<TGLTextureNode> (*)(TX3DNode*, TGLRenderer&);
    static constexpr TMaker Makers[] = {
        MakeIfHandled<TGLMultiTextureNode>,
        MakeIfHandled<TGLImageTextureNode>,
        MakeIfHandled<TGLMovieTextureNode>,
        MakeIfHandled<TGLRenderedTextureNode>,
        MakeIfHandled<TGLComposedCubeMapTextureNode>,
        MakeIfHandled<TGLImageCubeMapTextureNode>,
        MakeIfHandled<TGLGeneratedCubeMapTextureNode>,
        MakeIfHandled<TGL3DTextureNode>,
        MakeIfHandled<TGLGeneratedShadowMap>,
        MakeIfHandled<TGLShaderTexture>,
    };
    for (TMaker make : Makers)
        if (std::unique_ptr<TGLTextureNode> item = make(node, renderer)) {
            TGLTextureNode* prepared = item.get();
            // Listed first: a MultiTexture prepares its children into this list.
            Add(std::move(item));
            prepared->PrepareSafely(state);
            return;
        }
}

void TGLTextureNodes::PrepareFieldTextures(TX3DNode* node, TX3DGraphTraverseState* state, TGLRenderer& renderer)
{
    const TX3DInterfaceDeclarationList* declarations = node ? node->InterfaceDeclarations() : nullptr;
    if (!declarations)
        return;
    for (std::int32_t i = 0; i < declarations->Count(); ++i) {
        TX3DField* field = declarations->Items(i)->Field;
        if (auto* single = dynamic_cast<TSFNode*>(field)) {
            if (IsTextureNode(single->Value()))
                PrepareNode(state, single->Value(), renderer);
        } else if (auto* multi = dynamic_cast<TMFNode*>(field)) {
            for (std::int32_t j = 0; j < multi->Count(); ++j)
                if (IsTextureNode(multi->GetItem(j)))
                    PrepareNode(state, multi->GetItem(j), renderer);
        }
    }
}

// ---------------------------------------------------------------------------
// TGLTextureNode

void TGLTextureNode::PrepareSafely(TX3DGraphTraverseState* state)
{
    try {
        PrepareTexture(state);
    } catch (const EFramebufferError& e) {
        Release();
        OnWarning(wtMinor, "VRML/X3D", std::string("Framebuffer error, generated texture not possible: ") + e.what());
    } catch (const ETextureLoadError& e) {
        Release();
        OnWarning(wtMinor, "VRML/X3D", std::string("Cannot load texture to OpenGL: ") + e.what());
    }
}

GLenum TGLTextureNode::RepeatToWrapMode(bool repeat)
{
    return repeat ? GL_REPEAT : GLFeatures->ClampToEdgeMode;
}

void TGLTextureNode::FiltersFrom(const TX3DNode* textureProperties, TTextureFilters& filters, float& anisotropy) const
{
    const TRenderingAttributes& attributes = OwnerRenderer().Attributes();
    if (const auto* properties = dynamic_cast<const TTexturePropertiesNode*>(textureProperties)) {
        filters.MinFilter = MinFilterFromName(properties->FdMinificationFilter->Value(), attributes);
        filters.MagFilter = MagFilterFromName(properties->FdMagnificationFilter->Value(), attributes);
        anisotropy = properties->FdAnisotropicDegree->Value();
    } else {
        filters = attributes.DefaultTextureFilters();
        anisotropy = 1;
    }
}

// ---------------------------------------------------------------------------
// Single textures

void TGLSingleTextureNode::EnableUnits(std::int32_t unitCount, std::int32_t& unitsUsed, TShader* shader)
{
    unitsUsed = 0;
    const TTextureEnv env;
    if (unitCount > 0 && EnableOnUnit(0, env, shader)) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(CombinerOpGL(env.Combine.Rgb)));
        unitsUsed = 1;
    }
}

bool TGLSingleTextureNode::EnableOnUnit(std::int32_t unit, const TTextureEnv& env, TShader* shader)
{
    if (!BindToUnit(unit))
        return false;
    if (shader)
        EnableInShader(unit, env, *shader);
    else
        GLEnableTexture(FixedFunctionTarget());
    return true;
}

void TGLSingleTextureNode::EnableInShader(std::int32_t unit, const TTextureEnv& env, TShader& shader)
{
    // The shader's operation also enables the fixed-function target of the kind.
    shader.EnableTexture(unit, ShaderTextureKind(), SourceNode(), env);
}

bool TGLSingleTextureNode::BindTexture(std::int32_t unit, GLenum target)
{
    if (TextureId == 0)
        return false;
    OwnerRenderer().SelectTextureUnit(unit);
    glBindTexture(target, TextureId);
    return true;
}

bool TGLImageTextureNode::HandlesNode(TX3DNode* node)
{
    auto* texture = dynamic_cast<TAbstractTexture2DNode*>(node);
    return texture && !dynamic_cast<TMovieTextureNode*>(node) && texture->IsTextureImage();
}

void TGLImageTextureNode::PrepareTexture(TX3DGraphTraverseState*)
{
    auto* node = static_cast<TAbstractTexture2DNode*>(SourceNode());
    TTextureFilters filters;
    float anisotropy = 1;
    FiltersFrom(node->TextureProperties(), filters, anisotropy);
    const TTextureWrap2D wrap{{RepeatToWrapMode(node->RepeatS()), RepeatToWrapMode(node->RepeatT())}};
    TextureId = OwnerRenderer().ContextCache().TextureImage_IncReference(
        *node->TextureImage(), node->TextureUsedFullUrl(), node->TextureComposite(), wrap, anisotropy, filters, node);
}

void TGLImageTextureNode::Release()
{
    if (TextureId != 0)
        OwnerRenderer().ContextCache().TextureImage_DecReference(TextureId);
    TextureId = 0;
}

TGLMovieTextureNode::~TGLMovieTextureNode() = default;

bool TGLMovieTextureNode::HandlesNode(TX3DNode* node)
{
    auto* movie = dynamic_cast<TMovieTextureNode*>(node);
    return movie && movie->IsTextureVideo();
}

void TGLMovieTextureNode::PrepareTexture(TX3DGraphTraverseState*)
{
    auto* node = static_cast<TMovieTextureNode*>(SourceNode());
    TTextureFilters filters;
    float anisotropy = 1;
    FiltersFrom(node->TextureProperties(), filters, anisotropy);
    const TTextureWrap2D wrap{{RepeatToWrapMode(node->RepeatS()), RepeatToWrapMode(node->RepeatT())}};
    m_videoTexture = OwnerRenderer().ContextCache().TextureVideo_IncReference(
        *node->TextureVideo(), node->TextureUsedFullUrl(), wrap, anisotropy, filters, node);
}

void TGLMovieTextureNode::Release()
{
    if (m_videoTexture)
        OwnerRenderer().ContextCache().TextureVideo_DecReference(m_videoTexture);
    m_videoTexture = nullptr;
}

bool TGLMovieTextureNode::BindToUnit(std::int32_t unit)
{
    if (!m_videoTexture)
        return false;
    auto* node = static_cast<TMovieTextureNode*>(SourceNode());
    // A looping movie starts over with each cycle; one that does not loop stays
    // on its last frame. The video itself, shared by every node of its URL, never loops.
    const TTimeDependentNodeHandler& played = node->TimeHandler();
    double time = (node->FdLoop->Value() ? played.ElapsedInCycle : played.ElapsedSinceStart()) * node->FdSpeed->Value();
    if (node->FdSpeed->Value() < 0)
        time += node->Duration;
    OwnerRenderer().SelectTextureUnit(unit);
    glBindTexture(GL_TEXTURE_2D, m_videoTexture->GLTextureFromTime(time));
    return true;
}

// ---------------------------------------------------------------------------
// Cube maps and 3D textures: the names live in the context cache.

bool TGLCubeMapTextureNode::CubeMapsAvailable()
{
    if (GLFeatures->CubeMapSupport != TGLSupportLevel::None)
        return true;
    Warn(wtMajor, "Your OpenGL doesn't support ARB_texture_cube_map, cannot use CubeMapTexture");
    return false;
}

void TGLCubeMapTextureNode::Release()
{
    if (TextureId != 0)
        OwnerRenderer().ContextCache().TextureCubeMap_DecReference(TextureId);
    TextureId = 0;
}

bool TGLComposedCubeMapTextureNode::HandlesNode(TX3DNode* node)
{
    return dynamic_cast<TComposedCubeMapTextureNode*>(node) != nullptr;
}

void TGLComposedCubeMapTextureNode::PrepareTexture(TX3DGraphTraverseState*)
{
    if (!CubeMapsAvailable())
        return;
    auto* node = static_cast<TComposedCubeMapTextureNode*>(SourceNode());
    if (!node->CheckSides()) {
        Warn(wtMajor, "Not all sides of a CubeMapTexture are correctly set and loaded, cannot use cube map");
        return;
    }
    TTextureFilters filters;
    float anisotropy = 1;
    FiltersFrom(node->FdTextureProperties->Value(), filters, anisotropy);
    // CheckSides accepted only uncompressed images.
    const auto image = [](TSFNode* side) {
        return static_cast<TZidariImage*>(static_cast<TAbstractTexture2DNode*>(side->Value())->TextureImage());
    };
    // The sides other than top and bottom are seen from inside the cube.
    const std::unique_ptr<TZidariImage> back = image(node->FdBack)->MakeRotated(2);
    const std::unique_ptr<TZidariImage> front = image(node->FdFront)->MakeRotated(2);
    const std::unique_ptr<TZidariImage> left = image(node->FdLeft)->MakeRotated(2);
    const std::unique_ptr<TZidariImage> right = image(node->FdRight)->MakeRotated(2);
    const TEncodedImage* const faces[6] = {right.get(),           left.get(), image(node->FdTop),
                                           image(node->FdBottom), back.get(), front.get()};
    TextureId = OwnerRenderer().ContextCache().TextureCubeMap_IncReference(node, filters, nullptr, faces, anisotropy);
}

bool TGLImageCubeMapTextureNode::HandlesNode(TX3DNode* node)
{
    return dynamic_cast<TImageCubeMapTextureNode*>(node) != nullptr;
}

void TGLImageCubeMapTextureNode::PrepareTexture(TX3DGraphTraverseState*)
{
    if (!CubeMapsAvailable())
        return;
    auto* node = static_cast<TImageCubeMapTextureNode*>(SourceNode());
    const std::unique_ptr<TDDSImage> dds = node->LoadCubeMapFile();
    if (!dds)
        return;
    TTextureFilters filters;
    float anisotropy = 1;
    FiltersFrom(node->FdTextureProperties->Value(), filters, anisotropy);
    // The file's vertical axis runs the other way.
    const TEncodedImage* const faces[6] = {dds->CubeMapImage(dcsPositiveX, 0), dds->CubeMapImage(dcsNegativeX, 0),
                                           dds->CubeMapImage(dcsNegativeY, 0), dds->CubeMapImage(dcsPositiveY, 0),
                                           dds->CubeMapImage(dcsPositiveZ, 0), dds->CubeMapImage(dcsNegativeZ, 0)};
    TextureId = OwnerRenderer().ContextCache().TextureCubeMap_IncReference(node, filters, dds.get(), faces, anisotropy);
}

bool TGL3DTextureNode::HandlesNode(TX3DNode* node)
{
    return dynamic_cast<TAbstractTexture3DNode*>(node) != nullptr;
}

void TGL3DTextureNode::PrepareTexture(TX3DGraphTraverseState*)
{
    if (GLFeatures->Texture3DSupport == TGLSupportLevel::None) {
        Warn(wtMajor, "Your OpenGL doesn't support 3D textures, cannot use Texture3D nodes");
        return;
    }
    auto* node = static_cast<TAbstractTexture3DNode*>(SourceNode());
    node->SetTextureLoaded(true);
    if (!node->TextureImage())
        return;
    TTextureFilters filters;
    float anisotropy = 1;
    FiltersFrom(node->FdTextureProperties->Value(), filters, anisotropy);
    const TTextureWrap3D wrap{{RepeatToWrapMode(node->FdRepeatS->Value()), RepeatToWrapMode(node->FdRepeatT->Value()),
                               RepeatToWrapMode(node->FdRepeatR->Value())}};
    TextureId = OwnerRenderer().ContextCache().Texture3D_IncReference(node, filters, node->TextureComposite(),
                                                                      *node->TextureImage(), wrap, anisotropy);
}

void TGL3DTextureNode::Release()
{
    if (TextureId != 0)
        OwnerRenderer().ContextCache().Texture3D_DecReference(TextureId);
    TextureId = 0;
}

bool TGLShaderTexture::HandlesNode(TX3DNode* node)
{
    return dynamic_cast<TShaderTextureNode*>(node) != nullptr;
}

// ---------------------------------------------------------------------------
// TGLMultiTextureNode

bool TGLMultiTextureNode::HandlesNode(TX3DNode* node)
{
    return dynamic_cast<TMultiTextureNode*>(node) != nullptr;
}

void TGLMultiTextureNode::PrepareTexture(TX3DGraphTraverseState* state)
{
    ChildNodes.clear();
    auto* node = static_cast<TMultiTextureNode*>(SourceNode());
    for (std::int32_t i = 0; i < node->FdTexture->Count(); ++i) {
        TX3DNode* child = node->FdTexture->GetItem(i);
        if (!IsTextureNode(child))
            continue;
        if (dynamic_cast<TMultiTextureNode*>(child)) {
            Warn(wtMajor, MultiTextureChildWarning);
            continue;
        }
        ChildNodes.push_back(child);
        OwnerRenderer().TextureRenderers().PrepareNode(state, child, OwnerRenderer());
    }
}

void TGLMultiTextureNode::Release()
{
    for (TX3DNode* child : ChildNodes)
        OwnerRenderer().TextureRenderers().ReleaseNode(child);
}

void TGLMultiTextureNode::EnableUnits(std::int32_t unitCount, std::int32_t& unitsUsed, TShader* shader)
{
    auto* node = static_cast<TMultiTextureNode*>(SourceNode());
    unitsUsed = std::min(node->FdTexture->Count(), unitCount);
    if (!GLFeatures->MultiTextureEnabled)
        unitsUsed = std::min(unitsUsed, 1);
    const auto textOf = [](const TMFString* field, std::int32_t i) {
        return i < field->Count() ? field->Item(i) : std::string();
    };
    for (std::int32_t i = 0; i < unitsUsed; ++i) {
        TX3DNode* child = node->FdTexture->GetItem(i);
        bool enabled = false;
        TTextureEnv env;
        if (IsTextureNode(child)) {
            env.ParseMultiTexture(textOf(node->FdMode, i), textOf(node->FdSource, i), textOf(node->FdFunction, i));
            if (dynamic_cast<TMultiTextureNode*>(child))
                OwnerRenderer().WarnOnce(child, wtMajor, MultiTextureChildWarning);
            else
                enabled = OwnerRenderer().TextureRenderers().EnableNode(child, i, env, shader);
        }
        if (!enabled) {
            OwnerRenderer().ClearTextureUnit(i);
            continue;
        }
        if (!GLFeatures->MultiTextureEnabled)
            continue;
        if (env.Disabled) {
            GLEnableTexture(ttNone);
            continue;
        }
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, static_cast<GLint>(CombinerOpGL(env.Combine.Rgb)));
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, static_cast<GLint>(CombinerOpGL(env.Combine.Alpha)));
        glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, env.Scale.Rgb);
        glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, env.Scale.Alpha);
        static constexpr GLenum Sources[2][2] = {{GL_SOURCE0_RGB, GL_SOURCE1_RGB},
                                                 {GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA}};
        static constexpr GLenum Operands[2][2] = {{GL_OPERAND0_RGB, GL_OPERAND1_RGB},
                                                  {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA}};
        for (int channel = 0; channel < 2; ++channel) {
            const GLint operand = channel == 0 ? GL_SRC_COLOR : GL_SRC_ALPHA;
            if (const std::uint8_t arg = env.TextureArgument[channel]; arg != 0) {
                glTexEnvi(GL_TEXTURE_ENV, Sources[channel][arg - 1], GL_TEXTURE);
                glTexEnvi(GL_TEXTURE_ENV, Operands[channel][arg - 1], operand);
            }
            if (const std::uint8_t arg = env.OtherArgument[channel]; arg != 0) {
                glTexEnvi(GL_TEXTURE_ENV, Sources[channel][arg - 1],
                          static_cast<GLint>(CombinerSourceGL(env.Source[channel])));
                glTexEnvi(GL_TEXTURE_ENV, Operands[channel][arg - 1], operand);
            }
        }
        if (env.Combine.Rgb == coInterpolate || env.Combine.Alpha == coInterpolate) {
            const auto factor = static_cast<GLint>(CombinerSourceGL(env.FactorSource));
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, factor);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_ALPHA, factor);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_ALPHA, GL_SRC_ALPHA);
        }
        if (env.UsesConstantColor) {
            const TVector3Single& c = node->FdColor->Value();
            const GLfloat color[4] = {c[0], c[1], c[2], node->FdAlpha->Value()};
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
        }
    }
}
