#pragma once
// The parts of the VRML 97 scene export that do not need the application core: the unit
// scale and the stacking of the floors, the viewpoints with their navigation settings,
// and the height of the object top under a viewpoint.

#include <vector>

#include "foundation/string_a.h"

class CPlFloor;
class CPlProject;

// What the whole scene is measured by, computed once per export.
struct SPlSceneLayout {
    double scale = 0.01;  // scene units per project unit
    bool allFloors = false;  // every floor stacked, else the current floor alone at height 0
    std::vector<double> base;  // per floor (one entry in single-floor mode): its level in scene units
    double top = 0.0;  // the highest wall end or object top, in scene units
    double avatarHeight = 1.6;  // scene units, whatever the zoom
    int viewerMode = 0;  // 0: the program's own viewer
};

// zoomPercent is the "3DZoom" setting, avatarCm "3DAvatarHeight".
SPlSceneLayout ComputeSceneLayout(const CPlProject& project, int zoomPercent, double avatarCm, int viewerMode);

// The height (project units above the floor) of the top of the first present object at
// the point, 0 when that object is a door, is not in the 3D scene, or there is none.
double GetObjectTopAt(double x, double y, CPlFloor& floor);

// The Viewpoint and NavigationInfo nodes of the scene: the project's viewpoints when
// asked, then the five standard views when the project includes them. rotatedDown is the
// "3DViewRotatedDown" setting.
CPlStringA SceneViewpointsText(const CPlProject& project, const SPlSceneLayout& layout, bool includeUserViewpoints,
                               bool rotatedDown);
