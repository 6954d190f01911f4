#include "platform/user_folders.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The variable's value when it is an absolute path; the conventions say
// relative values are to be ignored.
std::string AbsoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return {};
    return WithoutTrailingSlashes(value);
}

std::string UnderHome(const char* relative)
{
    std::string home = HomeFolder();
    if (home.empty())
        return {};
    return (home == "/" ? std::string() : home) + "/" + relative;
}

// The value of one entry of user-dirs.dirs: a double-quoted text that is
// either "$HOME/..." or an absolute path, with backslash escapes.
std::string UserDirsEntry(const std::string& file, const std::string& key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        if (line.compare(start, key.size(), key) != 0)
            continue;
        size_t at = start + key.size();
        if (at >= line.size() || line[at] != '=')
            continue;
        ++at;
        if (at >= line.size() || line[at] != '"')
            continue;
        std::string value;
        bool closed = false;
        for (++at; at < line.size(); ++at) {
            char c = line[at];
            if (c == '\\' && at + 1 < line.size()) {
                value += line[++at];
            } else if (c == '"') {
                closed = true;
                break;
            } else {
                value += c;
            }
        }
        // A zero byte cannot stand in a path: the entry names no folder.
        if (!closed || value.find('\0') != std::string::npos)
            continue;
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
            std::string home = HomeFolder();
            if (home.empty())
                return {};
            return WithoutTrailingSlashes(home + value.substr(5));
        }
        if (!value.empty() && value[0] == '/')
            return WithoutTrailingSlashes(value);
    }
    return {};
}

// A text field of the account entry of the process's user; empty without an entry.
std::string AccountField(char* passwd::*field)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry;
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr
        || found->*field == nullptr)
        return {};
    return found->*field;
}

}  // namespace

std::string HomeFolder()
{
    std::string home = AbsoluteFromEnvironment("HOME");
    if (!home.empty())
        return home;
    home = AccountField(&passwd::pw_dir);
    return home.empty() || home[0] != '/' ? std::string() : WithoutTrailingSlashes(home);
}

std::string AccountName()
{
    std::string name = AccountField(&passwd::pw_name);
    if (name.empty()) {
        // A user without an account entry (a container's numeric user): the name the
        // login gave the session, if any.
        for (const char* variable : {"LOGNAME", "USER"}) {
            const char* value = std::getenv(variable);
            if (value != nullptr && value[0] != '\0')
                return value;
        }
    }
    return name;
}

std::string DataHomeFolder()
{
    std::string folder = AbsoluteFromEnvironment("XDG_DATA_HOME");
    return folder.empty() ? UnderHome(".local/share") : folder;
}

std::string ConfigHomeFolder()
{
    std::string folder = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
    return folder.empty() ? UnderHome(".config") : folder;
}

std::string DocumentsFolder()
{
    std::string folder = AbsoluteFromEnvironment("XDG_DOCUMENTS_DIR");
    if (!folder.empty())
        return folder;
    std::string config = ConfigHomeFolder();
    if (!config.empty()) {
        folder = UserDirsEntry(config + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR");
        if (!folder.empty())
            return folder;
    }
    return UnderHome("Documents");
}

std::string TemporaryFolder()
{
    std::string folder = AbsoluteFromEnvironment("TMPDIR");
    return folder.empty() ? std::string("/tmp") : folder;
}

}  // namespace platform
