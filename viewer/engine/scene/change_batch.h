// A change batch of a scene that ends on every way out of the block.
#pragma once

#include "viewer/engine/scene/scene_core.h"

class TChangeBatch {
public:
    explicit TChangeBatch(TZidariSceneCore& scene) : m_scene(scene) { m_scene.BeginChangeBatch(); }
    ~TChangeBatch() { m_scene.EndChangeBatch(); }
    TChangeBatch(const TChangeBatch&) = delete;
    TChangeBatch& operator=(const TChangeBatch&) = delete;

private:
    TZidariSceneCore& m_scene;
};
