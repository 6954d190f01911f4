// The 3D viewer: "mirscope FILE" opens its window on the scene (the plan
// editor adds its window handle, a language file and the standard-views
// flag) and plays the scene's sounds, unless "--no-sound" is given; with
// "--screenshot FILE" it saves the scene's first frame without any window
// (and without sound) and exits.
#include "viewer/app/main_form.h"
#include "platform/termination_cleanup.h"
#include "platform/termination_request.h"
#include "viewer/app/scene_screenshot.h"
#include "viewer/app/viewer_command_line.h"
#include "viewer/engine/base/address_sanitizer.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/extras/game/player.h"
#include "viewer/engine/extras/sound/node_sound_engine_adapter.h"
#include "viewer/engine/extras/script/script_x3d.h"
#include "viewer/engine/view/game_shortcuts.h"

#include <QApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Options other than --no-sound belong to the run without a window (which
// refuses those it does not know).
bool WantsScreenshot(const std::vector<std::string>& arguments)
{
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& a) { return a.rfind("--", 0) == 0; });
}

// Without a window the warnings of the scene go to standard error.
void WarningToStandardError(int, const std::string& category, const std::string& message)
{
    std::cerr << "mirscope: Warning: " << WarningLine(category, message) << "\n";
}

constexpr const char* Usage = "Usage: mirscope [--no-sound] SCENE\n"
                              "       mirscope --screenshot FILE [--size WxH] SCENE\n";

bool WantsHelp(const std::vector<std::string>& arguments)
{
    return std::any_of(arguments.begin(), arguments.end(),
                       [](const std::string& a) { return a == "--help" || a == "-h"; });
}

// The picture written, the program is done: freeing a large scene node by
// node would only keep the user waiting for memory the system takes back
// at once. The process ends without unwinding to the scene; what is
// registered to run at exit (the private temporary folders going, the
// streams flushed) still runs. A leak-checked build frees the scene all the
// same, for the check to see.
void EndOnceSaved()
{
#ifndef MIRVALE_ADDRESS_SANITIZER
    std::exit(0);
#endif
}

int RunScreenshot(const std::vector<std::string>& arguments)
{
    TScreenshotOptions options;
    std::string error;
    if (!ParseScreenshotOptions(arguments, options, error) || options.ScreenshotFile.empty()) {
        if (error.empty())
            error = "--size needs --screenshot FILE";  // a window run takes no other options
        std::cerr << "mirscope: " << error << "\n" << Usage;
        return 1;
    }
    SetOnWarning(WarningToStandardError);
    // A scene's scripts ask for the game's shortcuts and the camera's moves
    // (the player's inputs, which the window's game layer makes) as they do
    // in the window.
    GameShortcuts();
    PlayerInput("move_forward");
    if (!SaveSceneScreenshot(options, error, EndOnceSaved)) {
        std::cerr << "mirscope: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (WantsHelp(arguments)) {
        std::cout << Usage;
        return 0;
    }
    const bool noSound = TakeNoSoundOption(arguments);
    // Script nodes of the scenes shown or captured run RedeveZudaro programs.
    RegisterCasScriptX3DLanguage();
    if (WantsScreenshot(arguments))
        return RunScreenshot(arguments);

    // Ended by SIGINT, the window's message socket goes too; SIGTERM (the end of the
    // desktop session) closes the window as the user would, its settings written.
    platform::RemoveNotedFilesOnTermination();
    const int requests = platform::WatchTerminationRequests();
    // The scenes of the window play their sounds through the process-wide
    // engine; it stays installed until the window has gone.
    TNodeSoundEngineAdapter sound(!noSound);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mirscope"));
    QApplication::setApplicationDisplayName(QStringLiteral("3D Viewer - Mirvale"));
    GameShortcuts();
    TMain window(arguments, platform::KeyStore::FromEnvironment());
    std::unique_ptr<QSocketNotifier> ending;
    if (requests >= 0) {
        ending = std::make_unique<QSocketNotifier>(requests, QSocketNotifier::Read);
        QObject::connect(ending.get(), &QSocketNotifier::activated, &window, [&window] {
            if (!platform::TakeTerminationRequest())
                return;
            window.close();
            QApplication::exit(0);
        });
    }
    window.show();
    return QApplication::exec();
}
