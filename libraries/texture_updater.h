#pragma once
// The online update of the downloadable texture libraries. The update server lists the
// library files for a country; each is fetched next to its installed copy and compared
// by pages and revisions, and every library, logo and texture that is new or newer is
// queued. On the user's word the queued files are fetched, checked, told to the server's
// statistics and moved into the shared texture folder, and the library is rebuilt.
// Everything goes through plain HTTP GETs of DownloadFileWithTimeout.

#include <functional>
#include <vector>

#include "foundation/http_download.h"
#include "foundation/string_w.h"

class CPlTextureLibrary;

// One queued file.
struct CPlUpdItem {
    CPlStringW DownloadTarget;  // the install target followed by ".new"
    CPlStringW InstallTarget;  // the final full path
    CPlStringW Address;  // "host[:port]/path"; empty when the file is downloaded already
};

// One section of the texture-list reply that names a library file.
struct SPlTextureListEntry {
    CPlStringW Host;
    int Port = 80;
    CPlStringW Path;  // from the first "/" on
    CPlStringW FileName;  // after the last "/"
};

// Splits "host[:port]/path" at its first "/". False without a "/", with an empty host or
// with a port that is not a number from 1 to 65535; port 80 when none is given.
bool SplitDownloadAddress(const CPlStringW& address, CPlStringW& host, int& port, CPlStringW& path);
// A name that may stand alone in a folder: not empty, not "." or "..", without "/", "\"
// or ":".
bool IsPlainFileName(const CPlStringW& name);
// The sections of a texture-list reply, in order; sections without a "/", with a bad
// address or without a plain file name are left out.
std::vector<SPlTextureListEntry> ReadTextureList(const CPlStringW& path);

class CPlTextureLibraryUpdater {
public:
    // text, progress (0 to 100, or -1 when the line carries none), user data.
    using ProgressCallback = std::function<bool(const CPlStringW& text, double progress, void* userData)>;

    CPlTextureLibraryUpdater();

    void SetProgressCallback(ProgressCallback callback, void* userData);
    // The callback's answer; true without one.
    bool Report(const CPlStringW& text, double progress = -1);

    // Asks the update server for the country's library files and queues what is new or
    // newer; true when something was queued.
    bool CheckForUpdates(const CPlStringW& country);
    // Fetches the queued files, checks them, moves them into place and rebuilds the
    // library; true only when all of that succeeded.
    [[nodiscard]] bool DownloadAndInstall();
    // Appends the item unless one with the same install target is queued.
    void AddItem(const CPlUpdItem& item);
    // Ends the running step at once, from any thread: its transfer stops, its partial
    // file goes and nothing is installed; the step returns false.
    void Cancel() { m_run.Cancel(); }

    // How long each step may take as a whole, however many hosts it asks: the check of
    // the libraries, and the download and installation of the queued files.
    int checkRunTimeoutMs = 60000;
    int installRunTimeoutMs = 600000;

    const std::vector<CPlUpdItem>& Queue() const { return m_queue; }
    const CPlStringW& Country() const { return m_country; }

    // What rebuilds the process-wide library after an installation (by default
    // GetTextureLibrary()->Build()); a dialog that runs the updater on a worker thread
    // has it done on its own thread.
    std::function<void()> rebuildLibrary;

private:
    // Queues the library's logos and the textures it needs; host and folder are where
    // the library file came from.
    void QueueLibraryFiles(const SPlTextureListEntry& entry, bool changed, const CPlTextureLibrary& fresh,
                           CPlTextureLibrary& current);
    // The address of a file of the shared folder beside the library file, or empty when
    // the file lies outside that folder.
    CPlStringW SharedFileAddress(const SPlTextureListEntry& entry, const CPlStringW& file) const;
    // A downloaded file is fit to install: a library with a page, or a picture that decodes.
    static bool IsInstallable(const CPlUpdItem& item);

    std::vector<CPlUpdItem> m_queue;
    CPlStringW m_country;
    CPlDownloadRun m_run;
    ProgressCallback m_callback;
    void* m_userData = nullptr;
};
