#include "viewer/app/viewed_scene.h"

#include "viewer/engine/view/zidari_scene.h"
#include "viewer/engine/x3d/nodes/x3d_triangulation_detail.h"

void UseViewerTriangulationDetail()
{
    DefaultTriangulationDetail() = {.Slices = 16, .Stacks = 16, .Divisions = 0};
}

void StartViewedScene(TZidariScene& scene)
{
    // The first frame comes first: collisions build their octrees when first asked.
    scene.ShapeOctreesOnFirstUse = true;
    scene.SetSpatial(static_cast<TSceneSpatialStructures>((1u << ssRendering) | (1u << ssDynamicCollisions)));
    scene.StartWorld();
}
