#include "libraries/texture_updater.h"

#include "drawing/pic_buf.h"
#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/file_refs.h"
#include "foundation/http_download.h"
#include "foundation/ini_reader.h"
#include "foundation/log_file.h"
#include "foundation/options.h"
#include "foundation/program_folders.h"
#include "foundation/url_text.h"
#include "libraries/texture_library.h"

namespace {

constexpr int kListTimeoutMs = 20000;
constexpr int kLibraryTimeoutMs = 20000;
constexpr int kFileTimeoutMs = 30000;
constexpr int kStatisticsTimeoutMs = 20000;
constexpr const char16_t* kNewSuffix = u".new";

bool EndsWith(const CPlStringW& text, const char16_t* suffix)
{
    const CPlStringW end(suffix);
    return text.Length() >= end.Length() && text.Mid(text.Length() - end.Length()) == end;
}

CPlStringW FileNameOf(const CPlStringW& path)
{
    return path.ExtractFileName();
}

// Reads the section names of the reply and keeps them.
class CPlSectionCollector : public IPlReadIniClient {
public:
    void OnValue(const CPlStringA&, const CPlStringW&, CPlIniFileReader&) override { }
};

}  // namespace

bool SplitDownloadAddress(const CPlStringW& address, CPlStringW& host, int& port, CPlStringW& path)
{
    const int slash = address.FindChar(u'/');
    if (slash <= 0)
        return false;
    CPlStringW server = address.Left(slash);
    path = address.Mid(slash);
    port = kPlDownloadPort;
    const int colon = server.FindChar(u':');
    if (colon >= 0) {
        const CPlStringW digits = server.Mid(colon + 1);
        if (digits.IsEmpty() || digits.Length() > 5)
            return false;
        int value = 0;
        for (int i = 0; i < digits.Length(); ++i) {
            const char16_t c = digits.CharAt(i);
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c - u'0');
        }
        if (value < 1 || value > 65535)
            return false;
        port = value;
        server = server.Left(colon);
    }
    if (server.IsEmpty())
        return false;
    host = server;
    return true;
}

bool IsPlainFileName(const CPlStringW& name)
{
    if (name.IsEmpty() || name == u"." || name == u"..")
        return false;
    return name.FindChar(u'/') < 0 && name.FindChar(u'\\') < 0 && name.FindChar(u':') < 0;
}

std::vector<SPlTextureListEntry> ReadTextureList(const CPlStringW& path)
{
    std::vector<SPlTextureListEntry> entries;
    CPlIniFileReader reader(path, 65001);
    CPlSectionCollector keys;
    if (!reader.ReadFirstSection())
        return entries;
    while (!reader.SectionName.IsEmpty()) {
        // Section names are 8-bit text of the ANSI code page.
        const CPlStringW name = AnsiToWide(reader.SectionName);
        SPlTextureListEntry entry;
        if (SplitDownloadAddress(name, entry.Host, entry.Port, entry.Path)) {
            entry.FileName = FileNameOf(entry.Path);
            if (IsPlainFileName(entry.FileName))
                entries.push_back(entry);
        }
        reader.ReadSection(&keys);
    }
    return entries;
}

CPlTextureLibraryUpdater::CPlTextureLibraryUpdater()
{
    rebuildLibrary = [] { GetTextureLibrary()->Build(); };
}

void CPlTextureLibraryUpdater::SetProgressCallback(ProgressCallback callback, void* userData)
{
    m_callback = std::move(callback);
    m_userData = userData;
}

bool CPlTextureLibraryUpdater::Report(const CPlStringW& text, double progress)
{
    return m_callback ? m_callback(text, progress, m_userData) : true;
}

void CPlTextureLibraryUpdater::AddItem(const CPlUpdItem& item)
{
    for (const CPlUpdItem& queued : m_queue) {
        if (queued.InstallTarget == item.InstallTarget)
            return;
    }
    m_queue.push_back(item);
}

CPlStringW CPlTextureLibraryUpdater::SharedFileAddress(const SPlTextureListEntry& entry, const CPlStringW& file) const
{
    const CPlStringW shared = GetSharedTextureFolder();
    // Whole components only: "../", absolute paths and built-in textures stay outside.
    if (file.IsEmpty() || !IsPathInsideFolder(file, shared) || !IsPathInFolder(file, shared))
        return CPlStringW();
    const CPlStringW relative = MakeStoredPath(file, shared);
    if (relative.Find(u"..") >= 0 || relative.CharAt(0) == u'/')
        return CPlStringW();
    CPlStringW server = entry.Host;
    if (entry.Port != kPlDownloadPort)
        server += u":" + CPlStringW(entry.Port);
    const CPlStringW folderPart = entry.Path.ExtractFolder();
    return server + folderPart + PercentEncodePath(relative);
}

void CPlTextureLibraryUpdater::QueueLibraryFiles(const SPlTextureListEntry& entry, bool changed,
                                                 const CPlTextureLibrary& fresh, CPlTextureLibrary& current)
{
    const CPlStringW installed = GetSharedTextureFolder() + entry.FileName;
    const CPlStringW downloaded = installed + kNewSuffix;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    auto queueFile = [&](const CPlStringW& file) {
        const CPlStringW address = SharedFileAddress(entry, file);
        if (!address.IsEmpty())
            AddItem({file + kNewSuffix, file, address});
    };
    if (changed) {
        AddItem({downloaded, installed, CPlStringW()});
        for (const CPlTextureLibPage& page : fresh.Pages) {
            if (!page.Logo.IsEmpty())
                queueFile(page.Logo);
        }
    } else {
        helper->DeleteFile(downloaded);
    }
    for (const CPlTextureLibPage& page : fresh.Pages) {
        for (const CPlTextureLibItem& item : page.Items) {
            const CPlStringW& texture = item.Appearance.texture;
            if (texture.IsEmpty() || SharedFileAddress(entry, texture).IsEmpty())
                continue;
            const CPlTextureLibItem* old = current.FindItemByTexturePath(texture);
            if (!helper->FileExists(texture) || old == nullptr || item.Revision > old->Revision)
                queueFile(texture);
        }
    }
}

bool CPlTextureLibraryUpdater::CheckForUpdates(const CPlStringW& country)
{
    m_country = country;
    m_run.StartDeadline(checkRunTimeoutMs);
    const CPlOptions* options = CPlOptions::GetInstance();
    IPlAppHelperCallback* helper = CurrentAppHelper();
    Report(u"Getting new texture list from " + options->TextureServer + u", country = " + country);
    const CPlStringW listFile = GetLocalDataFolder() + u"texlist.tmp";
    if (!DownloadFileWithTimeout(options->TextureServer, options->TextureServerPort,
                                 u"/manutex.php?country=" + PercentEncodeQueryValue(country), listFile, kListTimeoutMs,
                                 &m_run)) {
        helper->DeleteFile(listFile);
        Report(u"FAILED");
        return false;
    }
    const std::vector<SPlTextureListEntry> entries = ReadTextureList(listFile);
    helper->DeleteFile(listFile);
    // The libraries are fetched beside their installed copies: on a first run the shared
    // folder is made here.
    const CPlStringW shared = GetSharedTextureFolder();
    helper->CreateFolderPath(shared);
    int received = 0;
    for (const SPlTextureListEntry& entry : entries) {
        const CPlStringW installed = shared + entry.FileName;
        const CPlStringW downloaded = installed + kNewSuffix;
        Report(u"Checking " + entry.FileName);
        if (!DownloadFileWithTimeout(entry.Host, entry.Port, entry.Path, downloaded, kLibraryTimeoutMs, &m_run)) {
            Report(u"FAILED");
            // Cancelled or out of time: what was queued so far goes too.
            if (m_run.Stopped()) {
                m_queue.clear();
                return false;
            }
            continue;
        }
        ++received;
        CPlTextureLibrary fresh;
        fresh.Load(downloaded, true);
        if (fresh.Pages.empty()) {
            helper->DeleteFile(downloaded);
            continue;
        }
        CPlTextureLibrary current;
        if (helper->FileExists(installed))
            current.Load(installed, true);
        bool changed = fresh.PageCount() != current.PageCount();
        for (int i = 0; !changed && i < fresh.PageCount(); ++i)
            changed = fresh.Pages[i].Revision > current.Pages[i].Revision;
        QueueLibraryFiles(entry, changed, fresh, current);
    }
    const int count = static_cast<int>(m_queue.size());
    if (received == 0) {
        Report(u"No files available for your country.");
        return false;
    }
    if (count == 0) {
        Report(u"All files up to date.");
        return false;
    }
    if (count == 1)
        Report(u"There is 1 new file.");
    else {
        CPlStringW text;
        Report(text.Format(u"There are %d new files.", count));
    }
    return true;
}

bool CPlTextureLibraryUpdater::IsInstallable(const CPlUpdItem& item)
{
    if (EndsWith(item.InstallTarget, u".mvtl")) {
        CPlTextureLibrary library;
        library.Load(item.DownloadTarget, true);
        return !library.Pages.empty();
    }
    CPlPicBuf* picture = CreatePicBuf();
    const bool decodes = picture->LoadFromFile(item.DownloadTarget.CStr(), true, true);
    picture->Release();
    return decodes;
}

bool CPlTextureLibraryUpdater::DownloadAndInstall()
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    const CPlOptions* options = CPlOptions::GetInstance();
    m_run.StartDeadline(installRunTimeoutMs);
    const double total = static_cast<double>(m_queue.size());
    int done = 0;
    for (const CPlUpdItem& item : m_queue) {
        if (item.Address.IsEmpty() || helper->FileExists(item.DownloadTarget)) {
            ++done;
            continue;
        }
        CPlStringW host;
        CPlStringW path;
        int port = kPlDownloadPort;
        if (!SplitDownloadAddress(item.Address, host, port, path))
            continue;
        helper->CreateFolderPath(item.DownloadTarget.ExtractFolder());
        Report(u"Downloading " + FileNameOf(path), done / total * 100.0);
        if (!DownloadFileWithTimeout(host, port, path, item.DownloadTarget, kFileTimeoutMs, &m_run)) {
            helper->DeleteFile(item.DownloadTarget);
            Report(u"FAILED");
            return false;
        }
        ++done;
    }
    // Nothing goes into place unless every file that would is fit: a library that has no
    // page or a picture that does not decode is dropped, so that no later run takes it.
    for (const CPlUpdItem& item : m_queue) {
        if (!item.InstallTarget.IsEmpty() && helper->FileExists(item.DownloadTarget) && !IsInstallable(item)) {
            helper->DeleteFile(item.DownloadTarget);
            Report(u"FAILED: " + FileNameOf(item.InstallTarget));
            return false;
        }
    }
    const CPlStringW statisticsFile = GetLocalDataFolder() + u"resp.tmp";
    for (const CPlUpdItem& item : m_queue) {
        if (!helper->FileExists(item.DownloadTarget) || !EndsWith(item.InstallTarget, u".mvtl"))
            continue;
        const CPlStringW query = u"/manutex-libstat.php?country=" + PercentEncodeQueryValue(m_country) + u"&lib="
            + PercentEncodeQueryValue(FileNameOf(item.InstallTarget)) + u"&is_update="
            + (helper->FileExists(item.InstallTarget) ? u"1" : u"0");
        // Only the server counts these calls: what it answers, or that it answers, is no
        // concern of the update.
        static_cast<void>(DownloadFileWithTimeout(options->TextureServer, options->TextureServerPort, query,
                                                  statisticsFile, kStatisticsTimeoutMs, &m_run));
        helper->DeleteFile(statisticsFile);
    }
    // A run cancelled or out of time installs nothing.
    if (m_run.Stopped()) {
        Report(u"FAILED");
        return false;
    }
    Report(u"Copying new files...");
    bool moved = true;
    for (const CPlUpdItem& item : m_queue) {
        if (item.InstallTarget.IsEmpty()) {
            helper->DeleteFile(item.DownloadTarget);
            continue;
        }
        if (!helper->FileExists(item.DownloadTarget)) {
            moved = false;
            continue;
        }
        // rename() replaces the target in one step; a stale thumbnail of it goes too.
        if (!helper->MoveFile(item.DownloadTarget, item.InstallTarget)) {
            LogPrintf("Texture update - cannot move %s\n", WideToUtf8(item.DownloadTarget).c_str());
            moved = false;
            continue;
        }
        const CPlStringW thumbnail = GetThumbnailCacheName(item.InstallTarget);
        if (helper->FileExists(thumbnail))
            helper->DeleteFile(thumbnail);
    }
    if (rebuildLibrary)
        rebuildLibrary();
    if (!moved) {
        Report(u"FAILED");
        return false;
    }
    Report(u"Done", 100);
    return true;
}
