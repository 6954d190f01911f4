#include "viewer/app/viewer_settings.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

bool Inside(const TWindowRect& area, std::int32_t x, std::int32_t y)
{
    return x >= area.Left && x < area.Left + area.Width && y >= area.Top && y < area.Top + area.Height;
}

}  // namespace

void ReadViewerSettings(const platform::KeyStore& store, TViewerSettings& settings)
{
    std::vector<platform::KeyValue> values;
    if (!store.ReadKey(ViewerSettingsKey, false, values)) return;
    std::map<std::string, std::uint32_t> numbers;
    for (const platform::KeyValue& value : values)
        if (value.kind == platform::KeyValueKind::Number) numbers[value.name] = value.number;

    TViewerSettings read = settings;
    const auto number = [&](const char* name, std::int32_t& target) {
        const auto found = numbers.find(name);
        if (found == numbers.end()) return false;
        target = static_cast<std::int32_t>(found->second);
        return true;
    };
    const auto flag = [&](const char* name, bool& target) {
        const auto found = numbers.find(name);
        if (found == numbers.end()) return false;
        target = found->second != 0;
        return true;
    };
    // In the stored order: what is read before the first gap counts.
    const std::function<bool()> steps[] = {
        [&] { return flag("WndMaximized", read.Maximized); },
        [&] { return number("WndLeft", read.Window.Left); },
        [&] { return number("WndTop", read.Window.Top); },
        [&] { return number("WndWidth", read.Window.Width); },
        [&] { return number("WndHeight", read.Window.Height); },
        [&] { return flag("MoviePausesInViewpoints", read.MoviePauses); },
        [&] { return flag("RenderSoftShadows", read.SoftShadows); },
        [&] { return flag("RenderAntiAliasing", read.AntiAliasing); },
        [&] { return flag("LimitFPS", read.LimitFPS); },
        [&] { return flag("WalkEffect", read.WalkEffect); },
    };
    int done = 0;
    for (const auto& step : steps) {
        if (!step()) break;
        ++done;
    }
    read.WindowRead = done >= 5;
    settings = read;
}

bool WriteViewerSettings(const platform::KeyStore& store, const TViewerSettings& settings, bool normal)
{
    using platform::KeyValue;
    std::vector<KeyValue> values{KeyValue::Number("WndMaximized", settings.Maximized ? 1 : 0)};
    if (normal) {
        values.push_back(KeyValue::Number("WndLeft", static_cast<std::uint32_t>(settings.Window.Left)));
        values.push_back(KeyValue::Number("WndTop", static_cast<std::uint32_t>(settings.Window.Top)));
        values.push_back(KeyValue::Number("WndWidth", static_cast<std::uint32_t>(settings.Window.Width)));
        values.push_back(KeyValue::Number("WndHeight", static_cast<std::uint32_t>(settings.Window.Height)));
    }
    values.push_back(KeyValue::Number("MoviePausesInViewpoints", settings.MoviePauses ? 1 : 0));
    values.push_back(KeyValue::Number("RenderSoftShadows", settings.SoftShadows ? 1 : 0));
    values.push_back(KeyValue::Number("RenderAntiAliasing", settings.AntiAliasing ? 1 : 0));
    values.push_back(KeyValue::Number("LimitFPS", settings.LimitFPS ? 1 : 0));
    values.push_back(KeyValue::Number("WalkEffect", settings.WalkEffect ? 1 : 0));
    return store.WriteValues(ViewerSettingsKey, values);
}

TWindowRect FitToWorkArea(TWindowRect window, const std::vector<TWindowRect>& workAreas)
{
    if (workAreas.empty()) return window;
    TWindowRect area = workAreas.front();
    const std::int32_t centreX = window.Left + window.Width / 2, centreY = window.Top + window.Height / 2;
    for (const TWindowRect& candidate : workAreas)
        if (Inside(candidate, centreX, centreY)) area = candidate;
    window.Width = std::min(window.Width, area.Width);
    window.Height = std::min(window.Height, area.Height);
    window.Left = std::max(window.Left, area.Left);
    window.Top = std::max(window.Top, area.Top);
    if (window.Left + window.Width > area.Left + area.Width) window.Left = area.Left + area.Width - window.Width;
    if (window.Top + window.Height > area.Top + area.Height) window.Top = area.Top + area.Height - window.Height;
    return window;
}
