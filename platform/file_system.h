// Files and folders on Linux: plain functions over UTF-8 paths with "/".
// Failures are reported by the result only; errno is left as the system set it.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Something (file, folder or other entry) exists at the path.
bool PathExists(const std::string& path);

// A folder exists at the path (symbolic links are followed).
bool IsDirectory(const std::string& path);

// A regular file exists at the path (symbolic links are followed): no folder, pipe or
// device, which reading or copying would fail on or wait for. Nothing is opened.
bool IsRegularFile(const std::string& path);

// A file exists at the path that is not to be replaced: the user may not write it, or
// nobody may (no write permission at all, as a file marked read-only has), which holds
// for a user who may write anything as well. False for a missing file.
bool IsReadOnlyFile(const std::string& path);

// Creates the folder and every missing folder above it; existing levels are
// left alone. True when a folder exists at the path afterwards.
bool MakeDirectoryPath(const std::string& path);

// Removes the folder when it is empty.
bool RemoveEmptyDirectory(const std::string& path);

// Copies a regular file, replacing an existing target. The copy is written
// beside the target and renamed over it, so readers never see half a file
// and a failed copy leaves the old target in place.
[[nodiscard]] bool CopyFileReplacing(const std::string& source, const std::string& target);

// Renames the file, replacing an existing target; across file systems it is
// copied (keeping its modification time) and the source removed.
[[nodiscard]] bool MoveFileReplacing(const std::string& source, const std::string& target);

// Removes a file (not a folder).
bool DeleteFile(const std::string& path);

// Last modification in seconds since 1970-01-01; 0 when the path cannot be
// examined. Keeps no state, so any thread may call it.
std::int64_t LastWriteTime(const std::string& path);

// Last modification in nanoseconds since 1970-01-01 and the size in bytes, so that
// a rewrite within the same second is seen; false when the path cannot be examined.
bool LastWriteStamp(const std::string& path, std::int64_t& nanoseconds, std::int64_t& size);

// The path under the folder that the relative path ("Library.mvl", "Language/countries.ini")
// names, whatever the case of its names on disk, for the files whose names the program
// knows in one case: each name is taken as written when it exists so, else the entry
// of its folder that differs from it only in the case of ASCII letters (the first in
// byte order when there are several). Where no entry matches, the rest of the path
// stays as written, so the caller fails on it as it would have.
std::string PathInAnyCase(const std::string& folder, const std::string& relative);

}  // namespace platform
