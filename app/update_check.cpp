// The update check: asks the update server whether a newer version exists, on demand
// from the Help menu and automatically every few days after start-up, tells the user and
// offers the download page; a check that got an answer also looks for texture library
// updates for the user's country.

#include <cstdio>
#include <string>

#include "app/app_helper_vcl.h"
#include "app/main_window.h"
#include "app/version_reply.h"
#include "core/application_core.h"
#include "foundation/code_page.h"
#include "foundation/http_download.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"
#include "libraries/texture_download_form.h"
#include "libraries/texture_library_form.h"
#include "platform/private_temp.h"

namespace {

constexpr int kVersionTimeoutMs = 15000;
constexpr const char16_t* kVersionPath = u"/version.txt";
constexpr const char* kReplyFileName = "MVVer.tmp";

// The reply file's bytes, at most one more than a reply may have.
bool ReadReplyFile(const std::string& path, std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bytes.resize(kPlMaxVersionReplyBytes + 1);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return true;
}

}  // namespace

void TForm1::CheckforNewVersion1Click()
{
    CheckForNewVersion(true);
}

bool TForm1::CheckForNewVersion(bool manual)
{
    CPlOptions& options = *CPlOptions::GetInstance();
    const int today = DayNumber();
    if (!manual
        && (options.AutoCheckVersionInterval <= 0
            || today - options.AutoCheckNewVersionLast < options.AutoCheckVersionInterval))
        return false;
    const bool firstCheck = options.AutoCheckNewVersionLast == 0;
    options.AutoCheckNewVersionLast = today;

    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const CPlStringW caption = texts.GetText(texts.FindSection("MainMenu"), 81, u"Check for New Version");
    if (!manual && firstCheck) {
        const int answer = m_helper->ShowMessageBox(
            texts.GetMessageText(113,
                                 u"Do you want Mirvale to connect to Internet and check for the new program version?\n"
                                 u"No data is sent from your computer."),
            caption, kPlMsgIconQuestion | kPlMsgYesNo, this);
        if (answer != kPlMsgResultYes) {
            // Automatic checks stay off; the number of days is kept for the options dialog.
            if (options.AutoCheckVersionInterval > 0)
                options.AutoCheckVersionInterval = -options.AutoCheckVersionInterval;
            return false;
        }
    }

    SetStatusText(texts.GetMessageText(108, u"Checking for new version of Mirvale..."));
    setCursor(Qt::WaitCursor);

    CPlUpdateVersionInfo info;
    const std::string folder = platform::PrivateTempFolder();
    if (!folder.empty()) {
        const std::string replyPath = folder + kReplyFileName;
        const CPlStringW reply = Utf8ToWide(CPlStringA(replyPath));
        std::remove(replyPath.c_str());
        // What counts is the file, not the download's own answer.
        static_cast<void>(DownloadFileWithTimeout(options.UpdateServer, options.UpdateServerPort, kVersionPath, reply,
                                                  kVersionTimeoutMs));
        std::string bytes;
        if (ReadReplyFile(replyPath, bytes) && !ReadVersionReply(bytes, texts.GetLanguageId(), info))
            LogPrintf("Version check - the reply is longer than %u bytes\n", unsigned(kPlMaxVersionReplyBytes));
        std::remove(replyPath.c_str());
    }

    if (info.VersionNum == 0) {
        if (manual)
            m_helper->ShowMessageBox(texts.GetMessageText(109, u"Error while connecting to Internet."), caption,
                                     kPlMsgIconError, this);
    } else if (info.VersionNum <= kPlProgramVersionNumber) {
        if (manual)
            m_helper->ShowMessageBox(texts.GetMessageText(110, u"No newer Mirvale version available."), caption,
                                     kPlMsgIconInformation, this);
    } else {
        CPlStringW text =
            texts.GetMessageText(111, u"New version of Mirvale available") + u": " + info.VersionTxt + u"  \n\n";
        if (info.MajorVersionNum > kPlProgramVersionNumber && info.MajorVersionNum < info.VersionNum
            && !info.MajorVersionDesc.IsEmpty())
            text += info.MajorVersionDesc + u"\n";
        text += info.Description + u"\n\n"
            + texts.GetMessageText(
                112, u"Do you want to download it now?\n\nYou have to start the installation manually after download.");
        const int answer = m_helper->ShowMessageBox(text, caption, kPlMsgIconInformation | kPlMsgYesNo, this);
        if (answer == kPlMsgResultYes) {
            // Only a web address goes to the browser.
            if (!IsWebAddress(info.Download))
                LogPrintf("Version check - the download address is not a web address\n");
            else if (openWebAddress)
                openWebAddress(AnsiToWide(info.Download));
            else
                m_helper->ShellOpen(AnsiToWide(info.Download).c_str());
        }
    }
    unsetCursor();

    if (info.VersionNum > 0 && !options.Country.IsEmpty()) {
        TFormTextureDownload& download = TextureLibraryForm().TextureDownloadForm();
        if (manual || download.StartCheck())
            RunModal(&download);
        UpdateCartButton();
    }
    SetStatusText(CPlStringW());
    return info.VersionNum != 0;
}
