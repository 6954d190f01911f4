#include "viewer/engine/x3d/nodes/x3d_node_types.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

namespace {

constexpr TX3DFieldDescriptor AbstractNodeFields[] = {
    {.Name = "metadata",
     .Type = &TSFNode::ClassInfo,
     .Access = atInputOutput,
     .AllowedInterface = &X3DInterfaceId<IX3DMetadataObject>},
};

constexpr TX3DFieldDescriptor AbstractBindableNodeFields[] = {
    {.Name = "set_bind", .Type = &TSFBool::ClassInfo, .Access = atInputOnly},
    {.Name = "bindTime", .Type = &TSFTime::ClassInfo, .Access = atOutputOnly},
    {.Name = "isBound", .Type = &TSFBool::ClassInfo, .Access = atOutputOnly},
};

constexpr TX3DFieldDescriptor AbstractSensorNodeFields[] = {
    {.Name = "enabled", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "TRUE"},
    {.Name = "isActive", .Type = &TSFBool::ClassInfo, .Access = atOutputOnly},
};

}  // namespace

constinit const TX3DNodeClassInfo TAbstractNode::ClassInfo = {
    .ClassName = "TAbstractNode", .Parent = &TX3DNode::ClassInfo, .Fields = AbstractNodeFields};
constinit const TX3DNodeClassInfo TAbstractChildNode::ClassInfo = {.ClassName = "TAbstractChildNode",
                                                                    .Parent = &TAbstractNode::ClassInfo};
constinit const TX3DNodeClassInfo TAbstractBindableNode::ClassInfo = {
    .ClassName = "TAbstractBindableNode", .Parent = &TAbstractChildNode::ClassInfo, .Fields = AbstractBindableNodeFields};
constinit const TX3DNodeClassInfo TAbstractInfoNode::ClassInfo = {.ClassName = "TAbstractInfoNode",
                                                                   .Parent = &TAbstractChildNode::ClassInfo};
constinit const TX3DNodeClassInfo TAbstractSensorNode::ClassInfo = {
    .ClassName = "TAbstractSensorNode", .Parent = &TAbstractChildNode::ClassInfo, .Fields = AbstractSensorNodeFields};

TAbstractNode::TAbstractNode(const std::string& nodeName, const std::string& baseUrl) : TX3DNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdMetadata);
}

TAbstractChildNode::TAbstractChildNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    DefaultContainerField = "children";
}

TAbstractBindableNode::TAbstractBindableNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, EventSet_bind, EventBindTime, EventIsBound);
    DefaultContainerField = "children";
}

void TAbstractBindableNode::BeforeTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TAbstractChildNode::BeforeTraverse(stateStack);
    Transform = stateStack.Top()->Transform;
    TransformScale = stateStack.Top()->TransformScale;
}

void TAbstractBindableNode::SendIsBound(bool value, const TBindableStackTime& time)
{
    EventIsBound->Send(value, TX3DTime{time.Seconds, time.Ticks});
}

void TAbstractBindableNode::SendBindTime(double value, const TBindableStackTime& time)
{
    EventBindTime->Send(value, TX3DTime{time.Seconds, time.Ticks});
}

void TAbstractBindableNode::RouteSetBindTo(TX3DBindableStackBasic* (TX3DEventsEngine::*sceneStack)(),
                                           bool notifyVisibleChange)
{
    if (!m_sceneStack)
        EventSet_bind->OnReceive().Add(
            MakeEventReceive<TAbstractBindableNode, &TAbstractBindableNode::EventSet_bindReceive>(this));
    m_sceneStack = sceneStack;
    m_notifyVisibleChange = notifyVisibleChange;
}

void TAbstractBindableNode::EventSet_bindReceive(TX3DEvent*, const TX3DField& value, const TX3DTime&)
{
    TX3DEventsEngine* scene = Scene();
    if (!scene) return;
    TX3DBindableStackBasic* stack = (scene->*m_sceneStack)();
    if (!stack) return;
    const auto* bind = dynamic_cast<const TSFBool*>(&value);
    if (!bind) return;
    stack->HandleSetBind(this, bind->Value());
    if (m_notifyVisibleChange) scene->VisibleChangeHere();
}

TAbstractSensorNode::TAbstractSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdEnabled, EventIsActive);
    DefaultContainerField = "children";
}

void X3DAssignOnReceive(TX3DEvent& event, TX3DField& field)
{
    TX3DEventReceive receive;
    receive.Code = [](void* data, TX3DEvent*, const TX3DField& value, const TX3DTime&) {
        auto* target = static_cast<TX3DField*>(data);
        target->AssignValue(value);
        target->NotifyChanged();
    };
    receive.Data = &field;
    event.OnReceive().Add(receive);
}

TFogType IAbstractFogObject::FogType()
{
    const std::string& name = FogTypeField()->Value();
    if (name == "LINEAR") return ftLinear;
    if (name == "EXPONENTIAL") return ftExponential;
    if (!m_fogTypeWarningDone) {
        OnWarning(wtMajor, "VRML/X3D", Format("Unknown fog type \"%s\"", {name}));
        m_fogTypeWarningDone = true;
    }
    return ftLinear;
}
