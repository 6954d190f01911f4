#include "viewer/engine/render/gl_shape.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/render/gl_renderer.h"
#include "viewer/engine/render/simple_drawing.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <memory>

// ---------------------------------------------------------------------------
// TGLShape

void TGLShape::ApplyChanges(bool inactiveOnly, const TX3DChanges& changes)
{
    TX3DRendererShape::ApplyChanges(inactiveOnly, changes);
    if (ArraysEntry) {
        if (changes.Contains(chCoordPoints))
            ArraysEntry->ReleaseArraysEntry(BufferKindBit(bkCoordinate));
        else if (changes.Contains(chOldStateNode) || changes.Contains(chOldStateNodeShape)
                 || changes.Contains(chColorValues) || changes.Contains(chTexCoords) || changes.Contains(chGeometryNode)
                 || changes.Contains(chFontStyleValues))
            ArraysEntry->ReleaseArraysEntry(AllBufferKinds);
    }
    if (changes.Contains(chTextureSource) || changes.Contains(chTextureParameters)) {
        // The texture is uploaded again from its new data or parameters.
        if (TX3DNode* texture = State(true)->GetTexture())
            OwnerRenderer().ReleaseTexture(texture);
        RendererPrepared = false;
        BlendingNeededKnown = false;
        RequestPrepare();
    }
    if (changes.Contains(chTransparencyValue)) {
        BlendingNeededKnown = false;
        RequestPrepare();
    }
}

void TGLShape::PrepareResources(bool usePerShapeQuery)
{
    if (!RendererPrepared)
        OwnerRenderer().PrepareShapeForDrawing(*State(true));
    RendererPrepared = true;
    if (!BlendingNeededKnown) {
        BlendingNeeded = NeedsBlending();
        BlendingNeededKnown = true;
    }
    if (usePerShapeQuery && GLFeatures->HasOcclusionQuery && GLFeatures->OcclusionQueryBits > 0
        && OcclusionQueryName == 0) {
        GLExt.glGenQueriesARB(1, &OcclusionQueryName);
        OcclusionQueryIssued = false;
    }
}

void TGLShape::GLContextClose()
{
    RendererPrepared = false;
    BlendingNeededKnown = false;
    if (OcclusionQueryName != 0) {
        GLExt.glDeleteQueries(1, &OcclusionQueryName);
        OcclusionQueryName = 0;
    }
    OcclusionQueryIssued = false;
    ReleaseArraysEntry();
}

// ---------------------------------------------------------------------------
// Occlusion

void TOcclusionBoxState::Begin()
{
    if (m_active)
        return;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_FOG);
    GLEnableTexture(ttNone);
    glShadeModel(GL_FLAT);
    glEnableClientState(GL_VERTEX_ARRAY);
    m_active = true;
}

void TOcclusionBoxState::End()
{
    if (!m_active)
        return;
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopAttrib();
    m_active = false;
}

void RenderShapeWithOcclusionQuery(TGLShape& shape, const TRenderShapeFunction& renderShape, TRenderParams& params,
                                   TOcclusionBoxState& boxState)
{
    GLuint samples = 1;
    if (shape.OcclusionQueryIssued)
        GLExt.glGetQueryObjectuiv(shape.OcclusionQueryName, GL_QUERY_RESULT, &samples);
    const bool query = params.StencilTestDepth == 0;
    if (query)
        GLExt.glBeginQueryARB(GL_SAMPLES_PASSED_ARB, shape.OcclusionQueryName);
    if (samples > 0) {
        boxState.End();
        renderShape(shape);
    } else {
        boxState.Begin();
        DrawBoxSolid(shape.BoundingBox());
        if (params.PassIndex == 0)
            ++params.OcclusionBoxesDrawn;
    }
    if (query) {
        GLExt.glEndQueryARB(GL_SAMPLES_PASSED_ARB);
        shape.OcclusionQueryIssued = true;
    }
}

TOcclusionQuery::TOcclusionQuery(TShapeOctreeNode& node) : m_node(node)
{
    GLExt.glGenQueriesARB(1, &m_name);
}

TOcclusionQuery::~TOcclusionQuery()
{
    GLExt.glDeleteQueries(1, &m_name);
}

bool TOcclusionQuery::ResultAvailable() const
{
    GLuint available = GL_FALSE;
    GLExt.glGetQueryObjectuiv(m_name, GL_QUERY_RESULT_AVAILABLE, &available);
    return available != GL_FALSE;
}

GLuint TOcclusionQuery::Samples() const
{
    GLuint samples = 0;
    GLExt.glGetQueryObjectuiv(m_name, GL_QUERY_RESULT, &samples);
    return samples;
}

void THierarchicalOcclusionQueryRenderer::Render(const TRenderShapeFunction& renderShape, const TFrustum& frustum,
                                                 TRenderParams& params, TOcclusionBoxState& boxState)
{
    ++FrameNumber;
    TShapeOctree* octree = m_scene.OctreeRendering();
    if (!octree || !octree->Root())
        return;
    const auto frame = static_cast<std::uint32_t>(FrameNumber);
    const TShapeList& shapes = octree->ShapeItems();
    std::vector<TShapeOctreeNode*> stack;
    std::deque<std::unique_ptr<TOcclusionQuery>> queue;
    stack.reserve(static_cast<std::size_t>(shapes.Count()) + 1);
    stack.push_back(octree->Root());

    const auto drawBox = [&](const TBox3D& box) {
        boxState.Begin();
        DrawBoxSolid(box);
        if (params.PassIndex == 0)
            ++params.OcclusionBoxesDrawn;
    };
    while (!stack.empty() || !queue.empty()) {
        if (!queue.empty() && (stack.empty() || queue.front()->ResultAvailable())) {
            const std::unique_ptr<TOcclusionQuery> query = std::move(queue.front());
            queue.pop_front();
            if (query->Samples() > 0) {
                PullUp(&query->Node());
                Traverse(query->Node(), *octree, renderShape, stack);
            }
        }
        if (stack.empty())
            continue;
        TShapeOctreeNode& node = *stack.back();
        stack.pop_back();
        if (!node.MayBeInFrustum(frustum))
            continue;
        const bool wasVisible = node.OcclusionVisible && node.OcclusionVisitFrame == frame - 1;
        node.OcclusionVisible = false;
        node.OcclusionVisitFrame = frame;
        // A node seen last frame goes on at once; only its leaves are queried again.
        if (wasVisible && !node.IsLeaf()) {
            Traverse(node, *octree, renderShape, stack);
            continue;
        }
        auto query = std::make_unique<TOcclusionQuery>(node);
        GLExt.glBeginQueryARB(GL_SAMPLES_PASSED_ARB, query->Name());
        if (!node.IsLeaf()) {
            drawBox(node.Box());
        } else if (wasVisible) {
            Traverse(node, *octree, renderShape, stack);
        } else {
            TBox3D box = EmptyBox3D;
            for (const std::int32_t item : *node.ItemIndexes()) {
                auto& shape = *static_cast<TGLShape*>(shapes.GetItem(item));
                if (shape.LastRenderedFrame != FrameNumber)
                    box.Add(shape.BoundingBox());
            }
            if (!box.IsEmpty())
                drawBox(box);
        }
        GLExt.glEndQueryARB(GL_SAMPLES_PASSED_ARB);
        queue.push_back(std::move(query));
    }
}

void THierarchicalOcclusionQueryRenderer::Traverse(TShapeOctreeNode& node, const TShapeOctree& octree,
                                                   const TRenderShapeFunction& renderShape,
                                                   std::vector<TShapeOctreeNode*>& stack)
{
    if (node.IsLeaf()) {
        for (const std::int32_t item : *node.ItemIndexes()) {
            auto& shape = *static_cast<TGLShape*>(octree.ShapeItems().GetItem(item));
            if (shape.LastRenderedFrame == FrameNumber)
                continue;
            shape.LastRenderedFrame = FrameNumber;
            renderShape(shape);
        }
        return;
    }
    TOctreeNodeList children;
    if (m_scene.CameraViewReceived())
        node.AppendChildrenFarToNear(children, m_scene.LastCameraPosition());
    else
        node.AppendChildren(children);
    for (TOctreeNode* child : children)
        stack.push_back(static_cast<TShapeOctreeNode*>(child));
}

void THierarchicalOcclusionQueryRenderer::PullUp(TShapeOctreeNode* node)
{
    for (; node && !node->OcclusionVisible; node = static_cast<TShapeOctreeNode*>(node->ParentNode()))
        node->OcclusionVisible = true;
}

// ---------------------------------------------------------------------------
// Blending

namespace {

struct TBlendingFactorRow {
    const char* Name;
    GLenum Value;
    bool Source, Destination, NeedsColor, NeedsAlpha;
};

constexpr TBlendingFactorRow BlendingFactors[] = {
    {"src_alpha", GL_SRC_ALPHA, true, true, false, false},
    {"one_minus_src_alpha", GL_ONE_MINUS_SRC_ALPHA, true, true, false, false},
    {"one", GL_ONE, true, true, false, false},
    {"none", 0, false, false, false, false},
    {"zero", GL_ZERO, true, true, false, false},
    {"dst_color", GL_DST_COLOR, true, true, false, false},
    {"src_color", GL_SRC_COLOR, true, true, false, false},
    {"one_minus_dst_color", GL_ONE_MINUS_DST_COLOR, true, true, false, false},
    {"one_minus_src_color", GL_ONE_MINUS_SRC_COLOR, true, true, false, false},
    {"dst_alpha", GL_DST_ALPHA, true, true, false, false},
    {"one_minus_dst_alpha", GL_ONE_MINUS_DST_ALPHA, true, true, false, false},
    {"src_alpha_saturate", GL_SRC_ALPHA_SATURATE, true, false, false, false},
    {"constant_color", GL_CONSTANT_COLOR, true, true, true, false},
    {"one_minus_constant_color", GL_ONE_MINUS_CONSTANT_COLOR, true, true, true, false},
    {"constant_alpha", GL_CONSTANT_ALPHA, true, true, false, true},
    {"one_minus_constant_alpha", GL_ONE_MINUS_CONSTANT_ALPHA, true, true, false, true},
};

std::string Lower(const std::string& s)
{
    std::string r = s;
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

template <class TField> TField* FieldOf(TX3DNode* node, const char* name)
{
    return node ? dynamic_cast<TField*>(node->FindField(name)) : nullptr;
}

}  // namespace

bool ParseBlendingFactor(const std::string& name, GLenum& factor, bool& needsConstantColor, bool& needsConstantAlpha,
                         bool source)
{
    const std::string lower = Lower(name);
    const TBlendingFactorRow* row = nullptr;
    for (const TBlendingFactorRow& r : BlendingFactors)
        if (lower == r.Name)
            row = &r;
    if (!row || !(source ? row->Source : row->Destination)) {
        OnWarning(wtMajor, "VRML/X3D",
                  std::string("Unknown blending ") + (source ? "source" : "destination") + " factor name \"" + name
                      + "\"");
        return false;
    }
    if ((row->NeedsColor || row->NeedsAlpha) && !GLFeatures->HasBlendConstant)
        return false;
    if (!GLFeatures->HasGL14) {
        const GLenum v = row->Value;
        if (source && (v == GL_SRC_COLOR || v == GL_ONE_MINUS_SRC_COLOR))
            return false;
        if (!source && (v == GL_DST_COLOR || v == GL_ONE_MINUS_DST_COLOR))
            return false;
    }
    factor = row->Value;
    needsConstantColor = needsConstantColor || row->NeedsColor;
    needsConstantAlpha = needsConstantAlpha || row->NeedsAlpha;
    return true;
}

void TBlendingRenderer::BeginBlendedPass()
{
    m_source = m_defaultSource;
    m_destination = m_defaultDestination;
    glBlendFunc(m_source, m_destination);
}

void TBlendingRenderer::ApplyShapeBlending(TShape& shape)
{
    TX3DNode* blendMode = shape.State(true)->BlendMode();
    GLenum source = m_defaultSource, destination = m_defaultDestination;
    bool needsColor = false, needsAlpha = false;
    if (blendMode) {
        if (auto* field = FieldOf<TSFString>(blendMode, "srcFactor"))
            if (!ParseBlendingFactor(field->Value(), source, needsColor, needsAlpha, true))
                source = m_defaultSource;
        if (auto* field = FieldOf<TSFString>(blendMode, "destFactor"))
            if (!ParseBlendingFactor(field->Value(), destination, needsColor, needsAlpha, false))
                destination = m_defaultDestination;
    }
    if (source != m_source || destination != m_destination) {
        m_source = source;
        m_destination = destination;
        glBlendFunc(source, destination);
    }
    if (blendMode && GLFeatures->HasBlendConstant && GLExt.glBlendColor && (needsColor || needsAlpha)) {
        auto* transparencyField = FieldOf<TSFFloat>(blendMode, "colorTransparency");
        const float alpha = 1 - (transparencyField ? transparencyField->Value() : 0.0f);
        auto* colorField = FieldOf<TSFColor>(blendMode, "color");
        if (needsColor && colorField) {
            const TVector3Single& c = colorField->Value();
            GLExt.glBlendColor(c[0], c[1], c[2], alpha);
        } else {
            GLExt.glBlendColor(0, 0, 0, alpha);
        }
    }
}

void CollectShapesByBlending(TShapeTree& tree, bool onlyActive, bool onlyVisible, bool onlyCollidable,
                             const std::function<bool(TGLShape& shape)>& visibilityTest, TShapeList& result,
                             bool wantedBlending)
{
    result.Clear();
    result.SetCapacity(tree.CountShapes(onlyActive, onlyVisible, onlyCollidable));
    tree.VisitShapes(
        [&](TShape* shape) {
            auto* glShape = dynamic_cast<TGLShape*>(shape);
            if (!glShape || glShape->BlendingNeeded != wantedBlending)
                return;
            if (visibilityTest && !visibilityTest(*glShape))
                return;
            result.Add(shape);
        },
        onlyActive, onlyVisible, onlyCollidable);
}
