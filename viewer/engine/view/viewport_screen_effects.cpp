// A viewport's screen effects: the frame goes into a colour texture (and a
// depth texture when some effect reads depth), then each effect draws a
// full-window quad reading the previous image into the other texture, and
// the last one draws to the screen. The built-in ambient occlusion, when
// on, is the first effect.
#include "viewer/engine/view/abstract_viewport.h"

#include "viewer/engine/base/gl/gl_binding.h"
#include "viewer/engine/base/gl/gl_textures.h"
#include "viewer/engine/base/gl/render_to_texture.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/render/glsl_program.h"
#include "viewer/engine/render/screen_effects.h"
#include "viewer/engine/view/zidari_scene.h"

#include <utility>

namespace {

// Darkens a pixel by the nearer depths around it, on rings of samples.
// Depths are made linear with the fixed near 1 and far 1000 given as
// uniforms, whatever the projection.
const char* const AmbientOcclusionCode = R"GLSL(
ivec2 screen_position();
float screen_get_depth_fast(ivec2 position);
vec4 screen_get_color(ivec2 position);

#define PI 3.14159265
#define SAMPLES 6
#define RINGS 3

uniform float near;
uniform float far;

float linear_depth(ivec2 position)
{
  return (2.0 * near) / (far + near - screen_get_depth_fast(position) * (far - near));
}

float compare_depths(float depth1, float depth2)
{
  float range = 60.0 / (far - near);
  float diff = sqrt(clamp(1.0 - (depth1 - depth2) / range, 0.0, 1.0));
  return min(0.8, max(0.0, depth1 - depth2 - 0.0001) * 100.0) * diff;
}

void main(void)
{
  float width = float(screen_width);
  float height = float(screen_height);
  ivec2 position = screen_position();
  float depth = linear_depth(position);
  vec2 p = vec2(position);
  vec2 noise = vec2(fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453),
                    fract(sin(dot(p, vec2(12.9898, 78.233) * 2.0)) * 43758.5453)) * 0.004;
  float w = ((1.0 / width) / clamp(depth, 0.05, 1.0) + noise.x * (1.0 - noise.x)) * width / 2.0;
  float h = ((1.0 / height) / clamp(depth, 0.05, 1.0) + noise.y * (1.0 - noise.y)) * height / 2.0;

  float occlusion = 0.0;
  float weight = 0.0;
  float fade = 1.0;
  for (int i = 0; i < RINGS; i++) {
    fade *= 0.5;
    for (int j = 0; j < SAMPLES * i; j++) {
      float step = PI * 2.0 / float(SAMPLES * i);
      ivec2 offset = ivec2(int(cos(float(j) * step) * float(i) * w), int(sin(float(j) * step) * float(i) * h));
      occlusion += compare_depths(depth, linear_depth(position + offset)) * fade;
      weight += fade;
    }
  }
  float ao = 1.0 - occlusion / weight;
  ao = ao * 0.8 + 0.2;
  gl_FragColor = vec4(screen_get_color(position).rgb * ao, 1.0);
}
)GLSL";

// Four corners, each clip-space position then texture coordinate.
const float EffectQuad[16] = {-1, -1, 0, 0, -1, 1, 0, 1, 1, 1, 1, 1, 1, -1, 1, 0};

bool MultisampleTarget(GLenum target)
{
    return target == GL_TEXTURE_2D_MULTISAMPLE;
}

bool PackedDepthTexture()
{
    return GLFeatures->StencilShadowsPossible && GLFeatures->HasPackedDepthStencil;
}

GLuint MakeEffectTexture(GLenum target, bool depth, std::uint32_t width, std::uint32_t height)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(target, name);
    GLenum internalFormat = GL_RGB8, format = GL_RGB, type = GL_UNSIGNED_BYTE;
    if (depth) {
        if (PackedDepthTexture()) {
            internalFormat = GL_DEPTH24_STENCIL8;
            format = GL_DEPTH_STENCIL;
            type = GL_UNSIGNED_INT_24_8;
        } else {
            internalFormat = GL_DEPTH_COMPONENT;
            format = GL_DEPTH_COMPONENT;
            type = GL_UNSIGNED_BYTE;
        }
    }
    const auto w = static_cast<GLsizei>(width), h = static_cast<GLsizei>(height);
    if (MultisampleTarget(target)) {
        GLExt.glTexImage2DMultisample(target, GLFeatures->CurrentSampleCount, internalFormat, w, h, GL_FALSE);
    } else {
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(target, GL_TEXTURE_WRAP_S, static_cast<GLint>(GLFeatures->ClampToEdgeMode));
        glTexParameteri(target, GL_TEXTURE_WRAP_T, static_cast<GLint>(GLFeatures->ClampToEdgeMode));
        glTexImage2D(target, 0, static_cast<GLint>(internalFormat), w, h, 0, format, type, nullptr);
    }
    return name;
}

// The texture units an effect reads: unit 0 the image, unit 1 the depth.
void SetEffectUnit(GLenum unit, GLenum target, bool on)
{
    if (GLExt.glActiveTexture)
        GLExt.glActiveTexture(unit);
    if (on) {
        glDisable(GL_TEXTURE_2D);
        if (!MultisampleTarget(target))
            glEnable(target);
    } else if (!MultisampleTarget(target)) {
        glDisable(target);
    }
}

}  // namespace

void TZidariAbstractViewport::SetScreenSpaceAmbientOcclusion(bool value)
{
    if (value == m_screenSpaceAmbientOcclusion)
        return;
    m_screenSpaceAmbientOcclusion = value;
    VisibleChange();
}

std::int32_t TZidariAbstractViewport::ScreenEffectCount()
{
    TZidariScene* mainScene = ManagerMainScene();
    std::int32_t count = mainScene ? mainScene->ScreenEffectsCount() : 0;
    if (m_screenSpaceAmbientOcclusion && m_ambientOcclusionShader)
        ++count;
    return count;
}

TGLSLProgram& TZidariAbstractViewport::ScreenEffectAt(std::int32_t index)
{
    if (m_screenSpaceAmbientOcclusion && m_ambientOcclusionShader) {
        if (index == 0)
            return *m_ambientOcclusionShader;
        --index;
    }
    TZidariScene* mainScene = ManagerMainScene();
    if (!mainScene)
        throw EInternalError("TZidariAbstractViewport.ScreenEffectAt: no effect without a main scene");
    return mainScene->ScreenEffects(index);
}

bool TZidariAbstractViewport::ScreenEffectsNeedDepthTexture()
{
    if (m_screenSpaceAmbientOcclusion && m_ambientOcclusionShader)
        return true;
    TZidariScene* mainScene = ManagerMainScene();
    return mainScene && mainScene->ScreenEffectsNeedDepth();
}

// ---------------------------------------------------------------------------
// Context

void TZidariAbstractViewport::GLContextOpen()
{
    TUIRectangularControl::GLContextOpen();
    if (!m_ambientOcclusionShader && TGLSLProgram::DetectSupport() != TGLSupportLevel::None)
        MakeAmbientOcclusionShader();
}

void TZidariAbstractViewport::MakeAmbientOcclusionShader()
{
    try {
        auto program = std::make_unique<TGLSLProgram>();
        program->AttachShader(TShaderStage::Vertex, ScreenQuadVertexCode());
        program->AttachShader(TShaderStage::Fragment, ScreenEffectHelpersCode(true) + AmbientOcclusionCode);
        program->Link(true);
        program->UniformNotFoundAction = TUniformNotFoundAction::Ignore;
        m_ambientOcclusionShader = std::move(program);
    } catch (const EGLSLError& e) {
        if (Log())
            WritelnLog("GLSL",
                       std::string("Error when initializing GLSL shader for ScreenSpaceAmbientOcclusionShader: ")
                           + e.what());
        m_ambientOcclusionShader.reset();
        m_screenSpaceAmbientOcclusion = false;
    }
}

void TZidariAbstractViewport::GLContextClose()
{
    FreeEffectTargets();
    m_effectTextureTarget = 0;
    m_ambientOcclusionShader.reset();
    GLFreeBuffer(m_effectQuadBuffer);
    TUIRectangularControl::GLContextClose();
}

void TZidariAbstractViewport::FreeEffectTargets()
{
    GLFreeTexture(m_effectTextureA);
    GLFreeTexture(m_effectTextureB);
    GLFreeTexture(m_effectDepthTexture);
    m_effectRenderTarget.reset();
}

// ---------------------------------------------------------------------------
// The frame through the effects

bool TZidariAbstractViewport::PrepareEffectTargets(std::uint32_t width, std::uint32_t height)
{
    const bool needDepth = m_currentEffectsNeedDepth;
    if (m_effectTextureA && m_effectTextureB && (!needDepth || m_effectDepthTexture) && m_effectRenderTarget
        && m_effectTextureWidth == width && m_effectTextureHeight == height)
        return true;
    FreeEffectTargets();
    m_effectTextureTarget =
        GLFeatures->CurrentSampleCount > 1 && GLFeatures->FramebufferMultisampling && GLExt.glTexImage2DMultisample
        ? GL_TEXTURE_2D_MULTISAMPLE
        : GL_TEXTURE_2D;
    m_effectTextureWidth = width;
    m_effectTextureHeight = height;
    m_effectTextureA = MakeEffectTexture(m_effectTextureTarget, false, width, height);
    m_effectTextureB = MakeEffectTexture(m_effectTextureTarget, false, width, height);
    if (needDepth)
        m_effectDepthTexture = MakeEffectTexture(m_effectTextureTarget, true, width, height);

    auto target =
        std::make_unique<TGLRenderToTexture>(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    target->SetTexture(m_effectTextureA, m_effectTextureTarget);
    target->CompleteTextureTarget = m_effectTextureTarget;
    target->MultiSampling = GLFeatures->CurrentSampleCount;
    if (needDepth) {
        target->Buffer = rtbColorAndDepth;
        target->DepthTexture = m_effectDepthTexture;
        target->DepthTextureTarget = m_effectTextureTarget;
    } else {
        target->Buffer = rtbColor;
    }
    // A depth texture without stencil cannot sit on the packed attachment.
    target->Stencil = GLFeatures->HasPackedDepthStencil && (!needDepth || PackedDepthTexture());
    try {
        target->GLContextOpen();
    } catch (const EFramebufferError& e) {
        OnWarning(wtMinor, "Screen effects", std::string("Cannot render to texture for screen effects: ") + e.what());
        FreeEffectTargets();
        m_effectTextureWidth = m_effectTextureHeight = 0;
        return false;
    }
    m_effectRenderTarget = std::move(target);
    if (Log())
        WritelnLogFormat("Screen effects",
                         "Created texture for screen effects, with size %d x %d, with depth texture: %s",
                         {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                          std::string(needDepth ? "True" : "False")});
    return true;
}

bool TZidariAbstractViewport::RenderScreenEffects()
{
    m_currentEffectCount = ScreenEffectCount();
    m_currentEffectsNeedDepth = false;
    const TRectangle rect = Rect();
    if (!GLFeatures || TGLSLProgram::DetectSupport() == TGLSupportLevel::None || rect.Width == 0 || rect.Height == 0
        || !IsTextureSized(rect.Width, rect.Height, tsmAny) || !GLFeatures->MultiTextureEnabled
        || m_currentEffectCount <= 0)
        return false;
    m_currentEffectsNeedDepth = ScreenEffectsNeedDepthTexture();
    if (m_currentEffectsNeedDepth && !GLFeatures->HasDepthTextures)
        return false;
    if (!PrepareEffectTargets(rect.Width, rect.Height))
        return false;

    const auto width = static_cast<GLsizei>(m_effectTextureWidth), height = static_cast<GLsizei>(m_effectTextureHeight);
    if (!FullSize)
        glViewport(0, 0, width, height);

    m_effectRenderTarget->SetTexture(m_effectTextureA, m_effectTextureTarget);
    m_effectRenderTarget->RenderBegin();
    try {
        RenderCompleteView();
    } catch (...) {
        m_effectRenderTarget->RenderEnd();
        throw;
    }
    m_effectRenderTarget->RenderEnd();
    std::swap(m_effectTextureA, m_effectTextureB);

    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    SetEffectUnit(GL_TEXTURE0, m_effectTextureTarget, true);
    if (m_currentEffectsNeedDepth)
        SetEffectUnit(GL_TEXTURE1, m_effectTextureTarget, true);
    const TMatrix4Single savedProjection = CurrentProjectionMatrix();
    SetOrthoProjection(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);

    const auto undo = [&] {
        SetProjectionMatrix(savedProjection);
        if (m_currentEffectsNeedDepth)
            SetEffectUnit(GL_TEXTURE1, m_effectTextureTarget, false);
        SetEffectUnit(GL_TEXTURE0, m_effectTextureTarget, false);
        glPopAttrib();
    };
    try {
        for (std::int32_t i = 0; i < m_currentEffectCount - 1; ++i) {
            m_effectRenderTarget->SetTexture(m_effectTextureA, m_effectTextureTarget);
            m_effectRenderTarget->RenderBegin();
            try {
                DrawEffect(ScreenEffectAt(i));
            } catch (...) {
                m_effectRenderTarget->RenderEnd();
                throw;
            }
            m_effectRenderTarget->RenderEnd();
            std::swap(m_effectTextureA, m_effectTextureB);
        }
        if (!FullSize)
            SetViewportRect(rect);
        DrawEffect(ScreenEffectAt(m_currentEffectCount - 1));
    } catch (...) {
        undo();
        throw;
    }
    undo();
    return true;
}

void TZidariAbstractViewport::DrawEffect(TGLSLProgram& program)
{
    if (!m_effectQuadBuffer) {
        GLExt.glGenBuffers(1, &m_effectQuadBuffer);
        GLExt.glBindBuffer(GL_ARRAY_BUFFER, m_effectQuadBuffer);
        GLExt.glBufferData(GL_ARRAY_BUFFER, sizeof(EffectQuad), EffectQuad, GL_STATIC_DRAW);
    }
    GLExt.glBindBuffer(GL_ARRAY_BUFFER, m_effectQuadBuffer);
    if (GLExt.glActiveTexture)
        GLExt.glActiveTexture(GL_TEXTURE0);
    glBindTexture(m_effectTextureTarget, m_effectTextureB);
    std::uint32_t boundUnits = 1;
    if (m_currentEffectsNeedDepth) {
        GLExt.glActiveTexture(GL_TEXTURE1);
        glBindTexture(m_effectTextureTarget, m_effectDepthTexture);
        boundUnits = 2;
    }

    program.Enable();
    program.SetUniform("screen", std::int32_t{0});
    if (m_currentEffectsNeedDepth)
        program.SetUniform("screen_depth", std::int32_t{1});
    program.SetUniform("screen_width", static_cast<std::int32_t>(m_effectTextureWidth));
    program.SetUniform("screen_height", static_cast<std::int32_t>(m_effectTextureHeight));
    if (&program == m_ambientOcclusionShader.get()) {
        program.SetUniform("near", 1.0f);
        program.SetUniform("far", 1000.0f);
    }
    program.BeforeDrawUniforms(boundUnits);

    // An effect that never reads its texture coordinate has no such attribute.
    std::int32_t attributes[2] = {-1, -1};
    const char* const names[2] = {"vertex", "tex_coord"};
    for (int i = 0; i < 2; ++i) {
        try {
            attributes[i] = program.BindAttributeArray(
                names[i], 0, 2, GL_FLOAT, false, 16, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(8 * i)));
        } catch (const EGLSLAttributeNotFound&) {
        }
    }
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);

    TGLSLProgram::Disable();
    for (const std::int32_t location : attributes)
        if (location >= 0)
            TGLSLProgram::UnbindAttributeArray(location);
    GLExt.glBindBuffer(GL_ARRAY_BUFFER, 0);
    GLExt.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (m_currentEffectsNeedDepth)
        GLExt.glActiveTexture(GL_TEXTURE0);
}
