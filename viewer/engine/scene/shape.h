// The tree of shapes a scene makes of its node graph: one TShape per
// occurrence of a geometry node with the traverse state in effect there,
// groups for the nodes that choose among their children (Switch, LOD) or
// transform them, and sensor leaves. A shape caches what is costly to get
// from the graph (proxy geometry, boxes, sphere, triangle counts) and knows
// which change kinds drop which cache.
#pragma once

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/frustum.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/scene/triangle_octree.h"
#include "viewer/engine/x3d/fields/x3d_fields.h"
#include "viewer/engine/x3d/x3d_node.h"

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TZidariSceneCore;
class TShape;
class TX3DGraphTraverseState;
struct TTraverseParentInfo;
class TAbstractGeometryNode;
class TAbstractShapeNode;
class TSwitchNode;
class TAbstractLODNode;
class TProximitySensorNode;
class TVisibilitySensorNode;
class TMaterialProperty;

using TShapeVisitor = TX3DFunctionRef<void(TShape* shape)>;
class TGeometryArrays;

// Three corners of a triangle in one record (positions, normals or texture coordinates).
template <class TVector> struct TTriangleCorners {
    TVector Data[3];
    TVector& operator[](int i) { return Data[i]; }
    const TVector& operator[](int i) const { return Data[i]; }
};
using TTriangle4Single = TTriangleCorners<TVector4Single>;
// One triangle of a shape: positions, normals (always local), texture
// coordinates and the face it came from.
using TTriangleHandler =
    std::function<void(TShape* shape, const TTriangle3Single& position, const TTriangle3Single& normal,
                       const TTriangle4Single& texCoord, const TFaceIndex& face)>;
using TShapeTextureHandler = TX3DFunctionRef<void(TX3DNode* texture)>;

class TShapeTree {
public:
    explicit TShapeTree(TZidariSceneCore* ownerScene) : m_ownerScene(ownerScene) { }
    virtual ~TShapeTree() = default;
    TShapeTree(const TShapeTree&) = delete;
    TShapeTree& operator=(const TShapeTree&) = delete;

    TZidariSceneCore* OwnerScene() const { return m_ownerScene; }

    virtual void VisitShapes(const TShapeVisitor& visitor, bool onlyActive, bool onlyVisible, bool onlyCollidable) = 0;
    virtual std::int32_t CountShapes(bool onlyActive, bool onlyVisible, bool onlyCollidable) = 0;
    virtual void ForEachTexture(const TShapeTextureHandler& handler) = 0;
    // Sets text (does not append) to this node's lines, each led by indent.
    virtual void DescribeTree(const std::string& indent, std::string& text) = 0;

private:
    TZidariSceneCore* m_ownerScene;
};

// Owns its members.
class TShapeTreeMemberList : public TZidariObjectList<TShapeTree> {
public:
    TShapeTreeMemberList() : TZidariObjectList<TShapeTree>(true) { }
};

class TShapeTreeGroup : public TShapeTree {
public:
    using TShapeTree::TShapeTree;

    TShapeTreeMemberList& Members() { return m_members; }
    const TShapeTreeMemberList& Members() const { return m_members; }

    void VisitShapes(const TShapeVisitor& visitor, bool onlyActive, bool onlyVisible, bool onlyCollidable) override;
    std::int32_t CountShapes(bool onlyActive, bool onlyVisible, bool onlyCollidable) override;
    void ForEachTexture(const TShapeTextureHandler& handler) override;
    void DescribeTree(const std::string& indent, std::string& text) override;

protected:
    virtual const char* ClassName() const { return "TShapeTreeGroup"; }
    // The members the walks reach; with onlyActive a chooser narrows them.
    virtual void ActiveMembers(bool onlyActive, std::int32_t& first, std::int32_t& last) const;

private:
    TShapeTreeMemberList m_members;
};

// Only the member at the Switch's whichChoice is active.
class TShapeTreeSwitch : public TShapeTreeGroup {
public:
    using TShapeTreeGroup::TShapeTreeGroup;
    TSwitchNode* ChoiceNode = nullptr;

protected:
    const char* ClassName() const override { return "TShapeTreeSwitch"; }
    void ActiveMembers(bool onlyActive, std::int32_t& first, std::int32_t& last) const override;
};

// A transforming node's place in the tree, with the traverse state in
// front of it. Groups that met the same state share one object, so a
// saved state is never changed while another group holds it.
class TShapeTreeTransform : public TShapeTreeGroup {
public:
    TShapeTreeTransform(TZidariSceneCore* ownerScene, std::shared_ptr<TX3DGraphTraverseState> savedState);
    ~TShapeTreeTransform() override;
    TX3DNode* GroupingNode = nullptr;
    const TX3DGraphTraverseState& SavedState() const { return *m_savedState; }
    const std::shared_ptr<TX3DGraphTraverseState>& SharedSavedState() const { return m_savedState; }
    void SetSavedState(std::shared_ptr<TX3DGraphTraverseState> state);
    // The saved state to change in place; null while other groups share it.
    TX3DGraphTraverseState* SoleSavedState() const;

protected:
    const char* ClassName() const override { return "TShapeTreeTransform"; }

private:
    std::shared_ptr<TX3DGraphTraverseState> m_savedState;
};

// One member group per child of the LOD; only the one at ActiveLevel is active.
class TShapeTreeLOD : public TShapeTreeGroup {
public:
    using TShapeTreeGroup::TShapeTreeGroup;
    TAbstractLODNode* LevelNode = nullptr;
    TMatrix4Single InverseTransform = IdentityMatrix4Single;
    std::int32_t ActiveLevel = 0;
    bool LevelReported = false;

    // The level for a camera at this world position.
    std::int32_t ComputeLevel(const TVector3Single& cameraPosition) const;

protected:
    const char* ClassName() const override { return "TShapeTreeLOD"; }
    void ActiveMembers(bool onlyActive, std::int32_t& first, std::int32_t& last) const override;
};

// The root of a scene's tree. Its shapes, the active ones and all, are
// gathered by one walk after each change of the tree or of what is active
// in it, and the walks after it go along them: a scene's first frame walks
// its tree a dozen times, which for 100,000 shapes in as many groups costs
// more than gathering them once.
class TShapeTreeRoot : public TShapeTreeGroup {
public:
    using TShapeTreeGroup::TShapeTreeGroup;
    void VisitShapes(const TShapeVisitor& visitor, bool onlyActive, bool onlyVisible, bool onlyCollidable) override;
    std::int32_t CountShapes(bool onlyActive, bool onlyVisible, bool onlyCollidable) override;
    // After members were added or a Switch or LOD chose another child. A
    // walk that runs meanwhile keeps the shapes it started with.
    void ForgetShapes();

private:
    using TShapes = std::shared_ptr<const std::vector<TShape*>>;
    TShapes Shapes(bool onlyActive);

    TShapes m_shapes[2];  // all, active
};

// A leaf of the tree that holds no shape: an environmental sensor's place.
class TShapeTreeSensorLeaf : public TShapeTree {
public:
    using TShapeTree::TShapeTree;
    void VisitShapes(const TShapeVisitor&, bool, bool, bool) override { }
    std::int32_t CountShapes(bool, bool, bool) override { return 0; }
    void ForEachTexture(const TShapeTextureHandler&) override { }

protected:
    // Indent, the type name and the node name in parentheses.
    static void DescribeSensor(const std::string& indent, const char* typeName, const TX3DNode* sensor,
                               std::string& text);
};

// One occurrence of a ProximitySensor, with the inverse transformation at it.
class TProximitySensorInstance : public TShapeTreeSensorLeaf {
public:
    using TShapeTreeSensorLeaf::TShapeTreeSensorLeaf;
    TProximitySensorNode* Sensor = nullptr;
    TMatrix4Single InverseTransform = IdentityMatrix4Single;
    bool Active = false;
    void DescribeTree(const std::string& indent, std::string& text) override;
};

// One occurrence of a VisibilitySensor: its box in the world.
class TVisibilitySensorInstance : public TShapeTreeSensorLeaf {
public:
    using TShapeTreeSensorLeaf::TShapeTreeSensorLeaf;
    TVisibilitySensorNode* Sensor = nullptr;
    TMatrix4Single Transform = IdentityMatrix4Single;
    TBox3D WorldBox = EmptyBox3D;
    // The transformation at the sensor, and the world box through it.
    void SetTransform(const TMatrix4Single& transform);
    void DescribeTree(const std::string& indent, std::string& text) override;
};

enum TShapeSpatialStructure : std::uint8_t { sssTriangleOctree };
using TShapeSpatialSet = std::uint8_t;

class TShape : public TShapeTree, public TTriangleShape {
public:
    // Takes ownership of the state; the names of the first three nodes of
    // the parent chain (nearest first) are kept.
    TShape(TZidariSceneCore* ownerScene, TAbstractGeometryNode* geometry, TX3DGraphTraverseState* state,
           const TTraverseParentInfo* parentChain);
    ~TShape() override;

    TAbstractGeometryNode* SourceGeometry() const { return m_sourceGeometry; }
    TX3DGraphTraverseState* SourceState() const { return m_sourceState; }
    using TParentNodeNames = std::array<std::string, 3>;
    const TParentNodeNames& ParentNodeNames() const;
    bool DetectedDynamic() const { return m_detectedDynamic; }
    // The title of the progress shown while the shape's own triangle octree
    // is built alone; null: none. The scene's one title, which outlives its
    // shapes, rather than a copy in each of them.
    const std::string* OctreeProgressCaption = nullptr;

    // The geometry and state actually used (a proxy when the node has
    // one), made on first use; never null.
    TAbstractGeometryNode* Geometry(bool refined = true);
    TX3DGraphTraverseState* State(bool refined = true);
    // The same, but null when they are the source's own.
    TAbstractGeometryNode* ProxyGeometryOrNil(bool refined);
    TX3DGraphTraverseState* ProxyStateOrNil(bool refined);
    // The state that goes with the proxy geometry (the source's own when the
    // proxy keeps it); null when there is no proxy.
    TX3DGraphTraverseState* StateOfProxyOrNil(bool refined);
    void ReleaseProxies();
    // A new transformation at the shape's place: into its own state and the
    // states of the proxies made so far.
    void AssignTransformState(const TX3DGraphTraverseState& state);

    // The state's current Shape node; null for VRML 1.0 shapes.
    TAbstractShapeNode* ShapeNode();

    // A geometry that raised while its proxy, box, counts, triangles or
    // arrays were made: the shape is left out (empty box, no triangles, not
    // drawn) until its geometry changes; the error is one warning.
    bool GeometryFailed() const { return m_geometryFailed; }
    void NoteGeometryFailure(const std::exception& error);

    TBox3D LocalBoundingBox();
    TBox3D BoundingBox();
    // Through the corners of the world box; radius 0 for an empty box.
    void EnclosingSphere(TVector3Single& centre, float& radiusSqr);
    bool SphereInFrustum(const TFrustum& frustum);
    std::int32_t TriangleCount(bool refined);

    TShapeSpatialSet SpatialStructures() const { return m_spatial; }
    void SetSpatialStructures(TShapeSpatialSet value);
    void ReleaseTriangleOctree();
    bool HasTriangleOctree() const { return m_octreeTriangles != nullptr; }

    // --- triangles (local coordinates unless named world)

    // The limits of the shape's own triangle octree.
    TOctreeLimitPair OctreeLimits{10, 32};
    // Built on first use while the spatial set has sssTriangleOctree, else null.
    TTriangleOctree* OctreeTriangles();
    // What OctreeTriangles builds, for every listed shape that lacks its tree:
    // the shapes' triangles one shape after the other, then the trees filled
    // side by side on the machine's cores.
    static void BuildTriangleOctrees(const std::vector<TShape*>& shapes);
    // The triangles of the arrays the renderer draws.
    void LocalTriangulate(bool refined, const TTriangleHandler& handler);
    // Positions through the state's transform; normals stay local.
    void WorldTriangulate(bool refined, const TTriangleHandler& handler);
    // The one cached normals list (owned here): asking for another kind, refinement or angle replaces it.
    const TVector3SingleList* SmoothNormals(bool refined);
    const TVector3SingleList* FlatNormals(bool refined);
    const TVector3SingleList* CreaseNormals(bool refined, float angle);
    // Answers repeated within one query (one tag) from the last result.
    const TTriangle* CachedRayCollision(TVector3Single& intersection, float& distance, const TVector3Single& ray0,
                                        const TVector3Single& rayVector, bool wantClosest,
                                        const TTriangle* skipTriangle, bool skipHitAtStart,
                                        const TTriangleIgnoreFunc* skipFunc, std::uint64_t queryTag);
    const TTriangle* CachedSegmentCollision(TVector3Single& intersection, float& distance, const TVector3Single& pos1,
                                            const TVector3Single& pos2, bool wantClosest, const TTriangle* skipTriangle,
                                            bool skipHitAtStart, const TTriangleIgnoreFunc* skipFunc,
                                            std::uint64_t queryTag);

    // For the triangles of this shape.
    const TMatrix4Single& TriangleTransform() const override;
    float TriangleMaterialTransparency() const override;

    // Drops the caches the changes can affect.
    virtual void ApplyChanges(bool inactiveOnly, const TX3DChanges& changes);
    void NoteLocalGeometryChange(bool calledFromScene, bool onlyCoordinates);

    bool NeedsBlending();
    bool CastsShadow();
    bool IsVisible();
    bool IsCollidable();
    bool HasTexture(const TX3DNode* textureNode);
    TMaterialProperty* TextureMaterialProperties();
    std::string DescribeGeometry() const;

    void VisitShapes(const TShapeVisitor& visitor, bool onlyActive, bool onlyVisible, bool onlyCollidable) override;
    std::int32_t CountShapes(bool onlyActive, bool onlyVisible, bool onlyCollidable) override;
    void ForEachTexture(const TShapeTextureHandler& handler) override;
    void DescribeTree(const std::string& indent, std::string& text) override;

private:
    enum TValid : std::uint8_t {
        svLocalBox = 1u << 0,
        svWorldBox = 1u << 1,
        svTriangleCountCoarse = 1u << 2,
        svTriangleCountRefined = 1u << 3,
        svSphere = 1u << 4,
        svNormals = 1u << 5
    };
    enum TNormalsKind : std::uint8_t { nkSmooth, nkFlat, nkCrease };
    void ValidateProxy(bool refined);
    // compute(), or fallback once the geometry has failed or fails now.
    template <class TResult, class TCompute> TResult GuardGeometry(TResult fallback, TCompute&& compute)
    {
        if (m_geometryFailed)
            return fallback;
        try {
            return compute();
        } catch (const std::exception& e) {
            NoteGeometryFailure(e);
            return fallback;
        }
    }
    TOctreeLimitPair EffectiveOctreeLimits();
    // The triangles wait to go into the tree (AddPendingTriangles).
    std::unique_ptr<TTriangleOctree> BuildTriangleOctree(const TOctreeLimitPair& limits,
                                                         const std::string& progressTitle);
    // Face indexes only when asked: the triangle octree takes positions alone.
    std::unique_ptr<TGeometryArrays> TriangulationArrays(bool refined, bool wantFaceIndexes);
    // The positions of LocalTriangulate (false), in its order.
    void LocalTrianglePositions(TX3DFunctionRef<void(const TTriangle3Single& position)> handler);
    std::uint32_t TriangulationTexCoordCount();
    float TriangulationOpacity();
    const TVector3SingleList* CachedNormals(TNormalsKind kind, bool refined, float angle);
    const TTriangle* CachedLine(TLineHit& result, bool segment, const TVector3Single& start,
                                const TVector3Single& other, bool wantClosest, const TTriangle* skipTriangle,
                                bool skipHitAtStart, const TTriangleIgnoreFunc* skipFunc, std::uint64_t queryTag);
    bool Passes(bool onlyVisible, bool onlyCollidable);

    // A scene holds one object per shape: the small members sit together.
    TBox3D m_localBox = EmptyBox3D;
    TBox3D m_worldBox = EmptyBox3D;
    std::array<std::int32_t, 2> m_triangleCount{};
    std::uint8_t m_valid = 0;
    bool m_detectedDynamic = false;
    bool m_geometryFailed = false;
    bool m_materialPropertiesKnown = false;
    TShapeSpatialSet m_spatial = 0;
    bool m_lastQueryValid = false;
    TNormalsKind m_normalsKind = nkSmooth;
    bool m_normalsRefined = false;
    TVector3Single m_sphereCentre{};
    float m_sphereRadiusSqr = 0;
    float m_normalsAngle = 0;
    TAbstractGeometryNode* m_sourceGeometry;
    TX3DGraphTraverseState* m_sourceState;
    std::array<TAbstractGeometryNode*, 2> m_usedGeometry{};
    std::array<TX3DGraphTraverseState*, 2> m_usedState{};
    // Null while no node of the chain has a name.
    std::unique_ptr<TParentNodeNames> m_parentNodeNames;
    TMaterialProperty* m_materialProperties = nullptr;
    std::unique_ptr<TTriangleOctree> m_octreeTriangles;
    // The tree a progress-reporting build is filling.
    TTriangleOctree* m_octreeUnderConstruction = nullptr;
    std::uint64_t m_lastQueryTag = 0;
    TLineHit m_lastQueryResult;
    std::unique_ptr<TVector3SingleList> m_normals;
};

// The maxDepth and leafCapacity of an octree-properties node (null: none)
// override the limits; a negative value keeps one.
void ApplyOctreeProperties(TX3DNode* properties, TOctreeLimitPair& limits);

// The twelve triangles of a box's faces, normals along the axes.
void BoxTriangles(TShape* shape, const TBox3D& box, const TTriangleHandler& handler);

// Does not own its shapes.
class TShapeList : public TZidariObjectList<TShape> {
public:
    TShapeList() : TZidariObjectList<TShape>(false) { }
    // The tree's shapes passing the filters, in tree order.
    TShapeList(TShapeTree& tree, bool onlyActive, bool onlyVisible, bool onlyCollidable);
    TShape* GetItem(std::int32_t index) const { return Items(index); }
    // By the squared distance from the middle of each world box to the
    // position; shapes with empty boxes come first (near) or last (far).
    void SortNearFirst(const TVector3Single& position);
    void SortFarFirst(const TVector3Single& position);
};

class TShapeTreeIterator {
public:
    TShapeTreeIterator(TShapeTree& tree, bool onlyActive, bool onlyVisible = false, bool onlyCollidable = false);
    // To the next shape; false at the end.
    bool Advance();
    TShape* Current() const { return m_current; }

private:
    TShapeList m_list;
    std::int32_t m_position = -1;
    TShape* m_current = nullptr;
};

// Naming conventions by which levels find marker shapes: "x3dshape" (the
// Shape node's name) and "blender" (the name its exporter gave the object).
using TPlaceholderName = std::function<std::string(TShape& shape)>;
using TPlaceholderNameMap = std::map<std::string, TPlaceholderName>;
const TPlaceholderNameMap& PlaceholderNameFunctions();
