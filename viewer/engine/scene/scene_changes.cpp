// The scene's answer to a changed field: for each change kind of the field,
// the narrowest update that keeps the shape tree, caches, sensors and
// stacks right; only "Everything" and the shadow-map set-up rebuild.
#include "viewer/engine/base/logging.h"
#include "viewer/engine/scene/change_batch.h"
#include "viewer/engine/scene/scene_core.h"
#include "viewer/engine/scene/transform_change_helper.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_hanim_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_pointing_device_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <algorithm>

namespace {

// Every shape of the tree (active or not), in tree order, that the test picks.
template <class TTest> void ApplyToShapes(TShapeTreeGroup& tree, const TX3DChanges& changes, TTest test)
{
    TShapeTreeIterator it(tree, false);
    while (it.Advance())
        if (test(it.Current()))
            it.Current()->ApplyChanges(false, changes);
}

bool UsesTextureTransform(TShape* shape, const TX3DNode* node)
{
    TAbstractShapeNode* shapeNode = shape->ShapeNode();
    TAppearanceNode* appearance = shapeNode ? shapeNode->GetAppearance() : nullptr;
    if (!appearance)
        return false;
    TX3DNode* transform = appearance->FdTextureTransform->Value();
    if (transform == node)
        return true;
    auto* multi = dynamic_cast<TMultiTextureTransformNode*>(transform);
    if (!multi)
        return false;
    for (std::int32_t i = 0; i < multi->FdTextureTransform->Count(); ++i)
        if (multi->FdTextureTransform->GetItem(i) == node)
            return true;
    return false;
}

bool StateHoldsClipPlane(TX3DGraphTraverseState* state, const TX3DNode* node)
{
    if (!state || !state->ClipPlanes())
        return false;
    for (const TClipPlane& plane : *state->ClipPlanes())
        if (plane.Node == node)
            return true;
    return false;
}

// The node or any node below it, chosen or not, is a light.
bool HoldsLight(TX3DNode& node)
{
    bool found = false;
    node.EnumerateNodes(
        &TAbstractLightNode::ClassInfo, [&found](TX3DNode*) { found = true; }, false);
    return found;
}

}  // namespace

void TZidariSceneCore::ChangedField(TX3DField* field)
{
    // A rebuild under way reads the values as they are now; what its walk
    // learnt of the graph may no longer hold.
    if (m_rebuildDepth > 0)
        m_graphContentsKnown = false;
    if (m_rebuildDepth > 0 || !field)
        return;
    const TX3DChanges changes = field->ChangesToExecute();
    if (changes.Empty())
        return;
    auto* node = dynamic_cast<TX3DNode*>(field->ParentNode);
    if (!node)
        return;

    TChangeBatch batch(*this);
    TShapeTreeGroup& tree = *m_shapeTree;

    if (changes.Contains(chTransform)) {
        Check(X3DNodeSupports<ITransformNode>(*node), "chTransform flag may be set only for ITransformNode");
        // Null for a node the last rebuild never met, and for a Billboard, which follows the camera.
        if (std::vector<TShapeTreeTransform*>* instances = m_transformNodes.Instances(node, false))
            TransformationChanged(node, *instances, changes);
    }
    if (changes.Contains(chCoordPoints)) {
        ApplyToShapes(tree, changes, [&](TShape* shape) {
            TMFVec3f* coord = nullptr;
            if (TAbstractGeometryNode* proxy = shape->ProxyGeometryOrNil(true))
                if (proxy->Coord(*shape->State(true), coord) && coord == field)
                    return true;
            return shape->SourceGeometry()->Coord(*shape->SourceState(), coord) && coord == field;
        });
        VisibleChangeHere(vcVisibleGeometry | vcVisibleNonGeometry);
    }
    if (changes.Contains(chOldStateNode) || changes.Contains(chOldStateNodeShape)) {
        const int slot = X3DStateNodeSlotOf(node);
        if (slot >= 0) {
            ApplyToShapes(tree, changes, [&](TShape* shape) {
                return shape->SourceState()->LastNodes(slot) == node || shape->State(true)->LastNodes(slot) == node;
            });
            VisibleChangeHere(vcVisibleGeometry | vcVisibleNonGeometry);
        }
    }
    if (changes.Contains(chMaterialNode)) {
        ApplyToShapes(tree, changes, [&](TShape* shape) {
            TAbstractShapeNode* shapeNode = shape->ShapeNode();
            return shapeNode && shapeNode->GetMaterial() == node;
        });
        VisibleChangeHere(vcVisibleGeometry | vcVisibleNonGeometry);
    }
    if (changes.Contains(chLightParameters)) {
        if (auto* light = dynamic_cast<TAbstractLightNode*>(node)) {
            TShapeTreeIterator it(tree, false);
            while (it.Advance()) {
                if (TLightInstancesList* lights = it.Current()->State(true)->Lights())
                    for (TLightInstance& instance : *lights)
                        if (instance.Node == node)
                            light->UpdateLightInstance(instance);
                VisibleChangeHere(vcVisibleNonGeometry);
            }
            SceneWideLightChanged(light, nullptr);
        }
        MarkShadowMapsOfLight(node);
    }
    if (changes.Contains(chShadowVolumeLight)) {
        m_mainLightValid = false;
        VisibleChangeHere(vcVisibleNonGeometry);
    }
    if (changes.Contains(chLightPlacement) && m_mainLightValid && m_mainLightFound && m_mainLightNode == node) {
        // Found again, with its new place, when next asked for.
        m_mainLightValid = false;
        VisibleChangeHere(vcVisibleNonGeometry);
    }
    if (changes.Contains(chSwitchChoice)) {
        // The tree holds every child; TShapeTreeSwitch reads whichChoice when visited.
        // The lights are gathered by the rebuild's walk only, so the shapes learn
        // of a light chosen in or out from a new one.
        if (HoldsLight(*node))
            RequestRebuild();
        ActiveShapesChanged();
        VisibleChangeHere(vcVisibleGeometry | vcVisibleNonGeometry);
    }
    if (changes.Contains(chColorValues))
        ApplyToShapes(tree, changes, [&](TShape* shape) {
            TSFNode* color = shape->Geometry(true)->ColorField();
            return color && color->Value() == node;
        });
    if (changes.Contains(chTexCoords))
        ApplyToShapes(tree, changes, [&](TShape* shape) {
            TX3DNode* texCoord = nullptr;
            return shape->Geometry(true)->TexCoord(*shape->State(true), texCoord) && texCoord == node;
        });
    if (changes.Contains(chTexTransform))
        ApplyToShapes(tree, changes, [&](TShape* shape) { return UsesTextureTransform(shape, node); });
    if (changes.Contains(chGeometryNode))
        ApplyToShapes(tree, changes,
                      [&](TShape* shape) { return shape->SourceGeometry() == node || shape->Geometry(true) == node; });
    if (changes.Contains(chSensorRegion)) {
        if (dynamic_cast<TProximitySensorNode*>(node)) {
            if (m_cameraViewReceived)
                for (TProximitySensorInstance* instance : m_proximitySensorInstances)
                    if (instance->Sensor == node)
                        EvaluateProximitySensor(*instance);
        } else if (dynamic_cast<TVisibilitySensorNode*>(node)) {
            if (std::vector<TVisibilitySensorInstance*>* uses = m_visibilitySensorInstances.Instances(node, false))
                for (TVisibilitySensorInstance* instance : *uses)
                    instance->SetTransform(instance->Transform);
        }
    }
    if (changes.Contains(chTimeControls))
        if (auto* timed = dynamic_cast<IX3DTimeDependentNode*>(node))
            // A new start or stop time takes effect at once.
            timed->TimeHandler().UpdateAtTime(m_worldTime, false, 0);
    if (changes.Contains(chViewpointPose) && ViewpointStack()->Top() == dynamic_cast<TX3DNodeIdentity*>(node)
        && OnBoundViewpointMoved)
        OnBoundViewpointMoved(this);
    if (changes.Contains(chTextureSource) || changes.Contains(chTextureParameters)) {
        if (changes.Contains(chTextureSource))
            if (auto* texture = dynamic_cast<TAbstractTexture2DNode*>(node))
                // Read again on next use.
                texture->SetIsTextureLoaded(false);
        ApplyToShapes(tree, changes, [&](TShape* shape) { return shape->HasTexture(node); });
    }
    if (changes.Contains(chShadowCasterFlag)) {
        m_shadowCasterTriangles.reset();
        FreeEdges();
        VisibleChangeHere(vcVisibleGeometry | vcVisibleNonGeometry);
    }
    if (changes.Contains(chGeneratedTexture)) {
        if (TGeneratedTexture* entry = m_generatedTextures.FindTextureNode(node))
            entry->Handler->UpdateNeeded = true;
        T3D::VisibleChangeHere(0);
    }
    if (changes.Contains(chHeadLightSwitch)) {
        SyncHeadlightWithNavigation();
        T3D::VisibleChangeHere(0);
    }
    if (changes.Contains(chClipPlaneValues)) {
        ApplyToShapes(tree, changes, [&](TShape* shape) {
            return StateHoldsClipPlane(shape->SourceState(), node) || StateHoldsClipPlane(shape->State(true), node);
        });
        VisibleChangeHere(vcVisibleGeometry);
    }
    if (changes.Contains(chDragSensorSwitch)) {
        auto* sensor = dynamic_cast<TAbstractPointingDeviceSensorNode*>(node);
        if (sensor && !sensor->FdEnabled->Value() && m_activatedPointerSensors.IndexOf(node) >= 0) {
            sensor->Deactivate(m_worldTime);
            m_activatedPointerSensors.Remove(node);
            SensorsUnderPointerChanged();
        }
    }
    if (changes.Contains(chNavigationValues) && NavigationInfoStack()->Top() == dynamic_cast<TX3DNodeIdentity*>(node))
        BoundNavigationInfoChanged();
    if (changes.Contains(chScreenEffectSwitch)) {
        if (auto* effect = dynamic_cast<TScreenEffectNode*>(node))
            effect->ShaderLoaded = false;
        VisibleChangeHere(vcVisibleNonGeometry);
    }
    if (changes.Contains(chBackgroundValues)) {
        BackgroundChanged();
        VisibleChangeHere(vcVisibleNonGeometry);
    }
    if (changes.Contains(chSceneStructure))
        RequestRebuild();
    if (changes.Contains(chShadowMapSetup) && m_shadowMaps) {
        m_shadowMapPassPending = true;
        RequestRebuild();
    }
    if (changes.Contains(chRedrawGeometry) || changes.Contains(chRedrawAppearance) || changes.Contains(chCamera)
        || changes.Contains(chRedrawOnly)) {
        TVisibleChanges visible = 0;
        if (changes.Contains(chRedrawGeometry))
            visible |= vcVisibleGeometry;
        if (changes.Contains(chRedrawAppearance))
            visible |= vcVisibleNonGeometry;
        T3D::VisibleChangeHere(visible);
    }
}

void TZidariSceneCore::TransformationChanged(TX3DNode* node, const std::vector<TShapeTreeTransform*>& instances,
                                             const TX3DChanges& changes)
{
    TTransformChangeHelper helper(this, node, changes);
    bool anythingChanged = false;
    try {
        for (TShapeTreeTransform* instance : instances) {
            helper.WalkInstance(instance, instance->SavedState());
            anythingChanged = anythingChanged || helper.AnythingChanged;
            TX3DNode* humanoid = instance->SavedState().Humanoid();
            if (humanoid && dynamic_cast<THAnimJointNode*>(node)
                && std::find(m_humanoidsToAnimate.begin(), m_humanoidsToAnimate.end(), humanoid)
                    == m_humanoidsToAnimate.end())
                m_humanoidsToAnimate.push_back(humanoid);
        }
    } catch (const EShapeTreeMismatch& e) {
        // A stale tree would answer every later query wrongly: make it anew.
        OnWarning(1, "VRML/X3D", e.what());
        RequestRebuild();
        return;
    }
    if (anythingChanged)
        VisibleChangeHere(vcVisibleGeometry | vcVisibleNonGeometry);
}

void TZidariSceneCore::ActiveShapesChanged()
{
    m_validCaches &= static_cast<std::uint8_t>(
        ~(fvTriangleCountCoarse | fvTriangleCountRefined | fvActiveVisibleShapeCount | fvBoundingBox));
    ForgetActiveLights();
    GeometryChanged(gcActiveShapes, nullptr);
}

void TZidariSceneCore::MarkShadowMapsOfLight(TX3DNode* light)
{
    for (TGeneratedTexture& entry : m_generatedTextures) {
        auto* shadowMap = dynamic_cast<TGeneratedShadowMapNode*>(entry.TextureNode);
        if (shadowMap && shadowMap->FdLight->Value() == light)
            entry.Handler->UpdateNeeded = true;
    }
}
