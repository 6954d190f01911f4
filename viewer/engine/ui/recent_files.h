// The engine's most-recently-used list of file URLs: newest first, at most
// MaxCount after an addition, kept in the engine's user configuration under
// "recent_files/". A subclass mirrors the list in a menu through the two
// menu hooks, which run after every change.
#pragma once

#include "viewer/engine/base/component.h"
#include "viewer/engine/base/string_utils.h"

#include <cstdint>
#include <string>

class TZidariConfig;

class TRecentFiles : public TComponent {
public:
    // Registers with the process-wide configuration's load and save events.
    explicit TRecentFiles(TComponent* owner);
    ~TRecentFiles() override;

    TZidariStringList URLs;
    std::int32_t MaxCount = 5;

    virtual void MenuCreate() { }
    virtual void MenuDestroy() { }
    // "-" with maybeStdIn is standard input and is not remembered.
    virtual void Add(const std::string& url, bool maybeStdIn = true);

    void LoadFromConfig(TZidariConfig& config);
    void SaveToConfig(TZidariConfig& config);

private:
    void MenuRebuild();
};
