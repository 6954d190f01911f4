#include "viewer/engine/render/gl_renderer.h"

#include "viewer/engine/base/gl/gl_version.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/render/bump_mapping_renderer.h"
#include "viewer/engine/render/coordinate_renderers.h"
#include "viewer/engine/render/glsl_program.h"
#include "viewer/engine/render/shader_generation.h"
#include "viewer/engine/render/text_renderers.h"
#include "viewer/engine/render/texture_node_renderers.h"
#include "viewer/engine/render/x3d_glsl_program.h"
#include "viewer/engine/scene/arrays_generator.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shader_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_property_nodes.h"
#include "viewer/engine/x3d/x3d_node_class_cast.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

// ---------------------------------------------------------------------------
// TX3DRendererShape

TX3DRendererShape::~TX3DRendererShape()
{
    ReleaseArraysEntry();
}

void TX3DRendererShape::ReleaseArraysEntry()
{
    if (ArraysEntry && ArraysRenderer)
        ArraysRenderer->ContextCache().Shape_DecReference(ArraysEntry);
    ArraysEntry = nullptr;
    ArraysRenderer = nullptr;
    for (TShaderProgramCache::TItem*& item : PassPrograms)
        if (item && ProgramsCache)
            ProgramsCache->Program_DecReference(item);
    PassPrograms[0] = PassPrograms[1] = nullptr;
    ProgramsCache = nullptr;
}

// ---------------------------------------------------------------------------
// Construction, passes

TGLRenderer::TGLRenderer(TRenderingAttributes::TClass attributesClass, TGLRendererContextCache* contextCache)
    : m_attributes(attributesClass()), m_contextCache(contextCache),
      m_textureRenderers(std::make_unique<TGLTextureNodes>()),
      m_normalMapRenderers(std::make_unique<TBumpMappingRendererList>()), m_shaderBuilder(std::make_unique<TShader>())
{
}

TGLRenderer::~TGLRenderer()
{
    // Without a context its names are gone already.
    if (GLFeatures)
        UnprepareAll();
}

void TGLRenderer::PrepareShapeForDrawing(TX3DGraphTraverseState& state)
{
    if (const TOutlineFontData* font = TextFontOfState(state))
        HeldFont(*font);
    TX3DNode* texture = state.GetTexture();
    m_textureRenderers->PrepareNode(&state, texture, *this);
    auto* shapeNode = X3DNodeAs<TAbstractShapeNode>(state.ShapeNode);
    TAppearanceNode* appearance = shapeNode ? shapeNode->GetAppearance() : nullptr;
    m_normalMapRenderers->PrepareAppearance(state, *this);
    if (appearance) {
        for (TMFNode* list : {appearance->FdEffects, static_cast<TMFNode*>(appearance->FdShaders)})
            for (std::int32_t i = 0; i < list->Count(); ++i)
                m_textureRenderers->PrepareFieldTextures(list->GetItem(i), &state, *this);
    }
    // The shader code of a group's and a light's effects samples their
    // textures too, so those must be ready as much as the appearance's.
    if (const TX3DNodeList* groupEffects = state.Effects())
        for (std::int32_t i = 0; i < groupEffects->Count(); ++i)
            m_textureRenderers->PrepareFieldTextures((*groupEffects)[i], &state, *this);
    if (const TLightInstancesList* lights = state.Lights())
        for (std::int32_t l = 0; l < lights->Count(); ++l)
            if (auto* light = X3DNodeAs<TAbstractLightNode>((*lights)[l].Node))
                for (std::int32_t i = 0; i < light->FdEffects->Count(); ++i)
                    m_textureRenderers->PrepareFieldTextures(light->FdEffects->GetItem(i), &state, *this);
    if (auto* textureNode = X3DNodeAs<TAbstractTextureNode>(texture)) {
        for (std::int32_t i = 0; i < textureNode->FdEffects->Count(); ++i)
            m_textureRenderers->PrepareFieldTextures(textureNode->FdEffects->GetItem(i), &state, *this);
        if (auto* multi = X3DNodeAs<TMultiTextureNode>(texture))
            for (std::int32_t c = 0; c < multi->FdTexture->Count(); ++c)
                if (auto* child = X3DNodeAs<TAbstractTextureNode>(multi->FdTexture->GetItem(c)))
                    for (std::int32_t i = 0; i < child->FdEffects->Count(); ++i)
                        m_textureRenderers->PrepareFieldTextures(child->FdEffects->GetItem(i), &state, *this);
    }
}

void TGLRenderer::ReleaseTexture(TX3DNode* textureNode)
{
    m_textureRenderers->ReleaseNode(textureNode);
}

TGLOutlineFont& TGLRenderer::HeldFont(const TOutlineFontData& fontData)
{
    if (m_heldFonts.count(&fontData) != 0)
        return m_contextCache->OutlineFont(fontData);
    // Marked only once the cache gave the reference.
    TGLOutlineFont& font = m_contextCache->OutlineFont_IncReference(fontData);
    m_heldFonts.insert(&fontData);
    return font;
}

void TGLRenderer::UnprepareAll()
{
    for (const TOutlineFontData* font : std::exchange(m_heldFonts, {}))
        m_contextCache->OutlineFont_DecReference(*font);
    // The normal maps first: they give their textures back to the texture renderers.
    m_normalMapRenderers->ReleaseAll();
    m_textureRenderers->ReleaseAll();
    m_effectPrograms.clear();
}

void TGLRenderer::ReleaseEffectProgram(const TX3DGLSLProgram* program)
{
    std::erase_if(m_effectPrograms, [program](const auto& item) { return item.get() == program; });
}

void TGLRenderer::PrepareEffectNode(TScreenEffectNode& node)
{
    if (node.ShaderLoaded)
        return;
    node.ShaderLoaded = true;
    // Prepared again after a switch of enabled: the earlier program goes.
    if (node.Shader) {
        ReleaseEffectProgram(node.Shader);
        node.Shader = nullptr;
    }
    if (!node.FdEnabled->Value())
        return;
    TX3DGraphTraverseState& state = node.StateForShaderPrepare();
    for (std::int32_t i = 0; i < node.FdShaders->Count(); ++i)
        m_textureRenderers->PrepareFieldTextures(node.FdShaders->GetItem(i), &state, *this);
    TShader shader;
    TComposedShaderNode* shaderNode = nullptr;
    if (!shader.UseShaderNodeCode(*node.FdShaders, shaderNode))
        return;
    auto program = std::make_unique<TX3DGLSLProgram>(*this);
    try {
        shader.SetupScreenEffect(node.FdNeedsDepth->Value());
        shader.GenerateAndLink(*program);
    } catch (const EGLSLError& e) {
        OnWarning(wtMinor, "VRML/X3D", std::string("Cannot use GLSL shader for ScreenEffect: ") + e.what());
        return;
    }
    program->UniformNotFoundAction = TUniformNotFoundAction::Ignore;
    node.Shader = program.get();
    m_effectPrograms.push_back(std::move(program));
}

TNormalMapMethod TGLRenderer::NormalMappingInEffect() const
{
    if (m_attributes->NormalMapMethod() != nmNone && m_attributes->TexturesEnabled()
        && m_attributes->DrawMode() == dmComplete && GLFeatures && GLFeatures->MultiTextureEnabled
        && TGLSLProgram::DetectSupport() != TGLSupportLevel::None)
        return m_attributes->NormalMapMethod();
    return nmNone;
}

void TGLRenderer::BeginPass(const TLightInstancesList* globalLights, TLightFilter lightEvent, std::int32_t passIndex)
{
    m_globalLights = globalLights;
    m_passIndex = passIndex;
    // What other code drew between the passes may have changed any of it.
    m_materialSent = false;
    m_keepArrays = false;
    ResetGLState(true);
    glPushMatrix();
    m_lightsDrawer = std::make_unique<TVRMLGLLightsRenderer>(std::move(lightEvent));
}

void TGLRenderer::EndPass()
{
    m_repeatedDraws.End();
    m_keepArrays = false;
    DisableCoordinateArrays();
    m_materialSent = false;
    m_lightsDrawer.reset();
    m_lastFog = nullptr;
    m_lastFogKnown = false;
    m_fog.FogOn = false;
    glPopMatrix();
    ResetGLState(false);
    // Through the program class, so that its record of the current program stays true.
    TGLSLProgram::Disable();
}

void TGLRenderer::SkipRepeatedDraws()
{
    if (RepeatedDrawsMayBeSkipped)
        m_repeatedDraws.Begin();
}

void TGLRenderer::VerticesDrawn(std::int64_t count, bool filledFaces)
{
    m_shapeDrewVertices = true;
    m_shapeDrewOnlyFaces = m_shapeDrewOnlyFaces && filledFaces;
    // Small enough that the queue fits in memory reused from the previous
    // flush, large enough that a frame has few flushes.
    constexpr std::int64_t VerticesPerFlush = std::int64_t{1} << 16;
    m_verticesQueued += count;
    if (m_verticesQueued < VerticesPerFlush)
        return;
    glFlush();
    m_verticesQueued = 0;
}

void TGLRenderer::ResetGLState(bool beginning)
{
    const TRenderingAttributes& a = *m_attributes;
    for (std::int32_t unit = 0; unit < GLFeatures->TextureUnitCount; ++unit)
        ClearTextureUnit(unit);
    if (GLFeatures->MultiTextureEnabled) {
        SelectTextureUnit(0);
        GLExt.glClientActiveTexture(GL_TEXTURE0);
    }
    glMatrixMode(GL_MODELVIEW);
    glPointSize(a.PointSizePixels);
    if (beginning) {
        m_currentLineWidth = a.LineWidthPixels;
        glLineWidth(m_currentLineWidth);
        m_lineType = 0;
        glDisable(GL_LINE_STIPPLE);
    } else {
        ApplyLineWidth(a.LineWidthPixels);
        ApplyLineType(0);
    }
    m_currentCulling = 0;
    glDisable(GL_CULL_FACE);
    SetGLCapability(GL_DEPTH_TEST, beginning && a.DepthTestEnabled);

    if (a.DrawMode() == dmComplete || a.DrawMode() == dmDepthOnly) {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        glDisable(GL_TEXTURE_GEN_Q);
        m_currentAlphaTestOn = false;
        glDisable(GL_ALPHA_TEST);
        if (beginning)
            glAlphaFunc(GL_GEQUAL, 0.5f);
    }
    if (a.DrawMode() == dmComplete) {
        glDisable(GL_COLOR_MATERIAL);
        SetGLCapability(GL_NORMALIZE, beginning);
        if (!(GLVersion && GLVersion->UnreliableTwoSidedLighting))
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
        m_currentSmooth = true;
        glShadeModel(GL_SMOOTH);
        if (beginning) {
            m_currentLightingOn = a.LightingEnabled;
            SetGLCapability(GL_LIGHTING, m_currentLightingOn);
        } else {
            glDisable(GL_LIGHTING);
            for (std::int32_t i = 0; i < GLFeatures->MaxLights; ++i)
                glDisable(GL_LIGHT0 + static_cast<GLenum>(i));
        }
        glDisable(GL_FOG);
        if (beginning)
            glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    }
}

// ---------------------------------------------------------------------------
// Helpers and remembered state

void TGLRenderer::SelectTextureUnit(std::int32_t unit)
{
    if (GLFeatures->MultiTextureEnabled)
        GLExt.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
}

void TGLRenderer::ClearTextureUnit(std::int32_t unit)
{
    SelectTextureUnit(unit);
    GLEnableTexture(ttNone);
}

void TGLRenderer::PushTexMatrixUnit(std::int32_t unit)
{
    if (unit < static_cast<std::int32_t>(m_texMatrixUnitsPushed))
        return;
    if (std::find(m_extraTexMatrixUnits.begin(), m_extraTexMatrixUnits.end(), unit) != m_extraTexMatrixUnits.end())
        return;
    glPushMatrix();
    if (unit == static_cast<std::int32_t>(m_texMatrixUnitsPushed))
        ++m_texMatrixUnitsPushed;
    else
        m_extraTexMatrixUnits.push_back(unit);
}

void TGLRenderer::SetCullFace(std::int32_t value)
{
    if (value < 0 || value > 2)
        throw EInternalError("SetCullFace:Value?");
    if (value == m_currentCulling)
        return;
    m_currentCulling = value;
    if (value == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glCullFace(value == 1 ? GL_BACK : GL_FRONT);
        glEnable(GL_CULL_FACE);
    }
}

void TGLRenderer::ApplySmoothShading(bool value)
{
    if (value == m_currentSmooth)
        return;
    m_currentSmooth = value;
    glShadeModel(value ? GL_SMOOTH : GL_FLAT);
}

void TGLRenderer::ApplyLightingSwitch(bool value)
{
    if (value == m_currentLightingOn)
        return;
    m_currentLightingOn = value;
    SetGLCapability(GL_LIGHTING, value);
}

void TGLRenderer::ApplyAlphaTestSwitch(bool value)
{
    if (value == m_currentAlphaTestOn)
        return;
    m_currentAlphaTestOn = value;
    SetGLCapability(GL_ALPHA_TEST, value);
}

void TGLRenderer::ApplyLineWidth(float value)
{
    if (value == m_currentLineWidth)
        return;
    m_currentLineWidth = value;
    glLineWidth(value);
}

void TGLRenderer::ApplyLineType(std::int32_t value)
{
    static constexpr GLushort Patterns[] = {0xFFFF, 0x00FF, 0xCCCC, 0xFFCC, 0xFCCC};
    if (value < 0 || value > 4)
        throw EInternalError("LineType?");
    if (value == m_lineType)
        return;
    m_lineType = value;
    if (value == 0) {
        glDisable(GL_LINE_STIPPLE);
    } else {
        glLineStipple(1, Patterns[value]);
        glEnable(GL_LINE_STIPPLE);
    }
}

void TGLRenderer::ApplyMaterial(const TSentMaterial& material)
{
    // Compared as bits: a different zero or a NaN is sent as given.
    if (m_materialSent && KeptStateMayBeReused && std::memcmp(&material, &m_sentMaterial, sizeof(TSentMaterial)) == 0)
        return;
    m_sentMaterial = material;
    m_materialSent = true;
    GLMaterialv(GL_FRONT_AND_BACK, GL_AMBIENT, material.Ambient);
    GLMaterialv(GL_FRONT_AND_BACK, GL_DIFFUSE, material.Diffuse);
    GLMaterialv(GL_FRONT_AND_BACK, GL_SPECULAR, material.Specular);
    GLMaterialv(GL_FRONT_AND_BACK, GL_EMISSION, material.Emission);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.Shininess);
}

void TGLRenderer::EnableCoordinateArrays()
{
    if (m_coordinateArraysOn)
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    m_coordinateArraysOn = true;
}

void TGLRenderer::PointCoordinateArrays(GLuint buffer, TGeometryArrays& arrays)
{
    EnableCoordinateArrays();
    if (m_keepArrays && buffer != 0 && buffer == m_pointedBuffer)
        return;
    // Client memory is read through no buffer.
    if (buffer != 0 || m_buffersLeftBound)
        GLExt.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexPointer(3, GL_FLOAT, TGeometryArrays::CoordinateStride, arrays.PositionBase());
    glNormalPointer(GL_FLOAT, TGeometryArrays::CoordinateStride, arrays.NormalBase());
    m_pointedBuffer = m_keepArrays ? buffer : 0;
    ++m_coordinateArraysPointed;
}

void TGLRenderer::BindIndexBuffer(GLuint buffer)
{
    if (buffer != 0 || m_buffersLeftBound)
        GLExt.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

void TGLRenderer::CoordinateArraysDrawn()
{
    if (!m_keepArrays)
        DisableCoordinateArrays();
}

void TGLRenderer::BufferDrawDone()
{
    if (m_keepArrays) {
        m_buffersLeftBound = true;
        return;
    }
    GLExt.glBindBuffer(GL_ARRAY_BUFFER, 0);
    GLExt.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_buffersLeftBound = false;
}

void TGLRenderer::DisableCoordinateArrays()
{
    // What draws next (text, other code after the pass) reads client memory.
    if (m_buffersLeftBound) {
        GLExt.glBindBuffer(GL_ARRAY_BUFFER, 0);
        GLExt.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m_buffersLeftBound = false;
    }
    m_pointedBuffer = 0;
    if (!m_coordinateArraysOn)
        return;
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    m_coordinateArraysOn = false;
}

void TGLRenderer::WarnOnce(const TX3DNode* node, int kind, const std::string& message)
{
    if (m_warningsDone.emplace(node, message).second)
        OnWarning(kind, "VRML/X3D", message);
}

// ---------------------------------------------------------------------------
// The shape chain

bool TGLRenderer::ShadersUsed() const
{
    if (m_attributes->DrawMode() != dmComplete)
        return false;
    return m_attributes->ShaderUse() == suAlways
        || (m_attributes->ShaderUse() == suWhenNeeded && m_shaderBuilder->NeedsShaderPipeline);
}

void TGLRenderer::DrawShape(TX3DRendererShape& shape, IAbstractFogObject* fog)
{
    // A geometry that cannot be drawn leaves its shape out, never the frame.
    if (shape.GeometryFailed() || (PreparingCount == 0 && m_repeatedDraws.Repeats(shape, fog)))
        return;
    m_shapeDrewVertices = false;
    m_shapeDrewOnlyFaces = true;
    try {
        DrawShapeChain(shape, fog);
    } catch (const std::exception& e) {
        shape.NoteGeometryFailure(e);
        m_shapeDrewVertices = false;
    }
    m_repeatedDraws.Drawn(shape, fog, m_shapeDrewVertices && m_shapeDrewOnlyFaces && PreparingCount == 0);
}

void TGLRenderer::DrawShapeChain(TX3DRendererShape& shape, IAbstractFogObject* fog)
{
    TShader& shader = *m_shaderBuilder;
    shader.Clear();
    shader.ShapeBox = shape.BoundingBox();
    shader.ShadowFilterKind = static_cast<std::int32_t>(m_attributes->ShadowMapSampling());
    if (auto* shapeNode = X3DNodeAs<TShapeNode>(shape.ShapeNode()); shapeNode && shapeNode->FdShading->IsPhong())
        shader.NeedsShaderPipeline = true;
    RenderShapeLineStyle(shape, fog);
}

void TGLRenderer::RenderShapeLineStyle(TX3DRendererShape& shape, IAbstractFogObject* fog)
{
    TAbstractShapeNode* shapeNode = shape.ShapeNode();
    TLinePropertiesNode* lineProperties = shapeNode ? shapeNode->GetLineProperties() : nullptr;
    float width = m_attributes->LineWidthPixels;
    std::int32_t type = 0;
    if (lineProperties && lineProperties->FdApplied->Value()) {
        width = std::max(1.0f, lineProperties->FdLinewidthScaleFactor->Value() * m_attributes->LineWidthPixels);
        type = std::clamp(lineProperties->FdLinetype->Value() - 1, 0, 4);
    }
    ApplyLineWidth(width);
    ApplyLineType(type);
    RenderShapeMaterialColors(shape, fog);
}

namespace {

struct TMaterialColors {
    TVector4Single Ambient{0, 0, 0, 1}, Diffuse{1, 1, 1, 1}, Specular{0, 0, 0, 1}, Emissive{0, 0, 0, 1};
    TVector3Single Unlit{1, 1, 1};
    float ShininessExp = 0;
    float Opacity = 1;
};

TVector4Single Rgba(const TVector3Single& c, float alpha = 1)
{
    return {c[0], c[1], c[2], alpha};
}

// A shape without Shape node whose state carries a VRML 1.0 Material.
TMaterialNode_1* Vrml1Material(TX3DRendererShape& shape)
{
    if (shape.ShapeNode())
        return nullptr;
    return X3DNodeAs<TMaterialNode_1>(shape.State(true)->LastNodes(snMaterial));
}

}  // namespace

void TGLRenderer::RenderShapeMaterialColors(TX3DRendererShape& shape, IAbstractFogObject* fog)
{
    TAbstractGeometryNode* geometry = shape.Geometry(true);
    TX3DGraphTraverseState* state = shape.State(true);
    TAbstractShapeNode* shapeNode = shape.ShapeNode();
    TMaterialNode_1* material1 = Vrml1Material(shape);
    TMaterialNode* material = shapeNode ? shapeNode->GetMaterial() : nullptr;

    bool lit = false;
    if (material1) {
        lit = !material1->IsEmissiveOnly();
    } else if (shapeNode) {
        lit = material != nullptr;
    } else {
        WarnOnce(shape.SourceGeometry(), wtMajor,
                 "VRML node \"" + geometry->NodeTypeName()
                     + "\" can be specified only in a \"geometry\" field of \"Shape\" node");
    }
    const bool shapeLit = lit && geometry->Lit(*state);
    const bool shapeLighting = m_attributes->LightingEnabled && shapeLit && m_attributes->DrawMode() != dmDepthOnly;
    if (m_attributes->DrawMode() != dmOneColor)
        ApplyLightingSwitch(shapeLighting);
    if (shapeLighting)
        m_shaderBuilder->RequestLighting();

    TMaterialColors colors;
    if (material) {
        const TVector3Single& diffuse = material->FdDiffuseColor->Value();
        const float ambientIntensity = material->FdAmbientIntensity->Value();
        colors.Ambient =
            Rgba({diffuse[0] * ambientIntensity, diffuse[1] * ambientIntensity, diffuse[2] * ambientIntensity});
        colors.Diffuse = Rgba(diffuse);
        colors.Specular = Rgba(material->FdSpecularColor->Value());
        colors.Emissive = Rgba(material->FdEmissiveColor->Value());
        colors.ShininessExp = material->ShininessExp();
        colors.Opacity = material->Opacity();
    } else if (material1) {
        colors.Ambient = Rgba(material1->AmbientColorAt(0));
        colors.Diffuse = Rgba(material1->DiffuseColorAt(0));
        colors.Specular = Rgba(material1->SpecularColorAt(0));
        colors.Emissive = Rgba(material1->EmissiveColorAt(0));
        colors.ShininessExp = material1->ShininessExponentAt(0);
        colors.Opacity = material1->Opacity(0);
        const bool lineSet = geometry->NodeTypeName() == "IndexedLineSet" && !shapeNode;
        colors.Unlit =
            lineSet && !material1->IsEmissiveOnly() ? material1->DiffuseColorAt(0) : material1->EmissiveColorAt(0);
    } else {
        colors.Ambient = colors.Specular = colors.Emissive = {1, 1, 1, 1};
    }

    const float shapeOpacity = colors.Opacity * m_attributes->OpacityFactor;
    if (m_attributes->DrawMode() == dmComplete) {
        for (TVector4Single* c : {&colors.Ambient, &colors.Diffuse, &colors.Specular, &colors.Emissive})
            (*c)[3] = shapeOpacity;
        TShader& shader = *m_shaderBuilder;
        shader.MaterialAmbient = colors.Ambient;
        shader.MaterialDiffuse = colors.Diffuse;
        shader.MaterialSpecular = colors.Specular;
        shader.MaterialEmission = colors.Emissive;
        shader.MaterialShininessExp = colors.ShininessExp;
        shader.MaterialUnlit = shapeLit ? colors.Diffuse : Rgba(colors.Unlit, shapeOpacity);
        if (shapeLighting) {
            ApplyMaterial({colors.Ambient, colors.Diffuse, colors.Specular, colors.Emissive, colors.ShininessExp});
        } else {
            SetGLColorRGBA(shapeLit ? colors.Diffuse : Rgba(colors.Unlit, shapeOpacity));
        }
    }
    RenderShapeLightSources(shape, fog, shapeLighting, shapeOpacity);
}

void TGLRenderer::RenderShapeLightSources(TX3DRendererShape& shape, IAbstractFogObject* fog, bool shapeLighting,
                                          float shapeOpacity)
{
    if (shapeLighting && m_lightsDrawer)
        m_lightsDrawer->ApplyLights(m_globalLights,
                                    m_attributes->SceneLightsEnabled ? shape.State(true)->Lights() : nullptr,
                                    m_shaderBuilder.get());
    RenderShapeFog(shape, fog, shapeLighting, shapeOpacity);
}

void TGLRenderer::ApplyFogParameters(IAbstractFogObject* fog)
{
    m_fog = ComputeFogParameters(fog, *m_attributes);
    if (m_fog.FogOn) {
        float range = fog->FogVisibilityRange()->Value() * FogTransformScale(fog);
        if (FogWantsVolumetric(fog) && !GLFeatures->HasFogCoord) {
            WarnOnce(dynamic_cast<TX3DNode*>(fog), wtMinor,
                     "Volumetric fog not supported, your graphic card (OpenGL) doesn't support EXT_fog_coord");
            range *= 5;
        }
        if (GLFeatures->HasFogCoord)
            glFogi(GL_FOG_COORDINATE_SOURCE_EXT, m_fog.FogIsVolumetric ? GL_FOG_COORDINATE_EXT : GL_FRAGMENT_DEPTH_EXT);
        m_fogKind = fog->FogType();
        m_fogRGB = fog->FogColor()->Value();
        switch (m_fogKind) {
        case ftLinear: m_fogEndDistance = range; break;
        case ftExponential: m_fogDensity = 3.0f / range; break;
        default: throw EInternalError("TGLRenderer.RenderShapeFog:FogType?");
        }
        GLFogv(GL_FOG_COLOR, Rgba(m_fogRGB));
        switch (m_fogKind) {
        case ftLinear:
            glFogi(GL_FOG_MODE, GL_LINEAR);
            glFogf(GL_FOG_START, 0);
            glFogf(GL_FOG_END, m_fogEndDistance);
            break;
        case ftExponential:
            glFogi(GL_FOG_MODE, GL_EXP);
            glFogf(GL_FOG_DENSITY, m_fogDensity);
            break;
        default: throw EInternalError("TGLRenderer.RenderShapeFog:FogType? 2");
        }
        glEnable(GL_FOG);
    } else {
        glDisable(GL_FOG);
    }
    m_lastFog = fog;
    m_lastFogKnown = true;
}

void TGLRenderer::RenderShapeFog(TX3DRendererShape& shape, IAbstractFogObject* fog, bool shapeLighting,
                                 float shapeOpacity)
{
    if (!m_lastFogKnown || fog != m_lastFog)
        ApplyFogParameters(fog);
    // Every shape, so that a program from the cache gets this draw's fog values.
    if (m_fog.FogOn)
        m_shaderBuilder->SetupFog(m_fogKind == ftLinear ? sftLinear : sftExponential,
                                  m_fog.FogIsVolumetric ? sfsFogCoordinate : sfsDepth, m_fogRGB, m_fogEndDistance,
                                  m_fogDensity);
    RenderShapeTexMatrices(shape, fog, shapeLighting, shapeOpacity);
}

void TGLRenderer::RenderShapeTexMatrices(TX3DRendererShape& shape, IAbstractFogObject* fog, bool shapeLighting,
                                         float shapeOpacity)
{
    m_texMatrixUnitsPushed = 0;
    m_extraTexMatrixUnits.clear();
    TAbstractShapeNode* shapeNode = shape.ShapeNode();
    TAbstractTextureTransformNode* textureTransform = shapeNode ? shapeNode->GetTextureTransform() : nullptr;
    if (!shapeNode || textureTransform) {
        glMatrixMode(GL_TEXTURE);
        if (!shapeNode) {
            m_texMatrixUnitsPushed = 1;
            SelectTextureUnit(0);
            glPushMatrix();
            GLMultMatrix(shape.State(true)->TextureTransform());
        } else if (auto* multi = X3DNodeAs<TMultiTextureTransformNode>(textureTransform)) {
            const std::int32_t n = std::min(multi->FdTextureTransform->Count(), GLFeatures->TextureUnitCount);
            m_texMatrixUnitsPushed = static_cast<std::uint32_t>(n);
            for (std::int32_t i = 0; i < n; ++i) {
                SelectTextureUnit(i);
                glPushMatrix();
                TX3DNode* item = multi->FdTextureTransform->GetItem(i);
                if (X3DNodeAs<TMultiTextureTransformNode>(item))
                    WarnOnce(multi, wtMajor,
                             "MultiTextureTransform.textureTransform list cannot contain another "
                             "MultiTextureTransform instance");
                else if (auto* single = X3DNodeAs<TAbstractTextureTransformNode>(item))
                    GLMultMatrix(single->TransformMatrix());
            }
        } else {
            TX3DNode* texture = shape.State(true)->GetTexture();
            if (texture && !X3DNodeAs<TMultiTextureNode>(texture)) {
                m_texMatrixUnitsPushed = 1;
                SelectTextureUnit(0);
                glPushMatrix();
                GLMultMatrix(textureTransform->TransformMatrix());
            }
        }
        glMatrixMode(GL_MODELVIEW);
    }

    RenderShapeClipping(shape, fog, shapeLighting, shapeOpacity);

    if (m_texMatrixUnitsPushed > 0 || !m_extraTexMatrixUnits.empty()) {
        glMatrixMode(GL_TEXTURE);
        for (std::uint32_t i = 0; i < m_texMatrixUnitsPushed; ++i) {
            SelectTextureUnit(static_cast<std::int32_t>(i));
            glPopMatrix();
        }
        for (std::int32_t unit : m_extraTexMatrixUnits) {
            SelectTextureUnit(unit);
            glPopMatrix();
        }
        glMatrixMode(GL_MODELVIEW);
    }
}

void TGLRenderer::RenderShapeClipping(TX3DRendererShape& shape, IAbstractFogObject* fog, bool shapeLighting,
                                      float shapeOpacity)
{
    TX3DGraphTraverseState* state = shape.State(true);
    std::int32_t count = 0;
    if (GLFeatures->MaxUserClipPlanes > 0 && state->ClipPlanes()) {
        const TClipPlaneList& planes = *state->ClipPlanes();
        for (std::int32_t i = 0; i < planes.Count() && count < GLFeatures->MaxUserClipPlanes; ++i) {
            auto* node = X3DNodeAs<TClipPlaneNode>(planes.L()[i].Node);
            if (!node || !node->FdEnabled->Value())
                continue;
            glPushMatrix();
            GLMultMatrix(planes.L()[i].Transform);
            const TVector4Single& p = node->FdPlane->Value();
            const GLenum plane = GL_CLIP_PLANE0 + static_cast<GLenum>(count);
            GLClipPlane(plane, TVector4Double{p[0], p[1], p[2], p[3]});
            m_shaderBuilder->AddClipPlane(count);
            glPopMatrix();
            ++count;
        }
    }
    glPushMatrix();
    GLMultMatrix(state->Transform);
    try {
        RenderShapeMeshDrawer(shape, fog, shapeLighting, shapeOpacity);
    } catch (...) {
        glPopMatrix();
        for (std::int32_t i = 0; i < count; ++i)
            m_shaderBuilder->RemoveClipPlane(i);
        throw;
    }
    glPopMatrix();
    for (std::int32_t i = 0; i < count; ++i)
        m_shaderBuilder->RemoveClipPlane(i);
}

void TGLRenderer::RenderShapeMeshDrawer(TX3DRendererShape& shape, IAbstractFogObject* fog, bool shapeLighting,
                                        float shapeOpacity)
{
    TAbstractGeometryNode* geometry = shape.Geometry(true);
    NormalMapSupported = false;
    NormalMapActive = false;
    if (std::unique_ptr<TAbstractTextRenderer> text = MakeTextRenderer(*this, shape)) {
        RenderShapeText(shape, *text);
        return;
    }
    const TGeneratorClassRef generatorClass = GeneratorClassFor(geometry);
    if (!generatorClass) {
        // A geometry that holds nothing to draw (an Arc2D, a GeoElevationGrid)
        // draws nothing without a word.
        if (!shape.LocalBoundingBox().IsEmpty())
            WarnOnce(shape.SourceGeometry(), wtMajor,
                     "Rendering of node kind \"" + shape.DescribeGeometry() + "\" not implemented");
        return;
    }
    TCoordinateRenderer drawer(*this, shape);
    NormalMapSupported = GeneratorCanUseNormalMap(geometry);

    std::uint32_t unitsBound = 0;
    const std::uint32_t texCoordUnits = RenderShapeTextureUnits(shape, RenderShapeShaderCoords(shape), unitsBound);

    const bool useBuffers = m_attributes->BufferObjectsEnabled() && GLFeatures->UseVertexBuffers;
    if (!shape.ArraysEntry) {
        shape.ArraysEntry = m_contextCache->Shape_IncReference(shape, fog, *this);
        shape.ArraysRenderer = this;
    }
    TShapeCache& entry = *shape.ArraysEntry;
    if (!entry.VertexArrays) {
        std::unique_ptr<TArraysGenerator> generator = generatorClass(shape, true);
        generator->TexCoordUnits = texCoordUnits;
        generator->ShapeOpacity = shapeOpacity;
        generator->FogIsVolumetric = m_fog.FogIsVolumetric;
        generator->VolumetricFogDirection = m_fog.VolumetricFogDirection;
        generator->VolumetricFogStart = m_fog.VolumetricFogStart;
        generator->NormalMapActive = NormalMapActive;
        generator->RadianceTransferCallback = m_attributes->RadianceTransferCallback().Call;
        generator->VertexColorCallback = m_attributes->VertexColorCallback().Call;
        entry.VertexArrays = generator->BuildArrays();
        if (useBuffers)
            entry.UploadToBuffers(shape.DetectedDynamic());
    } else if (useBuffers && entry.BufferIds[bkCoordinate] == 0) {
        entry.UploadToBuffers(shape.DetectedDynamic());
    }
    if (useBuffers)
        std::copy(std::begin(entry.BufferIds), std::end(entry.BufferIds), drawer.BufferIds);
    drawer.VertexArrays = entry.VertexArrays.get();
    drawer.UnitsBound = unitsBound;
    drawer.IsLit = shapeLighting;
    DrawClearingUnits(drawer, texCoordUnits);
    if (useBuffers)
        BufferDrawDone();
}

void TGLRenderer::DrawClearingUnits(TMeshRenderer& drawer, std::uint32_t texCoordUnits)
{
    drawer.PrepareOnly = PreparingCount > 0;
    const auto clearUnits = [&] {
        for (std::uint32_t unit = 0; unit < texCoordUnits; ++unit)
            ClearTextureUnit(static_cast<std::int32_t>(unit));
    };
    try {
        drawer.Draw();
    } catch (...) {
        clearUnits();
        throw;
    }
    clearUnits();
}

void TGLRenderer::RenderShapeText(TX3DRendererShape& shape, TAbstractTextRenderer& drawer)
{
    // The outline fonts draw without the arrays of the shapes before.
    DisableCoordinateArrays();
    std::uint32_t unitsBound = 0;
    const std::uint32_t texCoordUnits = RenderShapeTextureUnits(shape, RenderShapeShaderCoords(shape), unitsBound);
    drawer.TexCoordUnits = texCoordUnits;
    DrawClearingUnits(drawer, texCoordUnits);
}

namespace {

// Texture units a shader-node field binds: a MultiTexture its textures, another texture one.
std::uint32_t BoundUnitsOf(TX3DNode* value)
{
    if (auto* multi = X3DNodeAs<TMultiTextureNode>(value))
        return static_cast<std::uint32_t>(multi->FdTexture->Count());
    return X3DNodeAs<TAbstractTextureNode>(value) ? 1 : 0;
}

}  // namespace

std::uint32_t TGLRenderer::RenderShapeShaderCoords(TX3DRendererShape& shape)
{
    TAbstractShapeNode* shapeNode = shape.ShapeNode();
    TAppearanceNode* appearance = shapeNode ? shapeNode->GetAppearance() : nullptr;
    TComposedShaderNode* shaderNode = nullptr;
    if (!appearance || !m_shaderBuilder->UseShaderNodeCode(*appearance->FdShaders, shaderNode))
        return 0;
    std::uint32_t bound = 0;
    const TX3DInterfaceDeclarationList* declarations = shaderNode->InterfaceDeclarations();
    for (std::int32_t i = 0; declarations && i < declarations->Count(); ++i) {
        TX3DField* field = declarations->Items(i)->Field;
        if (auto* single = dynamic_cast<TSFNode*>(field))
            bound += BoundUnitsOf(single->Value());
        else if (auto* list = dynamic_cast<TMFNode*>(field))
            for (std::int32_t j = 0; j < list->Count(); ++j)
                bound += BoundUnitsOf(list->GetItem(j));
    }
    if (bound == 0)
        return 0;
    std::uint32_t defined = 0;
    TSFNode* texCoordField = shape.Geometry(true)->TexCoordField();
    if (TX3DNode* texCoord = texCoordField ? texCoordField->Value() : nullptr) {
        auto* multi = X3DNodeAs<TMultiTextureCoordinateNode>(texCoord);
        defined = multi ? static_cast<std::uint32_t>(multi->FdTexCoord->Count()) : 1;
    }
    // Coordinates past the context's units could not be given: selecting
    // such a unit is an OpenGL error that the next shape would meet. The
    // program warns of the textures it could not bind.
    return std::min(std::max(bound, defined), static_cast<std::uint32_t>(std::max(GLFeatures->TextureUnitCount, 1)));
}

std::uint32_t TGLRenderer::RenderShapeTextureUnits(TX3DRendererShape& shape, std::uint32_t shaderTexCoordUnits,
                                                   std::uint32_t& unitsBound)
{
    unitsBound = 0;
    if (m_attributes->DrawMode() == dmOneColor)
        return 0;
    TShader& shader = *m_shaderBuilder;
    std::int32_t texCoordUnits = 0;
    bool alphaTest = false;
    TX3DGraphTraverseState* state = shape.State(true);
    auto* texture = X3DNodeAs<TAbstractTextureNode>(state->GetTexture());
    TAbstractGeometryNode* geometry = shape.Geometry(true);
    // Points and lines of VRML 97 and X3D take no texture.
    const bool pointsOrLines = X3DNodeAs<TPointSetNode>(geometry) || X3DNodeAs<TIndexedLineSetNode>(geometry);
    if (shaderTexCoordUnits > 0) {
        // The shader node's program binds its textures itself.
        texCoordUnits = static_cast<std::int32_t>(shaderTexCoordUnits);
    } else if (texture && m_attributes->TexturesEnabled() && !pointsOrLines) {
        if (TGLTextureNode* item = m_textureRenderers->RendererOfNode(texture)) {
            item->EnableUnits(GLFeatures->TextureUnitCount, texCoordUnits, &shader);
            unitsBound = static_cast<std::uint32_t>(texCoordUnits);
            alphaTest = texture->EffectiveAlphaChannel() == acSimpleYesNo;
            if (texCoordUnits > 0 && texCoordUnits < GLFeatures->TextureUnitCount) {
                std::int32_t unit = texCoordUnits;
                if (m_normalMapRenderers->EnableAppearance(*state, unit, shader))
                    unitsBound = static_cast<std::uint32_t>(unit);
            }
        }
    }
    ApplyAlphaTestSwitch(alphaTest);
    if (alphaTest)
        shader.RequestAlphaTest();
    if (texCoordUnits > 0 && GLFeatures->MultiTextureEnabled)
        SelectTextureUnit(0);
    return static_cast<std::uint32_t>(texCoordUnits);
}
