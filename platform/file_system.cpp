#include "platform/file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/descriptor_io.h"
#include "platform/folder_listing.h"

namespace platform {

namespace {

bool CopyContents(int from, int to)
{
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        ssize_t got = ReadResumingInterrupts(from, buffer.data(), buffer.size());
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!WriteAll(to, buffer.data(), static_cast<size_t>(got)))
            return false;
    }
}

// Copies source to target through a temporary file beside the target.
// keepTimes: the copy takes the source's access and modification times.
bool CopyRegularFile(const std::string& source, const std::string& target, bool keepTimes)
{
    struct stat info;
    int from = OpenRegularFileForReading(source, info);
    if (from < 0)
        return false;
    std::string temporary = target + ".XXXXXX";
    int to = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (to < 0) {
        ::close(from);
        return false;
    }
    bool ok = CopyContents(from, to) && ::fchmod(to, info.st_mode & 07777) == 0;
    if (ok && keepTimes) {
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ok = ::futimens(to, times) == 0;
    }
    ::close(from);
    if (::close(to) != 0)
        ok = false;
    if (ok)
        ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

}  // namespace

bool PathExists(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsReadOnlyFile(const std::string& path)
{
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool MakeDirectoryPath(const std::string& path)
{
    if (path.empty())
        return false;
    // Every level from the left, then the whole path; a level that cannot be
    // made simply makes the levels below it fail too.
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (slash == 0)
            continue;
        std::string level = path.substr(0, slash);
        if (!PathExists(level))
            ::mkdir(level.c_str(), 0777);
    }
    if (!PathExists(path))
        ::mkdir(path.c_str(), 0777);
    return IsDirectory(path);
}

bool RemoveEmptyDirectory(const std::string& path)
{
    return !path.empty() && ::rmdir(path.c_str()) == 0;
}

bool CopyFileReplacing(const std::string& source, const std::string& target)
{
    if (source.empty() || target.empty())
        return false;
    return CopyRegularFile(source, target, false);
}

bool MoveFileReplacing(const std::string& source, const std::string& target)
{
    if (source.empty() || target.empty())
        return false;
    if (::rename(source.c_str(), target.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    if (!CopyRegularFile(source, target, true))
        return false;
    return ::unlink(source.c_str()) == 0;
}

bool DeleteFile(const std::string& path)
{
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

std::int64_t LastWriteTime(const std::string& path)
{
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return 0;
    return static_cast<std::int64_t>(info.st_mtim.tv_sec);
}

bool LastWriteStamp(const std::string& path, std::int64_t& nanoseconds, std::int64_t& size)
{
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return false;
    nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    size = static_cast<std::int64_t>(info.st_size);
    return true;
}

namespace {

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The entry of the folder named like the name but for case; empty when there is none.
std::string EntryInAnyCase(const std::string& folder, const std::string& name)
{
    FolderListing listing;
    if (!listing.Open(folder.empty() ? std::string(".") : folder))
        return {};
    std::string found;
    FolderEntry entry;
    while (listing.Next(entry)) {
        if (EqualsIgnoringAsciiCase(entry.name, name) && (found.empty() || entry.name < found))
            found = entry.name;
    }
    return found;
}

}  // namespace

std::string PathInAnyCase(const std::string& folder, const std::string& relative)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    std::size_t start = 0;
    while (start < relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        std::string name = relative.substr(start, end - start);
        if (!name.empty() && name != "." && name != ".." && !PathExists(path + name)) {
            std::string found = EntryInAnyCase(path, name);
            if (found.empty())
                return path + relative.substr(start);
            name = found;
        }
        path += name;
        if (end < relative.size())
            path += '/';
        start = end + 1;
    }
    return path;
}

}  // namespace platform
