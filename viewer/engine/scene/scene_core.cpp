#include "viewer/engine/scene/scene_core.h"

#include "viewer/engine/scene/changed_all_traverser.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Answers the stacks' question whether a node is still in the graph,
// comparing addresses only (the node asked about may have been freed).
class TGraphPresence : public TX3DNodeIdentity {
public:
    explicit TGraphPresence(TX3DNode* root) : m_root(root) { }
    bool IsNodePresent(const TX3DNodeIdentity* node, bool onlyActive) const override
    {
        bool found = false;
        m_root->EnumerateNodes(
            [&](TX3DNode* candidate) { found = found || dynamic_cast<TX3DNodeIdentity*>(candidate) == node; },
            onlyActive);
        return found;
    }

private:
    TX3DNode* m_root;
};

}  // namespace

// --- companion lists

void TTimeDependentHandlerList::AddIfAbsent(const std::vector<TTimeDependentNodeHandler*>& handlers)
{
    std::unordered_set<const TTimeDependentNodeHandler*> present;
    for (std::int32_t i = 0; i < Count(); ++i)
        present.insert(Items(i));
    for (TTimeDependentNodeHandler* handler : handlers)
        if (present.insert(handler).second)
            Add(handler);
}

// --- the scene

TZidariSceneCore::TZidariSceneCore(TComponent* owner) : T3D(owner), m_shapeTree(std::make_unique<TShapeTreeRoot>(this))
{
}

TZidariSceneCore::~TZidariSceneCore()
{
    SetProcessEvents(false);
    ReleaseNodeReferences(false);
    FreeEdges();
    if (m_rootNodeOwned) {
        delete m_rootNode;
    } else {
        // The borrowed graph lives on without this scene.
        SetDetached(true);
    }
    m_rootNode = nullptr;
}

void TZidariSceneCore::LoadRootNode(TX3DRootNode* rootNode, bool ownsRootNode, bool resetTime)
{
    const bool processEvents = m_processEvents;
    SetProcessEvents(false);
    ClearPointingDeviceState();
    ReleaseNodeReferences(false);
    FreeEdges();
    if (m_rootNode != rootNode) {
        if (m_rootNodeOwned)
            delete m_rootNode;
        else if (m_rootNode)
            // A borrowed graph must not keep reporting to this scene.
            DisconnectNodes(m_rootNode);
    }
    m_rootNode = rootNode;
    m_rootNodeOwned = ownsRootNode;
    m_shadowMapPassPending = true;
    m_headlightRefreshPending = true;
    m_noTransitionDuringLoad = true;
    RequestRebuild();
    if (resetTime)
        StartWorldTimeForLoad();
    StartEventsWithoutTransitions([this, processEvents] { SetProcessEvents(processEvents); });
}

void TZidariSceneCore::LoadURL(const std::string& url, bool allowStandardInput, bool resetTime)
{
    TX3DRootNode* root = LoadModelFromUrl(url, allowStandardInput, false);
    LoadRootNode(root, true, resetTime);
    m_url = url;
}

void TZidariSceneCore::SetURL(const std::string& value)
{
    if (value != m_url)
        LoadURL(value, false, true);
}

void TZidariSceneCore::RequestRebuild()
{
    if (m_changeBatchDepth == 0)
        ChangedAll();
    else
        m_rebuildPending = true;
}

void TZidariSceneCore::EndChangeBatch()
{
    --m_changeBatchDepth;
    if (m_changeBatchDepth == 0 && m_rebuildPending) {
        m_rebuildPending = false;
        ChangedAll();
    }
}

void TZidariSceneCore::ReleaseNodeReferences(bool forRebuild)
{
    // The octrees point to shapes that are about to go.
    ReleaseSpatialForRebuild();
    ForgetActiveLights();
    m_transformNodes.Clear();
    m_billboardNodes.Clear();
    m_timedNodeHandlers.Clear();
    m_keyDeviceSensors.Clear();
    m_humanoidsToAnimate.clear();
    m_screenEffects.Clear();
    // Its triangle belongs to a shape that is about to go.
    m_pointerOverTriangle = nullptr;
    // Its entries name shapes, which a rebuild replaces.
    m_generatedTextures.clear();
    // Their instances belong to the tree, which a rebuild replaces.
    m_proximitySensorInstances.clear();
    m_visibilitySensorInstances.Clear();
    if (!forRebuild) {
        m_shapeTree = std::make_unique<TShapeTreeRoot>(this);
        m_lodShapeTrees.clear();
        m_sceneWideLights.Clear();
        m_viewpointNodes.clear();
    }
}

TShape* TZidariSceneCore::MakeShape(TAbstractGeometryNode* geometry, TX3DGraphTraverseState* state,
                                    const TTraverseParentInfo* parentInfo)
{
    return new TShape(this, geometry, state, parentInfo);
}

void TZidariSceneCore::ForAllStacks(void (TX3DBindableStack::*operation)())
{
    for (TX3DBindableStack* stack : std::initializer_list<TX3DBindableStack*>{
             &m_backgroundStack, &m_fogStack, &m_navigationInfoStack, &m_viewpointStack})
        (stack->*operation)();
}

void TZidariSceneCore::ChangedAll()
{
    ++m_rebuildDepth;
    try {
        ReleaseNodeReferences(true);
        m_graphContentsKnown = false;
        GeometryChanged(gcEverything, nullptr);
        ForAllStacks(&TX3DBindableStack::BeginBoundChangeBatch);
        try {
            TGraphPresence presence(m_rootNode);
            for (TX3DBindableStack* stack : std::initializer_list<TX3DBindableStack*>{
                     &m_backgroundStack, &m_fogStack, &m_navigationInfoStack, &m_viewpointStack})
                stack->RemoveDeletedNodes(m_rootNode ? &presence : nullptr, true);
            m_validCaches = 0;
            m_shapeTree = std::make_unique<TShapeTreeRoot>(this);
            m_lodShapeTrees.clear();
            m_sceneWideLights.Clear();
            m_viewpointNodes.clear();
            if (m_rootNode) {
                m_viewpointCounter = 0;
                TraverseForChangedAll();
                // A walk during the traverse saw only some of the members.
                m_shapeTree->ForgetShapes();
                GiveShapesTriangleOctrees();
                GiveLightsToShapes();
                ConnectNodes();
            }
            GeometryChanged(gcEverything, nullptr);
            VisibleChangeHere(vcVisibleGeometry | vcVisibleNonGeometry);
            if (OnViewpointListChange)
                OnViewpointListChange(this);
        } catch (...) {
            ForAllStacks(&TX3DBindableStack::EndBoundChangeBatch);
            throw;
        }
        ForAllStacks(&TX3DBindableStack::EndBoundChangeBatch);
        if (!m_graphContentsKnown || m_graphContents.GeneratedTextures)
            m_generatedTextures.CollectFrom(*m_shapeTree);
        if (m_shadowMapPassPending) {
            if (ShadowMapsPassMayApply())
                ProcessShadowMapsReceivers();
            m_shadowMapPassPending = false;
        }
        // A detached graph reports no change that would make what was learnt stale later.
        if (m_detached)
            m_graphContentsKnown = false;
        if (m_headlightRefreshPending) {
            m_headlightRefreshPending = false;
            UpdateHeadlightOnFromNavigationInfo();
        }
        m_noTransitionDuringLoad = false;
    } catch (...) {
        --m_rebuildDepth;
        throw;
    }
    --m_rebuildDepth;
}

void TZidariSceneCore::TraverseForChangedAll()
{
    TX3DGraphTraverseStateStack stateStack;
    stateStack.PushClear();
    TChangedAllTraverser traverser(this, m_shapeTree.get(), true);
    // A content error met on the way leaves the list unknown.
    m_activeLightsKnown = true;
    traverser.TraverseNode(m_rootNode, stateStack, nullptr);
}

namespace {

// A light with a radius reaches the shapes whose box comes within it; other
// scene-wide lights reach every shape.
bool LightReaches(const TLightInstance& light, TShape& shape)
{
    auto* positional = dynamic_cast<TAbstractPositionalLightNode*>(light.Node);
    if (!positional || !positional->HasRadius())
        return true;
    // The box's nearest point, not its nearest corner, counts: a floor far
    // wider than the radius is still lit under the light. An empty box is reached by none.
    return shape.BoundingBox().SphereCollision(light.Location, light.Radius);
}

}  // namespace

void TZidariSceneCore::GiveLightsToShapes()
{
    std::vector<TShape*> shapes;
    m_shapeTree->VisitShapes([&](TShape* shape) { shapes.push_back(shape); }, false, false, false);
    for (const TLightInstance& light : m_sceneWideLights)
        for (TShape* shape : shapes)
            if (LightReaches(light, *shape))
                shape->State(true)->AddLight(light);
}

void TZidariSceneCore::SceneWideLightChanged(TAbstractLightNode* light, const TX3DGraphTraverseState* state)
{
    bool sceneWide = false;
    for (TLightInstance& instance : m_sceneWideLights)
        if (instance.Node == light) {
            sceneWide = true;
            if (state)
                light->UpdateLightInstanceState(instance, *state);
            else
                light->UpdateLightInstance(instance);
        }
    // Without a radius the light reaches every shape wherever it is.
    auto* positional = dynamic_cast<TAbstractPositionalLightNode*>(light);
    if (!sceneWide || !positional || !positional->HasRadius())
        return;
    m_shapeTree->VisitShapes(
        [&](TShape* shape) {
            TX3DGraphTraverseState* shapeState = shape->State(true);
            if (TLightInstancesList* lights = shapeState->Lights())
                for (std::int32_t i = lights->Count() - 1; i >= 0; --i)
                    if ((*lights)[i].Node == light)
                        lights->Delete(i);
            for (const TLightInstance& instance : m_sceneWideLights)
                if (instance.Node == light && LightReaches(instance, *shape))
                    shapeState->AddLight(instance);
        },
        false, false, false);
    VisibleChangeHere(vcVisibleNonGeometry);
}

void TZidariSceneCore::ConnectNodes()
{
    m_graphContents = TGraphContents();
    std::vector<TTimeDependentNodeHandler*> timedHandlers;
    m_rootNode->EnumerateNodes(
        [&](TX3DNode* node) {
            if (!m_detached)
                node->SetScene(this);
            if (IX3DTimeDependentNode* timed = m_graphContents.Learn(*node))
                timedHandlers.push_back(&timed->TimeHandler());
        },
        false);
    m_timedNodeHandlers.AddIfAbsent(timedHandlers);
    // Known for the rest of the rebuild that walked the graph just now (a detached graph
    // too: its nodes report to no scene, so nothing can make it stale before the rebuild ends).
    m_graphContentsKnown = true;
}

bool TZidariSceneCore::ShadowMapsPassMayApply() const
{
    // The pass works on lights with shadows and Appearances with receiveShadows
    // and takes out the nodes it added before; without any of them it does nothing.
    return !m_graphContentsKnown || m_graphContents.ShadowMapsParts;
}

TBox3D TZidariSceneCore::BoundingBox()
{
    if (!GetExists())
        return EmptyBox3D;
    if (!(m_validCaches & fvBoundingBox)) {
        m_boundingBox = EmptyBox3D;
        TShapeTreeIterator it(*m_shapeTree, true);
        while (it.Advance()) {
            // Shapes with coordinates that are not finite stay out (their arrays were warned about).
            const TBox3D box = it.Current()->BoundingBox();
            if (BoxIsFinite(box))
                m_boundingBox.Add(box);
        }
        m_validCaches |= fvBoundingBox;
    }
    return m_boundingBox;
}

std::int32_t TZidariSceneCore::SceneTriangleCount(bool refined)
{
    const std::uint8_t flag = refined ? fvTriangleCountRefined : fvTriangleCountCoarse;
    std::int32_t& count = m_sceneTriangleCount[refined ? 1 : 0];
    if (!(m_validCaches & flag)) {
        count = 0;
        TShapeTreeIterator it(*m_shapeTree, true);
        while (it.Advance())
            count += it.Current()->TriangleCount(refined);
        m_validCaches |= flag;
    }
    return count;
}

std::int32_t TZidariSceneCore::ActiveVisibleShapeCount()
{
    if (!(m_validCaches & fvActiveVisibleShapeCount)) {
        m_activeVisibleShapeCount = m_shapeTree->CountShapes(true, true, false);
        m_validCaches |= fvActiveVisibleShapeCount;
    }
    return m_activeVisibleShapeCount;
}

void TZidariSceneCore::SetShadowMaps(bool value)
{
    if (value == m_shadowMaps)
        return;
    m_shadowMaps = value;
    m_shadowMapPassPending = true;
    RequestRebuild();
}

void TZidariSceneCore::SetShadowMapsDefaultSize(std::uint32_t value)
{
    if (value == m_shadowMapsDefaultSize)
        return;
    m_shadowMapsDefaultSize = value;
    if (m_shadowMaps) {
        m_shadowMapPassPending = true;
        RequestRebuild();
    }
}

void TZidariSceneCore::SetDetached(bool value)
{
    if (value == m_detached)
        return;
    m_detached = value;
    if (!value) {
        RequestRebuild();
    } else if (m_rootNode) {
        DisconnectNodes(m_rootNode);
    }
}

void TZidariSceneCore::DisconnectNodes(TX3DNode* root)
{
    root->EnumerateNodes(
        [this](TX3DNode* node) {
            if (node->Scene() == this)
                node->SetScene(nullptr);
        },
        false);
}

void TZidariSceneCore::BoundNavigationInfoChanged()
{
    if (OnBoundNavigationInfoChange)
        OnBoundNavigationInfoChange(this);
}
