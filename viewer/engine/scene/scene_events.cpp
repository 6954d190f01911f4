// The live scene: world time and the time-dependent nodes, key and
// pointing-device sensors, the camera's effect on LOD levels, proximity
// sensors and billboards, and the compiled-script handlers.
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/scene/change_batch.h"
#include "viewer/engine/scene/rendering_camera.h"
#include "viewer/engine/scene/scene_core.h"
#include "viewer/engine/scene/triangle.h"
#include "viewer/engine/x3d/nodes/x3d_camera_vectors.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_scene_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_hanim_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_key_device_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_networking_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_pointing_device_sensor_nodes.h"
#include "viewer/engine/x3d/x3d_root_node.h"
#include "viewer/engine/x3d/reading/x3d_routes.h"
#include "viewer/engine/x3d/nodes/x3d_script_nodes.h"

#include <cmath>
#include <ctime>
#include <utility>

namespace {

bool SensorEnabled(TX3DNode* node)
{
    auto* sensor = dynamic_cast<TAbstractSensorNode*>(node);
    return sensor && sensor->FdEnabled->Value();
}

const TPointingDeviceSensorList* SensorsOf(const TTriangle* triangle)
{
    if (!triangle)
        return nullptr;
    auto* shape = const_cast<TShape*>(dynamic_cast<const TShape*>(triangle->Shape));
    return shape ? &shape->State(true)->PointingDeviceSensors() : nullptr;
}

void SendIsOver(TX3DNode* node, bool value, const TX3DTime& time);

// The enabled pointing-device sensors of one list that the other lacks send isOver.
void SendIsOverForMissing(const TPointingDeviceSensorList& from, const TPointingDeviceSensorList* other, bool value,
                          const TX3DTime& time)
{
    for (std::int32_t i = 0; i < from.Count(); ++i) {
        TX3DNode* node = from.Items(i);
        if (from.Enabled(i) && dynamic_cast<TAbstractPointingDeviceSensorNode*>(node)
            && (!other || other->IndexOf(node) < 0))
            SendIsOver(node, value, time);
    }
}

// One node's or one cascade's fault (a file's odd values, a script's error)
// becomes a warning: the other nodes, and the next frame, go on.
// Null names the scene as a whole.
template <class TWork> void WarnOnFault(const TX3DNode* node, const TWork& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        OnWarning(wtMajor, "VRML/X3D",
                  Format("Error when processing the events of %s: %s",
                         {node ? node->DisplayName() : std::string("the scene"), e.what()}));
    }
}

void SendIsOver(TX3DNode* node, bool value, const TX3DTime& time)
{
    if (auto* sensor = dynamic_cast<TAbstractPointingDeviceSensorNode*>(node))
        WarnOnFault(sensor, [&] { sensor->EventIsOver->Send(value, time); });
}

}  // namespace

// --- processing on and off

void TZidariSceneCore::ForEachScript(const std::function<void(TX3DNode* script)>& action)
{
    // Without a script alive anywhere the walk over the whole graph finds none.
    if (!m_rootNode || TAbstractScriptNode::LiveCount() == 0)
        return;
    m_rootNode->EnumerateNodes(
        &TAbstractScriptNode::ClassInfo, [&](TX3DNode* node) { action(node); }, false);
}

void TZidariSceneCore::SetProcessEvents(bool value)
{
    if (value == m_processEvents)
        return;
    if (value) {
        m_processEvents = true;
        {
            TChangeBatch batch(*this);
            // All are loaded before the first initialize: its events find every script listening.
            ForEachScript([](TX3DNode* node) {
                WarnOnFault(node, [node] { static_cast<TAbstractScriptNode*>(node)->LoadScriptForStart(); });
            });
            ForEachScript([](TX3DNode* node) {
                WarnOnFault(node, [node] { static_cast<TAbstractScriptNode*>(node)->FinishScriptStart(); });
            });
        }
        if (m_cameraViewReceived) {
            NextTimeTick();
            TChangeBatch batch(*this);
            for (TProximitySensorInstance* instance : m_proximitySensorInstances)
                WarnOnFault(instance->Sensor, [&] { EvaluateProximitySensor(*instance); });
            // The camera came while events were off: the Billboards turn to it now.
            NextTimeTick();
            TurnBillboards();
        }
        ActiveRenderingCamera().ChangeListeners.Add(RenderingCameraListener());
    } else {
        ForEachScript([](TX3DNode* node) {
            WarnOnFault(node, [node] { static_cast<TAbstractScriptNode*>(node)->SetScriptActive(false); });
        });
        ClearPointingDeviceState();
        m_processEvents = false;
        ActiveRenderingCamera().ChangeListeners.Remove(RenderingCameraListener());
    }
}

TCameraChangedEvent TZidariSceneCore::RenderingCameraListener()
{
    return {[](void* scene, TRenderingCamera& camera, TAbstractViewpointNode* viewpoint) {
                static_cast<TZidariSceneCore*>(scene)->RenderingCameraChanged(camera, viewpoint);
            },
            this};
}

void TZidariSceneCore::RenderingCameraChanged(TRenderingCamera& camera, TAbstractViewpointNode* viewpoint)
{
    if (!viewpoint)
        viewpoint = ViewpointStack()->TopNode();
    if (!m_processEvents || !viewpoint
        || (camera.TargetKind != ctScreen && !viewpoint->FdCameraMatrixSendAlsoOnOffscreenRendering->Value()))
        return;
    NextTimeTick();
    TChangeBatch batch(*this);
    WarnOnFault(viewpoint, [&] {
        if (viewpoint->EventCameraMatrix->HasReceivers())
            viewpoint->EventCameraMatrix->Send(camera.ViewMatrix(), m_worldTime);
        if (viewpoint->EventCameraInverseMatrix->HasReceivers()) {
            camera.EnsureInverseViewMatrix();
            viewpoint->EventCameraInverseMatrix->Send(camera.InverseViewMatrix(), m_worldTime);
        }
        if (viewpoint->EventCameraRotationMatrix->HasReceivers())
            viewpoint->EventCameraRotationMatrix->Send(camera.ViewRotation3(), m_worldTime);
        if (viewpoint->EventCameraRotationInverseMatrix->HasReceivers()) {
            camera.EnsureInverseViewRotation();
            viewpoint->EventCameraRotationInverseMatrix->Send(camera.InverseViewRotation3(), m_worldTime);
        }
    });
}

// --- world time

void TZidariSceneCore::ApplyWorldTimeChange(const TX3DTime& newTime, double timeStep, bool reset)
{
    // Set first: what the handlers' events make happen is stamped with the
    // new time (a Script routed from a TimeSensor sends at the scene's
    // time, and at the old one it would repeat a stamp it used already,
    // and its output would be dropped as a loop). Each handler keeps the
    // old time itself.
    m_worldTime = newTime;
    if (m_processEvents) {
        TChangeBatch batch(*this);
        bool somethingVisibleChanged = false;
        for (std::int32_t i = 0; i < m_timedNodeHandlers.Count(); ++i) {
            TTimeDependentNodeHandler* handler = m_timedNodeHandlers.Items(i);
            // The handler starts from the old time it keeps.
            WarnOnFault(handler->Node, [&] {
                if (handler->UpdateAtTime(newTime, reset, timeStep) && handler->Node
                    && handler->Node->NodeTypeName() == "MovieTexture")
                    somethingVisibleChanged = true;
            });
        }
        if (somethingVisibleChanged)
            VisibleChangeHere(vcVisibleGeometry | vcVisibleNonGeometry);
        // Joints moved since the last step: their skins follow once per step.
        for (TX3DNode* node : m_humanoidsToAnimate)
            WarnOnFault(node, [node] {
                if (TMFVec3f* points = static_cast<THAnimHumanoidNode*>(node)->AnimateSkin())
                    points->NotifyChanged();
            });
        m_humanoidsToAnimate.clear();
    }
}

void TZidariSceneCore::AdvanceWorldTimeTo(double newSeconds)
{
    if (newSeconds > m_worldTime.Seconds)
        ApplyWorldTimeChange({newSeconds, 0}, newSeconds - m_worldTime.Seconds, false);
}

void TZidariSceneCore::AdvanceWorldTime(double timeStep)
{
    if (timeStep > 0)
        ApplyWorldTimeChange({m_worldTime.Seconds + timeStep, 0}, timeStep, false);
}

void TZidariSceneCore::RestartWorldTime(double newSeconds)
{
    // Without a route that passed an event anywhere the walk over the whole graph resets none.
    if (m_rootNode && TX3DRoute::RoutesWithEventTimeCount() > 0)
        m_rootNode->EnumerateNodes(
            [](TX3DNode* node) {
                // Read through the const node: a node without routes makes no list for them.
                const TX3DRouteList& routes = std::as_const(*node).Routes();
                for (std::int32_t i = 0; i < routes.Count(); ++i)
                    routes.Items(i)->ResetLastEventTime();
            },
            false);
    ForEachScript([](TX3DNode* node) { static_cast<TAbstractScriptNode*>(node)->ClearScriptEventTimes(); });
    ApplyWorldTimeChange({newSeconds, 0}, 0, true);
}

void TZidariSceneCore::StartWorldTimeForLoad()
{
    auto* navigation = dynamic_cast<TTovelNavigationInfoNode*>(NavigationInfoStack()->TopNode());
    if (navigation && navigation->FdTimeOriginAtLoad->Value())
        RestartWorldTime(0);
    else
        // Seconds since 1970 in UTC: local time would shift the origin by the time-zone offset.
        RestartWorldTime(static_cast<double>(std::time(nullptr)));
}

void TZidariSceneCore::StartEventsWithoutTransitions(const std::function<void()>& start)
{
    // Kept when set: a rebuild still pending in a change batch wants it.
    const bool noTransition = m_noTransitionDuringLoad;
    m_noTransitionDuringLoad = true;
    try {
        start();
    } catch (...) {
        m_noTransitionDuringLoad = noTransition;
        throw;
    }
    m_noTransitionDuringLoad = noTransition;
}

void TZidariSceneCore::StartWorld()
{
    StartEventsWithoutTransitions([this] {
        SetProcessEvents(true);
        // The load started the time while events were off: the timed nodes never heard it.
        RestartWorldTime(m_worldTime.Seconds);
    });
}

void TZidariSceneCore::Idle(float compSpeed, TRemoveRequest& removeMe)
{
    T3D::Idle(compSpeed, removeMe);
    if (GetExists() && TimePlaying && compSpeed != 0)
        AdvanceWorldTime(static_cast<double>(compSpeed) * TimePlayingSpeed);
}

// --- keys

bool TZidariSceneCore::RunKeySensors(const TInputPressRelease& event, bool down)
{
    if (!GetExists() || event.EventType != itKey || !m_processEvents)
        return false;
    NextTimeTick();
    TChangeBatch batch(*this);
    for (std::int32_t i = 0; i < m_keyDeviceSensors.Count(); ++i) {
        auto* sensor = static_cast<TAbstractKeyDeviceSensorNode*>(m_keyDeviceSensors.Items(i));
        WarnOnFault(sensor, [&] {
            if (down)
                sensor->KeyDown(event.Key, event.KeyCharacter, m_worldTime);
            else
                sensor->KeyUp(event.Key, event.KeyCharacter, m_worldTime);
        });
    }
    return true;
}

bool TZidariSceneCore::Press(const TInputPressRelease& event)
{
    const bool result = T3D::Press(event);
    if (!result)
        RunKeySensors(event, true);
    return result;
}

bool TZidariSceneCore::Release(const TInputPressRelease& event)
{
    const bool result = T3D::Release(event);
    if (!result)
        RunKeySensors(event, false);
    return result;
}

// --- the pointer

const TPointingDeviceSensorList* TZidariSceneCore::SensorsUnderPointer() const
{
    return SensorsOf(m_pointerOverTriangle);
}

void TZidariSceneCore::SensorsUnderPointerChanged()
{
    const TPointingDeviceSensorList* sensors = SensorsUnderPointer();
    SetCursorKind((sensors && sensors->EnabledCount() > 0) || m_activatedPointerSensors.Count() > 0 ? 6 : 0);
    if (OnSensorsUnderPointerChange)
        OnSensorsUnderPointerChange(this);
}

void TZidariSceneCore::ClearPointingDeviceState()
{
    const bool hadSomething = m_pointerOverTriangle || m_activatedPointerSensors.Count() > 0;
    m_pointerOverTriangle = nullptr;
    m_pointerHitPoint = {0, 0, 0};
    m_pointerButtonDown = false;
    m_activatedPointerSensors.Clear();
    if (hadSomething)
        SensorsUnderPointerChanged();
}

bool TZidariSceneCore::Dragging() const
{
    if (T3D::Dragging())
        return true;
    if (!m_processEvents)
        return false;
    for (std::int32_t i = 0; i < m_activatedPointerSensors.Count(); ++i)
        if (dynamic_cast<TAbstractDragSensorNode*>(m_activatedPointerSensors.Items(i)))
            return true;
    return false;
}

bool TZidariSceneCore::PointingDeviceMove(const TRayCollisionNode& pick, float distance)
{
    if (T3D::PointingDeviceMove(pick, distance))
        return true;
    if (!GetExists() || !m_processEvents)
        return false;
    NextTimeTick();
    TChangeBatch batch(*this);
    const TTriangle* newItem = pick.HitTriangle;
    if (newItem != m_pointerOverTriangle) {
        const TPointingDeviceSensorList* oldSensors = SensorsOf(m_pointerOverTriangle);
        const TPointingDeviceSensorList* newSensors = SensorsOf(newItem);
        if (m_activatedPointerSensors.Count() > 0) {
            for (std::int32_t i = 0; i < m_activatedPointerSensors.Count(); ++i) {
                TX3DNode* sensor = m_activatedPointerSensors.Items(i);
                if (!dynamic_cast<TAbstractPointingDeviceSensorNode*>(sensor) || !SensorEnabled(sensor))
                    continue;
                const bool wasOver = oldSensors && oldSensors->IndexOf(sensor) >= 0;
                const bool isOver = newSensors && newSensors->IndexOf(sensor) >= 0;
                if (wasOver != isOver)
                    SendIsOver(sensor, isOver, m_worldTime);
            }
        } else {
            // A sensor over both items stays over: moving between its shapes sends nothing.
            if (oldSensors)
                SendIsOverForMissing(*oldSensors, newSensors, false, m_worldTime);
            if (newSensors)
                SendIsOverForMissing(*newSensors, oldSensors, true, m_worldTime);
        }
        m_pointerOverTriangle = newItem;
        SensorsUnderPointerChanged();
    }
    m_pointerHitPoint = pick.HitPoint;
    if (const TPointingDeviceSensorList* sensors = SensorsOf(newItem)) {
        const auto* shape = dynamic_cast<const TShape*>(newItem->Shape);
        const TMatrix4Single& inverse = const_cast<TShape*>(shape)->State(true)->InvertedTransform;
        const TVector3Single local = MatrixMultPoint(inverse, pick.HitPoint);
        for (std::int32_t i = 0; i < sensors->Count(); ++i)
            if (auto* touch = dynamic_cast<TTouchSensorNode*>(sensors->Items(i)); touch && sensors->Enabled(i))
                WarnOnFault(touch, [&] { touch->EventHitPoint_changed->Send(local, m_worldTime); });
    }
    for (std::int32_t i = 0; i < m_activatedPointerSensors.Count(); ++i)
        if (auto* drag = dynamic_cast<TAbstractDragSensorNode*>(m_activatedPointerSensors.Items(i)))
            WarnOnFault(drag, [&] { drag->Drag(m_worldTime, pick.NodeRayOrigin, pick.NodeRayDirection); });
    return false;
}

bool TZidariSceneCore::PointingDeviceActivate(bool active, float distance)
{
    if (T3D::PointingDeviceActivate(active, distance))
        return true;
    if (!GetExists() || !m_processEvents || active == m_pointerButtonDown)
        return false;
    NextTimeTick();
    bool handled = false;
    TX3DRootNode* newRoot = nullptr;
    TAbstractViewpointNode* newViewpoint = nullptr;
    bool followAnchor = false;
    {
        TChangeBatch batch(*this);
        m_pointerButtonDown = active;
        if (active) {
            if (const TPointingDeviceSensorList* sensors = SensorsUnderPointer()) {
                for (std::int32_t i = 0; i < sensors->Count(); ++i) {
                    TX3DNode* node = sensors->Items(i);
                    auto* sensor = dynamic_cast<TAbstractPointingDeviceSensorNode*>(node);
                    if (sensor && sensors->Enabled(i) && m_activatedPointerSensors.IndexOf(node) < 0) {
                        m_activatedPointerSensors.Add(node);
                        WarnOnFault(sensor, [&] {
                            sensor->Activate(m_worldTime, sensors->Transform, m_pointerHitPoint,
                                             sensors->InvertedTransform);
                        });
                        handled = true;
                    } else if (auto* anchor = dynamic_cast<TAnchorNode*>(node)) {
                        if (anchor->LoadAnchor(m_rootNode, newRoot, newViewpoint)) {
                            m_activatedPointerSensors.Clear();
                            followAnchor = true;
                        }
                        handled = true;
                        break;
                    }
                }
            }
        } else if (m_activatedPointerSensors.Count() > 0) {
            const TPointingDeviceSensorList* under = SensorsUnderPointer();
            for (std::int32_t i = 0; i < m_activatedPointerSensors.Count(); ++i) {
                TX3DNode* node = m_activatedPointerSensors.Items(i);
                auto* sensor = dynamic_cast<TAbstractPointingDeviceSensorNode*>(node);
                if (!sensor)
                    continue;
                WarnOnFault(sensor, [&] {
                    sensor->Deactivate(m_worldTime);
                    if (auto* touch = dynamic_cast<TAbstractTouchSensorNode*>(node);
                        touch && under && under->IndexOf(node) >= 0)
                        touch->EventTouchTime->Send(m_worldTime.Seconds, m_worldTime);
                });
            }
            m_activatedPointerSensors.Clear();
            handled = true;
        }
    }
    if (followAnchor) {
        // The old graph goes only now, when nothing walks its sensors any more.
        if (newRoot)
            LoadRootNode(newRoot, true, false);
        if (newViewpoint)
            WarnOnFault(newViewpoint, [&] { newViewpoint->EventSet_bind->Send(true, m_worldTime); });
    }
    if (handled)
        SensorsUnderPointerChanged();
    return handled;
}

// --- the camera

void TZidariSceneCore::CameraChanged(TCamera& camera, TVisibleChanges changes)
{
    camera.GetView(m_lastCameraPosition, m_lastCameraDirection, m_lastCameraUp);
    m_cameraViewReceived = true;
    {
        TChangeBatch batch(*this);
        for (TShapeTreeLOD* lod : m_lodShapeTrees)
            WarnOnFault(lod->LevelNode, [&] { RefreshLodLevel(lod); });
        if (m_processEvents) {
            NextTimeTick();
            for (TProximitySensorInstance* instance : m_proximitySensorInstances)
                WarnOnFault(instance->Sensor, [&] { EvaluateProximitySensor(*instance); });
            NextTimeTick();
            TurnBillboards();
            if (m_cameraTransitionRunning && !camera.Animation()) {
                m_cameraTransitionRunning = false;
                NextTimeTick();
                if (TNavigationInfoNode* navigation = NavigationInfoStack()->TopNode())
                    WarnOnFault(navigation, [&] { navigation->EventTransitionComplete->Send(true, m_worldTime); });
            }
        }
    }
    VisibleChangeHere(changes);
}

void TZidariSceneCore::TurnBillboards()
{
    for (std::int32_t i = 0; i < m_billboardNodes.Count(); ++i) {
        TX3DNode* node = m_billboardNodes.Items(i);
        WarnOnFault(node, [&] {
            if (auto* billboard = dynamic_cast<TBillboardNode*>(node))
                billboard->CameraChanged(m_lastCameraPosition, m_lastCameraDirection, m_lastCameraUp);
            TransformationChanged(node, *m_billboardNodes.Instances(node, false), TX3DChanges{chTransform});
        });
    }
}

void TZidariSceneCore::RefreshLodLevel(TShapeTreeLOD* lod)
{
    if (!m_cameraViewReceived)
        return;
    const std::int32_t oldLevel = lod->ActiveLevel;
    const std::int32_t newLevel = lod->ComputeLevel(m_lastCameraPosition);
    lod->ActiveLevel = newLevel;
    if (m_processEvents && (oldLevel != newLevel || !lod->LevelReported) && lod->Members().Count() > 0) {
        lod->LevelReported = true;
        lod->LevelNode->EventLevel_changed->Send(newLevel, m_worldTime);
    }
    if (oldLevel != newLevel) {
        ActiveShapesChanged();
    }
}

void TZidariSceneCore::EvaluateProximitySensor(TProximitySensorInstance& instance)
{
    TProximitySensorNode* sensor = instance.Sensor;
    if (!m_processEvents || !sensor->FdEnabled->Value())
        return;
    TChangeBatch batch(*this);
    const TVector3Single position = MatrixMultPoint(instance.InverseTransform, m_lastCameraPosition);
    const TVector3Single center = sensor->FdCenter->Value();
    const TVector3Single size = sensor->FdSize->Value();
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis)
        inside = inside && size[axis] > 0 && center[axis] - size[axis] / 2 <= position[axis]
            && position[axis] <= center[axis] + size[axis] / 2;
    if (inside != instance.Active) {
        instance.Active = inside;
        sensor->EventIsActive->Send(inside, m_worldTime);
        (inside ? sensor->EventEnterTime : sensor->EventExitTime)->Send(m_worldTime.Seconds, m_worldTime);
    }
    if (inside) {
        sensor->EventPosition_changed->Send(position, m_worldTime);
        if (sensor->EventOrientation_changed->HasReceivers()) {
            const TVector3Single direction = MatrixMultDirection(instance.InverseTransform, m_lastCameraDirection);
            const TVector3Single up = MatrixMultDirection(instance.InverseTransform, m_lastCameraUp);
            sensor->EventOrientation_changed->Send(OrientationFromDirectionUp(direction, up), m_worldTime);
        }
    }
}

// --- scripts

void TZidariSceneCore::RunNamedScriptHandler(const std::string& handlerName, const TX3DField* value)
{
    for (const TCompiledScriptHandlerInfo& info : NamedScriptHandlers)
        if (info.Name == handlerName) {
            info.Handler(value, m_worldTime);
            return;
        }
}
