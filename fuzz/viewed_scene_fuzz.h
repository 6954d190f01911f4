// A graph a scene fuzz target read, started as the viewer starts a loaded scene, without
// a window: the trees of drawing and collisions that the first frame asks for (each
// shape's triangle octree among them), events on (Script initialize runs and routes
// fire), the world time started and one step of it, and a pick through the middle of the
// world. Engine exceptions are what the viewer reports as the load's error; anything
// else escapes, and a fault is the finding.
#pragma once

#include "viewer/app/viewed_scene.h"
#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/scene/triangle_octree.h"
#include "viewer/engine/view/zidari_scene.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <memory>

namespace viewed_scene_fuzz {

// The scene takes the graph.
inline void StartAsViewed(std::unique_ptr<TX3DRootNode> root)
{
    TZidariScene scene(nullptr);
    scene.LoadRootNode(root.release(), true);
    try {
        StartViewedScene(scene);
        scene.OctreeRendering();
        scene.OctreeDynamicCollisions();
        scene.AdvanceWorldTime(0.04);
        const TBox3D box = scene.BoundingBox();
        if (!box.IsEmpty() && BoxIsFinite(box)) {
            TVector3Single start = box.Middle();
            start[2] = box[1][2] + box.MaxSize(false, 1);
            scene.RayCollision(start, {0, 0, -1}, {});
        }
    } catch (const Exception&) {
    }
}

}  // namespace viewed_scene_fuzz
