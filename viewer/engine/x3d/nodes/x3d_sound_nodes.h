// The Sound component: AudioClip loads a sound file into a buffer of the
// installed sound engine and, while its time handler says it is active and
// not paused, plays it through the Sound node that holds it; Sound places
// the sound in space and gives its intensity, range and priority.
#pragma once

#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/sound_engine.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/nodes/x3d_time_nodes.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"

#include <cstdint>
#include <string>

class TNodesManager;
class TSoundNode;

class TAbstractSoundNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TAbstractSoundNode)
public:
    using TAbstractChildNode::TAbstractChildNode;
};

#define X3D_FIELDS_TAbstractSoundSourceNode(FIELD, EVENT)                                                              \
    FIELD(TSFString, Description, "description", atInputOutput)                                                        \
    FIELD(TSFFloat, Pitch, "pitch", atInputOutput, .Default = "1")                                                     \
    EVENT(TSFTimeEvent, Duration_changed, "duration_changed", atOutputOnly)

class TAbstractSoundSourceNode : public TAbstractTimeDependentNode, public IX3DSoundSourceNode {
    X3D_NODE_CLASS(TAbstractSoundSourceNode)
public:
    TAbstractSoundSourceNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractSoundSourceNode)

    // pitch when above 0, else 1.
    float EffectivePitch() const;
};

#define X3D_FIELDS_TAudioClipNode(FIELD, EVENT) FIELD(TMFString, Url, "url", atInputOutput)

class TAudioClipNode : public TAbstractSoundSourceNode, public IX3DUrlObject {
    X3D_NODE_CLASS(TAudioClipNode)
public:
    explicit TAudioClipNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    ~TAudioClipNode() override;
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAudioClipNode)

    // Seconds of the loaded sound; -1 before one loads.
    double Duration = -1;
    // Duration / EffectivePitch; 0 without a duration.
    double CycleInterval() const override;

    bool SoundLoaded() const { return m_soundLoaded; }
    // True: the first url item that loads gives the buffer (each failure a
    // warning); false: the buffer is freed.
    void SetSoundLoaded(bool value);
    TNodeSoundBuffer* SoundBuffer() const { return m_soundBuffer; }
    TNodeSound* PlayingSound() const { return m_playingSound; }
    // Plays while the time handler is active and not paused, else releases.
    void UpdatePlaying();
    // The Sound whose field holds this clip first; none otherwise.
    TSoundNode* ParentSound() const;

    void BeforeTraverse(TX3DGraphTraverseStateStack& stateStack) override;
    void ParseAfter(TX3DReaderNames& reader) override;

private:
    void StateChangedReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    void DeviceChanged();
    void ReleasePlayingSound();

    TNodeSoundEngine* m_engine = nullptr;
    bool m_soundLoaded = false;
    TNodeSoundBuffer* m_soundBuffer = nullptr;
    TNodeSound* m_playingSound = nullptr;
    std::int32_t m_loadingDepth = 0;
};

#define X3D_FIELDS_TSoundNode(FIELD, EVENT)                                                                            \
    FIELD(TSFVec3f, Direction, "direction", atInputOutput, .Default = "0 0 1")                                         \
    FIELD(TSFFloat, Intensity, "intensity", atInputOutput, .Default = "1")                                             \
    FIELD(TSFVec3f, Location, "location", atInputOutput, .Default = "0 0 0")                                           \
    FIELD(TSFFloat, MaxBack, "maxBack", atInputOutput, .Default = "10")                                                \
    FIELD(TSFFloat, MaxFront, "maxFront", atInputOutput, .Default = "10")                                              \
    FIELD(TSFFloat, MinBack, "minBack", atInputOutput, .Default = "1")                                                 \
    FIELD(TSFFloat, MinFront, "minFront", atInputOutput, .Default = "1")                                               \
    FIELD(TSFFloat, Priority, "priority", atInputOutput, .Default = "0")                                               \
    FIELD(TSFNode, Source, "source", atInputOutput, .AllowedInterface = &X3DInterfaceId<IX3DSoundSourceNode>)          \
    FIELD(TSFBool, Spatialize, "spatialize", atInitializeOnly, .Default = "TRUE")

class TSoundNode : public TAbstractSoundNode {
    X3D_NODE_CLASS(TSoundNode)
public:
    explicit TSoundNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TSoundNode)

    // Where the node was last met in a traversal.
    TMatrix4Single Transform = IdentityMatrix4Single;
    float TransformScale = 1;

    // Moves the clip's playing sound to the transformed location.
    void UpdatePosition();
    // What playing the clip's buffer through this node asks of the engine.
    TSoundPlayParameters PlayParameters(const TAudioClipNode& clip) const;

    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    void BeforeTraverse(TX3DGraphTraverseStateStack& stateStack) override;

private:
    void LocationReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
};

// AudioClip, Sound.
void RegisterSoundNodes(TNodesManager& manager);
