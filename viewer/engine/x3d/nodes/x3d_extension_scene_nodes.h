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

class TTovelNavigationInfoNode : public TNavigationInfoNode {
    X3D_NODE_CLASS(TTovelNavigationInfoNode)
public:
    explicit TTovelNavigationInfoNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFBool* FdTimeOriginAtLoad = nullptr;
    TSFNode* FdOctreeRendering = nullptr;
    TSFNode* FdOctreeDynamicCollisions = nullptr;
    TSFNode* FdOctreeVisibleTriangles = nullptr;
    TSFNode* FdOctreeCollidableTriangles = nullptr;
    TSFFloat* FdHeadBobbing = nullptr;
    TSFFloat* FdHeadBobbingTime = nullptr;
    TSFNode* FdHeadlightNode = nullptr;

    // Purpose 0 rendering, 1 dynamic collisions, 2 visible triangles,
    // 3 collidable triangles: the properties node of that field, else null.
    // EInternalError for another purpose.
    TTovelOctreePropertiesNode* OctreeProperties(std::int32_t purpose) const;
};

// -1 in a field keeps the limit its user proposes.
class TTovelOctreePropertiesNode : public TAbstractNode {
    X3D_NODE_CLASS(TTovelOctreePropertiesNode)
public:
    explicit TTovelOctreePropertiesNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFInt32* FdMaxDepth = nullptr;
    TSFInt32* FdLeafCapacity = nullptr;

    // Overrides the proposed limits by the fields that are >= 0; a field
    // below -1 warns and changes nothing.
    void OctreeLimits(TOctreeLimitPair& limits) const;
};

// An Inline that puts the nodes of replaceNodes in place of the loaded
// file's nodes named by replaceNames (pairs by index). A replacement that
// would make a node its own descendant is refused with a warning.
class TTovelInlineNode : public TInlineNode {
    X3D_NODE_CLASS(TTovelInlineNode)
public:
    explicit TTovelInlineNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFString* FdReplaceNames = nullptr;
    TMFNode* FdReplaceNodes = nullptr;

protected:
    void AfterLoadInlined() override;

private:
    // The replacement for a node of that name; null when none is named so.
    TX3DNode* ReplacementFor(const std::string& name, std::int32_t pairs) const;
    // False (with a warning) when putting the replacement under the parent would close a cycle.
    static bool ReplacementAllowed(TX3DNode* parent, TX3DNode* replacement, const std::string& name);
};

// The triangulation detail of the primitives that follow it in its group.
class TTovelTriangulationNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TTovelTriangulationNode)
public:
    explicit TTovelTriangulationNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFInt32* FdQuadricSlices = nullptr;
    TSFInt32* FdQuadricStacks = nullptr;
    TSFInt32* FdRectDivisions = nullptr;

    // The field's count, or the engine's default for -1. A value below the
    // minimum warns once: the field becomes -1.
    std::int32_t SlicesToUse();
    std::int32_t StacksToUse();
    std::int32_t RectDivisionsToUse();
};

// Only holds its values.
class TTovelHeadLightNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TTovelHeadLightNode)
public:
    explicit TTovelHeadLightNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFFloat* FdAmbientIntensity = nullptr;
    TSFVec3f* FdAttenuation = nullptr;
    TSFColor* FdColor = nullptr;
    TSFFloat* FdIntensity = nullptr;
    TSFBool* FdSpot = nullptr;
    TSFFloat* FdSpotCutOffAngle = nullptr;
    TSFFloat* FdSpotDropOffRate = nullptr;
};

// A group transformed by a whole matrix.
class TMatrixTransformNode : public TAbstractX3DGroupingNode, public ITransformNode {
    X3D_NODE_CLASS(TMatrixTransformNode)
public:
    explicit TMatrixTransformNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFMatrix4f* FdMatrix = nullptr;

    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    // A matrix without inverse leaves the inverted transform as it was.
    void ApplyTransformation(TX3DGraphTraverseState& state) override;
};

// Writes the events it receives to a file of its own or to standard output.
class TLoggerNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TLoggerNode)
public:
    explicit TLoggerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    ~TLoggerNode() override;
    TSFInt32* FdLevel = nullptr;
    TSFString* FdLogFile = nullptr;
    TSFBool* FdEnabled = nullptr;
    TX3DEvent* EventWrite = nullptr;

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

// Passes what arrives on in to out while enabled.
class TConverterNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TConverterNode)
public:
    explicit TConverterNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFBool* FdEnabled = nullptr;
    TX3DEvent* EventIn = nullptr;
    TX3DEvent* EventOut = nullptr;

private:
    void EventInReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
};

// An SFBool whose input is dropped while its Toggler is disabled.
class TSFBoolIgnorable : public TSFBool {
    X3D_FIELD_CLASS(TSFBoolIgnorable, TSFBool)
    void ExposedEventReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time) override;
};

// Keeps status and notStatus opposite and reports every change.
class TTogglerNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TTogglerNode)
public:
    explicit TTogglerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFBoolIgnorable* FdStatus = nullptr;
    TSFBoolIgnorable* FdNotStatus = nullptr;
    TX3DEvent* EventToggle = nullptr;
    TX3DEvent* EventSet = nullptr;
    TX3DEvent* EventReset = nullptr;
    TSFBoolEvent* EventChanged = nullptr;
    TSFBoolEvent* EventOn = nullptr;
    TSFBoolEvent* EventOff = nullptr;
    TSFBool* FdEnabled = nullptr;

private:
    void StatusChanged(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    void NotStatusChanged(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    void EventToggleReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    void EventSetReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    void EventResetReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    void ReportChange(const TX3DTime& time);
};
