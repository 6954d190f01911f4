#include "viewer/engine/x3d/nodes/x3d_sound_nodes.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TX3DFieldDescriptor AbstractSoundSourceNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractSoundSourceNode)};

constexpr TX3DFieldDescriptor AudioClipNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAudioClipNode)};

constexpr TX3DFieldDescriptor SoundNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TSoundNode)};

void WarnSoundLoadError(const std::string& url, const char* className, const std::string& message)
{
    OnWarning(wtMinor, "Audio",
              Format("Error %s when loading %s from URL \"%s\": %s",
                     {className, std::string("sound file"), URIDisplay(url), message}));
}

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractSoundNode, TAbstractChildNode);
X3D_ABSTRACT_CLASS(TAbstractSoundSourceNode, TAbstractTimeDependentNode, .Fields = AbstractSoundSourceNodeFields);
X3D_COMPONENT_CLASS(TAudioClipNode, TAbstractSoundSourceNode, "AudioClip", AudioClipNodeFields, UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TSoundNode, TAbstractSoundNode, "Sound", SoundNodeFields, UrnsVrml97AndX3D);

void RegisterSoundNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TAudioClipNode::ClassInfo, &TSoundNode::ClassInfo});
}

// ---------------------------------------------------------------------------
// Sound sources

TAbstractSoundSourceNode::TAbstractSoundSourceNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTimeDependentNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractSoundSourceNode);
    DefaultContainerField = "children";
}

float TAbstractSoundSourceNode::EffectivePitch() const
{
    const float pitch = FdPitch->Value();
    return pitch > 0 ? pitch : 1;
}

TAudioClipNode::TAudioClipNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractSoundSourceNode(nodeName, baseUrl), m_engine(NodeSoundEngine())
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAudioClipNode);
    DefaultContainerField = "source";
    const TX3DEventReceive stateChanged = MakeEventReceive<TAudioClipNode, &TAudioClipNode::StateChangedReceive>(this);
    EventIsActive->OnReceive().Add(stateChanged);
    EventIsPaused->OnReceive().Add(stateChanged);
    if (m_engine)
        m_engine->AddDeviceChangeHandler(this, [this] { DeviceChanged(); });
}

TAudioClipNode::~TAudioClipNode()
{
    ReleasePlayingSound();
    SetSoundLoaded(false);
    if (m_engine)
        m_engine->RemoveDeviceChangeHandler(this);
}

double TAudioClipNode::CycleInterval() const
{
    return Duration > 0 ? Duration / EffectivePitch() : 0;
}

void TAudioClipNode::SetSoundLoaded(bool value)
{
    if (value == m_soundLoaded)
        return;
    m_soundLoaded = value;
    if (!value) {
        if (m_soundBuffer && m_engine)
            m_engine->FreeBuffer(m_soundBuffer);
        m_soundBuffer = nullptr;
        return;
    }
    if (!m_engine)
        return;
    for (std::int32_t i = 0; i < FdUrl->Count(); ++i) {
        const std::string url = ResolveUrl(FdUrl->Item(i));
        ++m_loadingDepth;
        try {
            m_soundBuffer = m_engine->LoadBuffer(url);
            --m_loadingDepth;
        } catch (const Exception& e) {
            --m_loadingDepth;
            WarnSoundLoadError(url, e.ClassName(), e.Message());
            continue;
        } catch (const std::exception& e) {
            --m_loadingDepth;
            WarnSoundLoadError(url, "Exception", e.what());
            continue;
        }
        if (!m_soundBuffer)
            continue;
        Duration = m_soundBuffer->Duration();
        EventDuration_changed->Send(Duration);
        return;
    }
}

TSoundNode* TAudioClipNode::ParentSound() const
{
    if (ParentFieldsCount() == 0)
        return nullptr;
    return dynamic_cast<TSoundNode*>(GetParentField(0)->ParentNode);
}

void TAudioClipNode::ReleasePlayingSound()
{
    // The release handler clears the reference.
    if (m_playingSound)
        m_playingSound->Release();
    m_playingSound = nullptr;
}

void TAudioClipNode::UpdatePlaying()
{
    const TTimeDependentNodeHandler& handler = TimeHandler();
    if (!handler.ActiveNow() || handler.PausedNow()) {
        ReleasePlayingSound();
        return;
    }
    if (m_playingSound)
        return;
    SetSoundLoaded(true);
    TSoundNode* sound = ParentSound();
    if (!m_soundBuffer || !sound || !m_engine)
        return;
    m_playingSound = m_engine->PlaySound(m_soundBuffer, sound->PlayParameters(*this));
    if (m_playingSound)
        m_playingSound->OnRelease = [this](TNodeSound& released) {
            if (m_playingSound == &released)
                m_playingSound = nullptr;
        };
}

void TAudioClipNode::StateChangedReceive(TX3DEvent*, const TX3DField&, const TX3DTime&)
{
    UpdatePlaying();
}

void TAudioClipNode::DeviceChanged()
{
    if (m_loadingDepth > 0)
        return;
    if (m_engine->DeviceOpen()) {
        SetSoundLoaded(false);
        UpdatePlaying();
    } else {
        // The engine freed its buffers and sounds with the device.
        m_soundBuffer = nullptr;
        m_soundLoaded = false;
        m_playingSound = nullptr;
    }
}

void TAudioClipNode::BeforeTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TAbstractSoundSourceNode::BeforeTraverse(stateStack);
    if (FdUrl->Count() > 0)
        SetSoundLoaded(true);
}

void TAudioClipNode::ParseAfter(TX3DReaderNames& reader)
{
    TAbstractSoundSourceNode::ParseAfter(reader);
    if (FdUrl->Count() > 0)
        SetSoundLoaded(true);
}

// ---------------------------------------------------------------------------
// Sound

TSoundNode::TSoundNode(const std::string& nodeName, const std::string& baseUrl) : TAbstractSoundNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TSoundNode);
    FdLocation->EventIn()->OnReceive().Add(MakeEventReceive<TSoundNode, &TSoundNode::LocationReceive>(this));
    DefaultContainerField = "children";
}

TSoundPlayParameters TSoundNode::PlayParameters(const TAudioClipNode& clip) const
{
    TSoundPlayParameters p;
    p.Spatial = FdSpatialize->Value();
    p.Looping = clip.FdLoop->Value();
    p.Importance = static_cast<std::int32_t>(std::clamp(std::round(1000.0 * FdPriority->Value()), 0.0, 1000.0));
    p.Gain = FdIntensity->Value();
    p.MinGain = 0;
    p.MaxGain = 1;
    p.Position = MatrixMultPoint(Transform, FdLocation->Value());
    p.Pitch = clip.EffectivePitch();
    p.ReferenceDistance = TransformScale * FdMinFront->Value();
    p.MaxDistance = TransformScale * FdMaxFront->Value();
    return p;
}

void TSoundNode::UpdatePosition()
{
    auto* clip = dynamic_cast<TAudioClipNode*>(FdSource->Value());
    if (clip && clip->PlayingSound())
        clip->PlayingSound()->SetPosition(MatrixMultPoint(Transform, FdLocation->Value()));
}

void TSoundNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractSoundNode::EnumerateActiveChildren(handler);
    FdSource->EnumerateValidChild(handler);
}

void TSoundNode::BeforeTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TAbstractSoundNode::BeforeTraverse(stateStack);
    const TX3DGraphTraverseState& state = *stateStack.Top();
    Transform = state.Transform;
    TransformScale = state.TransformScale;
    UpdatePosition();
}

void TSoundNode::LocationReceive(TX3DEvent*, const TX3DField&, const TX3DTime&)
{
    UpdatePosition();
}
