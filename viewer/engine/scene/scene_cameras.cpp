// The viewer's camera from the scene: navigation type, avatar size and
// speed from the bound NavigationInfo, the view from the bound viewpoint,
// transitions between views, and the headlight switch.
#include "viewer/engine/base/logging.h"
#include "viewer/engine/cameras/examine_camera.h"
#include "viewer/engine/cameras/universal_camera.h"
#include "viewer/engine/cameras/walk_camera.h"
#include "viewer/engine/scene/scene_core.h"
#include "viewer/engine/x3d/nodes/x3d_camera_vectors.h"
#include "viewer/engine/x3d/nodes/x3d_extension_scene_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float DefaultRadiusFactor = 0.005f;
constexpr float DefaultHeadBobbing = 0.02f;
constexpr float DefaultHeadBobbingTime = 0.5f;
constexpr float DefaultWalkSpeedFactor = 20.0f;
constexpr double DefaultTransitionTime = 1.0;

// Finite, with a direction and an up: a view the camera can take.
bool UsableView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up)
{
    for (const TVector3Single* v : {&position, &direction, &up})
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite((*v)[i]))
                return false;
    return !IsZeroVector(direction) && !IsZeroVector(up);
}

TWalkCamera* WalkPart(TCamera& camera)
{
    if (auto* universal = dynamic_cast<TUniversalCamera*>(&camera))
        return &universal->Walk();
    return dynamic_cast<TWalkCamera*>(&camera);
}

TExamineCamera* ExaminePart(TCamera& camera)
{
    if (auto* universal = dynamic_cast<TUniversalCamera*>(&camera))
        return &universal->Examine();
    return dynamic_cast<TExamineCamera*>(&camera);
}

void SetGravityUp(TWalkCamera& walk, const TVector3Single& gravityUp)
{
    walk.SetView(walk.Position(), walk.Direction(), walk.Up(), gravityUp);
}

}  // namespace

void TZidariSceneCore::ApplyNavigationType(const std::string& type, TCamera& camera, bool& found)
{
    auto* universal = dynamic_cast<TUniversalCamera*>(&camera);
    TWalkCamera* walk = WalkPart(camera);
    TExamineCamera* examine = ExaminePart(camera);
    const auto walkWith = [&](bool moving, bool gravity) {
        if (universal)
            universal->SetNavigationClass(ncWalk);
        if (walk) {
            walk->PreferGravityUpForRotations = true;
            walk->PreferGravityUpForMoving = moving;
            walk->Gravity = gravity;
        }
        found = true;
    };
    const auto examineWith = [&](bool turntable) {
        if (universal)
            universal->SetNavigationClass(ncExamine);
        if (examine)
            examine->Turntable = turntable;
        found = true;
    };
    if (type == "WALK") {
        walkWith(true, true);
    } else if (type == "FLY") {
        walkWith(false, false);
    } else if (type == "NONE") {
        camera.SetInput(0);
        found = true;
    } else if (type == "EXAMINE" || type == "LOOKAT") {
        if (type == "LOOKAT")
            OnWarning(0, "VRML/X3D",
                      "TODO: Navigation type \"LOOKAT\" is not yet supported, treating like \"EXAMINE\"");
        examineWith(false);
    } else if (type == "ARCHITECTURE" || type == "TURNTABLE") {
        examineWith(true);
    } else if (type != "ANY") {
        OnWarning(1, "VRML/X3D", "Unknown NavigationInfo.type \"" + type + "\"");
    }
}

void TZidariSceneCore::ConfigureCameraFromNavigation(TCamera& camera, const TBox3D& box, const std::string& forcedType,
                                                     float forcedRadius)
{
    TNavigationInfoNode* navigation = NavigationInfoStack()->TopNode();
    auto* universal = dynamic_cast<TUniversalCamera*>(&camera);
    TWalkCamera* walk = WalkPart(camera);
    TExamineCamera* examine = ExaminePart(camera);

    if (universal)
        universal->SetNavigationClass(ncWalk);
    if (walk) {
        walk->PreferGravityUpForRotations = true;
        walk->PreferGravityUpForMoving = true;
        walk->Gravity = false;
    }
    if (examine)
        examine->Turntable = false;
    camera.SetInput(AllCameraInputs);

    bool found = false;
    if (!forcedType.empty())
        ApplyNavigationType(forcedType, camera, found);
    if (navigation)
        for (std::int32_t i = 0; !found && i < navigation->FdType->Count(); ++i)
            ApplyNavigationType(navigation->FdType->Item(i), camera, found);
    if (!found)
        ApplyNavigationType("EXAMINE", camera, found);

    TMFFloat* avatarSize = navigation ? navigation->FdAvatarSize : nullptr;
    const std::int32_t avatarCount = avatarSize ? avatarSize->Count() : 0;
    float radius = forcedRadius;
    if (!(radius > 0) && avatarCount > 0)
        radius = avatarSize->Item(0);
    if (!(radius > 0))
        radius = box.AverageSize(false, 1.0f) * DefaultRadiusFactor;
    camera.SetRadius(radius);

    if (walk) {
        auto* tovel = dynamic_cast<TTovelNavigationInfoNode*>(navigation);
        walk->HeadBobbing = tovel ? tovel->FdHeadBobbing->Value() : DefaultHeadBobbing;
        walk->HeadBobbingTime = tovel ? tovel->FdHeadBobbingTime->Value() : DefaultHeadBobbingTime;
        walk->PreferredHeight = avatarCount >= 2 ? avatarSize->Item(1) : radius * 4;
        CorrectPreferredHeight(walk->PreferredHeight, camera.Radius(), walk->CrouchHeight, walk->HeadBobbing);
        walk->ClimbHeight = avatarCount >= 3 ? std::max(0.0f, avatarSize->Item(2)) : 0.0f;
        walk->MoveSpeed = navigation ? navigation->FdSpeed->Value() : DefaultWalkSpeedFactor * camera.Radius();
    }
    if (examine)
        examine->SetModelBox(box);
}

TUniversalCamera* TZidariSceneCore::MakeSceneCamera(TComponent* owner, const TBox3D& box, const std::string& forcedType)
{
    auto* camera = new TUniversalCamera(owner);
    ConfigureCameraFromNavigation(*camera, box, forcedType, 0);
    PlaceCameraAtBoundViewpoint(*camera, false, false);
    return camera;
}

void TZidariSceneCore::PlaceCameraAtBoundViewpoint(TCamera& camera, bool relative, bool allowAnimation)
{
    TVector3Single position, direction, up, gravityUp;
    TAbstractViewpointNode* viewpoint = ViewpointStack()->TopNode();
    if (viewpoint)
        viewpoint->GetView(position, direction, up, gravityUp);
    else
        CameraViewForBox(BoundingBox(), 2, 1, false, true, position, direction, up, gravityUp);
    // A camera given such a view could not draw any more.
    if (!UsableView(position, direction, up)) {
        OnWarning(wtMajor, "VRML/X3D",
                  Format("%s gives no usable view (values too large or not numbers), the camera stays where it is",
                         {viewpoint ? viewpoint->DisplayName() : std::string("The scene's box")}));
        return;
    }
    if (TWalkCamera* walk = WalkPart(camera))
        SetGravityUp(*walk, gravityUp);
    camera.SetInitialView(position, direction, up, relative);
    if (relative)
        return;
    if (!allowAnimation || m_noTransitionDuringLoad)
        camera.SetView(position, direction, up, true);
    else
        MoveCameraToView(camera, position, direction, up);
}

void TZidariSceneCore::MoveCameraToView(TCamera& camera, const TVector3Single& position,
                                        const TVector3Single& direction, const TVector3Single& up)
{
    TNavigationInfoNode* navigation = NavigationInfoStack()->TopNode();
    bool animate = true;
    if (navigation) {
        for (std::int32_t i = 0; i < navigation->FdTransitionType->Count(); ++i) {
            const std::string& type = navigation->FdTransitionType->Item(i);
            if (type == "TELEPORT") {
                animate = false;
                break;
            }
            if (type == "LINEAR" || type == "ANIMATE")
                break;
            OnWarning(0, "VRML/X3D", "Unrecognized transitionType \"" + type + "\"");
        }
    }
    const double time = navigation ? navigation->FdTransitionTime->Value() : DefaultTransitionTime;
    if (!(time > 0))
        animate = false;
    if (animate) {
        camera.AnimateTo(position, direction, up, time);
        m_cameraTransitionRunning = true;
    } else {
        camera.SetView(position, direction, up, true);
        if (navigation)
            navigation->EventTransitionComplete->Send(true, m_worldTime);
    }
}

void TZidariSceneCore::MoveCameraToView(TCamera& camera, const TVector3Single& position,
                                        const TVector3Single& direction, const TVector3Single& up,
                                        const TVector3Single& gravityUp)
{
    if (TWalkCamera* walk = WalkPart(camera))
        SetGravityUp(*walk, gravityUp);
    MoveCameraToView(camera, position, direction, up);
}

void TZidariSceneCore::SetHeadlightEnabled(bool value)
{
    if (value == m_headlightEnabled)
        return;
    m_headlightEnabled = value;
    if (OnHeadlightChange)
        OnHeadlightChange(this);
    if (TNavigationInfoNode* navigation = NavigationInfoStack()->TopNode())
        navigation->FdHeadlight->Send(value);
}

void TZidariSceneCore::SyncHeadlightWithNavigation()
{
    TNavigationInfoNode* navigation = NavigationInfoStack()->TopNode();
    SetHeadlightEnabled(navigation ? navigation->FdHeadlight->Value() : true);
}

TX3DNode* TZidariSceneCore::NavigationHeadlightNode()
{
    auto* tovel = dynamic_cast<TTovelNavigationInfoNode*>(NavigationInfoStack()->TopNode());
    TX3DNode* light = tovel ? tovel->FdHeadlightNode->Value() : nullptr;
    return dynamic_cast<TAbstractLightNode*>(light) ? light : nullptr;
}
