// One entry of the viewer's viewpoint list: a view to go to, made from a
// scene's viewpoint node or from the camera by the user.
#pragma once

#include "viewer/engine/base/vectors.h"
#include "viewer/engine/cameras/camera.h"

#include <string>

class TAbstractViewpointNode;
class TZidariScene;

class TPlViewpoint {
public:
    std::string Name;
    TVector3Single Position{0, 0, 0};
    TVector3Single Direction{0, 0, -1};
    TVector3Single Up{0, 1, 0};
    TVector3Single GravityUp{0, 1, 0};
    // ntNone keeps the camera's navigation.
    TNavigationType NavigationType = ntNone;
    // None for entries the user added.
    TAbstractViewpointNode* Node = nullptr;

    void InitFromNode(TAbstractViewpointNode* node);
    // Animated: a node not yet bound is bound (the scene moves the camera),
    // otherwise the camera moves with the navigation info's transition.
    void Apply(TZidariScene* scene, TCamera& camera, bool animate) const;
};

// The camera moves to the view with the bound navigation info's transition, at once without one or for TELEPORT.
void CameraTransition(TZidariScene* scene, TCamera& camera, const TVector3Single& position,
                      const TVector3Single& direction, const TVector3Single& up, const TVector3Single& gravityUp);
