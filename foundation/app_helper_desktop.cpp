#include "foundation/app_helper_desktop.h"

#include "foundation/code_page.h"
#include "platform/file_system.h"
#include "platform/monotonic_clock.h"
#include "platform/shell_open.h"
#include "platform/user_folders.h"

namespace {

// "folder/Mirvale/" from a folder given without a trailing "/" (or "/" itself).
CPlStringW MirvaleFolderIn(const std::string& folder)
{
    CPlStringW path = Utf8ToWide(folder);
    if (path.IsEmpty() || path.CharAt(path.Length() - 1) != u'/')
        path += u'/';
    return path + u"Mirvale/";
}

}  // namespace

void CPlAppHelperDesktop::ShellOpen(const char16_t* target)
{
    if (target == nullptr || *target == 0)
        return;
    platform::ShellOpen(WideToUtf8(CPlStringW(target)));
}

uint32_t CPlAppHelperDesktop::GetTickCount()
{
    return platform::MillisecondsSinceBoot();
}

void CPlAppHelperDesktop::CreateFolderPath(const CPlStringW& path)
{
    platform::MakeDirectoryPath(WideToUtf8(path));
}

bool CPlAppHelperDesktop::CopyFile(const CPlStringW& source, const CPlStringW& target)
{
    return platform::CopyFileReplacing(WideToUtf8(source), WideToUtf8(target));
}

bool CPlAppHelperDesktop::MoveFile(const CPlStringW& source, const CPlStringW& target)
{
    return platform::MoveFileReplacing(WideToUtf8(source), WideToUtf8(target));
}

CPlStringW CPlAppHelperDesktop::GetLocalAppDataFolder()
{
    std::string folder = platform::DataHomeFolder();
    if (folder.empty())
        folder = platform::TemporaryFolder();
    return MirvaleFolderIn(folder);
}

CPlStringW CPlAppHelperDesktop::GetDocumentsFolder()
{
    std::string documents = platform::DocumentsFolder();
    if (!documents.empty() && platform::MakeDirectoryPath(documents))
        return MirvaleFolderIn(documents);
    return GetLocalAppDataFolder();
}
