// The engine's own nodes that act on the scene rather than on one shape's
// look: an extended NavigationInfo with octree, head-bobbing and headlight
// settings, octree limits, triangulation detail, a headlight description,
// a matrix transform group, and the event nodes Logger, Converter and Toggler.
#pragma once

#include "viewer/engine/base/octree_limits.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_networking_nodes.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"

#include <memory>

class TStream;
class TTovelOctreePropertiesNode;

#define X3D_FIELDS_TTovelNavigationInfoNode(FIELD, EVENT)                                                              \
    FIELD(TSFBool, TimeOriginAtLoad, "timeOriginAtLoad", atInitializeOnly, .Default = "FALSE")                         \
    FIELD(TSFNode, OctreeRendering, "octreeRendering", atInitializeOnly, .AllowedClasses = OctreePropertiesClasses)    \
    FIELD(TSFNode, OctreeDynamicCollisions, "octreeDynamicCollisions", atInitializeOnly,                               \
          .AllowedClasses = OctreePropertiesClasses)                                                                   \
    FIELD(TSFNode, OctreeVisibleTriangles, "octreeVisibleTriangles", atInitializeOnly,                                 \
          .AllowedClasses = OctreePropertiesClasses)                                                                   \
    FIELD(TSFNode, OctreeCollidableTriangles, "octreeCollidableTriangles", atInitializeOnly,                           \
          .AllowedClasses = OctreePropertiesClasses)                                                                   \
    FIELD(TSFFloat, HeadBobbing, "headBobbing", atInputOutput, .Default = "0.02", .Flags = NavigationFlags,            \
          .NonNegative = true)                                                                                         \
    FIELD(TSFFloat, HeadBobbingTime, "headBobbingTime", atInputOutput, .Default = "0.5", .Flags = NavigationFlags,     \
          .NonNegative = true)                                                                                         \
    FIELD(TSFNode, HeadlightNode, "headlightNode", atInputOutput, .AllowedClasses = LightClasses)

class TTovelNavigationInfoNode : public TNavigationInfoNode {
    X3D_NODE_CLASS(TTovelNavigationInfoNode)
public:
    explicit TTovelNavigationInfoNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTovelNavigationInfoNode)

    // Purpose 0 rendering, 1 dynamic collisions, 2 visible triangles,
    // 3 collidable triangles: the properties node of that field, else null.
    // EInternalError for another purpose.
    TTovelOctreePropertiesNode* OctreeProperties(std::int32_t purpose) const;
};

#define X3D_FIELDS_TTovelOctreePropertiesNode(FIELD, EVENT)                                                            \
    FIELD(TSFInt32, MaxDepth, "maxDepth", atInputOutput, .Default = "-1", .Flags = Everything)                         \
    FIELD(TSFInt32, LeafCapacity, "leafCapacity", atInputOutput, .Default = "-1", .Flags = Everything)

// -1 in a field keeps the limit its user proposes.
class TTovelOctreePropertiesNode : public TAbstractNode {
    X3D_NODE_CLASS(TTovelOctreePropertiesNode)
public:
    explicit TTovelOctreePropertiesNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTovelOctreePropertiesNode)

    // Overrides the proposed limits by the fields that are >= 0; a field
    // below -1 warns and changes nothing.
    void OctreeLimits(TOctreeLimitPair& limits) const;
};

#define X3D_FIELDS_TTovelInlineNode(FIELD, EVENT)                                                                      \
    FIELD(TMFString, ReplaceNames, "replaceNames", atInputOutput)                                                      \
    FIELD(TMFNode, ReplaceNodes, "replaceNodes", atInputOutput)

// An Inline that puts the nodes of replaceNodes in place of the loaded
// file's nodes named by replaceNames (pairs by index). A replacement that
// would make a node its own descendant is refused with a warning.
class TTovelInlineNode : public TInlineNode {
    X3D_NODE_CLASS(TTovelInlineNode)
public:
    explicit TTovelInlineNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTovelInlineNode)

protected:
    void AfterLoadInlined() override;

private:
    // The replacement for a node of that name; null when none is named so.
    TX3DNode* ReplacementFor(const std::string& name, std::int32_t pairs) const;
    // False (with a warning) when putting the replacement under the parent would close a cycle.
    static bool ReplacementAllowed(TX3DNode* parent, TX3DNode* replacement, const std::string& name);
};

#define X3D_FIELDS_TTovelTriangulationNode(FIELD, EVENT)                                                               \
    FIELD(TSFInt32, QuadricSlices, "quadricSlices", atInputOutput, .Default = "-1", .Flags = TriangulationFlags)       \
    FIELD(TSFInt32, QuadricStacks, "quadricStacks", atInputOutput, .Default = "-1", .Flags = TriangulationFlags)       \
    FIELD(TSFInt32, RectDivisions, "rectDivisions", atInputOutput, .Default = "-1", .Flags = TriangulationFlags)

// The triangulation detail of the primitives that follow it in its group.
class TTovelTriangulationNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TTovelTriangulationNode)
public:
    explicit TTovelTriangulationNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTovelTriangulationNode)

    // The field's count, or the engine's default for -1. A value below the
    // minimum warns once: the field becomes -1.
    std::int32_t SlicesToUse();
    std::int32_t StacksToUse();
    std::int32_t RectDivisionsToUse();
};

#define X3D_FIELDS_TTovelHeadLightNode(FIELD, EVENT)                                                                   \
    FIELD(TSFFloat, AmbientIntensity, "ambientIntensity", atInputOutput, .Default = "0")                               \
    FIELD(TSFVec3f, Attenuation, "attenuation", atInputOutput, .Default = "1 0 0")                                     \
    FIELD(TSFColor, Color, "color", atInputOutput, .Default = "1 1 1")                                                 \
    FIELD(TSFFloat, Intensity, "intensity", atInputOutput, .Default = "1")                                             \
    FIELD(TSFBool, Spot, "spot", atInputOutput, .Default = "FALSE")                                                    \
    FIELD(TSFFloat, SpotCutOffAngle, "spotCutOffAngle", atInputOutput, .Default = "0.785398163")                       \
    FIELD(TSFFloat, SpotDropOffRate, "spotDropOffRate", atInputOutput, .Default = "0")

// Only holds its values.
class TTovelHeadLightNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TTovelHeadLightNode)
public:
    explicit TTovelHeadLightNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTovelHeadLightNode)
};

#define X3D_FIELDS_TMatrixTransformNode(FIELD, EVENT)                                                                  \
    FIELD(TSFMatrix4f, Matrix, "matrix", atInputOutput, .Default = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1",                  \
          .Flags = {chTransform})

// A group transformed by a whole matrix.
class TMatrixTransformNode : public TAbstractX3DGroupingNode, public ITransformNode {
    X3D_NODE_CLASS(TMatrixTransformNode)
public:
    explicit TMatrixTransformNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TMatrixTransformNode)

    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    // A matrix without inverse leaves the inverted transform as it was.
    void ApplyTransformation(TX3DGraphTraverseState& state) override;
};

#define X3D_FIELDS_TLoggerNode(FIELD, EVENT)                                                                           \
    FIELD(TSFInt32, Level, "level", atInputOutput, .Default = "1")                                                     \
    FIELD(TSFString, LogFile, "logFile", atInitializeOnly)                                                             \
    FIELD(TSFBool, Enabled, "enabled", atInputOutput, .Default = "TRUE")                                               \
    EVENT(TX3DEvent, Write, "write", atInputOnly)

// Writes the events it receives to a file of its own or to standard output.
class TLoggerNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TLoggerNode)
public:
    explicit TLoggerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    ~TLoggerNode() override;
    X3D_DECLARE_FIELDS(X3D_FIELDS_TLoggerNode)

private:
    void EventWriteReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    // Opens the output on the first event; false when there is none.
    bool PrepareOutput();
    void WarnNoStandardOutput();
    void Write(const TX3DField& value, const TX3DTime& time);

    TStream* m_output = nullptr;
    std::unique_ptr<TStream> m_ownedOutput;
    bool m_prepared = false;
};

#define X3D_FIELDS_TConverterNode(FIELD, EVENT)                                                                        \
    FIELD(TSFBool, Enabled, "enabled", atInputOutput, .Default = "TRUE")                                               \
    EVENT(TX3DEvent, In, "in", atInputOnly)                                                                            \
    EVENT(TX3DEvent, Out, "out", atOutputOnly)

// Passes what arrives on in to out while enabled.
class TConverterNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TConverterNode)
public:
    explicit TConverterNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TConverterNode)

private:
    void EventInReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
};

// An SFBool whose input is dropped while its Toggler is disabled.
class TSFBoolIgnorable : public TSFBool {
    X3D_FIELD_CLASS(TSFBoolIgnorable, TSFBool)
    void ExposedEventReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time) override;
};

#define X3D_FIELDS_TTogglerNode(FIELD, EVENT)                                                                          \
    FIELD(TSFBoolIgnorable, Status, "status", atInputOutput, .Default = "FALSE")                                       \
    FIELD(TSFBoolIgnorable, NotStatus, "notStatus", atInputOutput, .Default = "TRUE")                                  \
    EVENT(TX3DEvent, Toggle, "toggle", atInputOnly)                                                                    \
    EVENT(TX3DEvent, Set, "set", atInputOnly)                                                                          \
    EVENT(TX3DEvent, Reset, "reset", atInputOnly)                                                                      \
    EVENT(TSFBoolEvent, Changed, "changed", atOutputOnly)                                                              \
    EVENT(TSFBoolEvent, On, "on", atOutputOnly)                                                                        \
    EVENT(TSFBoolEvent, Off, "off", atOutputOnly)                                                                      \
    FIELD(TSFBool, Enabled, "enabled", atInputOutput, .Default = "TRUE")

// Keeps status and notStatus opposite and reports every change.
class TTogglerNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TTogglerNode)
public:
    explicit TTogglerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTogglerNode)

private:
    void StatusChanged(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    void NotStatusChanged(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    void EventToggleReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    void EventSetReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    void EventResetReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    void ReportChange(const TX3DTime& time);
};
