// Where a program of this system finds its shipped data, wherever it was put: beside
// itself ("data/", a folder copied by hand), the installed layout ("../share/mirvale/"
// from bin/, under any prefix), and, only for a program that runs from the build folder it
// was built in, the source tree's data/. An installed program never reads the source tree.
#pragma once

#include <string>

namespace platform {

// The folder of the running executable (from /proc/self/exe), without a trailing "/";
// empty when the system does not tell.
std::string ExecutableFolder();

// Whether the folder of a running executable lies inside the build folder this code was
// compiled for: the nearest folder above it with CMake's cache is that build folder.
bool RunsFromBuildFolder(const std::string& executableFolder);

// The data folder for an executable in that folder, with a trailing "/": the first of the
// places above that exists, else the one beside the executable.
std::string ShippedDataFolder(const std::string& executableFolder);

}  // namespace platform
