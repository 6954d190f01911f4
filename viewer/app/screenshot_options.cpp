#include "viewer/app/screenshot_options.h"

#include <charconv>

namespace {

// Whole numbers 1 .. 16384 (the size of a framebuffer a context may give).
bool ParseEdge(std::string_view text, std::uint32_t& value)
{
    std::uint32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed == 0 || parsed > 16384)
        return false;
    value = parsed;
    return true;
}

}  // namespace

bool ParseScreenshotOptions(const std::vector<std::string>& arguments, TScreenshotOptions& options, std::string& error)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--screenshot" || argument == "--size") {
            if (i + 1 >= arguments.size()) {
                error = "Option " + argument + " needs a value";
                return false;
            }
            const std::string& value = arguments[++i];
            if (argument == "--screenshot") {
                options.ScreenshotFile = value;
                continue;
            }
            const std::size_t x = value.find('x');
            std::uint32_t width = 0, height = 0;
            if (x == std::string::npos || !ParseEdge(std::string_view(value).substr(0, x), width)
                || !ParseEdge(std::string_view(value).substr(x + 1), height)) {
                error = "Invalid size \"" + value + "\", expected WIDTHxHEIGHT";
                return false;
            }
            options.Width = width;
            options.Height = height;
        } else if (argument.size() > 1 && argument[0] == '-' && argument != "-") {
            error = "Unknown option " + argument;
            return false;
        } else if (options.SceneUrl.empty()) {
            options.SceneUrl = argument;
        } else {
            error = "Only one scene can be given";
            return false;
        }
    }
    if (options.SceneUrl.empty()) {
        error = "No scene given";
        return false;
    }
    return true;
}
