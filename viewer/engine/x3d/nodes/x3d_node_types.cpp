#include "viewer/engine/x3d/nodes/x3d_node_types.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

namespace {

constexpr TX3DFieldDescriptor AbstractNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractNode)};

constexpr TX3DFieldDescriptor AbstractBindableNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractBindableNode)};

constexpr TX3DFieldDescriptor AbstractSensorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractSensorNode)};

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractNode, TX3DNode, .Fields = AbstractNodeFields);
X3D_ABSTRACT_CLASS(TAbstractChildNode, TAbstractNode);
X3D_ABSTRACT_CLASS(TAbstractBindableNode, TAbstractChildNode, .Fields = AbstractBindableNodeFields);
X3D_ABSTRACT_CLASS(TAbstractInfoNode, TAbstractChildNode);
X3D_ABSTRACT_CLASS(TAbstractSensorNode, TAbstractChildNode, .Fields = AbstractSensorNodeFields);

TAbstractNode::TAbstractNode(const std::string& nodeName, const std::string& baseUrl) : TX3DNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractNode);
}

TAbstractChildNode::TAbstractChildNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    DefaultContainerField = "children";
}

TAbstractBindableNode::TAbstractBindableNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractBindableNode);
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
    if (!scene)
        return;
    TX3DBindableStackBasic* stack = (scene->*m_sceneStack)();
    if (!stack)
        return;
    const auto* bind = dynamic_cast<const TSFBool*>(&value);
    if (!bind)
        return;
    stack->HandleSetBind(this, bind->Value());
    if (m_notifyVisibleChange)
        scene->VisibleChangeHere();
}

TAbstractSensorNode::TAbstractSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractSensorNode);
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
    if (name == "LINEAR")
        return ftLinear;
    if (name == "EXPONENTIAL")
        return ftExponential;
    if (!m_fogTypeWarningDone) {
        OnWarning(wtMajor, "VRML/X3D", Format("Unknown fog type \"%s\"", {name}));
        m_fogTypeWarningDone = true;
    }
    return ftLinear;
}
