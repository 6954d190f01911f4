// The 3D viewer. This build renders without a window only: with
// "--screenshot FILE" it saves the scene's first frame and exits.
#include "viewer/app/scene_screenshot.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    TScreenshotOptions options;
    std::string error;
    if (!ParseScreenshotOptions(arguments, options, error)) {
        std::cerr << "mirscope: " << error << "\n"
                  << "Usage: mirscope --screenshot FILE [--size WxH] SCENE\n";
        return 1;
    }
    if (options.ScreenshotFile.empty()) {
        std::cerr << "mirscope: only --screenshot FILE is available in this build\n";
        return 1;
    }
    if (!SaveSceneScreenshot(options, error)) {
        std::cerr << "mirscope: " << error << "\n";
        return 1;
    }
    return 0;
}
