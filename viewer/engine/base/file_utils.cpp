#include "viewer/engine/base/file_utils.h"

#include "viewer/engine/base/file_search.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/base/xml_config.h"

#include "platform/file_system.h"
#include "platform/folder_listing.h"
#include "platform/shell_open.h"
#include "platform/user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

void CheckDeleteFile(const std::string& fileName, bool warn)
{
    if (platform::DeleteFile(fileName))
        return;
    std::string message = "Cannot delete file \"" + fileName + "\"";
    if (warn)
        OnWarning(wtMinor, "File", message);
    else
        throw Exception(message);
}

std::string FileNameAutoInc(const std::string& pattern)
{
    for (std::int32_t i = 0;; ++i) {
        std::string name = Format(pattern, {i});
        if (!platform::PathExists(name))
            return name;
        if (i == INT32_MAX)
            throw Exception("No free file name for \"" + pattern + "\"");
    }
}

namespace {

bool IsExecutableFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string PathFileSearch(const std::string& fileName, bool)
{
    if (fileName.empty())
        return std::string();
    const char* path = std::getenv("PATH");
    if (!path)
        return std::string();
    std::string_view rest(path);
    for (;;) {
        std::size_t colon = rest.find(':');
        std::string entry(rest.substr(0, colon));
        if (entry.size() > 1 && entry.front() == '"' && entry.back() == '"')
            entry = entry.substr(1, entry.size() - 2);
        // Empty and relative entries stand for the current folder: skipped.
        if (!entry.empty() && entry[0] == '/') {
            std::string candidate = InclPathDelim(entry) + fileName;
            if (IsExecutableFile(candidate))
                return candidate;
        }
        if (colon == std::string_view::npos)
            return std::string();
        rest.remove_prefix(colon + 1);
    }
}

// ---------------------------------------------------------------------------
// Temporary files

namespace {

class TPrivateTempFolder {
public:
    ~TPrivateTempFolder()
    {
        if (m_folder.empty())
            return;
        platform::FolderListing listing;
        std::vector<std::string> names;
        if (listing.Open(m_folder)) {
            platform::FolderEntry entry;
            while (listing.Next(entry))
                if (!entry.isFolder)
                    names.push_back(entry.name);
        }
        listing.Close();
        for (const std::string& name : names)
            platform::DeleteFile(m_folder + name);
        platform::RemoveEmptyDirectory(m_folder);
    }

    const std::string& Folder()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_folder.empty()) {
            std::string pattern = InclPathDelim(platform::TemporaryFolder()) + "zidari-XXXXXX";
            std::vector<char> buffer(pattern.begin(), pattern.end());
            buffer.push_back('\0');
            if (!::mkdtemp(buffer.data()))
                throw Exception("Cannot create a temporary folder in \"" + platform::TemporaryFolder()
                                + "\": " + std::strerror(errno));
            m_folder = InclPathDelim(buffer.data());
        }
        return m_folder;
    }

private:
    std::mutex m_mutex;
    std::string m_folder;
};

TPrivateTempFolder& TempFolder()
{
    static TPrivateTempFolder folder;
    return folder;
}

}  // namespace

std::string PrivateTempFolder()
{
    return TempFolder().Folder();
}

std::string GetTempFname()
{
    std::string prefix = ApplicationName();
    std::string pattern = PrivateTempFolder() + prefix + "XXXXXX.tmp";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = ::mkstemps(buffer.data(), 4);
    if (fd < 0)
        throw Exception("Temporary file \"" + pattern + "\" cannot be created: " + std::strerror(errno));
    ::close(fd);
    return std::string(buffer.data());
}

std::string GetTempFnamePrefix()
{
    std::string prefix = GetTempFname() + "_" + IntToStr(Random(2147483647)) + "_";
    TFileInfo info;
    if (FindFirstFile(prefix + "*", info))
        throw Exception("Failed to generate unique temporary file prefix \"" + prefix + "\": filename \""
                        + info.AbsoluteName + "\" already exists");
    return prefix;
}

// ---------------------------------------------------------------------------
// Opening documents

bool OpenDocument(const std::string& pathOrUrl)
{
    if (pathOrUrl.empty())
        return false;
    std::string protocol = URIProtocol(pathOrUrl);
    if (protocol == "http" || protocol == "https")
        return platform::ShellOpen(pathOrUrl);
    if (!protocol.empty() && protocol != "file")
        return false;
    std::string fileName = URIToFilenameSafe(pathOrUrl);
    if (fileName.empty())
        return false;
    struct stat st;
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // An executable, or a desktop entry (which names a program to start), is not a document.
    if ((st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 || IsSuffix(".desktop", fileName, true))
        return false;
    char* absolute = ::realpath(fileName.c_str(), nullptr);
    if (!absolute)
        return false;
    std::string target = absolute;
    std::free(absolute);
    return platform::ShellOpen(target);
}

// ---------------------------------------------------------------------------
// Command line

void TParameters::Init(int argc, const char* const* argv)
{
    Clear();
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0)
        Add(std::string(buffer, static_cast<std::size_t>(n)));
    else
        Add(argc > 0 && argv[0] ? argv[0] : "");
    for (int i = 1; i < argc; ++i)
        Add(argv[i] ? argv[i] : "");
}

TParameters& Parameters()
{
    static TParameters& parameters = *[] {
        static TParameters p;
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        std::size_t start = 0;
        while (start < all.size()) {
            std::size_t end = all.find('\0', start);
            if (end == std::string::npos)
                end = all.size();
            args.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        p.Init(static_cast<int>(argv.size()), argv.data());
        return &p;
    }();
    return parameters;
}

TZidariConfig& Config()
{
    static TZidariConfig config;
    return config;
}
