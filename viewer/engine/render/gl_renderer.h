// Draws the shapes of one scene with fixed-function OpenGL. Between
// BeginPass and EndPass every DrawShape runs a chain of steps (line style,
// material, lights, fog, texture matrices, clipping and transformation,
// mesh drawer, draw), each setting one aspect and undoing after the inner
// steps what must not leak to the next shape. State that consecutive
// shapes usually share (culling, shading, lighting, alpha test, line
// width and type, fog, light slots, material) is remembered and set only on
// change.
#pragma once

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/render/lights_renderer.h"
#include "viewer/engine/render/repeated_draws.h"
#include "viewer/engine/render/renderer_context_cache.h"
#include "viewer/engine/render/rendering_attributes.h"
#include "viewer/engine/render/shader_program_cache.h"
#include "viewer/engine/scene/shape.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class TGLRenderer;
class TGLTextureNodes;
class TBumpMappingRendererList;
class TShader;
class TAbstractTextRenderer;
class TMeshRenderer;
class TScreenEffectNode;
class TX3DGLSLProgram;
struct TCurrentCameraView;

// What the renderer keeps per shape.
class TX3DRendererShape : public TShape {
public:
    using TShape::TShape;
    ~TX3DRendererShape() override;

    // The shape's arrays in the context cache; null until first drawn.
    TShapeCache* ArraysEntry = nullptr;
    // The renderer whose cache holds ArraysEntry.
    TGLRenderer* ArraysRenderer = nullptr;
    // The linked program of each pass index (null item: not drawn with shaders yet).
    TShaderProgramCache::TItem* PassPrograms[2] = {nullptr, nullptr};
    // The cache that holds PassPrograms.
    TGLRendererContextCache* ProgramsCache = nullptr;

    // Gives the arrays and the programs back to the cache (at context close or when the shape goes).
    void ReleaseArraysEntry();
};

class TGLRenderer {
public:
    TGLRenderer(TRenderingAttributes::TClass attributesClass, TGLRendererContextCache* contextCache);
    ~TGLRenderer();
    TGLRenderer(const TGLRenderer&) = delete;
    TGLRenderer& operator=(const TGLRenderer&) = delete;

    TRenderingAttributes& Attributes() { return *m_attributes; }
    const TRenderingAttributes& Attributes() const { return *m_attributes; }
    TGLRendererContextCache& ContextCache() { return *m_contextCache; }

    // globalLights: the headlight and scene-wide lights of the pass (may be null).
    void BeginPass(const TLightInstancesList* globalLights, TLightFilter lightEvent, std::int32_t passIndex);
    void EndPass();
    void DrawShape(TX3DRendererShape& shape, IAbstractFogObject* fog);
    // Until EndPass, a draw that repeats the one before it exactly is left
    // out where the GL's present state makes it invisible; for a pass that
    // draws opaque shapes one after another, changing no GL state between.
    void SkipRepeatedDraws();
    std::int64_t RepeatedDrawsSkipped() const { return m_repeatedDraws.Skipped(); }
    // A triangle that repeats the one just before it in a draw cannot change
    // a pixel now (with a depth test of LESS, nor one that repeats any
    // earlier triangle); the draws that leave such triangles out count them.
    bool RepeatedTrianglesInvisible() const { return m_repeatedDraws.InvisibleNow(); }
    bool EarlierTrianglesRepeatsInvisible() const { return TRepeatedDraws::OnlyNearerPass(); }
    void RepeatedTrianglesLeftOut(std::int64_t count) { m_repeatedDraws.TrianglesLeftOut(count); }
    std::int64_t RepeatedTrianglesSkipped() const { return m_repeatedDraws.SkippedTriangles(); }
    // Until EndPass, the coordinate and normal arrays stay enabled from one
    // draw to the next; for a pass in which nothing but the shapes' draws
    // comes between them.
    void KeepArraysBetweenDraws() { m_keepArrays = KeptStateMayBeReused; }
    // How often the coordinate arrays were pointed at their memory.
    std::int64_t CoordinateArraysPointed() const { return m_coordinateArraysPointed; }
    // Off: the material and the arrays are sent for every draw (pictures
    // compared with and without keeping them).
    bool KeptStateMayBeReused = true;
    // Off: every draw is made (pictures compared with and without skipping).
    bool RepeatedDrawsMayBeSkipped = true;
    std::int32_t PassIndex() const { return m_passIndex; }
    // While above zero shapes are prepared (arrays, buffers) but not drawn.
    std::int32_t PreparingCount = 0;

    // Helpers of the drawers.
    // Counts what a drawer sent, handing the queued drawing to the GL every
    // so many vertices: a software rasteriser keeps every triangle queued
    // since the last flush, and a large scene's first frame would otherwise
    // hold them all at once in memory never touched before, which costs more
    // than drawing them.
    // filledFaces: the vertices made triangles or quads, not lines or points.
    void VerticesDrawn(std::int64_t count, bool filledFaces);
    void SelectTextureUnit(std::int32_t unit);
    void ClearTextureUnit(std::int32_t unit);
    void PushTexMatrixUnit(std::int32_t unit);
    void SetCullFace(std::int32_t value);
    void ApplySmoothShading(bool value);
    void ApplyLightingSwitch(bool value);
    void ApplyAlphaTestSwitch(bool value);
    void ApplyLineWidth(float value);
    void ApplyLineType(std::int32_t value);
    // A drawer enables the coordinate and normal arrays before its draw and
    // lets them go after it (they stay enabled where the pass keeps them).
    void EnableCoordinateArrays();
    // Enables the coordinate and normal arrays and points them at the
    // arrays, in the buffer when one is given (else in client memory).
    // While the arrays are kept between draws, a buffer they point at
    // already is not pointed at again: the shapes of one geometry in many
    // places send their arrays once.
    void PointCoordinateArrays(GLuint buffer, TGeometryArrays& arrays);
    // The element buffer of a draw (0: the indices lie in client memory).
    void BindIndexBuffer(GLuint buffer);
    void CoordinateArraysDrawn();
    // A draw from buffers has ended: they are unbound, or left bound for
    // the next draw while the arrays are kept.
    void BufferDrawDone();
    // The GL material changed behind the renderer's back (colour material).
    void ForgetSentMaterial() { m_materialSent = false; }
    bool FogIsVolumetric() const { return m_fog.FogIsVolumetric; }
    bool AlphaTestOn() const { return m_currentAlphaTestOn; }

    // Per-draw problems of a node are told once, not every frame.
    void WarnOnce(const TX3DNode* node, int kind, const std::string& message);

    // The texture-node renderers of the textures this renderer met.
    TGLTextureNodes& TextureRenderers() { return *m_textureRenderers; }
    // Prepares what drawing a shape of the state needs: its text's font and its textures.
    void PrepareShapeForDrawing(TX3DGraphTraverseState& state);
    // The cache's font of the data, taken once by this renderer and held
    // until UnprepareAll gives it back.
    TGLOutlineFont& HeldFont(const TOutlineFontData& fontData);
    std::int32_t HeldFontCount() const { return static_cast<std::int32_t>(m_heldFonts.size()); }
    // Frees the texture-node renderer of the node, if any.
    void ReleaseTexture(TX3DNode* textureNode);
    // Gives back everything prepared in the current context (the screen-effect
    // programs too: the scene makes their nodes forget them first).
    void UnprepareAll();
    // Links the effect's shader once (until its ShaderLoaded flag is
    // cleared); a failed link leaves the node without program, with a warning.
    void PrepareEffectNode(TScreenEffectNode& node);
    // Frees one effect's program (a renderer shared by scenes outlives one scene's effects).
    void ReleaseEffectProgram(const TX3DGLSLProgram* program);
    std::int32_t EffectProgramCount() const { return static_cast<std::int32_t>(m_effectPrograms.size()); }
    // Renders a generated texture of the shape again when its update field asks for it.
    void RegenerateTexture(TShape& shape, TX3DNode* textureNode, const std::function<void()>& render,
                           float projectionNear, float projectionFar, bool& needsRestoreViewport,
                           const TCurrentCameraView& camera);

    // The attributes' normal-map method when it can be used here (textures
    // on, complete drawing, multi-texturing and GLSL), else none.
    TNormalMapMethod NormalMappingInEffect() const;
    // Per shape: whether its arrays can carry tangents, and whether it is bump-mapped.
    bool NormalMapSupported = false;
    bool NormalMapActive = false;
    // The normal maps of the appearances this renderer met.
    TBumpMappingRendererList& NormalMapRenderers() { return *m_normalMapRenderers; }

    // The generated-shader builder of the shape being drawn, cleared for every shape.
    TShader& ShaderBuilder() { return *m_shaderBuilder; }
    // Whether the shape being drawn uses a generated program: complete
    // drawing and either always, or when its features need one.
    bool ShadersUsed() const;

    // The lights drawer of the running pass (null outside a pass).
    TVRMLGLLightsRenderer* LightsDrawer() { return m_lightsDrawer.get(); }

private:
    void ResetGLState(bool beginning);
    void DrawShapeChain(TX3DRendererShape& shape, IAbstractFogObject* fog);
    void RenderShapeLineStyle(TX3DRendererShape& shape, IAbstractFogObject* fog);
    void RenderShapeMaterialColors(TX3DRendererShape& shape, IAbstractFogObject* fog);
    void RenderShapeLightSources(TX3DRendererShape& shape, IAbstractFogObject* fog, bool shapeLighting,
                                 float shapeOpacity);
    void RenderShapeFog(TX3DRendererShape& shape, IAbstractFogObject* fog, bool shapeLighting, float shapeOpacity);
    void RenderShapeTexMatrices(TX3DRendererShape& shape, IAbstractFogObject* fog, bool shapeLighting,
                                float shapeOpacity);
    void RenderShapeClipping(TX3DRendererShape& shape, IAbstractFogObject* fog, bool shapeLighting, float shapeOpacity);
    void RenderShapeMeshDrawer(TX3DRendererShape& shape, IAbstractFogObject* fog, bool shapeLighting,
                               float shapeOpacity);
    void ApplyFogParameters(IAbstractFogObject* fog);
    // The fixed-function material of lit shapes; sent only when it differs from the one last sent.
    struct TSentMaterial {
        TVector4Single Ambient, Diffuse, Specular, Emission;
        float Shininess;
    };
    void ApplyMaterial(const TSentMaterial& material);
    void DisableCoordinateArrays();
    // Text draws with the outline fonts, without vertex arrays.
    void RenderShapeText(TX3DRendererShape& shape, TAbstractTextRenderer& drawer);
    // Draws (or only prepares), then clears the units the shape's texture took, also when drawing raises.
    void DrawClearingUnits(TMeshRenderer& drawer, std::uint32_t texCoordUnits);

    // The units that the shape's ComposedShader binds itself, at least the
    // coordinate sets its geometry defines (0 without a usable shader node).
    std::uint32_t RenderShapeShaderCoords(TX3DRendererShape& shape);
    // Binds the shape's texture; the number of units that need texture coordinates.
    std::uint32_t RenderShapeTextureUnits(TX3DRendererShape& shape, std::uint32_t shaderTexCoordUnits,
                                          std::uint32_t& unitsBound);

    std::unique_ptr<TRenderingAttributes> m_attributes;
    TGLRendererContextCache* m_contextCache;
    std::unique_ptr<TGLTextureNodes> m_textureRenderers;
    std::unique_ptr<TBumpMappingRendererList> m_normalMapRenderers;
    std::unique_ptr<TShader> m_shaderBuilder;
    std::vector<std::unique_ptr<TX3DGLSLProgram>> m_effectPrograms;
    // One reference in the cache per font (family, bold, italic) this renderer took.
    std::set<const TOutlineFontData*> m_heldFonts;

    std::int32_t m_currentCulling = 0;
    bool m_currentSmooth = true;
    bool m_currentLightingOn = false;
    bool m_currentAlphaTestOn = false;
    float m_currentLineWidth = 0;
    std::int32_t m_lineType = 0;
    TSentMaterial m_sentMaterial{};
    bool m_materialSent = false;
    bool m_keepArrays = false;
    bool m_coordinateArraysOn = false;
    // The buffer the coordinate and normal arrays point at while kept; 0
    // when unknown or in client memory.
    GLuint m_pointedBuffer = 0;
    // Buffers of a kept draw are still bound.
    bool m_buffersLeftBound = false;
    std::int64_t m_coordinateArraysPointed = 0;

    std::unique_ptr<TVRMLGLLightsRenderer> m_lightsDrawer;
    const TLightInstancesList* m_globalLights = nullptr;
    std::int32_t m_passIndex = 0;
    std::int64_t m_verticesQueued = 0;
    TRepeatedDraws m_repeatedDraws;
    // What the shape being drawn has sent: vertices, and only of filled faces.
    bool m_shapeDrewVertices = false;
    bool m_shapeDrewOnlyFaces = true;

    IAbstractFogObject* m_lastFog = nullptr;
    bool m_lastFogKnown = false;
    TFogParameters m_fog;
    TFogType m_fogKind = ftLinear;
    TVector3Single m_fogRGB{0, 0, 0};
    float m_fogEndDistance = 0;
    float m_fogDensity = 0;

    std::uint32_t m_texMatrixUnitsPushed = 0;
    std::vector<std::int32_t> m_extraTexMatrixUnits;

    std::set<std::pair<const TX3DNode*, std::string>> m_warningsDone;
};
