// The first frame of a scene, rendered without a window on the surfaceless
// OpenGL context through the scene manager, and saved as an image whose
// kind the file extension chooses.
#pragma once

#include "viewer/app/screenshot_options.h"

#include <functional>
#include <string>

// False with the message when the scene cannot be loaded, no context can be
// had or the image cannot be written; the target is then left untouched.
// The image goes to a temporary file beside the target, renamed when complete.
// Once it is written, saved is called (when given) before the scene is freed.
[[nodiscard]] bool SaveSceneScreenshot(const TScreenshotOptions& options, std::string& error,
                                       const std::function<void()>& saved = {});
