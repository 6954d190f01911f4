// The scene model above a loaded node graph: it owns (or borrows) the root
// node, turns the graph into a tree of shapes in one full traversal, keeps
// the lists that rendering and events need (scene-wide lights, viewpoints,
// transform instances, time-dependent nodes) and the four bindable stacks,
// and caches its box and counts. A scene is a 3D object of a world.
#pragma once

#include "viewer/engine/cameras/camera.h"
#include "viewer/engine/scene/bindable_stacks.h"
#include "viewer/engine/scene/generated_textures.h"
#include "viewer/engine/scene/graph_contents.h"
#include "viewer/engine/scene/objects_3d.h"
#include "viewer/engine/scene/shadow_edges.h"
#include "viewer/engine/scene/shape.h"
#include "viewer/engine/scene/shape_octree.h"
#include "viewer/engine/scene/shared_proxies.h"
#include "viewer/engine/x3d/fields/x3d_events_engine.h"
#include "viewer/engine/x3d/nodes/x3d_time_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class TAbstractLightNode;
class TX3DRootNode;
class TAbstractViewpointNode;
class TUniversalCamera;
class TRenderingCamera;
struct TCameraChangedEvent;

// A handler the hosting application registers for compiled Script nodes:
// it gets the received value (null for "initialize" and "shutdown") and the time.
using TCompiledScriptHandler = std::function<void(const TX3DField* value, const TX3DTime& time)>;
struct TCompiledScriptHandlerInfo {
    std::string Name;
    TCompiledScriptHandler Handler;
};

// What changed in the geometry, for the scene's spatial structures.
enum TGeometryChange : std::uint8_t {
    gcEverything,
    gcCollidableTransform,
    gcVisibleTransform,
    gcLocalGeometry,
    gcLocalCoordinates,
    gcActiveShapes
};

// The octrees a scene may keep (bits of TSceneSpatialStructures).
enum TSceneSpatialStructure : std::uint8_t {
    ssRendering,
    ssDynamicCollisions,
    ssVisibleTriangles,
    ssCollidableTriangles
};
using TSceneSpatialStructures = std::uint8_t;

// What ReleaseResources may drop (bits of TSceneFreeResources); the renderable scene owns member 1.
enum TSceneFreeResource : std::uint8_t {
    frTextureImages,
    frRendererResources,
    frShadowCasterTriangles,
    frManifoldAndBorderEdges
};
using TSceneFreeResources = std::uint8_t;

// Bits of the T3D preparation options this scene answers (0 and 1 are the renderable scene's).
inline constexpr TPrepareResourcesOptions prBoundingBox = 1u << 2;
inline constexpr TPrepareResourcesOptions prShadowVolume = 1u << 3;
inline constexpr TPrepareResourcesOptions prManifoldAndBorderEdges = 1u << 4;
inline constexpr TPrepareResourcesOptions prSpatial = 1u << 5;

// The nodes of one kind met in the graph, each with the tree nodes it
// became (one per occurrence), in the order the nodes were first met. Owns
// the instance lists, not the nodes nor the instances.
template <class TInstance> class TNodeInstancesList {
public:
    // Null when the node has none and createIfMissing is false.
    std::vector<TInstance*>* Instances(TX3DNode* node, bool createIfMissing)
    {
        auto it = m_instances.find(node);
        if (it != m_instances.end())
            return &it->second;
        if (!createIfMissing)
            return nullptr;
        m_nodes.push_back(node);
        return &m_instances[node];
    }
    std::int32_t Count() const { return static_cast<std::int32_t>(m_nodes.size()); }
    TX3DNode* Items(std::int32_t index) const { return m_nodes.at(static_cast<std::size_t>(index)); }
    void Clear()
    {
        m_nodes.clear();
        m_instances.clear();
    }

private:
    std::vector<TX3DNode*> m_nodes;
    std::unordered_map<TX3DNode*, std::vector<TInstance*>> m_instances;
};

// The transforming nodes with their tree nodes.
using TTransformInstancesList = TNodeInstancesList<TShapeTreeTransform>;
// Each VisibilitySensor with its instances in the tree.
using TVisibilitySensors = TNodeInstancesList<TVisibilitySensorInstance>;

// Adding a handler already present does nothing.
class TTimeDependentHandlerList : public TZidariObjectList<TTimeDependentNodeHandler> {
public:
    TTimeDependentHandlerList() : TZidariObjectList<TTimeDependentNodeHandler>(false) { }
    // Each of the handlers that is not yet present, in their order, with
    // one look at those present for them all (a scene of 100,000 TimeSensors
    // is no quadratic walk).
    void AddIfAbsent(const std::vector<TTimeDependentNodeHandler*>& handlers);
};

class TZidariSceneCore : public T3D, public TX3DEventsEngine, public IX3DBindableStackOwner {
public:
    using TSceneNotify = std::function<void(TZidariSceneCore* sender)>;
    using TGeometryChangeNotify =
        std::function<void(TZidariSceneCore* sender, bool someLocalGeometryChanged, TShape* onlyShapeChanged)>;

    explicit TZidariSceneCore(TComponent* owner);
    ~TZidariSceneCore() override;

    // --- loading

    // Frees the previous graph when owned and rebuilds from the new one
    // (null: an empty scene).
    void LoadRootNode(TX3DRootNode* rootNode, bool ownsRootNode, bool resetTime = true);
    // Reads the model first, so a reading error leaves the scene as it was.
    void LoadURL(const std::string& url, bool allowStandardInput = false, bool resetTime = true);
    const std::string& URL() const { return m_url; }
    const std::string& FileName() const { return m_url; }
    // Loads the URL unless it is the current one.
    void SetURL(const std::string& value);

    TX3DRootNode* RootNode() const { return m_rootNode; }
    bool RootNodeOwned() const { return m_rootNodeOwned; }

    // --- rebuilding

    // The full rebuild: the shape tree, the lists and the initial bindings.
    void ChangedAll();
    // At once outside a change batch, else once when the outermost batch ends.
    void RequestRebuild() override;
    void BeginChangeBatch() { ++m_changeBatchDepth; }
    void EndChangeBatch();
    std::int32_t ChangeBatchDepth() const { return m_changeBatchDepth; }
    // Above zero while a rebuild runs.
    std::int32_t RebuildDepth() const { return m_rebuildDepth; }
    // Empties every list that refers to nodes, before the nodes may go;
    // outside a rebuild the shape tree too.
    virtual void ReleaseNodeReferences(bool forRebuild);
    // The shape of one geometry occurrence; the renderable scene makes its own class.
    virtual TShape* MakeShape(TAbstractGeometryNode* geometry, TX3DGraphTraverseState* state,
                              const TTraverseParentInfo* parentInfo);

    // --- the tree and the lists

    TShapeTreeGroup& ShapeTree() { return *m_shapeTree; }
    TSharedProxies& SharedProxies() { return m_sharedProxies; }
    std::vector<TShapeTreeLOD*>& LodShapeTrees() { return m_lodShapeTrees; }
    TTransformInstancesList& TransformNodes() { return m_transformNodes; }
    TTransformInstancesList& BillboardNodes() { return m_billboardNodes; }
    TLightInstancesList& SceneWideLights() { return m_sceneWideLights; }
    // The active viewpoints outside Inline files, in traversal order.
    std::vector<TAbstractViewpointNode*>& ViewpointNodes() { return m_viewpointNodes; }
    TTimeDependentHandlerList& TimedNodeHandlers() { return m_timedNodeHandlers; }
    // Each generated texture of the shapes with the shape it is rendered for.
    TGeneratedTextureList& GeneratedTextureEntries() { return m_generatedTextures; }
    // Every occurrence of a ProximitySensor, in traversal order (the tree owns them).
    std::vector<TProximitySensorInstance*>& ProximitySensorInstances() { return m_proximitySensorInstances; }
    TVisibilitySensors& VisibilitySensorInstances() { return m_visibilitySensorInstances; }

    // --- cached values

    TBox3D BoundingBox() override;
    std::int32_t SceneTriangleCount(bool refined);
    std::int32_t ActiveVisibleShapeCount();

    // --- spatial structures (built on first use, dropped when the geometry changes)

    TSceneSpatialStructures Spatial() const { return m_spatial; }
    // Adding ssDynamicCollisions builds every collidable shape's triangle
    // octree at once, unless ShapeOctreesOnFirstUse.
    void SetSpatial(TSceneSpatialStructures value);
    // The shapes' triangle octrees wait for the first query that needs them
    // (OctreeDynamicCollisions builds them all then): a viewer draws its
    // first frame before it spends time on collisions.
    bool ShapeOctreesOnFirstUse = false;
    // Null unless the member is in Spatial.
    TShapeOctree* OctreeRendering();
    TShapeOctree* OctreeDynamicCollisions();
    TTriangleOctree* OctreeVisibleTriangles();
    TTriangleOctree* OctreeCollidableTriangles();
    // What the collision queries use: the collidable triangles, else the dynamic collisions octree.
    TBaseTrianglesOctree* OctreeCollisions();
    TOctreeLimitPair TriangleOctreeLimits{10, 20};
    TOctreeLimitPair ShapeOctreeLimits{5, 10};
    std::string TriangleOctreeProgressTitle;
    std::string ShapeOctreeProgressTitle;

    // Without an octree to ask these answer as T3D does, by the box.
    bool HeightCollision(const TVector3Single& position, const TVector3Single& gravityUp,
                         const TTriangleIgnoreFunc& trianglesToIgnore, float& aboveHeight,
                         const TTriangle*& aboveGround) override;
    bool MoveAllowed(const TVector3Single& oldPos, const TVector3Single& proposedNewPos, TVector3Single& newPos,
                     bool isRadius, float radius, const TBox3D& oldBox, const TBox3D& newBox,
                     const TTriangleIgnoreFunc& trianglesToIgnore) override;
    bool MoveAllowedExact(const TVector3Single& oldPos, const TVector3Single& newPos, bool isRadius, float radius,
                          const TBox3D& oldBox, const TBox3D& newBox,
                          const TTriangleIgnoreFunc& trianglesToIgnore) override;
    bool SegmentCollision(const TVector3Single& pos1, const TVector3Single& pos2,
                          const TTriangleIgnoreFunc& trianglesToIgnore, bool allowedInsideLineOfSight) override;
    bool SphereCollision(const TVector3Single& pos, float radius,
                         const TTriangleIgnoreFunc& trianglesToIgnore) override;
    bool BoxCollision(const TBox3D& box, const TTriangleIgnoreFunc& trianglesToIgnore) override;
    // Picking asks existence, not collidability.
    std::unique_ptr<TRayCollision> RayCollision(const TVector3Single& rayOrigin, const TVector3Single& rayDirection,
                                                const TTriangleIgnoreFunc& trianglesToIgnore) override;

    // Builds now what the options name, so the first frame does not wait.
    void PrepareResources(TPrepareResourcesOptions options, bool progressStep,
                          TLightInstancesList* baseLights) override;
    virtual void ReleaseResources(TSceneFreeResources resources);

    // --- shadow volumes

    TTrianglesShadowCastersList* ShadowCasterTriangles();
    TManifoldEdgeList* ManifoldEdges();
    TBorderEdgeList* BorderEdges();
    // Uses lists someone else owns (frames of an animation share one pair).
    void ShareEdges(TManifoldEdgeList* manifold, TBorderEdgeList* border);
    // The first light with shadowVolumes and shadowVolumesMain set: its
    // world position (w = 1) or normalised direction (w = 0).
    bool MainLightForShadows(TVector4Single& lightVector);
    // The light moved with a transformation above it: the main light is found again.
    void LightMoved(TX3DNode* light);
    // A scene-wide light got a new place or radius (with the state of its new
    // transformation, or null when only its fields changed): the shapes it
    // reaches are chosen again.
    void SceneWideLightChanged(TAbstractLightNode* light, const TX3DGraphTraverseState* state);

    // --- bindable stacks

    TBackgroundStack* BackgroundStack() override { return &m_backgroundStack; }
    TFogStack* FogStack() override { return &m_fogStack; }
    TNavigationInfoStack* NavigationInfoStack() override { return &m_navigationInfoStack; }
    TViewpointStack* ViewpointStack() override { return &m_viewpointStack; }
    // The rebuild binds the InitialViewpointIndex-th viewpoint (from 0) among
    // those named InitialViewpointName (all of them when it is empty).
    std::uint32_t InitialViewpointIndex = 0;
    std::string InitialViewpointName;

    // --- settings

    bool TimePlaying = true;
    float TimePlayingSpeed = 1.0f;
    bool ShadowMaps() const { return m_shadowMaps; }
    void SetShadowMaps(bool value);
    std::uint32_t ShadowMapsDefaultSize() const { return m_shadowMapsDefaultSize; }
    void SetShadowMapsDefaultSize(std::uint32_t value);
    bool Detached() const { return m_detached; }
    // A detached scene's nodes do not report changes or events to it.
    void SetDetached(bool value);
    bool ProcessEvents() const { return m_processEvents; }
    // On: scripts initialize, proximity sensors are evaluated; off: scripts
    // shut down and the pointer state is forgotten.
    virtual void SetProcessEvents(bool value);
    const TX3DTime& WorldTime() const { return m_worldTime; }
    bool NoTransitionDuringLoad() const { return m_noTransitionDuringLoad; }

    // --- world time (forward only, but for RestartWorldTime)

    void AdvanceWorldTimeTo(double newSeconds);
    // Steps that are not positive do nothing.
    void AdvanceWorldTime(double timeStep);
    // Routes and scripts forget their last event times; the time-dependent nodes restart.
    void RestartWorldTime(double newSeconds);
    // 0 for a navigation info that asks for its origin at load, else now (UTC seconds since 1970).
    void StartWorldTimeForLoad();
    // Events on and the world time started anew at its present value, as
    // the start of a loaded world: a viewpoint bound meanwhile (by a
    // Script's initialize, by a sensor at the start) is jumped to, never
    // animated to, as the one bound by the load.
    void StartWorld();
    void NextTimeTick() { ++m_worldTime.Ticks; }
    const TX3DTime& CurrentWorldTime() const { return m_worldTime; }
    void Idle(float compSpeed, TRemoveRequest& removeMe) override;

    // --- input (key events never count as consumed)

    bool Press(const TInputPressRelease& event) override;
    bool Release(const TInputPressRelease& event) override;
    bool PointingDeviceMove(const TRayCollisionNode& pick, float distance) override;
    bool PointingDeviceActivate(bool active, float distance) override;
    bool Dragging() const override;
    // The cursor follows the sensors under the pointer.
    virtual void SensorsUnderPointerChanged();
    // Those of the triangle under the pointer; null when nothing is under it.
    const TPointingDeviceSensorList* SensorsUnderPointer() const;
    const TTriangle* PointerOverTriangle() const { return m_pointerOverTriangle; }
    const TVector3Single& PointerHitPoint() const { return m_pointerHitPoint; }
    TX3DNodeList& ActivatedPointerSensors() { return m_activatedPointerSensors; }
    TX3DNodeList& KeyDeviceSensors() { return m_keyDeviceSensors; }
    // The ScreenEffect nodes of the graph, in traversal order.
    TX3DNodeList& ScreenEffects() { return m_screenEffects; }
    TSceneNotify OnSensorsUnderPointerChange;

    // --- the camera

    // The camera moved: LOD levels, proximity sensors, billboards and the end of a transition.
    void CameraChanged(TCamera& camera, TVisibleChanges changes);
    // The bound (or given) viewpoint's camera-matrix outputs send the
    // rendering camera's matrices, for the screen unless the viewpoint asks
    // for offscreen passes too. Heard while events are processed.
    void RenderingCameraChanged(TRenderingCamera& camera, TAbstractViewpointNode* viewpoint);
    bool CameraViewReceived() const { return m_cameraViewReceived; }
    const TVector3Single& LastCameraPosition() const { return m_lastCameraPosition; }
    // Every Billboard turned to the last camera view (in a change batch).
    void TurnBillboards();
    void RefreshLodLevel(TShapeTreeLOD* lod);
    void EvaluateProximitySensor(TProximitySensorInstance& instance);

    // Types, radius, heights and speed of the camera from the bound
    // NavigationInfo (or the box without one). An empty forced type and a
    // radius not above 0 force nothing.
    void ConfigureCameraFromNavigation(TCamera& camera, const TBox3D& box, const std::string& forcedType = "",
                                       float forcedRadius = 0);
    TUniversalCamera* MakeSceneCamera(TComponent* owner, const TBox3D& box, const std::string& forcedType = "");
    // The camera to the bound viewpoint (or a view of the box without one).
    void PlaceCameraAtBoundViewpoint(TCamera& camera, bool relative, bool allowAnimation);
    // Animated or at once, as the bound NavigationInfo's transition says.
    void MoveCameraToView(TCamera& camera, const TVector3Single& position, const TVector3Single& direction,
                          const TVector3Single& up);
    void MoveCameraToView(TCamera& camera, const TVector3Single& position, const TVector3Single& direction,
                          const TVector3Single& up, const TVector3Single& gravityUp);
    bool CameraTransitionRunning() const { return m_cameraTransitionRunning; }
    bool HeadlightEnabled() const { return m_headlightEnabled; }
    // Also into the bound NavigationInfo's headlight field.
    void SetHeadlightEnabled(bool value);
    void SyncHeadlightWithNavigation();
    // The light of the bound engine NavigationInfo's headlightNode; null when none.
    TX3DNode* NavigationHeadlightNode();
    TSceneNotify OnHeadlightChange;

    // --- scripts

    // Handlers of compiled Script nodes, by name (the first of a name wins).
    std::vector<TCompiledScriptHandlerInfo> NamedScriptHandlers;
    void RunNamedScriptHandler(const std::string& handlerName, const TX3DField* value) override;

    // --- events

    TGeometryChangeNotify OnGeometryChange;
    TSceneNotify OnViewpointListChange;
    TSceneNotify OnBoundViewpointMoved;
    TSceneNotify OnBoundNavigationInfoChange;

    // --- hooks the scene's other parts and the renderable scene fill

    virtual void BackgroundChanged() { }
    // Drops the cached box and counts; the spatial structures follow it.
    virtual void GeometryChanged(TGeometryChange change, TShape* localGeometryShape);
    void BoundNavigationInfoChanged();
    virtual void ViewpointBound() { }
    virtual void UpdateHeadlightOnFromNavigationInfo() { SyncHeadlightWithNavigation(); }
    virtual void ProcessShadowMapsReceivers() { }

    // --- the events engine

    // The narrowest update for the field's change kinds.
    void ChangedField(TX3DField* field) override;
    // The re-walk below every instance of the transforming node.
    void TransformationChanged(TX3DNode* node, const std::vector<TShapeTreeTransform*>& instances,
                               const TX3DChanges& changes);
    // Generated shadow maps of the light render again.
    void MarkShadowMapsOfLight(TX3DNode* light);
    TX3DTime CurrentTime() const override { return m_worldTime; }
    void BeginChangesSchedule() override { BeginChangeBatch(); }
    void EndChangesSchedule() override { EndChangeBatch(); }
    using T3D::VisibleChangeHere;
    void VisibleChangeHere() override { T3D::VisibleChangeHere(vcVisibleNonGeometry); }
    TBindableStackTime BindableStackTime() const override { return {m_worldTime.Seconds, m_worldTime.Ticks}; }

private:
    friend class TChangedAllTraverser;
    enum TSceneValid : std::uint8_t {
        fvBoundingBox = 1u << 0,
        fvTriangleCountCoarse = 1u << 1,
        fvTriangleCountRefined = 1u << 2,
        fvActiveVisibleShapeCount = 1u << 3
    };
    void TraverseForChangedAll();
    // purpose: 0 rendering, 1 dynamic collisions, 2 visible triangles, 3 collidable triangles.
    TOctreeLimitPair SceneOctreeLimits(const TOctreeLimitPair& limits, int purpose);
    std::unique_ptr<TShapeOctree> BuildShapeOctree(bool collidable);
    std::unique_ptr<TTriangleOctree> BuildTriangleOctree(bool collidable);
    // Before a full rebuild frees the shapes the octrees point to.
    void ReleaseSpatialForRebuild();
    // The new shapes of a rebuild get their own triangle octrees when dynamic collisions are on.
    void GiveShapesTriangleOctrees();
    // The own triangle octree of every shape the iterator gives that is to have one.
    void BuildShapesTriangleOctrees(TShapeTreeIterator& shapes);
    void FreeEdges();
    bool GetMainLight();
    // The lights the last traversal met no longer tell the main light.
    void ForgetActiveLights();
    void GiveLightsToShapes();
    // Every node of the graph reports to this scene (unless detached); the
    // time-dependent nodes are listed and the graph's contents learnt.
    void ConnectNodes();
    // Whether the shadow-maps pass might change anything in the graph.
    bool ShadowMapsPassMayApply() const;
    // Every node of the graph that reports to this scene forgets it.
    void DisconnectNodes(TX3DNode* root);
    void ForAllStacks(void (TX3DBindableStack::*operation)());
    // Another Switch choice or LOD level: the counts, box and main light are found again.
    void ActiveShapesChanged();
    void ApplyWorldTimeChange(const TX3DTime& newTime, double timeStep, bool reset);
    void ClearPointingDeviceState();
    TCameraChangedEvent RenderingCameraListener();
    void ForEachScript(const std::function<void(TX3DNode* script)>& action);
    // Events turned on as a world's start: a viewpoint bound meanwhile is jumped to.
    void StartEventsWithoutTransitions(const std::function<void()>& start);
    void ApplyNavigationType(const std::string& type, TCamera& camera, bool& found);
    bool RunKeySensors(const TInputPressRelease& event, bool down);

    bool m_rootNodeOwned = true;
    // Before the shape tree: its shapes give their proxies back as they go.
    TSharedProxies m_sharedProxies;
    std::unique_ptr<TShapeTreeRoot> m_shapeTree;
    TX3DRootNode* m_rootNode = nullptr;
    std::string m_url;
    bool m_detached = false;
    bool m_shadowMaps = true;
    std::uint32_t m_shadowMapsDefaultSize = 256;
    bool m_headlightRefreshPending = false;
    bool m_noTransitionDuringLoad = false;
    std::vector<TShapeTreeLOD*> m_lodShapeTrees;
    TTransformInstancesList m_transformNodes;
    TTransformInstancesList m_billboardNodes;
    TLightInstancesList m_sceneWideLights;
    TBox3D m_boundingBox = EmptyBox3D;
    std::int32_t m_sceneTriangleCount[2] = {0, 0};
    std::int32_t m_activeVisibleShapeCount = 0;
    std::uint8_t m_validCaches = 0;
    std::vector<TAbstractViewpointNode*> m_viewpointNodes;
    TGeneratedTextureList m_generatedTextures;
    TGraphContents m_graphContents;
    // Set by the walk of ConnectNodes, dropped when a field changes during
    // the rebuild: the change might have brought in nodes the walk never saw.
    bool m_graphContentsKnown = false;
    std::vector<TProximitySensorInstance*> m_proximitySensorInstances;
    TVisibilitySensors m_visibilitySensorInstances;
    bool m_processEvents = false;
    TX3DNodeList m_keyDeviceSensors{false};
    TX3DNodeList m_screenEffects{false};
    const TTriangle* m_pointerOverTriangle = nullptr;
    TVector3Single m_pointerHitPoint{0, 0, 0};
    bool m_pointerButtonDown = false;
    TX3DNodeList m_activatedPointerSensors{false};
    // Humanoids whose joints moved since the last time step (not owned).
    std::vector<TX3DNode*> m_humanoidsToAnimate;
    bool m_cameraViewReceived = false;
    TVector3Single m_lastCameraPosition{0, 0, 0};
    TVector3Single m_lastCameraDirection{0, 0, -1};
    TVector3Single m_lastCameraUp{0, 1, 0};
    bool m_cameraTransitionRunning = false;
    bool m_headlightEnabled = true;
    TTimeDependentHandlerList m_timedNodeHandlers;
    TX3DTime m_worldTime;
    TBackgroundStack m_backgroundStack{this};
    TFogStack m_fogStack{this};
    TNavigationInfoStack m_navigationInfoStack{this};
    TViewpointStack m_viewpointStack{this};
    bool m_shadowMapPassPending = false;
    std::int32_t m_changeBatchDepth = 0;
    bool m_rebuildPending = false;
    std::uint32_t m_viewpointCounter = 0;
    std::int32_t m_rebuildDepth = 0;

    // After the shape tree, so they go first.
    TSceneSpatialStructures m_spatial = 0;
    std::unique_ptr<TShapeOctree> m_octreeRendering;
    std::unique_ptr<TShapeOctree> m_octreeDynamicCollisions;
    std::unique_ptr<TTriangleOctree> m_octreeVisibleTriangles;
    std::unique_ptr<TTriangleOctree> m_octreeCollidableTriangles;
    std::unique_ptr<TTrianglesShadowCastersList> m_shadowCasterTriangles;
    TManifoldEdgeList* m_manifoldEdges = nullptr;
    TBorderEdgeList* m_borderEdges = nullptr;
    bool m_edgesOwned = false;
    // The active lights the rebuild's traversal met, in its order, with
    // the transformation there: the main light is the first of them with
    // both shadow-volume fields set, until a light moves or other parts
    // of the graph become active. Unknown after a content error.
    struct TActiveLight {
        TAbstractLightNode* Node;
        TMatrix4Single Transform;
    };
    std::vector<TActiveLight> m_activeLights;
    bool m_activeLightsKnown = false;
    bool m_mainLightValid = false;
    bool m_mainLightFound = false;
    TX3DNode* m_mainLightNode = nullptr;
    TMatrix4Single m_mainLightTransform = IdentityMatrix4Single;
    TVector4Single m_mainLightVector{0, 0, 0, 0};
};
