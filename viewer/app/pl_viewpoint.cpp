#include "viewer/app/pl_viewpoint.h"

#include "viewer/engine/cameras/universal_camera.h"
#include "viewer/engine/view/zidari_scene.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"

void TPlViewpoint::InitFromNode(TAbstractViewpointNode* node)
{
    Node = node;
    node->GetView(Position, Direction, Up, GravityUp);
    auto* x3dViewpoint = dynamic_cast<TAbstractX3DViewpointNode*>(node);
    Name = x3dViewpoint ? x3dViewpoint->FdDescription->Value() : std::string();
    NavigationType = ntNone;
}

void CameraTransition(TZidariScene* scene, TCamera& camera, const TVector3Single& position,
                      const TVector3Single& direction, const TVector3Single& up, const TVector3Single& gravityUp)
{
    TNavigationInfoNode* navigation = scene ? scene->NavigationInfoStack()->TopNode() : nullptr;
    const bool teleport =
        navigation && navigation->FdTransitionType->Count() > 0 && navigation->FdTransitionType->Item(0) == "TELEPORT";
    if (navigation && !teleport && navigation->FdTransitionTime->Value() > 0) {
        camera.AnimateTo(position, direction, up, navigation->FdTransitionTime->Value());
        return;
    }
    camera.SetView(position, direction, up, gravityUp, true);
}

void TPlViewpoint::Apply(TZidariScene* scene, TCamera& camera, bool animate) const
{
    if (!animate) {
        camera.SetView(Position, Direction, Up, GravityUp, true);
        return;
    }
    if (Node && scene && scene->ViewpointStack()->TopNode() != Node) {
        Node->EventSet_bind->Send(true, scene->WorldTime());
        return;
    }
    CameraTransition(scene, camera, Position, Direction, Up, GravityUp);
    if (NavigationType != ntNone)
        if (auto* universal = dynamic_cast<TUniversalCamera*>(&camera))
            universal->SetNavigationType(NavigationType);
}
