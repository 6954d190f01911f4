#include "viewer/engine/x3d/x3d_node_registry.h"

#include "viewer/engine/x3d/nodes/x3d_cad_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_cube_map_texturing_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_core_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_event_utilities_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/fields/x3d_field_lists.h"
#include "viewer/engine/x3d/nodes/x3d_geospatial_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry2d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_hanim_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_interpolation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_key_device_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_nurbs_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_networking_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_pointing_device_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shader_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_sound_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_text_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_time_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_dis_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_layering_layout_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_other_vendor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_particle_system_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_picking_follower_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rigid_body_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_script_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml97_hanim_nurbs_nodes.h"

#include <array>
#include <memory>

// ---------------------------------------------------------------------------
// TNodesManager

void TNodesManager::RegisterNodeClass(TX3DNodeClass nodeClass)
{
    if (nodeClass->NodeTypeName().empty())
        throw ENodesManagerError(std::string("Class ") + nodeClass->ClassName + " has "
                                 + "empty ClassNodeTypeName so it cannot be registered in TNodesManager");
    for (std::int32_t i = 0; i < m_classes.Count(); ++i)
        if (m_classes.Objects(i) == nodeClass)
            throw ENodesManagerError(std::string("Class ") + nodeClass->ClassName
                                     + " was already registered in TNodesManager");
    m_indexesByName[nodeClass->NodeTypeName()].push_back(m_classes.Count());
    m_classes.AddObject(nodeClass->NodeTypeName(), const_cast<TX3DNodeClassInfo*>(nodeClass));
}

void TNodesManager::RegisterNodeClasses(std::initializer_list<TX3DNodeClass> nodeClasses)
{
    for (TX3DNodeClass c : nodeClasses)
        RegisterNodeClass(c);
}

TX3DNodeClass TNodesManager::Registered(std::int32_t index) const
{
    return static_cast<TX3DNodeClass>(m_classes.Objects(index));
}

TX3DNodeClass TNodesManager::NodeTypeNameToClass(std::string_view typeName, const TX3DVersionNumber& version) const
{
    const auto found = m_indexesByName.find(typeName);
    if (found == m_indexesByName.end())
        return nullptr;
    for (std::int32_t i : found->second) {
        TX3DNodeClass c = Registered(i);
        if (c->IsForVersion(version))
            return c;
    }
    return nullptr;
}

TX3DNodeClass TNodesManager::UrnToClass(std::string_view urn) const
{
    // A class named by the URN itself goes before a descendant that only
    // inherits the URN (the Group URNs give Group, not OrderedGroup).
    for (std::int32_t i = 0; i < m_classes.Count(); ++i)
        if (Registered(i)->MatchesOwnUrn(urn))
            return Registered(i);
    for (std::int32_t i = 0; i < m_classes.Count(); ++i)
        if (Registered(i)->MatchesUrn(urn))
            return Registered(i);
    return nullptr;
}

// ---------------------------------------------------------------------------
// The node unit's process-wide objects

namespace {

// The classes of the state slots: type name, the version that selects it, class name.
struct TStateSlotClass {
    const char* TypeName;
    TX3DVersionNumber Version;
    const char* ClassName;
};
constexpr TStateSlotClass StateSlotClasses[X3DStateNodesCount] = {
    {"Coordinate3", {1, 0}, "TCoordinate3Node_1"},
    {"ShapeHints", {1, 0}, "TShapeHintsNode_1"},
    {"FontStyle", {1, 0}, "TFontStyleNode_1"},
    {"Material", {1, 0}, "TMaterialNode_1"},
    {"MaterialBinding", {1, 0}, "TMaterialBindingNode_1"},
    {"Normal", {3, 0}, "TNormalNode"},
    {"NormalBinding", {1, 0}, "TNormalBindingNode_1"},
    {"Texture2", {1, 0}, "TTexture2Node_1"},
    {"TextureCoordinate2", {1, 0}, "TTextureCoordinate2Node_1"},
    {"TovelTriangulation", {3, 0}, "TTovelTriangulationNode"},
};

struct TX3DNodesGlobals {
    std::unique_ptr<TNodeDestructionNotificationList> Notifications;
    std::unique_ptr<TNodesManager> Manager;
    std::array<TX3DNodeClass, X3DStateNodesCount> StateClasses{};
    std::array<std::unique_ptr<TX3DNode>, X3DStateNodesCount> DefaultStateNodes;
    std::unique_ptr<TX3DGraphTraverseStateStack> Stack;

    // In the order the unit frees them: defaults, stack, registry, notifications.
    void FreeAll()
    {
        for (auto& node : DefaultStateNodes)
            node.reset();
        Stack.reset();
        Manager.reset();
        Notifications.reset();
    }
};

TX3DNodesGlobals* Globals = nullptr;

TX3DNodesGlobals& StartedGlobals()
{
    InitializeX3DNodesUnit();
    return *Globals;
}

// Frees the unit's objects when the program ends.
struct TX3DNodesUnitFinalization {
    ~TX3DNodesUnitFinalization() { FinalizeX3DNodesUnit(); }
} NodesUnitFinalization;

}  // namespace

void InitializeX3DNodesUnit()
{
    if (Globals)
        return;
    auto globals = std::make_unique<TX3DNodesGlobals>();
    // Visible at once: what the start creates may ask for the unit.
    Globals = globals.get();
    try {
        globals->Notifications = std::make_unique<TNodeDestructionNotificationList>();
        // SFNode and MFNode are in the field-class registry with the other field classes.
        FieldsManagerInstance();
        globals->Manager = std::make_unique<TNodesManager>();
        TNodesManager& manager = *globals->Manager;
        // Groups in the order in which lookups of shared type names must
        // find them: VRML 1.0, VRML 97 and the engine's extensions first,
        // then the other vendors' nodes, then the X3D components.
        RegisterVrml1Nodes(manager);
        RegisterVrml97HAnimNodes(manager);
        RegisterVrml97NurbsNodes(manager);
        RegisterOtherVendorNodes(manager);
        RegisterExtensionNodes(manager);
        RegisterMoreExtensionNodes(manager);
        RegisterCoreNodes(manager);
        RegisterTimeNodes(manager);
        RegisterNetworkingNodes(manager);
        RegisterGroupingNodes(manager);
        RegisterRenderingNodes(manager);
        RegisterShapeNodes(manager);
        RegisterGeometry3DNodes(manager);
        RegisterLightingNodes(manager);
        RegisterTexturingNodes(manager);
        RegisterInterpolationNodes(manager);
        RegisterPointingDeviceSensorNodes(manager);
        RegisterKeyDeviceSensorNodes(manager);
        RegisterEnvironmentalSensorNodes(manager);
        RegisterNavigationNodes(manager);
        RegisterEnvironmentalEffectsNodes(manager);
        RegisterCADGeometryNodes(manager);
        RegisterGeometry2DNodes(manager);
        RegisterTextNodes(manager);
        RegisterSoundNodes(manager);
        RegisterEventUtilitiesNodes(manager);
        RegisterScriptNodes(manager);
        RegisterShaderNodes(manager);
        RegisterTexturing3DNodes(manager);
        RegisterCubeMapTexturingNodes(manager);
        RegisterGeospatialNodes(manager);
        RegisterHAnimNodes(manager);
        RegisterNurbsNodes(manager);
        RegisterDISNodes(manager);
        RegisterLayeringNodes(manager);
        RegisterLayoutNodes(manager);
        RegisterRigidBodyPhysicsNodes(manager);
        RegisterPickingNodes(manager);
        RegisterFollowerNodes(manager);
        RegisterParticleSystemNodes(manager);
        globals->Stack = std::make_unique<TX3DGraphTraverseStateStack>();
        for (int slot = 0; slot < X3DStateNodesCount; ++slot) {
            const TStateSlotClass& s = StateSlotClasses[slot];
            TX3DNodeClass c = manager.NodeTypeNameToClass(s.TypeName, s.Version);
            if (c && std::string_view(c->ClassName) == s.ClassName)
                SetX3DStateNodeClass(slot, c);
        }
    } catch (...) {
        Globals = nullptr;
        globals->FreeAll();
        throw;
    }
    globals.release();
}

void FinalizeX3DNodesUnit()
{
    if (!Globals)
        return;
    Globals->FreeAll();
    delete Globals;
    Globals = nullptr;
}

TNodesManager& NodesManagerInstance()
{
    return *StartedGlobals().Manager;
}

TNodeDestructionNotificationList* AnyNodeDestructionNotifications()
{
    return Globals ? Globals->Notifications.get() : nullptr;
}

TX3DGraphTraverseStateStack& X3DTraverseStateStack()
{
    return *StartedGlobals().Stack;
}

TX3DNode* X3DDefaultStateNode(int slot)
{
    return StartedGlobals().DefaultStateNodes.at(static_cast<std::size_t>(slot)).get();
}

TX3DNodeClass X3DStateNodeClass(int slot)
{
    return StartedGlobals().StateClasses.at(static_cast<std::size_t>(slot));
}

void SetX3DStateNodeClass(int slot, TX3DNodeClass nodeClass)
{
    TX3DNodesGlobals& globals = StartedGlobals();
    const auto s = static_cast<std::size_t>(slot);
    globals.DefaultStateNodes.at(s).reset();
    globals.StateClasses[s] = nodeClass;
    if (nodeClass)
        globals.DefaultStateNodes[s].reset(nodeClass->Create("", ""));
}

int X3DStateNodeSlotOf(const TX3DNode* node)
{
    if (!Globals)
        return -1;
    const TX3DNodeClass nodeClass = node->NodeClass();
    for (int slot = 0; slot < X3DStateNodesCount; ++slot)
        if (Globals->StateClasses[static_cast<std::size_t>(slot)] == nodeClass)
            return slot;
    return -1;
}
