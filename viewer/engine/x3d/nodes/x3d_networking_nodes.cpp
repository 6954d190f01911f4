#include "viewer/engine/x3d/nodes/x3d_networking_nodes.h"

#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/reading/x3d_nodes_cache.h"
#include "viewer/engine/x3d/x3d_sparing_traversal.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <memory>

namespace {

constexpr TX3DFieldDescriptor AnchorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAnchorNode)};

constexpr TX3DFieldDescriptor InlineNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TInlineNode)};

constexpr TX3DFieldDescriptor InlineLoadControlNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TInlineLoadControlNode)};

constexpr TX3DFieldDescriptor LoadSensorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TLoadSensorNode)};

constexpr TX3DFieldDescriptor WWWInlineNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TWWWInlineNode_1)};

}  // namespace

X3D_COMPONENT_CLASS(TAnchorNode, TAbstractX3DGroupingNode, "Anchor", AnchorNodeFields, UrnsVrml97AndX3D);
X3D_CONCRETE_CLASS(TInlineNode, TAbstractGroupingNode, "Inline", .UrnPrefixes = UrnsVrml97AndX3D,
                   .Vrml1ChildrenSavedValue = 0, .Fields = InlineNodeFields);
X3D_COMPONENT_CLASS(TInlineLoadControlNode, TInlineNode, "InlineLoadControl", InlineLoadControlNodeFields, UrnsVrml97);
X3D_ABSTRACT_CLASS(TAbstractNetworkSensorNode, TAbstractSensorNode);
X3D_COMPONENT_CLASS(TLoadSensorNode, TAbstractNetworkSensorNode, "LoadSensor", LoadSensorNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TWWWInlineNode_1, TInlineNode, "WWWInline", WWWInlineNodeFields_1, {});

void RegisterNetworkingNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TAnchorNode::ClassInfo, &TInlineNode::ClassInfo, &TInlineLoadControlNode::ClassInfo,
                                 &TLoadSensorNode::ClassInfo});
}

void RegisterVrml1InlineNode(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TWWWInlineNode_1::ClassInfo});
}

// ---------------------------------------------------------------------------
// TAnchorNode

TAnchorNode::TAnchorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAnchorNode);
    DefaultContainerField = "children";
}

void TAnchorNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    for (std::int32_t i = 0; i < FdChildren->Count(); ++i)
        if (TX3DNode* child = FdChildren->GetItem(i))
            handler(this, child);
}

bool TAnchorNode::LoadAnchor(TX3DRootNode* currentRoot, TX3DRootNode*& newRoot, TAbstractViewpointNode*& newViewpoint)
{
    newRoot = nullptr;
    newViewpoint = nullptr;
    // The first active viewpoint of the name; a part of the graph that the
    // scene could not walk (and warned of) is passed as the scene passed it.
    auto findViewpoint = [](TX3DNode* root, const std::string& name) {
        TAbstractViewpointNode* found = nullptr;
        EnumerateActiveNodesSparingOthers(*root, [&](TX3DNode* node) {
            if (!found && node->NodeName == name)
                found = dynamic_cast<TAbstractViewpointNode*>(node);
        });
        return found;
    };
    auto warnViewpointNotFound = [](const std::string& name) {
        OnWarning(wtMajor, "VRML/X3D", Format("Viewpoint \"%s\" specified by Anchor not found", {name}));
    };

    for (std::int32_t i = 0; i < FdUrl->Count(); ++i) {
        const std::string& item = FdUrl->Items().Strings(i);
        std::string filePart = item;
        std::string anchorPart;
        URIExtractAnchor(filePart, anchorPart);

        if (filePart.empty()) {
            if (anchorPart.empty())
                return true;
            if (currentRoot)
                if (TAbstractViewpointNode* viewpoint = findViewpoint(currentRoot, anchorPart)) {
                    newViewpoint = viewpoint;
                    return true;
                }
            warnViewpointNotFound(anchorPart);
            continue;
        }

        const std::string fileUrl = ResolveUrl(filePart);
        std::unique_ptr<TX3DRootNode> root;
        try {
            root.reset(LoadModelFromUrl(fileUrl, false, true));
        } catch (const Exception& e) {
            OnWarning(wtMajor, "VRML/X3D",
                      Format("Loading world from Anchor URL \"%s\" failed: %s", {fileUrl, e.Message()}));
            continue;
        }
        if (root) {
            if (!anchorPart.empty()) {
                newViewpoint = findViewpoint(root.get(), anchorPart);
                if (!newViewpoint)
                    warnViewpointNotFound(anchorPart);
            }
            newRoot = root.release();
            return true;
        }

        // Not a model: the system's program for the document (never a shell).
        const std::string documentUrl = ResolveUrl(item);
        if (OpenDocument(documentUrl))
            return true;
        OnWarning(wtMinor, "VRML/X3D", Format("Cannot open browser to handle document on this URL: %s", {documentUrl}));
    }
    return false;
}

// ---------------------------------------------------------------------------
// TInlineNode

TInlineNode::TInlineNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TInlineNode);
    // The loaded root hangs here; nothing of the file's node body becomes a child.
    Vrml1ChildrenAllowed = true;
    Vrml1ChildrenParsed = false;
    DefaultContainerField = "children";
    // They hear the value after the field has taken it.
    FdLoad->OnReceive()->Add(MakeEventReceive<TInlineNode, &TInlineNode::LoadReceive>(this));
    FdUrl->OnReceive()->Add(MakeEventReceive<TInlineNode, &TInlineNode::UrlReceive>(this));
}

TInlineNode::~TInlineNode() = default;

TX3DRootNode* TInlineNode::LoadFirstReadableUrl()
{
    for (std::int32_t i = 0; i < FdUrl->Count(); ++i) {
        const std::string& item = FdUrl->Items().Strings(i);
        if (item.empty())
            continue;
        const std::string url = ResolveUrl(item);
        try {
            // The guard that EXTERNPROTO loads share: a file reaching itself,
            // or files nested without end, stop here.
            TX3DNestedModelLoad nested(url);
            return LoadModelFromUrl(url, false, false);
        } catch (const Exception& e) {
            OnWarning(wtMinor, "VRML/X3D",
                      Format("Error %s when loading %s from URL \"%s\": %s",
                             {std::string(e.ClassName()), "inline file", URIDisplay(url), e.Message()}));
        }
    }
    return nullptr;
}

void TInlineNode::LoadInlined(bool canReload, TX3DNodeNames* exported, long double lengthFactor)
{
    if (exported)
        exported->Assign(TX3DNodeNames(false));
    if (m_loaded) {
        if (!canReload)
            return;
        UnloadInlined();
    }
    if (!FdLoad->Value() || FdUrl->Count() == 0)
        return;

    if (TX3DRootNode* root = LoadFirstReadableUrl()) {
        if (exported && root->ExportedNodeNames)
            for (std::int32_t i = 0; i < root->ExportedNodeNames->Count(); ++i) {
                const TX3DNodeNameRec& record = root->ExportedNodeNames->Items(i);
                exported->Bind(record.Node, record.Finished, record.Name);
            }
        // Written (if at all) as a Group, never as a file of its own.
        root->WriteAsFile = false;
        // The inlined file's units are relative to those of the file that inlines it.
        if (lengthFactor != 1)
            root->LengthScale = static_cast<float>(root->LengthScale / lengthFactor);
        AddVrml1Child(root);
        m_inlined = root;
        // Before the hook, so that a failing hook cannot leave a second load to come.
        m_loaded = true;
        AfterLoadInlined();
    }
    // Also when every item failed: a failed Inline is not tried again at every traversal.
    m_loaded = true;
}

void TInlineNode::UnloadInlined()
{
    RemoveAllVrml1Children();
    m_inlined = nullptr;
    m_loaded = false;
}

void TInlineNode::ReplaceInlinedRoot(TX3DNode* replacement)
{
    // The new child goes in first: the old root may be what keeps it alive.
    InsertVrml1Child(0, replacement);
    while (Vrml1ChildrenCount() > 1)
        RemoveVrml1Child(1);
    m_inlined = dynamic_cast<TX3DRootNode*>(replacement);
}

void TInlineNode::MarkLoadedFromChildren()
{
    m_loaded = true;
    m_inlined = nullptr;
    if (Vrml1ChildrenCount() == 0)
        return;
    m_inlined = dynamic_cast<TX3DRootNode*>(GetVrml1Child(0));
    if (!m_inlined)
        throw EInternalError("MarkLoadedFromChildren: the first child of an Inline must be a root node");
}

void TInlineNode::ParseAfter(TX3DReaderNames& reader)
{
    TAbstractGroupingNode::ParseAfter(reader);
    std::unique_ptr<TX3DNodeNames> exported;
    if (!NodeName.empty())
        exported = std::make_unique<TX3DNodeNames>(true);
    LoadInlined(false, exported.get(), reader.LengthConversionFactor);
    if (exported && exported->Count() > 0)
        reader.ImportableNames().Bind(NodeName, std::move(exported));
}

void TInlineNode::BeforeTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TAbstractGroupingNode::BeforeTraverse(stateStack);
    try {
        LoadInlined(false);
    } catch (...) {
        TAbstractGroupingNode::AfterTraverse(stateStack);
        throw;
    }
    ++stateStack.Top()->InsideInline;
}

void TInlineNode::AfterTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    --stateStack.Top()->InsideInline;
    TAbstractGroupingNode::AfterTraverse(stateStack);
}

TX3DNode* TInlineNode::DeepCopyCore(TX3DNodeDeepCopyState& copyState)
{
    auto* copy = static_cast<TInlineNode*>(TAbstractGroupingNode::DeepCopyCore(copyState));
    copy->m_loaded = m_loaded;
    copy->m_inlined = copy->Vrml1ChildrenCount() > 0 ? dynamic_cast<TX3DRootNode*>(copy->GetVrml1Child(0)) : nullptr;
    return copy;
}

template <class TChange> void TInlineNode::ChangeInScene(TChange&& change)
{
    TX3DEventsEngine* scene = Scene();
    if (!scene) {
        change();
        return;
    }
    scene->BeginChangesSchedule();
    try {
        // The scene's shapes may refer to the nodes just freed: they must go.
        if (change())
            scene->RequestRebuild();
    } catch (...) {
        scene->EndChangesSchedule();
        throw;
    }
    scene->EndChangesSchedule();
}

void TInlineNode::LoadReceive(TX3DEvent*, const TX3DField&, const TX3DTime&)
{
    ChangeInScene([this] {
        const bool wasLoaded = m_loaded;
        if (FdLoad->Value())
            LoadInlined(false);
        else
            UnloadInlined();
        return m_loaded != wasLoaded;
    });
}

void TInlineNode::UrlReceive(TX3DEvent*, const TX3DField&, const TX3DTime&)
{
    if (!FdLoad->Value())
        return;
    ChangeInScene([this] {
        UnloadInlined();
        LoadInlined(false);
        return true;
    });
}

// ---------------------------------------------------------------------------
// TInlineLoadControlNode

TInlineLoadControlNode::TInlineLoadControlNode(const std::string& nodeName, const std::string& baseUrl)
    : TInlineNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TInlineLoadControlNode);
    DefaultContainerField = "children";
}

void TInlineLoadControlNode::AfterLoadInlined()
{
    TInlineNode::AfterLoadInlined();
    TX3DEventsEngine* scene = Scene();
    if (!scene || !EventChildren->HasReceivers())
        return;
    // The root stays with the Inline: the value only refers to it for the send.
    TMFNode value(this, EventChildren->Name(), std::span<const TX3DNodeClass>());
    value.AllowAnyNode();
    value.SetExposed(false);
    value.Add(Inlined());
    EventChildren->Send(value, scene->CurrentTime());
}

// ---------------------------------------------------------------------------
// Sensors

TAbstractNetworkSensorNode::TAbstractNetworkSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractSensorNode(nodeName, baseUrl)
{
    DefaultContainerField = "children";
}

TLoadSensorNode::TLoadSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNetworkSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TLoadSensorNode);
    DefaultContainerField = "children";
}

// ---------------------------------------------------------------------------
// TWWWInlineNode_1

TWWWInlineNode_1::TWWWInlineNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TInlineNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TWWWInlineNode_1);
    FdUrl->AddAlternativeName("name", 1);
    FdBboxSize->SetValue({0, 0, 0});
    FdBboxSize->AssignDefaultValueFromValue();
}
