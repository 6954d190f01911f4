#include "platform/desktop_entry.h"

#include <cstdlib>
#include <sys/stat.h>

#include "platform/user_folders.h"

namespace platform {

namespace {

bool IsRegularFile(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> DataFolders()
{
    std::vector<std::string> folders;
    const std::string home = DataHomeFolder();
    if (!home.empty())
        folders.push_back(home);
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string_view list = dirs != nullptr && dirs[0] != '\0' ? dirs : "/usr/local/share:/usr/share";
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view folder = list.substr(0, colon);
        // Relative entries are not part of the search path.
        if (!folder.empty() && folder[0] == '/')
            folders.emplace_back(folder);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return folders;
}

// The value of the Exec key in the "[Desktop Entry]" group, with the escapes of string
// values resolved; empty when there is none.
std::string ExecValue(std::string_view text)
{
    bool inMainGroup = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line[0] == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup || line.substr(0, 4) != "Exec")
            continue;
        std::string_view rest = line.substr(4);
        while (!rest.empty() && rest[0] == ' ')
            rest.remove_prefix(1);
        if (rest.empty() || rest[0] != '=')
            continue;
        rest.remove_prefix(1);
        while (!rest.empty() && rest[0] == ' ')
            rest.remove_prefix(1);
        std::string value;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == '\\' && i + 1 < rest.size()) {
                const char next = rest[++i];
                value += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
            } else {
                value += rest[i];
            }
        }
        return value;
    }
    return {};
}

// Splits the Exec value into arguments: blanks separate, double quotes group, and inside
// quotes a backslash keeps the next character. Quoted arguments are marked so that a
// field code inside them stays text. False for an unterminated quote.
bool SplitExec(const std::string& value, std::vector<std::pair<std::string, bool>>& arguments)
{
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    bool hadQuotes = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
            hadQuotes = true;
            continue;
        }
        if (quoted) {
            if (c == '\\' && i + 1 < value.size())
                current += value[++i];
            else
                current += c;
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (inArgument)
                arguments.emplace_back(std::move(current), hadQuotes);
            current.clear();
            inArgument = false;
            hadQuotes = false;
            continue;
        }
        current += c;
        inArgument = true;
    }
    if (quoted)
        return false;
    if (inArgument)
        arguments.emplace_back(std::move(current), hadQuotes);
    return true;
}

}  // namespace

std::string FindDesktopEntry(const std::string& desktopId)
{
    if (desktopId.empty() || desktopId.find('/') != std::string::npos || desktopId == "." || desktopId == "..")
        return {};
    for (const std::string& folder : DataFolders()) {
        const std::string path = folder + "/applications/" + desktopId;
        if (IsRegularFile(path))
            return path;
    }
    return {};
}

std::vector<std::string> DesktopEntryCommand(std::string_view entryText, const std::string& url,
                                             const std::string& localPath)
{
    std::vector<std::pair<std::string, bool>> parts;
    if (!SplitExec(ExecValue(entryText), parts) || parts.empty())
        return {};
    std::vector<std::string> command;
    bool placed = false;
    for (auto& [part, quoted] : parts) {
        if (quoted) {
            command.push_back(part);
            continue;
        }
        if (part == "%u" || part == "%U") {
            command.push_back(url);
            placed = true;
            continue;
        }
        if (part == "%f" || part == "%F") {
            command.push_back(localPath.empty() ? url : localPath);
            placed = true;
            continue;
        }
        // Other field codes ("%i", "%c", "%k" and the deprecated ones) give nothing here;
        // "%%" is a percent sign.
        std::string text;
        for (std::size_t i = 0; i < part.size(); ++i) {
            if (part[i] == '%' && i + 1 < part.size()) {
                if (part[i + 1] == '%')
                    text += '%';
                ++i;
                continue;
            }
            text += part[i];
        }
        if (!text.empty())
            command.push_back(text);
    }
    if (command.empty() || command[0].empty())
        return {};
    if (!placed)
        command.push_back(url);
    return command;
}

}  // namespace platform
