#include "viewer/app/viewed_scene.h"

#include "viewer/engine/view/zidari_scene.h"

void StartViewedScene(TZidariScene& scene)
{
    scene.SetSpatial(static_cast<TSceneSpatialStructures>((1u << ssRendering) | (1u << ssDynamicCollisions)));
    scene.StartWorld();
}
