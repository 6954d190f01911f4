#include "viewer/engine/render/generated_textures.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/gl/render_to_texture.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/rays_window.h"
#include "viewer/engine/render/cube_map_capture.h"
#include "viewer/engine/render/gl_renderer.h"
#include "viewer/engine/render/glsl_program.h"
#include "viewer/engine/scene/rendering_camera.h"
#include "viewer/engine/render/shader_generation.h"
#include "viewer/engine/x3d/nodes/x3d_cube_map_texturing_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_camera_light_nodes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

void Warn(int kind, const std::string& message)
{
    OnWarning(kind, "VRML/X3D", message);
}

// The minification filter falls back to linear when mipmaps cannot be made.
bool MipmapsWanted(TTextureFilters& filters, const char* nodeKind)
{
    if (!filters.ForUpload().NeedsMipmaps())
        return false;
    if (CanGenerateMipmap())
        return true;
    Warn(wtMinor,
         std::string("OpenGL implementation doesn't allow any glGenerateMipmap* version, so you cannot "
                     "use mipmaps for ")
             + nodeKind);
    filters.MinFilter = minfLinear;
    return false;
}

// An RGB picture of one colour, the placeholder until the first update.
std::unique_ptr<TRGBImage> PlaceholderImage(std::int32_t width, std::int32_t height, std::uint8_t r, std::uint8_t g,
                                            std::uint8_t b)
{
    auto image = std::make_unique<TRGBImage>(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    image->Clear({r, g, b, 255});
    return image;
}

// What one generated texture may take: its colour and its depth and stencil
// buffers, four bytes a pixel each, over all its faces. The scene is drawn
// into every pixel at each update, so a size past this costs seconds and
// gigabytes for a picture no screen shows.
constexpr std::uint64_t GeneratedTextureBudget = std::uint64_t{64} << 20;
constexpr std::uint64_t GeneratedTextureBytesPerPixel = 8;

std::string SizeText(std::int32_t width, std::int32_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// Halves the larger side of a target of width x height on every face
// (both sides of a square one) until it fits the budget, and warns once,
// naming the node, with the size asked for. False when it fitted already.
bool FitTextureBudget(const TX3DNode& node, const std::string& asked, std::int32_t& width, std::int32_t& height,
                      std::uint64_t faces, bool square)
{
    const auto bytes = [&] {
        return static_cast<std::uint64_t>(std::max(0, width)) * static_cast<std::uint64_t>(std::max(0, height)) * faces
            * GeneratedTextureBytesPerPixel;
    };
    if (bytes() <= GeneratedTextureBudget)
        return false;
    while (bytes() > GeneratedTextureBudget) {
        if (square || width >= height)
            width /= 2;
        if (square || height > width)
            height /= 2;
    }
    Warn(wtMinor,
         Format("%s: a generated texture of %s is more than the renderer affords (%d MiB), reduced to %s",
                {node.DisplayName(), asked, static_cast<std::int32_t>(GeneratedTextureBudget >> 20),
                 square ? std::to_string(width) : SizeText(width, height)}));
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// TGLRenderedTextureNode

TGLRenderedTextureNode::~TGLRenderedTextureNode() = default;

bool TGLRenderedTextureNode::HandlesNode(TX3DNode* node)
{
    return dynamic_cast<TRenderedTextureNode*>(node);
}

void TGLRenderedTextureNode::PrepareTexture(TX3DGraphTraverseState*)
{
    auto* node = static_cast<TRenderedTextureNode*>(SourceNode());
    TTextureFilters filters;
    float anisotropy = 1;
    FiltersFrom(node->FdTextureProperties->Value(), filters, anisotropy);
    WantsMipmaps = MipmapsWanted(filters, "RenderedTexture");
    const TTextureWrap2D wrap{{RepeatToWrapMode(node->FdRepeatS->Value()), RepeatToWrapMode(node->FdRepeatT->Value())}};

    const TMFInt32& dimensions = *node->FdDimensions;
    TargetWidth = dimensions.Count() > 0 ? std::max(0, dimensions.Item(0)) : 128;
    TargetHeight = dimensions.Count() > 1 ? std::max(0, dimensions.Item(1)) : 128;
    const std::int32_t oldWidth = TargetWidth, oldHeight = TargetHeight;
    const bool sized = IsTextureSized(static_cast<std::uint32_t>(TargetWidth), static_cast<std::uint32_t>(TargetHeight),
                                      tsmPowerOfTwo);
    if (!sized) {
        TargetWidth =
            static_cast<std::int32_t>(RequiredTextureSize(static_cast<std::uint32_t>(oldWidth), tsmPowerOfTwo));
        TargetHeight =
            static_cast<std::int32_t>(RequiredTextureSize(static_cast<std::uint32_t>(oldHeight), tsmPowerOfTwo));
    }
    // One warning: the budget's, which names the size asked for, or the correction's.
    if (!FitTextureBudget(*node, SizeText(oldWidth, oldHeight), TargetWidth, TargetHeight, 1, false) && !sized) {
        Warn(wtMinor,
             Format("Rendered texture size %d x %d is incorrect (texture size must be a power of two, > 0 "
                    "and <= GL_MAX_TEXTURE_SIZE = %d), corrected to %d x %d",
                    {oldWidth, oldHeight, GLFeatures->MaxTextureEdge, TargetWidth, TargetHeight}));
    }

    IsDepthMap = node->FdDepthMap->Count() > 0 && node->FdDepthMap->Item(0);
    if (IsDepthMap) {
        if (!GLFeatures->HasDepthTextures) {
            Warn(wtMajor,
                 "Your graphic card doesn't support depth textures, cannot use RenderedTexture with "
                 "depthMap = TRUE");
            return;
        }
        TextureId = OwnerRenderer().ContextCache().TextureDepth_IncReference(
            node, wrap, nullptr, static_cast<std::uint32_t>(TargetWidth), static_cast<std::uint32_t>(TargetHeight),
            false);
    } else {
        const auto placeholder = PlaceholderImage(TargetWidth, TargetHeight, 255, 0, 255);
        TextureId = OwnerRenderer().ContextCache().TextureImage_IncReference(*placeholder, "", nullptr, wrap,
                                                                             anisotropy, filters, node);
    }

    m_offscreenTarget = std::make_unique<TGLRenderToTexture>(TargetWidth, TargetHeight);
    m_offscreenTarget->SetTexture(TextureId, GL_TEXTURE_2D);
    m_offscreenTarget->Buffer = IsDepthMap ? rtbDepth : rtbColor;
    m_offscreenTarget->Stencil = !IsDepthMap;
    m_offscreenTarget->GLContextOpen();
}

void TGLRenderedTextureNode::Release()
{
    m_offscreenTarget.reset();
    if (TextureId != 0) {
        if (IsDepthMap)
            OwnerRenderer().ContextCache().TextureDepth_DecReference(TextureId);
        else
            OwnerRenderer().ContextCache().TextureImage_DecReference(TextureId);
    }
    TextureId = 0;
}

void TGLRenderedTextureNode::Update(const TRenderFromViewFunction& render, float projectionNear, float projectionFar,
                                    bool& needsRestoreViewport, const TCurrentCameraView& camera)
{
    if (TextureId == 0 || !m_offscreenTarget)
        return;
    auto* node = static_cast<TRenderedTextureNode*>(SourceNode());
    auto* viewpoint = dynamic_cast<TAbstractViewpointNode*>(node->FdViewpoint->Value());
    if (!viewpoint)
        viewpoint = camera.Viewpoint;

    const float aspect = static_cast<float>(TargetWidth) / static_cast<float>(TargetHeight);
    TMatrix4Single projection;
    if (viewpoint && viewpoint->ProjectionType() == ptOrthographic) {
        TVector4Single fieldOfView{-1, -1, 1, 1};
        if (auto* ortho = dynamic_cast<TOrthoViewpointNode*>(viewpoint)) {
            for (std::int32_t i = 0; i < std::min(4, ortho->FdFieldOfView->Count()); ++i)
                fieldOfView[i] = ortho->FdFieldOfView->Item(i);
        } else if (auto* camera1 = dynamic_cast<TOrthographicCameraNode_1*>(viewpoint)) {
            const float h = camera1->FdHeight->Value() / 2;
            fieldOfView = {-h, -h, h, h};
        }
        TOrthoViewpointNode::AdjustFieldOfViewToAspect(aspect, fieldOfView);
        projection = OrthoProjMatrix(fieldOfView[0], fieldOfView[2], fieldOfView[1], fieldOfView[3], projectionNear,
                                     projectionFar);
    } else if (!viewpoint || viewpoint->ProjectionType() == ptPerspective) {
        float angle = std::numbers::pi_v<float> / 4;
        if (auto* x3d = dynamic_cast<TViewpointNode*>(viewpoint))
            angle = x3d->FdFieldOfView->Value();
        else if (auto* camera1 = dynamic_cast<TPerspectiveCameraNode_1*>(viewpoint))
            angle = camera1->FdHeightAngle->Value();
        const float horizontalDeg = TViewpointNode::AngleOfView(angle, aspect) * 180.0f / std::numbers::pi_v<float>;
        const float verticalDeg = ViewAngleDegForAspect(horizontalDeg, 1 / aspect);
        projection = PerspectiveProjMatrixDeg(verticalDeg, aspect, projectionNear, projectionFar);
    } else {
        throw EInternalError("TGLRenderedTextureNode.Update-ProjectionType?");
    }
    node->EventProjection->Send(projection);

    TVector3Single position{0, 0, 10}, direction{0, 0, -1}, up{0, 1, 0};
    if (viewpoint && viewpoint == camera.Viewpoint && camera.Known) {
        position = camera.Position;
        direction = camera.Direction;
        up = camera.Up;
    } else if (viewpoint) {
        TVector3Single gravityUp;
        viewpoint->GetView(position, direction, up, gravityUp);
    }
    const TMatrix4Single view = LookDirMatrix(position, direction, up);
    node->EventViewing->Send(view);

    node->EventRendering->Send(true);
    ActiveRenderingCamera().TargetKind = ctRenderedTexture;
    ActiveRenderingCamera().SetFromMatrices(view, FastLookDirMatrix(direction, up), projection, viewpoint);

    m_offscreenTarget->RenderBegin();
    glViewport(0, 0, TargetWidth, TargetHeight);
    const TMatrix4Single savedProjection = CurrentProjectionMatrix();
    SetProjectionMatrix(projection);
    render();
    SetProjectionMatrix(savedProjection);
    m_offscreenTarget->RenderEnd();
    if (WantsMipmaps && !IsDepthMap)
        m_offscreenTarget->GenerateMipmap();

    node->EventRendering->Send(false);
    needsRestoreViewport = true;
}

// ---------------------------------------------------------------------------
// TGLGeneratedCubeMapTextureNode

TGLGeneratedCubeMapTextureNode::~TGLGeneratedCubeMapTextureNode() = default;

bool TGLGeneratedCubeMapTextureNode::HandlesNode(TX3DNode* node)
{
    return dynamic_cast<TGeneratedCubeMapTextureNode*>(node);
}

void TGLGeneratedCubeMapTextureNode::PrepareTexture(TX3DGraphTraverseState*)
{
    if (!CubeMapsAvailable())
        return;
    auto* node = static_cast<TGeneratedCubeMapTextureNode*>(SourceNode());
    TTextureFilters filters;
    float anisotropy = 1;
    FiltersFrom(node->FdTextureProperties->Value(), filters, anisotropy);
    WantsMipmaps = MipmapsWanted(filters, "GeneratedCubeMapTexture");

    EdgeSize = std::max(0, node->FdSize->Value());
    const std::int32_t oldSize = EdgeSize;
    const bool sized = IsCubeMapTextureSized(static_cast<std::uint32_t>(EdgeSize));
    if (!sized)
        EdgeSize = static_cast<std::int32_t>(ResizeToCubeMapTextureSize(static_cast<std::uint32_t>(oldSize)));
    std::int32_t faceHeight = EdgeSize;
    if (!FitTextureBudget(*node, std::to_string(oldSize), EdgeSize, faceHeight, 6, true) && !sized) {
        Warn(wtMinor,
             Format("Cube map texture size %d is incorrect (cube map texture size must be a power of two, "
                    "> 0 and <= GL_MAX_CUBE_MAP_TEXTURE_SIZE_ARB = %d), corrected to %d",
                    {oldSize, GLFeatures->MaxCubeMapEdge, EdgeSize}));
    }
    const bool grey = GLVersion && GLVersion->UnreliableCubeMapCapture;
    const auto face =
        grey ? PlaceholderImage(EdgeSize, EdgeSize, 237, 237, 237) : PlaceholderImage(EdgeSize, EdgeSize, 255, 0, 255);
    glGenTextures(1, &TextureId);
    glBindTexture(GL_TEXTURE_CUBE_MAP, TextureId);
    SetTextureFilter(GL_TEXTURE_CUBE_MAP, filters.ForUpload());
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, static_cast<GLint>(GLFeatures->ClampToEdgeMode));
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, static_cast<GLint>(GLFeatures->ClampToEdgeMode));
    LoadGLCubeMapTexture(*face, *face, *face, *face, *face, *face, nullptr, WantsMipmaps);
    SetTextureAnisotropy(GL_TEXTURE_CUBE_MAP, anisotropy);

    m_offscreenTarget = std::make_unique<TGLRenderToTexture>(EdgeSize, EdgeSize);
    m_offscreenTarget->SetTexture(TextureId, GL_TEXTURE_CUBE_MAP_POSITIVE_X);
    m_offscreenTarget->Buffer = rtbColor;
    m_offscreenTarget->Stencil = true;
    m_offscreenTarget->GLContextOpen();
    if (GLVersion && GLVersion->VendorNVidia && WantsMipmaps) {
        m_offscreenTarget->CompleteTextureTarget = GL_TEXTURE_CUBE_MAP;
        m_offscreenTarget->GenerateMipmap();
    }
}

void TGLGeneratedCubeMapTextureNode::Release()
{
    m_offscreenTarget.reset();
    // The texture was made here, not taken from the context cache.
    if (TextureId != 0)
        glDeleteTextures(1, &TextureId);
    TextureId = 0;
}

void TGLGeneratedCubeMapTextureNode::Update(const TRenderFromViewFunction& render, float projectionNear,
                                            float projectionFar, bool& needsRestoreViewport,
                                            const TVector3Single& capturePoint)
{
    if (TextureId == 0 || !m_offscreenTarget || (GLVersion && GLVersion->UnreliableCubeMapCapture))
        return;
    CaptureCubeMapFaces(TextureId, EdgeSize, capturePoint, render, projectionNear, projectionFar, *m_offscreenTarget);
    if (WantsMipmaps)
        m_offscreenTarget->GenerateMipmap();
    needsRestoreViewport = true;
}

// ---------------------------------------------------------------------------
// TGLGeneratedShadowMap

namespace {

// How many texels from the fragment's own the farthest texel lies that the
// sampling compares the fragment's depth with (the linear filter of a depth
// compare reads one more). A sloped receiver is nearer the light there by the
// slope times this, so its stored depth must be pushed back that far or it
// shadows itself in a saw-tooth of texel-wide stripes.
float ShadowKernelReach(TShadowMapSampling sampling)
{
    switch (sampling) {
    case smsPCF4:
    case smsPCF4Bilinear: return 2;
    case smsPCF16: return 2.5f;
    default: return 1;
    }
}

}  // namespace

TGLGeneratedShadowMap::~TGLGeneratedShadowMap() = default;

bool TGLGeneratedShadowMap::HandlesNode(TX3DNode* node)
{
    return dynamic_cast<TGeneratedShadowMapNode*>(node);
}

bool TGLGeneratedShadowMap::VarianceWanted(const TRenderingAttributes& attributes)
{
    // Variance maps are read by generated shaders, which need GLSL.
    return attributes.ShadowMapSampling() == smsVariance && TGLSLProgram::DetectSupport() != TGLSupportLevel::None
        && GLFeatures->HasFloatTextures;
}

void TGLGeneratedShadowMap::PrepareTexture(TX3DGraphTraverseState*)
{
    auto* node = static_cast<TGeneratedShadowMapNode*>(SourceNode());
    const TRenderingAttributes& attributes = OwnerRenderer().Attributes();
    UsesVariance = VarianceWanted(attributes);
    EdgeSize = node->FdSize->Value();
    if (EdgeSize > GLFeatures->MaxTextureEdge)
        EdgeSize = GLFeatures->MaxTextureEdge;
    std::int32_t mapHeight = EdgeSize;
    FitTextureBudget(*node, std::to_string(node->FdSize->Value()), EdgeSize, mapHeight, 1, true);
    NoCompare = node->FdCompareMode->Value() == "NONE" || attributes.ShowDepthMaps();
    const TTextureWrap2D wrap{{GLFeatures->ClampToEdgeMode, GLFeatures->ClampToEdgeMode}};
    TTextureFilters filters;
    filters.MagFilter = magfLinear;
    WantsMipmaps = UsesVariance && CanGenerateMipmap();
    filters.MinFilter = WantsMipmaps ? minfLinearMipLinear : minfLinear;
    const auto size = static_cast<std::uint32_t>(std::max(0, EdgeSize));
    if (UsesVariance) {
        TextureId = OwnerRenderer().ContextCache().TextureFloat_IncReference(node, filters, true, size, size, wrap);
    } else {
        if (!GLFeatures->HasDepthTextures) {
            Warn(wtMajor, "Your graphic card doesn't support depth textures, cannot use GeneratedShadowMap nodes");
            return;
        }
        TextureId = OwnerRenderer().ContextCache().TextureDepth_IncReference(node, wrap, node->FdCompareMode, size,
                                                                             size, NoCompare);
    }
    m_offscreenTarget = std::make_unique<TGLRenderToTexture>(EdgeSize, EdgeSize);
    m_offscreenTarget->SetTexture(TextureId, GL_TEXTURE_2D);
    m_offscreenTarget->Buffer = UsesVariance ? rtbColor : rtbDepth;
    m_offscreenTarget->Stencil = false;
    m_offscreenTarget->GLContextOpen();
}

void TGLGeneratedShadowMap::EnableInShader(std::int32_t unit, const TTextureEnv& env, TShader& shader)
{
    auto* node = static_cast<TGeneratedShadowMapNode*>(SourceNode());
    shader.EnableTexture(unit, utkShadowMap, node, env, EdgeSize, node->FdLight->Value(), NoCompare);
}

void TGLGeneratedShadowMap::Release()
{
    m_offscreenTarget.reset();
    if (TextureId != 0) {
        if (UsesVariance)
            OwnerRenderer().ContextCache().TextureFloat_DecReference(TextureId);
        else
            OwnerRenderer().ContextCache().TextureDepth_DecReference(TextureId);
    }
    TextureId = 0;
}

void TGLGeneratedShadowMap::Update(const TRenderFromViewFunction& render, bool& needsRestoreViewport,
                                   TAbstractLightNode& light)
{
    if (TextureId == 0 || !m_offscreenTarget)
        return;
    auto* node = static_cast<TGeneratedShadowMapNode*>(SourceNode());
    const TMatrix4Single projection = light.ProjectionMatrix();
    ActiveRenderingCamera().TargetKind = UsesVariance ? ctVarianceShadowMap : ctShadowMap;
    ActiveRenderingCamera().SetFromMatrices(light.ModelviewMatrix(), light.ModelviewRotationMatrix(), projection);

    m_offscreenTarget->RenderBegin();
    glViewport(0, 0, EdgeSize, EdgeSize);
    const TMatrix4Single savedProjection = CurrentProjectionMatrix();
    SetProjectionMatrix(projection);
    const TDepthRangeMode savedDepthRange = CurrentDepthRange();
    SetCurrentDepthRange(TDepthRangeMode::drmFull);
    glPushAttrib(GL_POLYGON_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glEnable(GL_POLYGON_OFFSET_POINT);
    // The node's scale is the offset for the depth slope over one texel.
    glPolygonOffset(node->FdScale->Value() * ShadowKernelReach(OwnerRenderer().Attributes().ShadowMapSampling()),
                    node->FdBias->Value());
    render();
    glPopAttrib();
    SetCurrentDepthRange(savedDepthRange);
    SetProjectionMatrix(savedProjection);
    m_offscreenTarget->RenderEnd();
    if (WantsMipmaps)
        m_offscreenTarget->GenerateMipmap();
    needsRestoreViewport = true;
}

// ---------------------------------------------------------------------------
// TGLRenderer::RegenerateTexture

void TGLRenderer::RegenerateTexture(TShape& shape, TX3DNode* textureNode, const TRenderFromViewFunction& render,
                                    float projectionNear, float projectionFar, bool& needsRestoreViewport,
                                    const TCurrentCameraView& camera)
{
    auto* generated = dynamic_cast<IX3DGeneratedTextureNode*>(textureNode);
    const bool cubeMap = dynamic_cast<TGeneratedCubeMapTextureNode*>(textureNode) != nullptr;
    auto* shadowMap = dynamic_cast<TGeneratedShadowMapNode*>(textureNode);
    const bool rendered = dynamic_cast<TRenderedTextureNode*>(textureNode) != nullptr;
    if (!generated || (!cubeMap && !shadowMap && !rendered))
        return;

    TGeneratedTextureHandler& handler = generated->GeneratedTextureHandler();
    const std::string& update = handler.FdUpdate->Value();
    const std::string mode = AnsiLowerCase(update);
    if (mode != "none" && mode != "next_frame_only" && mode != "always")
        Warn(wtMajor,
             textureNode->NodeTypeName() + ".update invalid field value \"" + update
                 + "\", will be treated like \"NONE\"");
    const bool nextFrameOnly = mode == "next_frame_only";
    if (!nextFrameOnly && !(mode == "always" && handler.UpdateNeeded))
        return;

    TGLTextureNode* item = TextureRenderers().RendererOfNode(textureNode);
    if (cubeMap) {
        const TBox3D box = shape.BoundingBox();
        if (box.IsEmpty())
            return;
        if (auto* cube = dynamic_cast<TGLGeneratedCubeMapTextureNode*>(item))
            cube->Update(render, projectionNear, projectionFar, needsRestoreViewport, box.Middle());
        else
            return;
    } else if (shadowMap) {
        TAbstractLightNode* light = shadowMap->GetLight();
        if (!light) {
            Warn(wtMajor, shadowMap->DisplayName() + " needs updating, but light = NULL or incorrect");
            return;
        }
        if (auto* map = dynamic_cast<TGLGeneratedShadowMap*>(item))
            map->Update(render, needsRestoreViewport, *light);
        else
            return;
    } else {
        if (auto* texture = dynamic_cast<TGLRenderedTextureNode*>(item))
            texture->Update(render, projectionNear, projectionFar, needsRestoreViewport, camera);
        else
            return;
    }
    if (nextFrameOnly)
        handler.FdUpdate->Send(std::string("NONE"));
    handler.UpdateNeeded = false;
}
