#include "viewer/engine/extras/game/game_scene_manager.h"

#include "viewer/engine/extras/game/game_layer.h"
#include "viewer/engine/extras/game/levels.h"

TGameSceneManager::TGameSceneManager(TComponent* owner) : TZidariSceneManager(owner)
{
    InitializeGameLayer();
}

TGameSceneManager::~TGameSceneManager()
{
    if (!Info)
        return;
    if (LevelResourcesPrepared)
        Info->LevelResources.Release();
    ReleaseLevelsAvailable();
}
