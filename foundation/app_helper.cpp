#include "foundation/app_helper.h"

#include <atomic>

#include "foundation/code_page.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/folder_listing.h"

namespace {

// Paths reach the file system as UTF-8 (the ANSI code page would garble every
// name outside Windows-1252).
std::string DiskPath(const CPlStringW& path)
{
    return WideToUtf8(path);
}

// The interface with nothing overridden, serving until an implementation is installed.
class CPlAppHelperDefaults final : public IPlAppHelperCallback { };

std::atomic<IPlAppHelperCallback*> g_installed {nullptr};

// The portable name test: case ignored, "*" only as the whole extension (or ".*") and,
// in the title, as the end of a prefix.
bool MatchesPattern(const CPlStringW& name, const CPlStringW& titlePattern, const CPlStringW& extensionPattern)
{
    if (!extensionPattern.IsEmpty() && extensionPattern != u"*" && extensionPattern != u".*") {
        if (name.ExtractExtension().Lower() != extensionPattern)
            return false;
    }
    if (!titlePattern.IsEmpty() && titlePattern != u"*") {
        CPlStringW title = name.ExtractFileTitle().Lower();
        int star = titlePattern.FindChar(u'*');
        if (star >= 0) {
            if (title.Length() < star || title.Left(star) != titlePattern.Left(star))
                return false;
        } else if (title != titlePattern) {
            return false;
        }
    }
    return true;
}

}  // namespace

void SetAppHelperCallback(IPlAppHelperCallback* helper)
{
    g_installed.store(helper, std::memory_order_release);
}

IPlAppHelperCallback* CurrentAppHelper()
{
    if (IPlAppHelperCallback* installed = g_installed.load(std::memory_order_acquire))
        return installed;
    static CPlAppHelperDefaults defaults;
    return &defaults;
}

bool IPlAppHelperCallback::Hook0()
{
    return false;
}

int IPlAppHelperCallback::ShowMessageBox(const CPlStringW&, const CPlStringW&, int, void*)
{
    return kPlMsgResultNoBox;
}

void IPlAppHelperCallback::ShellOpen(const char16_t*) { }

void IPlAppHelperCallback::Hook3() { }

uint32_t IPlAppHelperCallback::GetTickCount()
{
    return 0;
}

void IPlAppHelperCallback::GetCursorPlanPos(double&, double&) { }

bool IPlAppHelperCallback::IsMouseButtonDown(int)
{
    return false;
}

bool IPlAppHelperCallback::Hook7()
{
    return false;
}

bool IPlAppHelperCallback::Hook8(uint8_t&, uint8_t&, uint8_t&)
{
    return false;
}

CPlStringA IPlAppHelperCallback::WideToNarrow(const CPlStringW& text)
{
    return WideToAnsi(text);
}

CPlStringW IPlAppHelperCallback::NarrowToWide(const CPlStringA& text)
{
    return AnsiToWide(text);
}

std::FILE* IPlAppHelperCallback::OpenFile(const CPlStringW& path, bool write)
{
    // Exact case: "x.TXT" is a byte stream.
    bool text = path.ExtractExtension() == u".txt";
    return platform::OpenFileStream(DiskPath(path), write, text);
}

bool IPlAppHelperCallback::FileExists(const CPlStringW& path)
{
    return platform::PathExists(DiskPath(path));
}

bool IPlAppHelperCallback::DirectoryExists(const CPlStringW& path)
{
    return platform::IsDirectory(DiskPath(path));
}

void IPlAppHelperCallback::CreateFolderPath(const CPlStringW&) { }

void IPlAppHelperCallback::RemoveFolder(const CPlStringW& path)
{
    platform::RemoveEmptyDirectory(DiskPath(path));
}

bool IPlAppHelperCallback::CopyFile(const CPlStringW&, const CPlStringW&)
{
    return false;
}

bool IPlAppHelperCallback::MoveFile(const CPlStringW& source, const CPlStringW& target)
{
    std::string from = DiskPath(source);
    std::string to = DiskPath(target);
    return !from.empty() && !to.empty() && std::rename(from.c_str(), to.c_str()) == 0;
}

bool IPlAppHelperCallback::DeleteFile(const CPlStringW& path)
{
    return platform::DeleteFile(DiskPath(path));
}

int IPlAppHelperCallback::GetFileTime(const CPlStringW& path)
{
    return static_cast<int>(platform::LastWriteTime(DiskPath(path)));
}

bool IPlAppHelperCallback::FindFirst(const CPlStringW& path, bool includeFolders, SPlSearchRec& record)
{
    record.Pattern = path;
    record.Handle = nullptr;
    auto* listing = new platform::FolderListing;
    if (!listing->Open(DiskPath(path.ExtractFolder()))) {
        delete listing;
        return false;
    }
    record.Handle = listing;
    // The portable pair shares the listing, so this search's own FindNext is used.
    if (!IPlAppHelperCallback::FindNext(includeFolders, record)) {
        IPlAppHelperCallback::FindClose(record);
        return false;
    }
    return true;
}

bool IPlAppHelperCallback::FindNext(bool includeFolders, SPlSearchRec& record)
{
    auto* listing = static_cast<platform::FolderListing*>(record.Handle);
    if (listing == nullptr)
        return false;
    CPlStringW extensionPattern = record.Pattern.ExtractExtension().Lower();
    CPlStringW titlePattern = record.Pattern.ExtractFileTitle().Lower();
    platform::FolderEntry entry;
    while (listing->Next(entry)) {
        if (entry.isFolder && !includeFolders)
            continue;
        CPlStringW name = Utf8ToWide(entry.name);
        if (!MatchesPattern(name, titlePattern, extensionPattern))
            continue;
        record.Name = name;
        record.IsFolder = entry.isFolder;
        return true;
    }
    return false;
}

void IPlAppHelperCallback::FindClose(SPlSearchRec& record)
{
    delete static_cast<platform::FolderListing*>(record.Handle);
    record.Handle = nullptr;
}

CPlStringW IPlAppHelperCallback::GetLocalAppDataFolder()
{
    return CPlStringW();
}

CPlStringW IPlAppHelperCallback::GetCommonAppDataFolder()
{
    return GetLocalAppDataFolder();
}

CPlStringW IPlAppHelperCallback::GetDocumentsFolder()
{
    return CPlStringW();
}
