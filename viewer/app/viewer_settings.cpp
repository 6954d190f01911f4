#include "viewer/app/viewer_settings.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Wide arithmetic: stored rectangles may lie anywhere in the 32-bit range.
bool Inside(const TWindowRect& area, std::int64_t x, std::int64_t y)
{
    return x >= area.Left && x < std::int64_t{area.Left} + area.Width && y >= area.Top
        && y < std::int64_t{area.Top} + area.Height;
}

}  // namespace

void ReadViewerSettings(const platform::KeyStore& store, TViewerSettings& settings)
{
    std::vector<platform::KeyValue> values;
    if (!store.ReadKey(ViewerSettingsKey, false, values))
        return;
    std::map<std::string, std::uint32_t> numbers;
    for (const platform::KeyValue& value : values)
        if (value.kind == platform::KeyValueKind::Number)
            numbers[value.name] = value.number;

    TViewerSettings read = settings;
    const auto number = [&](const char* name, std::int32_t& target) {
        const auto found = numbers.find(name);
        if (found == numbers.end())
            return false;
        target = static_cast<std::int32_t>(found->second);
        return true;
    };
    const auto flag = [&](const char* name, bool& target) {
        const auto found = numbers.find(name);
        if (found == numbers.end())
            return false;
        target = found->second != 0;
        return true;
    };
    // In the stored order: what is read before the first gap counts.
    const std::function<bool()> steps[] = {
        [&] { return flag("WndMaximized", read.Maximized); },
        [&] { return number("WndLeft", read.Window.Left); },
        [&] { return number("WndTop", read.Window.Top); },
        // A size of 0 or below is read as any other value; only the window's placing skips it.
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
        if (!step())
            break;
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
    if (workAreas.empty())
        return window;
    TWindowRect area = workAreas.front();
    const std::int64_t centreX = std::int64_t{window.Left} + window.Width / 2;
    const std::int64_t centreY = std::int64_t{window.Top} + window.Height / 2;
    for (const TWindowRect& candidate : workAreas)
        if (Inside(candidate, centreX, centreY))
            area = candidate;
    window.Width = std::clamp(window.Width, 0, std::max(area.Width, 0));
    window.Height = std::clamp(window.Height, 0, std::max(area.Height, 0));
    window.Left = std::max(window.Left, area.Left);
    window.Top = std::max(window.Top, area.Top);
    if (std::int64_t{window.Left} + window.Width > std::int64_t{area.Left} + area.Width)
        window.Left = static_cast<std::int32_t>(std::int64_t{area.Left} + area.Width - window.Width);
    if (std::int64_t{window.Top} + window.Height > std::int64_t{area.Top} + area.Height)
        window.Top = static_cast<std::int32_t>(std::int64_t{area.Top} + area.Height - window.Height);
    return window;
}
