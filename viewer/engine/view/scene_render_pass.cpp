// One pass of a scene: the shapes of the pass (opaque or transparent) in
// the order the attributes ask for, with the wireframe effects around it.
#include "viewer/engine/view/zidari_scene.h"

#include "viewer/engine/scene/rendering_camera.h"
#include "viewer/engine/render/glsl_program.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"

namespace {

// Writes the depth and its square (the moments of a variance shadow map);
// with ALPHA_TEST the texels below half opacity are dropped.
const char* const DepthMomentsFragmentCode = R"GLSL(
#ifdef ALPHA_TEST
uniform sampler2D tex;
#endif

void main(void)
{
#ifdef ALPHA_TEST
  if (texture2D(tex, gl_TexCoord[0].st).a < 0.5)
    discard;
#endif
  float z = gl_FragCoord.z;
  gl_FragColor = vec4(z, z * z, 0.0, 1.0);
}
)GLSL";

std::unique_ptr<TGLSLProgram> DepthMomentsProgram(bool alphaTest)
{
    auto program = std::make_unique<TGLSLProgram>();
    program->AttachShader(TShaderStage::Fragment,
                          std::string(alphaTest ? "#define ALPHA_TEST\n" : "") + DepthMomentsFragmentCode);
    program->Link(true);
    // The alpha-test variant reads unit 0; the texture stays bound by the renderer.
    program->UniformNotFoundAction = TUniformNotFoundAction::Ignore;
    return program;
}

bool UsesBlending(TGLShape& shape)
{
    if (!shape.BlendingNeededKnown) {
        shape.BlendingNeeded = shape.NeedsBlending();
        shape.BlendingNeededKnown = true;
    }
    return shape.BlendingNeeded;
}

// Restores the attributes' draw mode on every way out.
class TDrawModeKeeper {
public:
    explicit TDrawModeKeeper(TRenderingAttributes& attributes) : m_attributes(attributes), m_mode(attributes.DrawMode())
    {
    }
    ~TDrawModeKeeper() { m_attributes.SetDrawMode(m_mode); }

private:
    TRenderingAttributes& m_attributes;
    TDrawMode m_mode;
};

// Restores the attributes' custom programs on every way out.
class TCustomProgramsKeeper {
public:
    explicit TCustomProgramsKeeper(TRenderingAttributes& attributes)
        : m_attributes(attributes), m_program(attributes.OverrideProgram),
          m_alphaTest(attributes.OverrideProgramAlphaTest)
    {
    }
    ~TCustomProgramsKeeper()
    {
        m_attributes.OverrideProgram = m_program;
        m_attributes.OverrideProgramAlphaTest = m_alphaTest;
    }

private:
    TRenderingAttributes& m_attributes;
    TGLSLProgram* m_program;
    TGLSLProgram* m_alphaTest;
};

}  // namespace

void TZidariScene::RenderPass(const TShapeTest& test, const TFrustum& frustum, TRenderParams& params)
{
    TSceneRenderingAttributes& attributes = Attributes();
    const TRenderingTargetKind target = ActiveRenderingCamera().TargetKind;
    TDrawModeKeeper mode(attributes);
    if (target == ctShadowMap || target == ctVarianceShadowMap)
        attributes.SetDrawMode(dmDepthOnly);
    TCustomProgramsKeeper programs(attributes);
    if (target == ctVarianceShadowMap) {
        if (!m_depthMomentsShader)
            m_depthMomentsShader = DepthMomentsProgram(false);
        if (!m_depthMomentsShaderAlphaTest)
            m_depthMomentsShaderAlphaTest = DepthMomentsProgram(true);
        attributes.OverrideProgram = m_depthMomentsShader.get();
        attributes.OverrideProgramAlphaTest = m_depthMomentsShaderAlphaTest.get();
    }
    RenderWireframeEffect(test, frustum, params);
}

void TZidariScene::RenderWireframeEffect(const TShapeTest& test, const TFrustum& frustum, TRenderParams& params)
{
    TSceneRenderingAttributes& attributes = Attributes();
    switch (attributes.WireframeEffect) {
    case weNormal: RenderPassBody(test, frustum, params); break;
    case weWireframeOnly: RenderWireframePass(test, frustum, params, attributes.DrawMode() == dmOneColor); break;
    case weSolidWireframe:
        glPushAttrib(GL_POLYGON_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        glEnable(GL_POLYGON_OFFSET_POINT);
        glPolygonOffset(1, 1);
        RenderPassBody(test, frustum, params);
        glPopAttrib();
        RenderWireframePass(test, frustum, params, true);
        break;
    case weSilhouette:
        RenderPassBody(test, frustum, params);
        glPushAttrib(GL_POLYGON_BIT);
        glEnable(GL_POLYGON_OFFSET_LINE);
        glPolygonOffset(5, 5);
        // With culling on, only the back faces are outlined.
        if (attributes.DrawMode() == dmOneColor)
            glFrontFace(GL_CW);
        RenderWireframePass(test, frustum, params, true);
        glPopAttrib();
        break;
    default: throw EInternalError("Render: Attributes.WireframeEffect ?");
    }
}

void TZidariScene::RenderWireframePass(const TShapeTest& test, const TFrustum& frustum, TRenderParams& params,
                                       bool useColor)
{
    TSceneRenderingAttributes& attributes = Attributes();
    glPushAttrib(GL_POLYGON_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    TDrawModeKeeper mode(attributes);
    if (useColor) {
        SetGLColorRGB(attributes.OutlineColor);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        attributes.SetDrawMode(dmOneColor);
    }
    try {
        RenderPassBody(test, frustum, params);
    } catch (...) {
        glPopAttrib();
        throw;
    }
    glPopAttrib();
}

void TZidariScene::RenderPassBody(const TShapeTest& test, const TFrustum& frustum, TRenderParams& params)
{
    TSceneRenderingAttributes& attributes = Attributes();
    if (!params.TransparentPass && params.PassIndex == 0) {
        params.ShapesVisible += ActiveVisibleShapeCount();
        UpdateVisibilitySensors(frustum);
    }
    m_boxState.End();

    TLightFilter lightFilter;
    if (params.InShadowPass)
        lightFilter = [](const TLightInstance& light, bool& lightOn) {
            if (auto* node = dynamic_cast<TAbstractLightNode*>(light.Node); node && node->FdShadowVolumes->Value())
                lightOn = false;
        };

    const bool pushed = !params.ExtraTransformIsIdentity;
    if (pushed) {
        glPushMatrix();
        GLMultMatrix(params.ExtraTransform);
    }

    m_renderer->BeginPass(params.BaseLights(this), std::move(lightFilter), params.PassIndex);
    // The opaque shapes in their order, nothing set between two draws but by the renderer.
    if (!params.TransparentPass && !attributes.UseOcclusionQuery() && !attributes.UseHierarchicalOcclusionQuery()
        && !attributes.ShowHierarchicalQueryResults && !attributes.VertexColorCallback().Call
        && !attributes.RadianceTransferCallback().Call) {
        m_renderer->SkipRepeatedDraws();
        m_renderer->KeepArraysBetweenDraws();
    }
    try {
        const auto activeVisible = [this](const std::function<void(TGLShape&)>& visit) {
            ShapeTree().VisitShapes([&visit](TShape* shape) { visit(*static_cast<TGLShape*>(shape)); }, true, true,
                                    false);
        };
        if (attributes.DrawMode() != dmComplete) {
            DrawAllAsOpaque(test, params);
        } else if (!params.TransparentPass && attributes.UseHierarchicalOcclusionQuery()
                   && !attributes.ShowHierarchicalQueryResults && ActiveRenderingCamera().TargetKind == ctScreen
                   && OctreeRendering()) {
            // The blended shapes are the transparent pass's, sorted and blended there as without culling.
            const bool blendedLater = attributes.BlendTransparent();
            m_occlusionRenderer->Render(
                [this, &params, blendedLater](TGLShape& shape) {
                    if (!blendedLater || !UsesBlending(shape))
                        DrawWithTests(shape, params);
                },
                frustum, params, m_boxState);
        } else if (attributes.BlendTransparent() && !params.TransparentPass) {
            if (CameraViewKnown() && attributes.UseOcclusionQuery()) {
                m_sortedShapes.Clear();
                activeVisible([&](TGLShape& shape) {
                    if (!UsesBlending(shape) && (!test || test(shape)))
                        m_sortedShapes.Add(&shape);
                });
                m_sortedShapes.SortNearFirst(CameraPosition());
                for (std::int32_t i = 0; i < m_sortedShapes.Count(); ++i)
                    DrawWithTests(*static_cast<TGLShape*>(m_sortedShapes.GetItem(i)), params);
            } else {
                activeVisible([&](TGLShape& shape) {
                    if (!UsesBlending(shape))
                        DrawWithAllTests(shape, test, params);
                });
            }
        } else if (attributes.BlendTransparent()) {
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            if (!m_blending || m_blending->DefaultSourceFactor() != attributes.DefaultBlendSource()
                || m_blending->DefaultDestinationFactor() != attributes.DefaultBlendDestination())
                m_blending = std::make_unique<TBlendingRenderer>(attributes.DefaultBlendSource(),
                                                                 attributes.DefaultBlendDestination());
            m_blending->BeginBlendedPass();
            if (CameraViewKnown() && attributes.SortTransparentShapes()) {
                m_sortedShapes.Clear();
                activeVisible([&](TGLShape& shape) {
                    if (UsesBlending(shape) && (!test || test(shape)))
                        m_sortedShapes.Add(&shape);
                });
                m_sortedShapes.SortFarFirst(CameraPosition());
                for (std::int32_t i = 0; i < m_sortedShapes.Count(); ++i) {
                    auto& shape = *static_cast<TGLShape*>(m_sortedShapes.GetItem(i));
                    m_blending->ApplyShapeBlending(shape);
                    DrawWithTests(shape, params);
                }
            } else {
                activeVisible([&](TGLShape& shape) {
                    if (!UsesBlending(shape) || (test && !test(shape)))
                        return;
                    m_blending->ApplyShapeBlending(shape);
                    DrawWithTests(shape, params);
                });
            }
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        } else {
            DrawAllAsOpaque(test, params);
        }
    } catch (...) {
        m_boxState.End();
        m_renderer->EndPass();
        if (pushed)
            glPopMatrix();
        throw;
    }
    m_boxState.End();
    m_renderer->EndPass();
    if (pushed)
        glPopMatrix();
}

void TZidariScene::DrawAllAsOpaque(const TShapeTest& test, TRenderParams& params)
{
    if (params.TransparentPass)
        return;
    ShapeTree().VisitShapes([&](TShape* shape) { DrawWithAllTests(*static_cast<TGLShape*>(shape), test, params); },
                            true, true, false);
}

void TZidariScene::DrawWithAllTests(TGLShape& shape, const TShapeTest& test, TRenderParams& params)
{
    if (!test || test(shape))
        DrawWithTests(shape, params);
}

void TZidariScene::DrawWithTests(TGLShape& shape, TRenderParams& params)
{
    if (&shape == ShapeNotRendered || (OnlyShadowCasters && !shape.CastsShadow()))
        return;
    TSceneRenderingAttributes& attributes = Attributes();
    if (attributes.UseOcclusionQuery() && ActiveRenderingCamera().TargetKind == ctScreen) {
        RenderShapeWithOcclusionQuery(
            shape, [this, &params](TGLShape& s) { DrawShape(s, params); }, params, m_boxState);
    } else if (attributes.ShowHierarchicalQueryResults && attributes.HierarchicalOcclusionQueries) {
        if (m_occlusionRenderer->WasRenderedThisFrame(shape))
            DrawShape(shape, params);
    } else {
        DrawShape(shape, params);
    }
}

void TZidariScene::DrawShape(TGLShape& shape, TRenderParams& params)
{
    m_boxState.End();
    if (params.PassIndex == 0)
        ++params.ShapesRendered;
    if ((Attributes().VertexColorCallback().Call || Attributes().RadianceTransferCallback().Call) && shape.ArraysEntry)
        shape.ArraysEntry->ReleaseArraysEntry(AllBufferKinds);
    m_renderer->DrawShape(shape, ShapeFog(shape));
}

void TZidariScene::UpdateVisibilitySensors(const TFrustum& frustum)
{
    TVisibilitySensors& sensors = VisibilitySensorInstances();
    if (sensors.Count() == 0 || !ProcessEvents())
        return;
    BeginChangesSchedule();
    try {
        for (std::int32_t i = 0; i < sensors.Count(); ++i) {
            auto* sensor = dynamic_cast<TVisibilitySensorNode*>(sensors.Items(i));
            if (!sensor || !sensor->FdEnabled->Value())
                continue;
            NextTimeTick();
            bool visible = false;
            if (const std::vector<TVisibilitySensorInstance*>* instances = sensors.Instances(sensor, false))
                for (const TVisibilitySensorInstance* instance : *instances)
                    if (frustum.BoxMayCollide(instance->WorldBox)) {
                        visible = true;
                        break;
                    }
            sensor->SetIsActive(visible, CurrentWorldTime());
        }
    } catch (...) {
        EndChangesSchedule();
        throw;
    }
    EndChangesSchedule();
}
