// The viewer's command line as far as a run without a window needs it:
// "--screenshot FILE", "--size WxH" (default 1024x768) and the scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TScreenshotOptions {
    std::string ScreenshotFile;
    std::uint32_t Width = 1024;
    std::uint32_t Height = 768;
    std::string SceneUrl;
};

// False with a message for an unknown option, a missing value, a size
// that is not two positive whole numbers or a missing scene.
bool ParseScreenshotOptions(const std::vector<std::string>& arguments, TScreenshotOptions& options, std::string& error);
