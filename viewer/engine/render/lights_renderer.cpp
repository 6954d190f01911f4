#include "viewer/engine/render/lights_renderer.h"

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/scene/rendering_camera.h"
#include "viewer/engine/render/shader_generation.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_camera_light_nodes.h"
#include "viewer/engine/x3d/x3d_node_class_cast.h"

TVRMLGLLightsRenderer::TVRMLGLLightsRenderer(TLightFilter lightFilter) : m_lightFilter(std::move(lightFilter))
{
    m_slotContents.assign(static_cast<std::size_t>(GLFeatures ? GLFeatures->MaxLights : 0), TSlot{});
}

void TVRMLGLLightsRenderer::ApplyLights(const TLightInstancesList* passLights, const TLightInstancesList* shapeLights,
                                        TShader* shader)
{
    const auto maxLights = static_cast<std::int32_t>(m_slotContents.size());
    if (maxLights == 0)
        return;
    std::int32_t n = 0;
    if (passLights) {
        ApplyLightList(*passLights, n, shader);
        if (n >= maxLights)
            return;
    }
    if (shapeLights) {
        ApplyLightList(*shapeLights, n, shader);
        if (n >= maxLights)
            return;
    }
    for (std::int32_t i = n; i < maxLights; ++i)
        if (SlotNeedsUpdate(i, nullptr))
            glDisable(GL_LIGHT0 + static_cast<GLenum>(i));
    m_slotsValid = true;
}

void TVRMLGLLightsRenderer::ApplyLightList(const TLightInstancesList& lights, std::int32_t& n, TShader* shader)
{
    const auto maxLights = static_cast<std::int32_t>(m_slotContents.size());
    for (std::int32_t i = 0; i < lights.Count() && n < maxLights; ++i) {
        const TLightInstance& light = lights.L()[i];
        auto* node = X3DNodeAs<TAbstractLightNode>(light.Node);
        if (!node)
            continue;
        bool lightOn = node->FdOn->Value();
        if (m_lightFilter)
            m_lightFilter(light, lightOn);
        if (!lightOn)
            continue;
        if (SlotNeedsUpdate(n, &light))
            SendLight(n, light);
        if (shader)
            shader->EnableLight(n, light);
        ++n;
    }
}

bool TVRMLGLLightsRenderer::SlotNeedsUpdate(std::int32_t index, const TLightInstance* light)
{
    TSlot& slot = m_slotContents[static_cast<std::size_t>(index)];
    const bool kept = m_slotsValid
        && ((!slot.Lit && !light)
            || (slot.Lit && light && slot.Node == light->Node
                && MatricesPerfectlyEqual(slot.Transform, light->Transform)));
    if (kept) {
        ++SlotsKept;
        return false;
    }
    ++SlotsSent;
    slot = light ? TSlot{true, light->Node, light->Transform} : TSlot{};
    return true;
}

namespace {

// Restores the modelview matrix however the set-up ends.
class TMatrixGuard {
public:
    TMatrixGuard() { glPushMatrix(); }
    ~TMatrixGuard() { glPopMatrix(); }
    TMatrixGuard(const TMatrixGuard&) = delete;
    TMatrixGuard& operator=(const TMatrixGuard&) = delete;
};

TVector4Single WithAlpha(const TVector3Single& c)
{
    return {c[0], c[1], c[2], 1};
}
TVector3Single Scaled(const TVector3Single& c, float s)
{
    return {c[0] * s, c[1] * s, c[2] * s};
}

}  // namespace

void TVRMLGLLightsRenderer::SendLight(std::int32_t number, const TLightInstance& light)
{
    const GLenum l = GL_LIGHT0 + static_cast<GLenum>(number);
    auto* node = static_cast<TAbstractLightNode*>(light.Node);
    {
        TMatrixGuard guard;
        if (light.WorldCoordinates)
            GLLoadMatrix(ActiveRenderingCamera().ViewMatrix());
        GLMultMatrix(light.Transform);
        GLLightv(l, GL_POSITION, node->HomogeneousPosition());
        if (X3DNodeAs<TAbstractDirectionalLightNode>(node) || X3DNodeAs<TAbstractPointLightNode>(node)) {
            glLighti(l, GL_SPOT_CUTOFF, 180);
        } else if (auto* spot = X3DNodeAs<TSpotLightNode>(node)) {
            GLLightv(l, GL_SPOT_DIRECTION, spot->FdDirection->Value());
            glLightf(l, GL_SPOT_EXPONENT, spot->SpotExponentApprox());
            glLightf(l, GL_SPOT_CUTOFF, spot->SpotCutoffDegrees());
        } else if (auto* spot1 = X3DNodeAs<TSpotLightNode_1>(node)) {
            GLLightv(l, GL_SPOT_DIRECTION, spot1->FdDirection->Value());
            glLightf(l, GL_SPOT_EXPONENT, spot1->SpotExponent());
            glLightf(l, GL_SPOT_CUTOFF, spot1->SpotCutoffDegrees());
        } else {
            throw EInternalError("Unknown light node class");
        }
        auto* positional = X3DNodeAs<TAbstractPositionalLightNode>(node);
        const TVector3Single attenuation = positional ? positional->FdAttenuation->Value() : TVector3Single{0, 0, 0};
        if (positional && (attenuation[0] != 0 || attenuation[1] != 0 || attenuation[2] != 0)) {
            glLightf(l, GL_CONSTANT_ATTENUATION, attenuation[0]);
            glLightf(l, GL_LINEAR_ATTENUATION, attenuation[1]);
            glLightf(l, GL_QUADRATIC_ATTENUATION, attenuation[2]);
        } else {
            glLightf(l, GL_CONSTANT_ATTENUATION, 1);
            glLightf(l, GL_LINEAR_ATTENUATION, 0);
            glLightf(l, GL_QUADRATIC_ATTENUATION, 0);
        }
    }
    const TVector3Single& color = node->FdColor->Value();
    const TVector4Single diffuse = WithAlpha(Scaled(color, node->FdIntensity->Value()));
    const float ambientIntensity = node->FdAmbientIntensity->Value();
    const TVector4Single ambient = ambientIntensity >= 0 ? WithAlpha(Scaled(color, ambientIntensity)) : diffuse;
    GLLightv(l, GL_AMBIENT, ambient);
    GLLightv(l, GL_DIFFUSE, diffuse);
    GLLightv(l, GL_SPECULAR, diffuse);
    glEnable(l);
}
