// The OpenGL side of a shape of the renderable scene: what is prepared and
// what a change of the node graph drops; per-shape occlusion queries (a
// shape whose last query saw nothing is drawn as its box), hierarchical
// ones over the scene's octree; and blending,
// which chooses glBlendFunc per shape from the scene defaults and the
// shape's BlendMode node.
#pragma once

#include "viewer/engine/render/gl_renderer.h"
#include "viewer/engine/scene/render_params.h"
#include "viewer/engine/scene/scene_core.h"
#include "viewer/engine/scene/shape_octree.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TGLShape : public TX3DRendererShape {
public:
    using TX3DRendererShape::TX3DRendererShape;

    bool RendererPrepared = false;
    bool BlendingNeeded = false;
    bool BlendingNeededKnown = false;
    GLuint OcclusionQueryName = 0;
    bool OcclusionQueryIssued = false;
    // The culling frame that last rendered the shape.
    std::int32_t LastRenderedFrame = 0;

    void ApplyChanges(bool inactiveOnly, const TX3DChanges& changes) override;
    // usePerShapeQuery: the scene asks for per-shape occlusion queries.
    void PrepareResources(bool usePerShapeQuery);
    void GLContextClose();

    // Supplied by the scene's shape class.
    virtual TGLRenderer& OwnerRenderer() = 0;
    // Resources must be prepared again before the next render.
    virtual void RequestPrepare() = 0;
};

using TRenderShapeFunction = std::function<void(TGLShape& shape)>;

// The state in which boxes are drawn for queries: no colour or depth
// writes, no lighting, texturing, culling or fog; vertex arrays on.
class TOcclusionBoxState {
public:
    void Begin();
    void End();
    bool Active() const { return m_active; }

private:
    bool m_active = false;
};

// Draws the shape when its previous query saw samples (or it has had none
// yet), otherwise its bounding box; queries the result unless inside a
// stencil test.
void RenderShapeWithOcclusionQuery(TGLShape& shape, const TRenderShapeFunction& renderShape, TRenderParams& params,
                                   TOcclusionBoxState& boxState);

// One samples-passed query of OpenGL and the octree node it measures.
class TOcclusionQuery {
public:
    explicit TOcclusionQuery(TShapeOctreeNode& node);
    ~TOcclusionQuery();
    TOcclusionQuery(const TOcclusionQuery&) = delete;
    TOcclusionQuery& operator=(const TOcclusionQuery&) = delete;

    GLuint Name() const { return m_name; }
    TShapeOctreeNode& Node() const { return m_node; }
    bool ResultAvailable() const;
    // Waits for the result.
    GLuint Samples() const;

private:
    GLuint m_name = 0;
    TShapeOctreeNode& m_node;
};

// Coherent hierarchical culling over the scene's rendering octree: a node
// seen last frame is drawn at once, others are first tested by drawing
// their box into a query, and their shapes are drawn once its result says
// pixels passed. The results are read while the walk goes on, and waited
// for only when nothing else is left to do. The nodes keep the state from
// frame to frame; a rebuilt octree starts with every node unseen.
class THierarchicalOcclusionQueryRenderer {
public:
    explicit THierarchicalOcclusionQueryRenderer(TZidariSceneCore& scene) : m_scene(scene) { }
    // Nothing without a rendering octree. boxState: the scene's, ended by renderShape and by the scene's pass.
    void Render(const TRenderShapeFunction& renderShape, const TFrustum& frustum, TRenderParams& params,
                TOcclusionBoxState& boxState);
    bool WasRenderedThisFrame(const TGLShape& shape) const { return shape.LastRenderedFrame == FrameNumber; }
    std::int32_t FrameNumber = 0;

private:
    // A leaf renders its shapes not yet rendered this frame; an inner node
    // pushes its sub-nodes, the nearest to the camera last (popped first).
    void Traverse(TShapeOctreeNode& node, const TShapeOctree& octree, const TRenderShapeFunction& renderShape,
                  std::vector<TShapeOctreeNode*>& stack);
    // The node and its ancestors up to the first one already seen become seen.
    static void PullUp(TShapeOctreeNode* node);

    TZidariSceneCore& m_scene;
};

// Looks the lower-cased name up; false (the caller keeps its default)
// for an unknown name or one not usable on this side, with a warning, and
// for a factor this context cannot provide, without one.
bool ParseBlendingFactor(const std::string& name, GLenum& factor, bool& needsConstantColor, bool& needsConstantAlpha,
                         bool source);

class TBlendingRenderer {
public:
    // The scene's default factors, used for shapes without BlendMode and
    // for factors a BlendMode cannot give.
    explicit TBlendingRenderer(GLenum defaultSourceFactor = GL_SRC_ALPHA,
                               GLenum defaultDestinationFactor = GL_ONE_MINUS_SRC_ALPHA)
        : m_defaultSource(defaultSourceFactor), m_defaultDestination(defaultDestinationFactor)
    {
    }
    GLenum DefaultSourceFactor() const { return m_defaultSource; }
    GLenum DefaultDestinationFactor() const { return m_defaultDestination; }

    void BeginBlendedPass();
    // glBlendFunc only when the factors change from the previous shape.
    void ApplyShapeBlending(TShape& shape);

private:
    GLenum m_defaultSource, m_defaultDestination;
    GLenum m_source = 0, m_destination = 0;
};

// The tree's shapes (in visit order) whose BlendingNeeded equals the wanted
// flag and that pass the visibility test when one is given.
void CollectShapesByBlending(TShapeTree& tree, bool onlyActive, bool onlyVisible, bool onlyCollidable,
                             const std::function<bool(TGLShape& shape)>& visibilityTest, TShapeList& result,
                             bool wantedBlending);
