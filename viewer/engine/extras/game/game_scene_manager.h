// The scene manager of the game layer: a scene manager that knows the
// current level and whether it prepared the level's resources. Every
// viewer window runs on one.
#pragma once

#include "viewer/engine/view/scene_manager.h"

class TLevelInfo;

class TGameSceneManager : public TZidariSceneManager {
public:
    explicit TGameSceneManager(TComponent* owner);
    // Releases the level's resources when it prepared them and drops its
    // reference to LevelsAvailable; nothing of either without a level.
    ~TGameSceneManager() override;

    // The current level; none until a level is loaded (this system loads none).
    TLevelInfo* Info = nullptr;
    bool LevelResourcesPrepared = false;
};
