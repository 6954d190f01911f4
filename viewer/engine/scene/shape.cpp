#include "viewer/engine/scene/shape.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/scene/scene_core.h"
#include "viewer/engine/x3d/nodes/material_properties.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/nodes/x3d_interpolation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_property_nodes.h"
#include "viewer/engine/x3d/x3d_node_class_cast.h"

#include <algorithm>

namespace {

bool ContainsAny(const TX3DChanges& changes, std::initializer_list<TX3DChangeFlag> flags)
{
    return std::any_of(flags.begin(), flags.end(), [&](TX3DChangeFlag f) { return changes.Contains(f); });
}

// A texture value: a MultiTexture and then its textures, or a texture itself.
void HandleTextureValue(TX3DNode* value, const TShapeTextureHandler& handler)
{
    if (auto* multi = X3DNodeAs<TMultiTextureNode>(value)) {
        handler(multi);
        for (std::int32_t i = 0; i < multi->FdTexture->Count(); ++i)
            if (auto* texture = X3DNodeAs<TAbstractTextureNode>(multi->FdTexture->GetItem(i)))
                handler(texture);
    } else if (X3DNodeAs<TAbstractTextureNode>(value)) {
        handler(value);
    }
}

// The node values of the declared fields of a shader or an effect.
void HandleDeclaredTextures(TX3DNode* node, const TShapeTextureHandler& handler)
{
    const TX3DInterfaceDeclarationList* declarations = node ? node->InterfaceDeclarations() : nullptr;
    if (!declarations)
        return;
    for (std::int32_t i = 0; i < declarations->Count(); ++i) {
        TX3DField* field = declarations->Items(i)->Field;
        if (auto* single = dynamic_cast<TSFNode*>(field))
            HandleTextureValue(single->Value(), handler);
        else if (auto* multiple = dynamic_cast<TMFNode*>(field))
            for (std::int32_t k = 0; k < multiple->Count(); ++k)
                HandleTextureValue(multiple->GetItem(k), handler);
    }
}

// Each shape holding a proxy keeps it alive: proxies may be shared.
void FreeProxyNode(TZidariSceneCore* scene, TAbstractGeometryNode* node)
{
    if (!node)
        return;
    if (scene)
        scene->SharedProxies().Forget(node);
    node->DecKeepAlive();
    TX3DNode::FreeWhenUnreferenced(node);
}

}  // namespace

// --- groups

void TShapeTreeGroup::ActiveMembers(bool, std::int32_t& first, std::int32_t& last) const
{
    first = 0;
    last = m_members.Count() - 1;
}

void TShapeTreeGroup::VisitShapes(const TShapeVisitor& visitor, bool onlyActive, bool onlyVisible, bool onlyCollidable)
{
    std::int32_t first = 0, last = -1;
    ActiveMembers(onlyActive, first, last);
    for (std::int32_t i = first; i <= last; ++i)
        m_members.Items(i)->VisitShapes(visitor, onlyActive, onlyVisible, onlyCollidable);
}

std::int32_t TShapeTreeGroup::CountShapes(bool onlyActive, bool onlyVisible, bool onlyCollidable)
{
    std::int32_t first = 0, last = -1, count = 0;
    ActiveMembers(onlyActive, first, last);
    for (std::int32_t i = first; i <= last; ++i)
        count += m_members.Items(i)->CountShapes(onlyActive, onlyVisible, onlyCollidable);
    return count;
}

void TShapeTreeRoot::VisitShapes(const TShapeVisitor& visitor, bool onlyActive, bool onlyVisible, bool onlyCollidable)
{
    const TShapes shapes = Shapes(onlyActive);
    for (TShape* shape : *shapes)
        shape->VisitShapes(visitor, onlyActive, onlyVisible, onlyCollidable);
}

std::int32_t TShapeTreeRoot::CountShapes(bool onlyActive, bool onlyVisible, bool onlyCollidable)
{
    const TShapes shapes = Shapes(onlyActive);
    if (!onlyVisible && !onlyCollidable)
        return static_cast<std::int32_t>(shapes->size());
    std::int32_t count = 0;
    for (TShape* shape : *shapes)
        count += shape->CountShapes(onlyActive, onlyVisible, onlyCollidable);
    return count;
}

void TShapeTreeRoot::ForgetShapes()
{
    m_shapes[0].reset();
    m_shapes[1].reset();
}

TShapeTreeRoot::TShapes TShapeTreeRoot::Shapes(bool onlyActive)
{
    TShapes& shapes = m_shapes[onlyActive ? 1 : 0];
    if (!shapes) {
        auto gathered = std::make_shared<std::vector<TShape*>>();
        TShapeTreeGroup::VisitShapes([&](TShape* shape) { gathered->push_back(shape); }, onlyActive, false, false);
        shapes = std::move(gathered);
    }
    return shapes;
}

void TShapeTreeGroup::ForEachTexture(const TShapeTextureHandler& handler)
{
    for (std::int32_t i = 0; i < m_members.Count(); ++i)
        m_members.Items(i)->ForEachTexture(handler);
}

void TShapeTreeGroup::DescribeTree(const std::string& indent, std::string& text)
{
    text = indent + ClassName() + "\r\n";
    for (std::int32_t i = 0; i < m_members.Count(); ++i) {
        std::string memberText;
        m_members.Items(i)->DescribeTree(indent + Format("  %3d:", {i}), memberText);
        text += memberText;
    }
}

// --- sensor leaves

void TShapeTreeSensorLeaf::DescribeSensor(const std::string& indent, const char* typeName, const TX3DNode* sensor,
                                          std::string& text)
{
    text = indent + typeName + " (" + (sensor ? sensor->NodeName : std::string()) + ")\r\n";
}

void TProximitySensorInstance::DescribeTree(const std::string& indent, std::string& text)
{
    DescribeSensor(indent, "ProximitySensor", Sensor, text);
}

void TVisibilitySensorInstance::SetTransform(const TMatrix4Single& transform)
{
    Transform = transform;
    try {
        WorldBox = Sensor->Box().Transform(transform);
    } catch (const ETransformedResultInvalid&) {
        // A projection sends the box to infinity: the sensor is never seen.
        WorldBox = EmptyBox3D;
    }
}

void TVisibilitySensorInstance::DescribeTree(const std::string& indent, std::string& text)
{
    DescribeSensor(indent, "VisibilitySensor", Sensor, text);
}

void TShapeTreeSwitch::ActiveMembers(bool onlyActive, std::int32_t& first, std::int32_t& last) const
{
    TShapeTreeGroup::ActiveMembers(onlyActive, first, last);
    if (!onlyActive)
        return;
    const std::int32_t choice = ChoiceNode ? ChoiceNode->FdWhichChoice->Value() : -1;
    if (choice < 0 || choice >= Members().Count()) {
        first = 0;
        last = -1;
    } else {
        first = last = choice;
    }
}

TShapeTreeTransform::TShapeTreeTransform(TZidariSceneCore* ownerScene,
                                         std::shared_ptr<TX3DGraphTraverseState> savedState)
    : TShapeTreeGroup(ownerScene), m_savedState(std::move(savedState))
{
    if (!m_savedState)
        throw EInternalError("TShapeTreeTransform: no saved state");
}

TShapeTreeTransform::~TShapeTreeTransform() = default;

void TShapeTreeTransform::SetSavedState(std::shared_ptr<TX3DGraphTraverseState> state)
{
    if (!state)
        throw EInternalError("TShapeTreeTransform: no saved state");
    m_savedState = std::move(state);
}

TX3DGraphTraverseState* TShapeTreeTransform::SoleSavedState() const
{
    return m_savedState.use_count() == 1 ? m_savedState.get() : nullptr;
}

void TShapeTreeLOD::ActiveMembers(bool onlyActive, std::int32_t& first, std::int32_t& last) const
{
    TShapeTreeGroup::ActiveMembers(onlyActive, first, last);
    if (onlyActive && Members().Count() > 0) {
        // A level outside the members (never computed so) reaches nothing.
        if (ActiveLevel < 0 || ActiveLevel >= Members().Count()) {
            first = 0;
            last = -1;
        } else {
            first = last = ActiveLevel;
        }
    }
}

std::int32_t TShapeTreeLOD::ComputeLevel(const TVector3Single& cameraPosition) const
{
    if (Members().Count() == 0 || !LevelNode || LevelNode->FdRange->Count() == 0)
        return 0;
    TVector3Single local;
    try {
        local = MatrixMultPoint(InverseTransform, cameraPosition);
    } catch (const ETransformedResultInvalid& e) {
        OnWarning(1, "VRML/X3D",
                  Format("Cannot transform camera position %s to LOD node local coordinate space, transformation "
                         "results in direction (not point): %s",
                         {VectorToRawStr(cameraPosition), std::string(e.what())}));
        return 0;
    }
    const float distance = PointsDistance(local, LevelNode->FdCenter->Value());
    float t = 0;
    const std::int32_t level = FindKeyRange(LevelNode->FdRange->Items(), distance, t);
    return std::min(level, Members().Count() - 1);
}

// --- the shape

TShape::TShape(TZidariSceneCore* ownerScene, TAbstractGeometryNode* geometry, TX3DGraphTraverseState* state,
               const TTraverseParentInfo* parentChain)
    : TShapeTree(ownerScene), m_sourceGeometry(geometry), m_sourceState(state)
{
    for (std::size_t i = 0; i < TParentNodeNames().size() && parentChain; ++i, parentChain = parentChain->Outer)
        if (parentChain->Node && !parentChain->Node->NodeName.empty()) {
            if (!m_parentNodeNames)
                m_parentNodeNames = std::make_unique<TParentNodeNames>();
            (*m_parentNodeNames)[i] = parentChain->Node->NodeName;
        }
}

const TShape::TParentNodeNames& TShape::ParentNodeNames() const
{
    static const TParentNodeNames unnamed;
    return m_parentNodeNames ? *m_parentNodeNames : unnamed;
}

TShape::~TShape()
{
    ReleaseProxies();
    ReleaseTriangleOctree();
    delete m_sourceState;
}

void TShape::ValidateProxy(bool refined)
{
    const std::size_t r = refined ? 1 : 0;
    if (m_usedGeometry[r])
        return;
    m_usedState[r] = m_sourceState;
    TAbstractGeometryNode* proxy = nullptr;
    TSharedProxies* shared =
        OwnerScene() && TSharedProxies::Shares(m_sourceGeometry) ? &OwnerScene()->SharedProxies() : nullptr;
    if (shared)
        proxy = shared->Find(m_sourceGeometry, refined, *m_sourceState);
    try {
        if (!proxy) {
            proxy = m_sourceGeometry->Proxy(m_usedState[r], refined);
            if (proxy) {
                proxy->IncKeepAlive();
                if (shared && m_usedState[r] == m_sourceState)
                    shared->Add(m_sourceGeometry, refined, *m_sourceState, proxy);
            }
        }
    } catch (...) {
        if (m_usedState[r] != m_sourceState)
            delete m_usedState[r];
        m_usedState[r] = nullptr;
        throw;
    }
    if (proxy) {
        m_usedGeometry[r] = proxy;
        const std::size_t other = 1 - r;
        if (!m_usedGeometry[other] && !m_sourceGeometry->ProxyUsesOverTriangulate()) {
            m_usedGeometry[other] = proxy;
            m_usedState[other] = m_usedState[r];
        }
    } else {
        if (m_usedState[r] != m_sourceState)
            delete m_usedState[r];
        m_usedGeometry[r] = m_sourceGeometry;
        m_usedState[r] = m_sourceState;
    }
}

void TShape::AssignTransformState(const TX3DGraphTraverseState& state)
{
    // A proxy's state is a copy made from the source state, so it keeps the old
    // transformation unless told too.
    m_sourceState->AssignTransform(state);
    for (std::size_t r = 0; r < 2; ++r)
        if (m_usedState[r] && m_usedState[r] != m_sourceState && (r == 0 || m_usedState[1] != m_usedState[0]))
            m_usedState[r]->AssignTransform(state);
}

void TShape::ReleaseProxies()
{
    // An entry shared by both flags is freed once.
    if (m_usedGeometry[0] != m_sourceGeometry)
        FreeProxyNode(OwnerScene(), m_usedGeometry[0]);
    if (m_usedGeometry[1] != m_sourceGeometry && m_usedGeometry[1] != m_usedGeometry[0])
        FreeProxyNode(OwnerScene(), m_usedGeometry[1]);
    if (m_usedState[0] != m_sourceState)
        delete m_usedState[0];
    if (m_usedState[1] != m_sourceState && m_usedState[1] != m_usedState[0])
        delete m_usedState[1];
    m_usedGeometry = {};
    m_usedState = {};
}

void TShape::NoteGeometryFailure(const std::exception& error)
{
    if (m_geometryFailed)
        return;
    m_geometryFailed = true;
    OnWarning(wtMajor, "VRML/X3D", Format("Shape of %s left out: %s", {DescribeGeometry(), std::string(error.what())}));
}

TAbstractGeometryNode* TShape::Geometry(bool refined)
{
    const std::size_t r = refined ? 1 : 0;
    // Asked many times for every shape drawn; known after the first.
    if (TAbstractGeometryNode* known = m_usedGeometry[r])
        return known;
    GuardGeometry(false, [&] {
        ValidateProxy(refined);
        return true;
    });
    // A proxy that could not be made: the source stands for itself.
    if (!m_usedGeometry[r]) {
        m_usedGeometry[r] = m_sourceGeometry;
        m_usedState[r] = m_sourceState;
    }
    return m_usedGeometry[r];
}

TX3DGraphTraverseState* TShape::State(bool refined)
{
    Geometry(refined);
    return m_usedState[refined ? 1 : 0];
}

TAbstractGeometryNode* TShape::ProxyGeometryOrNil(bool refined)
{
    TAbstractGeometryNode* geometry = Geometry(refined);
    return geometry == m_sourceGeometry ? nullptr : geometry;
}

TX3DGraphTraverseState* TShape::ProxyStateOrNil(bool refined)
{
    TX3DGraphTraverseState* state = State(refined);
    return state == m_sourceState ? nullptr : state;
}

TX3DGraphTraverseState* TShape::StateOfProxyOrNil(bool refined)
{
    return ProxyGeometryOrNil(refined) ? State(refined) : nullptr;
}

TAbstractShapeNode* TShape::ShapeNode()
{
    return X3DNodeAs<TAbstractShapeNode>(State(true)->ShapeNode);
}

TBox3D TShape::LocalBoundingBox()
{
    if (!(m_valid & svLocalBox)) {
        m_localBox = GuardGeometry(EmptyBox3D, [this] {
            return m_sourceGeometry->LocalBoundingBox(*m_sourceState, ProxyGeometryOrNil(false),
                                                      StateOfProxyOrNil(false));
        });
        m_valid |= svLocalBox;
    }
    return m_localBox;
}

TBox3D TShape::BoundingBox()
{
    if (!(m_valid & svWorldBox)) {
        m_worldBox = GuardGeometry(EmptyBox3D, [this] {
            return m_sourceGeometry->BoundingBox(*m_sourceState, ProxyGeometryOrNil(false), StateOfProxyOrNil(false));
        });
        m_valid |= svWorldBox;
    }
    return m_worldBox;
}

void TShape::EnclosingSphere(TVector3Single& centre, float& radiusSqr)
{
    if (!(m_valid & svSphere)) {
        const TBox3D box = BoundingBox();
        if (box.IsEmpty()) {
            m_sphereRadiusSqr = 0;
        } else {
            m_sphereCentre = box.Middle();
            m_sphereRadiusSqr = PointsDistanceSqr(m_sphereCentre, box[0]);
        }
        m_valid |= svSphere;
    }
    centre = m_sphereCentre;
    radiusSqr = m_sphereRadiusSqr;
}

bool TShape::SphereInFrustum(const TFrustum& frustum)
{
    TVector3Single centre;
    float radiusSqr = 0;
    EnclosingSphere(centre, radiusSqr);
    return frustum.SphereMayCollide(centre, radiusSqr);
}

std::int32_t TShape::TriangleCount(bool refined)
{
    const std::uint8_t flag = refined ? svTriangleCountRefined : svTriangleCountCoarse;
    const std::size_t r = refined ? 1 : 0;
    if (!(m_valid & flag)) {
        m_triangleCount[r] = GuardGeometry(std::int32_t{0}, [&] {
            return static_cast<std::int32_t>(m_sourceGeometry->TrianglesCount(
                *m_sourceState, refined, ProxyGeometryOrNil(refined), StateOfProxyOrNil(refined)));
        });
        m_valid |= flag;
    }
    return m_triangleCount[r];
}

void TShape::SetSpatialStructures(TShapeSpatialSet value)
{
    if (value == m_spatial)
        return;
    const TShapeSpatialSet octree = 1u << sssTriangleOctree;
    if ((m_spatial & octree) && !(value & octree))
        ReleaseTriangleOctree();
    m_spatial = value;
}

void TShape::ApplyChanges(bool inactiveOnly, const TX3DChanges& changes)
{
    if (ContainsAny(changes, {chCoordPoints, chOldStateNode, chOldStateNodeShape, chTexCoords, chGeometryNode}))
        ReleaseProxies();
    if (ContainsAny(changes, {chTransform, chCoordPoints, chOldStateNodeShape, chGeometryNode, chSceneStructure}))
        m_valid &= static_cast<std::uint8_t>(~(svWorldBox | svSphere));
    if (changes.Contains(chCoordPoints))
        NoteLocalGeometryChange(false, true);
    if (ContainsAny(changes, {chOldStateNodeShape, chGeometryNode}))
        NoteLocalGeometryChange(false, false);
    if (!inactiveOnly && OwnerScene())
        OwnerScene()->VisibleChangeHere(vcVisibleGeometry | vcVisibleNonGeometry);
}

void TShape::NoteLocalGeometryChange(bool calledFromScene, bool onlyCoordinates)
{
    if (HasTriangleOctree()) {
        m_detectedDynamic = true;
        ReleaseTriangleOctree();
    }
    m_valid = 0;
    m_geometryFailed = false;
    m_normals.reset();
    if (!calledFromScene && OwnerScene())
        OwnerScene()->GeometryChanged(onlyCoordinates ? gcLocalCoordinates : gcLocalGeometry, this);
}

bool TShape::NeedsBlending()
{
    bool result = false;
    if (TAbstractShapeNode* shape = ShapeNode()) {
        if (TMaterialNode* material = shape->GetMaterial())
            result = material->FdTransparency->Value() > SingleEpsilon;
    } else if (auto* material = X3DNodeAs<TMaterialNode_1>(State(true)->LastNodes(snMaterial))) {
        result = material->IsFullyTransparent();
    }
    if (TSFNode* color = Geometry(true)->ColorField())
        result = X3DNodeAs<TColorRGBANode>(color->Value()) != nullptr || result;
    if (auto* texture = X3DNodeAs<TAbstractTextureNode>(State(true)->GetTexture()))
        result = texture->EffectiveAlphaChannel() == acFullRange || result;
    return result;
}

bool TShape::CastsShadow()
{
    TAbstractShapeNode* shape = ShapeNode();
    TAppearanceNode* appearance = shape ? shape->GetAppearance() : nullptr;
    return appearance ? appearance->FdShadowCaster->Value() : true;
}

bool TShape::IsVisible()
{
    return State(true)->InsideInvisible == 0;
}

bool TShape::IsCollidable()
{
    return State(true)->InsideIgnoreCollision == 0;
}

bool TShape::Passes(bool onlyVisible, bool onlyCollidable)
{
    return !(onlyVisible && !IsVisible()) && !(onlyCollidable && !IsCollidable());
}

void TShape::VisitShapes(const TShapeVisitor& visitor, bool, bool onlyVisible, bool onlyCollidable)
{
    if (Passes(onlyVisible, onlyCollidable))
        visitor(this);
}

std::int32_t TShape::CountShapes(bool, bool onlyVisible, bool onlyCollidable)
{
    return Passes(onlyVisible, onlyCollidable) ? 1 : 0;
}

void TShape::ForEachTexture(const TShapeTextureHandler& handler)
{
    HandleTextureValue(State(true)->LastNodes(snTexture2), handler);
    TAbstractShapeNode* shape = ShapeNode();
    TAppearanceNode* appearance = shape ? shape->GetAppearance() : nullptr;
    if (!appearance)
        return;
    HandleTextureValue(appearance->FdTexture->Value(), handler);
    for (std::int32_t i = 0; i < appearance->FdShaders->Count(); ++i) {
        TX3DNode* shader = appearance->FdShaders->GetItem(i);
        if (shader && X3DNodeSupports<IX3DProgrammableShaderObject>(*shader))
            HandleDeclaredTextures(shader, handler);
    }
    for (std::int32_t i = 0; i < appearance->FdEffects->Count(); ++i) {
        TX3DNode* effect = appearance->FdEffects->GetItem(i);
        if (effect && effect->NodeClass()->InheritsFromTypeName("Effect"))
            HandleDeclaredTextures(effect, handler);
    }
}

bool TShape::HasTexture(const TX3DNode* textureNode)
{
    bool found = false;
    ForEachTexture([&](TX3DNode* texture) { found = found || texture == textureNode; });
    return found;
}

TMaterialProperty* TShape::TextureMaterialProperties()
{
    if (!m_materialPropertiesKnown) {
        m_materialPropertiesKnown = true;
        TAbstractShapeNode* shape = ShapeNode();
        TAppearanceNode* appearance = shape ? shape->GetAppearance() : nullptr;
        m_materialProperties = appearance ? appearance->MaterialProperty() : nullptr;
    }
    return m_materialProperties;
}

std::string TShape::DescribeGeometry() const
{
    return m_sourceGeometry->DisplayName();
}

void TShape::DescribeTree(const std::string& indent, std::string& text)
{
    text = indent + DescribeGeometry() + "\r\n";
}

// --- list and iterator

TShapeList::TShapeList(TShapeTree& tree, bool onlyActive, bool onlyVisible, bool onlyCollidable)
    : TZidariObjectList<TShape>(false)
{
    SetCapacity(tree.CountShapes(onlyActive, onlyVisible, onlyCollidable));
    tree.VisitShapes([this](TShape* shape) { Add(shape); }, onlyActive, onlyVisible, onlyCollidable);
}

namespace {

// Distances of world-box middles; an empty box has none.
struct TShapeDistance {
    bool Empty;
    float DistanceSqr;
};

TShapeDistance DistanceOf(TShape* shape, const TVector3Single& position)
{
    const TBox3D box = shape->BoundingBox();
    if (box.IsEmpty())
        return {true, 0};
    return {false, PointsDistanceSqr(box.Middle(), position)};
}

template <class TLess> void SortShapes(TShapeList& list, const TVector3Single& position, TLess less)
{
    std::vector<std::pair<TShapeDistance, TShape*>> keyed;
    for (std::int32_t i = 0; i < list.Count(); ++i)
        keyed.emplace_back(DistanceOf(list.Items(i), position), list.Items(i));
    std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    for (std::int32_t i = 0; i < list.Count(); ++i)
        list.SetItems(i, keyed[static_cast<std::size_t>(i)].second);
}

}  // namespace

void TShapeList::SortNearFirst(const TVector3Single& position)
{
    SortShapes(*this, position, [](const TShapeDistance& a, const TShapeDistance& b) {
        return !b.Empty && (a.Empty || a.DistanceSqr < b.DistanceSqr);
    });
}

void TShapeList::SortFarFirst(const TVector3Single& position)
{
    SortShapes(*this, position, [](const TShapeDistance& a, const TShapeDistance& b) {
        return !a.Empty && (b.Empty || b.DistanceSqr < a.DistanceSqr);
    });
}

TShapeTreeIterator::TShapeTreeIterator(TShapeTree& tree, bool onlyActive, bool onlyVisible, bool onlyCollidable)
    : m_list(tree, onlyActive, onlyVisible, onlyCollidable)
{
}

bool TShapeTreeIterator::Advance()
{
    if (m_position + 1 >= m_list.Count())
        return false;
    ++m_position;
    m_current = m_list.Items(m_position);
    return true;
}

// --- placeholder names

namespace {

std::string RemovePrefix(std::string s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0 ? s.substr(prefix.size()) : s;
}

std::string RemoveSuffix(std::string s, const std::string& suffix)
{
    if (s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0)
        s.erase(s.size() - suffix.size());
    return s;
}

std::string X3DShapePlaceholder(TShape& shape)
{
    TAbstractShapeNode* node = shape.ShapeNode();
    return node ? node->NodeName : std::string();
}

std::string BlenderPlaceholder(TShape& shape)
{
    // VRML 1.0 exports name the geometry's parent; the others its
    // great-grandparent, decorated by the exporter.
    const std::string className = shape.SourceGeometry()->ClassName();
    if (className.size() > 2 && className.compare(className.size() - 2, 2, "_1") == 0)
        return shape.ParentNodeNames()[0];
    return RemoveSuffix(RemovePrefix(shape.ParentNodeNames()[2], "OB_"), "_ifs_TRANSFORM");
}

}  // namespace

const TPlaceholderNameMap& PlaceholderNameFunctions()
{
    static const TPlaceholderNameMap functions{{"x3dshape", &X3DShapePlaceholder}, {"blender", &BlenderPlaceholder}};
    return functions;
}
