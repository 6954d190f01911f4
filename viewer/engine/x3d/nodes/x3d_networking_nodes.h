// The Networking component: nodes that connect a scene to other files.
// An Inline loads another model and hangs its root below itself, so every
// traversal sees the inlined graph as its child; its DEF name also names
// what that file EXPORTs. An Anchor is a group whose activation leads to
// another world or viewpoint. InlineLoadControl and LoadSensor complete the
// component. The VRML 1.0 WWWInline is an Inline with VRML 1.0 defaults.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <string>

class TAbstractViewpointNode;
class TX3DNodeNames;

#define X3D_FIELDS_TAnchorNode(FIELD, EVENT)                                                                           \
    FIELD(TSFString, Description, "description", atInputOutput)                                                        \
    FIELD(TMFString, Parameter, "parameter", atInputOutput)                                                            \
    FIELD(TMFString, Url, "url", atInputOutput)

// A group whose children, when activated, ask the viewer to go to another
// world or viewpoint.
class TAnchorNode : public TAbstractX3DGroupingNode {
    X3D_NODE_CLASS(TAnchorNode)
public:
    explicit TAnchorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAnchorNode)

    // The nodes of children only.
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;

    // What activating the anchor means: the first url item that leads
    // somewhere gives a new root (owned by the caller; none when the item
    // only names a viewpoint or was handed to the system's document opener)
    // and a viewpoint (none when the item names none or it was not found).
    // False, with warnings, when no item leads anywhere.
    [[nodiscard]] bool LoadAnchor(TX3DRootNode* currentRoot, TX3DRootNode*& newRoot,
                                  TAbstractViewpointNode*& newViewpoint);
};

#define X3D_FIELDS_TInlineNode(FIELD, EVENT)                                                                           \
    FIELD(TSFBool, Load, "load", atInputOutput, .Default = "TRUE")                                                     \
    FIELD(TMFString, Url, "url", atInputOutput)                                                                        \
    FIELD(TSFVec3f, BboxCenter, "bboxCenter", atInitializeOnly, .Default = "0 0 0")                                    \
    FIELD(TSFVec3f, BboxSize, "bboxSize", atInitializeOnly, .Default = "-1 -1 -1")

class TInlineNode : public TAbstractGroupingNode, public IX3DBoundedObject, public IX3DUrlObject {
    X3D_NODE_CLASS(TInlineNode)
public:
    explicit TInlineNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    ~TInlineNode() override;

    X3D_DECLARE_FIELDS(X3D_FIELDS_TInlineNode)

    // A load attempt was made and not undone (also when every url failed).
    bool Loaded() const { return m_loaded; }
    // The loaded file's root, held as the only VRML 1.0 child; none when not
    // loaded or when loading failed.
    TX3DRootNode* Inlined() const { return m_inlined; }

    // Loads the first url item that reads, unless already loaded (then only
    // with canReload, after unloading). Nothing while load is FALSE. The
    // loaded file's exports are appended to exported when given; its length
    // scale is divided by lengthFactor (the units of the including file).
    // Failures are warnings.
    void LoadInlined(bool canReload, TX3DNodeNames* exported = nullptr, long double lengthFactor = 1);
    // Frees the loaded graph (when nothing else references it); not loaded after.
    void UnloadInlined();
    // For code that put a root into the VRML 1.0 children itself.
    void MarkLoadedFromChildren();

    // A DEF-named Inline loads its file while its file is read, so that
    // IMPORT statements after it find the exports.
    void ParseAfter(TX3DReaderNames& reader) override;
    // Loads when not loaded yet; the children see InsideInline one higher.
    void BeforeTraverse(TX3DGraphTraverseStateStack& stateStack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stateStack) override;
    // The copy gets a copy of the loaded graph and the loaded state.
    TX3DNode* DeepCopyCore(TX3DNodeDeepCopyState& copyState) override;

protected:
    // Called after a successful load, with the root already a child.
    virtual void AfterLoadInlined() { }
    // Puts the node in place of the loaded root (the only VRML 1.0 child);
    // Inlined() is then the node when it is a root, else null.
    void ReplaceInlinedRoot(TX3DNode* replacement);

private:
    void LoadReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    void UrlReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    // Runs the change inside the scene's change batch and has the scene rebuild after it.
    template <class TChange> void ChangeInScene(TChange&& change);
    // The root of the first url item that reads; none when all fail.
    TX3DRootNode* LoadFirstReadableUrl();

    bool m_loaded = false;
    TX3DRootNode* m_inlined = nullptr;
    // The URL the content came from, kept on the list of models being
    // loaded while the content is traversed: a file reached again below
    // itself through Inlines loaded at traversal is refused like one
    // reached while reading.
    std::string m_inlinedUrl;
};

#define X3D_FIELDS_TInlineLoadControlNode(FIELD, EVENT) EVENT(TMFNodeEvent, Children, "children", atOutputOnly)

// Sends the loaded root on its children event after each load.
class TInlineLoadControlNode : public TInlineNode {
    X3D_NODE_CLASS(TInlineLoadControlNode)
public:
    explicit TInlineLoadControlNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TInlineLoadControlNode)

protected:
    void AfterLoadInlined() override;
};

class TAbstractNetworkSensorNode : public TAbstractSensorNode {
    X3D_NODE_CLASS(TAbstractNetworkSensorNode)
public:
    TAbstractNetworkSensorNode(const std::string& nodeName, const std::string& baseUrl);
};

#define X3D_FIELDS_TLoadSensorNode(FIELD, EVENT)                                                                       \
    FIELD(TSFTime, TimeOut, "timeOut", atInputOutput, .Default = "0")                                                  \
    FIELD(TMFNode, WatchList, "watchList", atInputOutput, .AllowedInterface = &X3DInterfaceId<IX3DUrlObject>)          \
    EVENT(TSFBoolEvent, IsLoaded, "isLoaded", atOutputOnly)                                                            \
    EVENT(TSFTimeEvent, LoadTime, "loadTime", atOutputOnly)                                                            \
    EVENT(TSFFloatEvent, Progress, "progress", atOutputOnly)

// Its fields only: nothing drives them.
class TLoadSensorNode : public TAbstractNetworkSensorNode {
    X3D_NODE_CLASS(TLoadSensorNode)
public:
    explicit TLoadSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TLoadSensorNode)
};

#define X3D_FIELDS_TWWWInlineNode_1(FIELD, EVENT)                                                                      \
    FIELD(TSFBool, Separate, "separate", atInputOutput, .Default = "TRUE", .Flags = {chSceneStructure})

// The VRML 1.0 WWWInline: url is also "name", bboxSize defaults to zero, and
// with separate FALSE the state its file sets stays for the nodes after it.
class TWWWInlineNode_1 : public TInlineNode {
    X3D_NODE_CLASS(TWWWInlineNode_1)
public:
    explicit TWWWInlineNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TWWWInlineNode_1)

    bool SeparateGroup() const { return FdSeparate->Value(); }
    bool PushesTraverseState() const override { return SeparateGroup(); }
};

// Anchor, Inline, InlineLoadControl, LoadSensor.
void RegisterNetworkingNodes(TNodesManager& manager);
// The VRML 1.0 WWWInline, last of the VRML 1.0 classes.
void RegisterVrml1InlineNode(TNodesManager& manager);
