#include "viewer/app/viewer_command_line.h"

#include <algorithm>
#include <charconv>

std::uint64_t ParseWindowHandle(const std::string& text)
{
    int base = 10;
    std::size_t start = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        start = 2;
    }
    std::uint64_t value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value, base);
    if (error != std::errc() || end != last || first == last)
        return 0;
    return value;
}

TViewerCommandLine ParseViewerCommandLine(const std::vector<std::string>& parameters)
{
    TViewerCommandLine result;
    if (parameters.size() >= 1)
        result.SceneURL = parameters[0];
    if (parameters.size() >= 3) {
        result.EditorWindow = ParseWindowHandle(parameters[1]);
        result.LanguageFile = parameters[2];
        long long views = 0;
        if (parameters.size() >= 4) {
            const std::string& text = parameters[3];
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), views);
            if (error != std::errc() || end != text.data() + text.size())
                views = 0;
        }
        result.StdViewsAtEnd = views > 0;
    }
    return result;
}

bool TakeNoSoundOption(std::vector<std::string>& arguments)
{
    return std::erase(arguments, std::string("--no-sound")) > 0;
}
