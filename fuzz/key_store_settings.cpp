// Values read from the key store on any bytes, as the viewer's settings and as the
// editor's plug-in list take them: the viewer's window, once fitted to a screen, lies on
// that screen; every plug-in has a caption, a command and its place in the list as id.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_scratch.h"
#include "output/plugin.h"
#include "platform/key_store.h"
#include "viewer/app/viewer_settings.h"

namespace {

const FuzzScratchFolder& ScratchStore()
{
    static const FuzzScratchFolder folder("settings");
    return folder;
}

// The input as the file of the key, its folders made.
void WriteKey(const platform::KeyStore& store, const std::string& key, const uint8_t* data, size_t size)
{
    const std::filesystem::path file = store.KeyFile(key, false);
    std::filesystem::create_directories(file.parent_path());
    WriteFuzzInput(file.string(), data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzScratchFolder& folder = ScratchStore();
    const platform::KeyStore store(folder.Path(), {});
    WriteKey(store, ViewerSettingsKey, data, size);
    WriteKey(store, kPlPluginsKey, data, size);

    TViewerSettings settings;
    ReadViewerSettings(store, settings);
    const std::vector<TWindowRect> screens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const TWindowRect fitted = FitToWorkArea(settings.Window, screens);
    bool inside = false;
    for (const TWindowRect& screen : screens) {
        inside = inside
            || (fitted.Width >= 0 && fitted.Height >= 0 && fitted.Left >= screen.Left && fitted.Top >= screen.Top
                && static_cast<long long>(fitted.Left) + fitted.Width
                    <= static_cast<long long>(screen.Left) + screen.Width
                && static_cast<long long>(fitted.Top) + fitted.Height
                    <= static_cast<long long>(screen.Top) + screen.Height);
    }
    if (!inside)
        std::abort();

    const std::vector<CPlPlugin> plugins = ReadPlugins(store);
    for (size_t i = 0; i < plugins.size(); ++i) {
        if (plugins[i].Id != static_cast<int>(i) || plugins[i].Command.empty())
            std::abort();
    }
    return 0;
}
