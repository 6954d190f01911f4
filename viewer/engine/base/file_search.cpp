#include "viewer/engine/base/file_search.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/urls.h"

#include "platform/file_system.h"
#include "platform/folder_listing.h"

#include <sys/stat.h>
#include <vector>

namespace {

// Stops a FindFirstFile search at its first entry.
class BreakFindFirstFile : public TCodeBreaker {
public:
    explicit BreakFindFirstFile(const TFileInfo& info) : FileInfo(info) { }
    const char* ClassName() const override { return "BreakFindFirstFile"; }
    TFileInfo FileInfo;
};

// Stops a SearchFileHard search at the first name that matches.
ZIDARI_BREAKER_CLASS(BreakSearchFileHard, TCodeBreaker);

class TSearchFileHard {
public:
    explicit TSearchFileHard(const std::string& base) : m_base(AnsiLowerCase(base)) { }
    void Found(const TFileInfo& info)
    {
        if (AnsiLowerCase(info.Name) == m_base) {
            NewBase = info.Name;
            throw BreakSearchFileHard();
        }
    }
    std::string NewBase;

private:
    std::string m_base;
};

// The folder with its trailing "/"; an empty name is the current folder.
std::string FolderWithDelim(const std::string& folder)
{
    return folder.empty() ? std::string("./") : InclPathDelim(folder);
}

struct TEntry {
    std::string name;
    bool isFolder;
};

void FillInfo(TFileInfo& info, const std::string& folder, const std::string& name, bool isFolder)
{
    info.Name = name;
    info.AbsoluteName = folder + name;
    info.URL = FilenameToURISafe(info.AbsoluteName);
    info.Directory = isFolder;
    struct stat st;
    info.Size = ::stat(info.AbsoluteName.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

std::vector<TEntry> ListFolder(const std::string& folder)
{
    std::vector<TEntry> entries;
    platform::FolderListing listing;
    if (!listing.Open(folder))
        return entries;
    platform::FolderEntry entry;
    while (listing.Next(entry))
        entries.push_back({entry.name, entry.isFolder});
    return entries;
}

class TFinder {
public:
    TFinder(const std::string& mask, bool findDirectories, const TFoundFileMethod& callback, TFindFilesOptions options)
        : m_mask(mask), m_findDirectories(findDirectories), m_callback(callback), m_options(options)
    {
    }

    std::int32_t Search(const std::string& path)
    {
        if (m_options & ffRecursive)
            return Recursive(path);
        return OwnEntries(path);
    }

private:
    std::int32_t OwnEntries(const std::string& path)
    {
        std::string protocol = URIProtocol(path);
        if (!protocol.empty() && protocol != "file") {
            WritelnLogFormat("FindFiles", "Searching inside filesystem with protocol %s not possible", {protocol});
            return 0;
        }
        std::string folder = FolderWithDelim(URIToFilenameSafe(path));
        if (!platform::IsDirectory(folder))
            return 0;
        std::int32_t count = 0;
        TFileInfo info;
        if (m_findDirectories) {
            for (const char* special : {".", ".."}) {
                if (MatchesMask(special, m_mask)) {
                    FillInfo(info, folder, special, true);
                    ++count;
                    m_callback(info);
                }
            }
        }
        for (const TEntry& e : ListFolder(folder)) {
            if (e.isFolder && !m_findDirectories)
                continue;
            if (!MatchesMask(e.name, m_mask))
                continue;
            FillInfo(info, folder, e.name, e.isFolder);
            ++count;
            m_callback(info);
        }
        return count;
    }

    std::int32_t Subfolders(const std::string& path)
    {
        std::string protocol = URIProtocol(path);
        if (!protocol.empty() && protocol != "file") {
            WritelnLogFormat("FindFiles", "Searching inside subdirectories with protocol %s not possible", {protocol});
            return 0;
        }
        std::string folder = FolderWithDelim(protocol.empty() ? path : URIToFilenameSafe(path));
        std::int32_t count = 0;
        for (const TEntry& e : ListFolder(folder)) {
            if (!e.isFolder || SpecialDirName(e.name) || e.name[0] == '.')
                continue;
            struct stat st;
            if (::lstat((folder + e.name).c_str(), &st) != 0 || S_ISLNK(st.st_mode))
                continue;
            count += Recursive(FilenameToURISafe(folder + e.name));
        }
        return count;
    }

    std::int32_t Recursive(const std::string& path)
    {
        if (m_options & ffDirContentsLast) {
            std::int32_t count = Subfolders(path);
            return count + OwnEntries(path);
        }
        std::int32_t count = OwnEntries(path);
        return count + Subfolders(path);
    }

    std::string m_mask;
    bool m_findDirectories;
    const TFoundFileMethod& m_callback;
    TFindFilesOptions m_options;
};

}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask)
{
    // Greedy matching with one backtrack point for the last "*".
    std::size_t n = 0, m = 0;
    std::size_t starM = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

std::int32_t FindFiles(const std::string& path, const std::string& mask, bool findDirectories,
                       const TFoundFileMethod& callback, TFindFilesOptions options)
{
    if (options & ffReadAllFirst) {
        std::vector<TFileInfo> collected;
        TFoundFileMethod collect = [&collected](const TFileInfo& info) { collected.push_back(info); };
        std::int32_t count = TFinder(mask, findDirectories, collect, options).Search(path);
        for (const TFileInfo& info : collected)
            callback(info);
        return count;
    }
    return TFinder(mask, findDirectories, callback, options).Search(path);
}

std::int32_t FindFiles(const std::string& path, const std::string& mask, bool findDirectories, TFoundFileProc callback,
                       void* data, TFindFilesOptions options)
{
    TFoundFileMethod method = [callback, data](const TFileInfo& info) { callback(info, data); };
    return FindFiles(path, mask, findDirectories, method, options);
}

std::int32_t FindFiles(const std::string& pathAndMask, bool findDirectories, TFoundFileProc callback, void* data,
                       TFindFilesOptions options)
{
    return FindFiles(ExtractURIPath(pathAndMask), ExtractURIName(pathAndMask), findDirectories, callback, data,
                     options);
}

std::int32_t FindFiles(const std::string& pathAndMask, bool findDirectories, const TFoundFileMethod& callback,
                       TFindFilesOptions options)
{
    return FindFiles(ExtractURIPath(pathAndMask), ExtractURIName(pathAndMask), findDirectories, callback, options);
}

bool FindFirstFile(const std::string& pathAndMask, TFileInfo& fileInfo)
{
    try {
        FindFiles(
            pathAndMask, true, [](const TFileInfo& info) { throw BreakFindFirstFile(info); }, 0);
    } catch (const BreakFindFirstFile& b) {
        fileInfo = b.FileInfo;
        return true;
    }
    return false;
}

bool SearchFileHard(const std::string& path, const std::string& base, std::string& newBase)
{
    newBase = base;
    std::string folder = path;
    std::string protocol = URIProtocol(path);
    if (protocol == "file")
        folder = URIToFilenameSafe(path);
    else if (!protocol.empty())
        return true;
    if (!folder.empty())
        folder = InclPathDelim(folder);
    if (platform::PathExists(folder + base) && !platform::IsDirectory(folder + base))
        return true;
    TSearchFileHard search(base);
    try {
        FindFiles(
            folder, "*", false, [&search](const TFileInfo& info) { search.Found(info); }, 0);
    } catch (const BreakSearchFileHard&) {
        newBase = search.NewBase;
        return true;
    }
    return false;
}
