#include "platform/install_layout.h"

#include <filesystem>

namespace platform {

namespace {

namespace fs = std::filesystem;

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

std::string ExecutableFolder()
{
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}

bool RunsFromBuildFolder(const std::string& executableFolder)
{
#ifdef MIRVALE_BUILD_DIR
    // The build folder is the nearest folder above the executable that holds CMake's cache;
    // only then is the build folder itself looked at, so that an installed program touches
    // nothing of the tree it was built in.
    std::error_code error;
    fs::path folder = fs::canonical(executableFolder.empty() ? "." : executableFolder, error);
    if (error || executableFolder.empty())
        return false;
    for (;; folder = folder.parent_path()) {
        if (fs::is_regular_file(folder / "CMakeCache.txt", error))
            return fs::equivalent(folder, MIRVALE_BUILD_DIR, error) && !error;
        if (folder == folder.root_path() || folder.empty())
            return false;
    }
#else
    (void)executableFolder;
    return false;
#endif
}

std::string ShippedDataFolder(const std::string& executableFolder)
{
    const std::string folder = WithSlash(executableFolder);
    const std::string beside = folder + "data/";
    if (IsFolder(beside))
        return beside;
    const std::string installed = (fs::path(folder) / "../share/mirvale/").lexically_normal().string();
    if (IsFolder(installed))
        return installed;
#ifdef MIRVALE_SOURCE_DATA_DIR
    if (RunsFromBuildFolder(executableFolder) && IsFolder(MIRVALE_SOURCE_DATA_DIR))
        return WithSlash(MIRVALE_SOURCE_DATA_DIR);
#endif
    return beside;
}

}  // namespace platform
