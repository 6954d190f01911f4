// Listing files by mask in a local folder given as a file name or a "file"
// URL, optionally recursing into subfolders, and the two searches built on
// it. Other protocols cannot be searched: they are logged and give nothing.
#pragma once

#include "viewer/engine/base/core_utils.h"

#include <cstdint>
#include <functional>
#include <string>

struct TFileInfo {
    std::string Name;  // without folder
    std::string AbsoluteName;  // folder with its trailing "/", then Name
    std::string URL;  // FilenameToURISafe(AbsoluteName)
    bool Directory = false;
    std::int64_t Size = 0;
};

using TFindFilesOptions = unsigned;
inline constexpr TFindFilesOptions ffRecursive = 1;  // also search subfolders
inline constexpr TFindFilesOptions ffDirContentsLast = 2;  // with ffRecursive: subfolders' contents first
inline constexpr TFindFilesOptions ffReadAllFirst = 4;  // collect every entry, then call back

using TFoundFileProc = void (*)(const TFileInfo& fileInfo, void* data);
using TFoundFileMethod = std::function<void(const TFileInfo& fileInfo)>;

// Whether the name matches the mask of "*" (any run) and "?" (one byte).
bool MatchesMask(std::string_view name, std::string_view mask);

// Reports every entry of the folder whose name matches the mask (folders
// too, "." and ".." among them, with findDirectories) and returns the
// count. A folder that does not exist gives nothing. Subfolders are
// entered with ffRecursive, except hidden ones (name starting with ".")
// and symbolic links, which could lead round in a loop. Errors of the
// callback end the search and pass on.
std::int32_t FindFiles(const std::string& path, const std::string& mask, bool findDirectories, TFoundFileProc callback,
                       void* data, TFindFilesOptions options);
std::int32_t FindFiles(const std::string& path, const std::string& mask, bool findDirectories,
                       const TFoundFileMethod& callback, TFindFilesOptions options);
// The path and the mask taken from one text (ExtractURIPath, ExtractURIName).
std::int32_t FindFiles(const std::string& pathAndMask, bool findDirectories, TFoundFileProc callback, void* data,
                       TFindFilesOptions options);
std::int32_t FindFiles(const std::string& pathAndMask, bool findDirectories, const TFoundFileMethod& callback,
                       TFindFilesOptions options);

// The first entry matching, folders included.
bool FindFirstFile(const std::string& pathAndMask, TFileInfo& fileInfo);

// Whether the file base exists in the folder path (ending with "/"), or one
// whose name differs only in letter case, whose name then is newBase. A
// folder of another protocol than "file" is assumed to hold it.
bool SearchFileHard(const std::string& path, const std::string& base, std::string& newBase);
