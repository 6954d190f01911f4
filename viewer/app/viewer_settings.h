// The viewer's settings in the user's key "\Software\Korwen\Mirvale 5\Viewer":
// the normal window rectangle, whether it was maximised, and five options.
#pragma once

#include "platform/key_store.h"

#include <cstdint>
#include <string>
#include <vector>

inline const std::string ViewerSettingsKey = "\\Software\\Korwen\\Mirvale 5\\Viewer";

struct TWindowRect {
    std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TWindowRect&) const = default;
};

struct TViewerSettings {
    // All five window values were read.
    bool WindowRead = false;
    bool Maximized = false;
    TWindowRect Window;
    bool MoviePauses = true;
    bool SoftShadows = true;
    bool AntiAliasing = true;
    bool LimitFPS = false;
    bool WalkEffect = true;
};

// Reads in the stored order; the first value missing or not a number ends
// the reading and the rest keep what they hold.
void ReadViewerSettings(const platform::KeyStore& store, TViewerSettings& settings);
// The window rectangle only when `normal` (a maximised or minimised window
// keeps the last normal one). False when the key cannot be written.
[[nodiscard]] bool WriteViewerSettings(const platform::KeyStore& store, const TViewerSettings& settings, bool normal);

// The rectangle cut to the work area of the screen holding its centre
// (the last such screen; the first of the list when none) and moved inside.
TWindowRect FitToWorkArea(TWindowRect window, const std::vector<TWindowRect>& workAreas);
