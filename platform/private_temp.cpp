#include "platform/private_temp.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string& FolderPath()
{
    static std::string folder;
    return folder;
}

void RemoveFolderAtExit()
{
    const std::string& folder = FolderPath();
    if (folder.empty())
        return;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                ::unlink((folder + name).c_str());
        }
        ::closedir(dir);
    }
    ::rmdir(folder.c_str());
}

}  // namespace

std::string PrivateTempFolder()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = base != nullptr && base[0] == '/' ? base : "/tmp";
        if (pattern.back() != '/')
            pattern += '/';
        pattern += "mirval-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        FolderPath() = pattern + "/";
        std::atexit(&RemoveFolderAtExit);
    });
    return FolderPath();
}

std::string CreateUniqueFile(const std::string& folder, const std::string& name)
{
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos)
        return std::string();
    const std::string::size_type dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    for (int n = 0; n < 10000; ++n) {
        const std::string path = prefix + (n == 0 ? name : stem + "-" + std::to_string(n) + extension);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST)
            return std::string();
    }
    return std::string();
}

bool RestrictToOwner(const std::string& path)
{
    return ::chmod(path.c_str(), 0600) == 0;
}

}  // namespace platform
