// The viewer's command line over any arguments (the input split at NUL
// bytes): the window run's scene, editor window handle, language file and
// standard-views flag, and the options of the run without a window.
#include "viewer/app/screenshot_options.h"
#include "viewer/app/viewer_command_line.h"
#include "viewer/app/viewer_texts.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        arguments.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    const TViewerCommandLine line = ParseViewerCommandLine(arguments);
    if (!arguments.empty() && line.SceneURL != arguments[0])
        std::abort();
    if (line.EditorWindow != 0 && arguments.size() < 3)
        std::abort();
    // The language file is only ever a name inside the data folder.
    const std::string path = LanguageFilePath(line.LanguageFile, "/data/");
    if (!path.empty() && path.rfind("/data/Language/", 0) != 0)
        std::abort();
    for (const std::string& argument : arguments)
        ParseWindowHandle(argument);

    TScreenshotOptions options;
    std::string error;
    if (!ParseScreenshotOptions(arguments, options, error) && error.empty())
        std::abort();
    return 0;
}
