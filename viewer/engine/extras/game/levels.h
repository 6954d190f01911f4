// The levels a game offers, with whether the user has played each; the
// played flags are kept in the user configuration under
// "levels_available/<name>/played".
#pragma once

#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/extras/game/resources_3d.h"

#include <cstdint>
#include <string>

class TZidariConfig;

class TLevelInfo {
public:
    std::string Name;
    bool Played = false;
    bool DefaultPlayed = false;
    // The resources the level uses (not owned).
    T3DResourceList LevelResources{false};
};

// Every scene manager using a level of the list holds one reference, besides the process-wide one.
class TLevelInfoList : public TZidariObjectList<TLevelInfo> {
public:
    TLevelInfoList() : TZidariObjectList<TLevelInfo>(true) { }
    std::int32_t References = 0;

    // Played of each level, the key removed where it equals DefaultPlayed.
    void SaveToConfig(TZidariConfig& config);
};

// The process-wide list (References 1 from the start); null once the last
// reference has gone at shutdown.
TLevelInfoList* LevelsAvailable();
// Drops one reference to LevelsAvailable, freeing the list at the last.
void ReleaseLevelsAvailable();
