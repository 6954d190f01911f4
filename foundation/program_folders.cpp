#include "foundation/program_folders.h"

#include <utility>

#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "platform/install_layout.h"

namespace {

constexpr int kMaxAutoSaveNumbers = 100000;

struct SCachedFolder {
    CPlStringW path;
    bool resolved = false;
};

CPlStringW WithSlash(CPlStringW folder)
{
    if (!folder.IsEmpty() && folder.CharAt(folder.Length() - 1) != u'/')
        folder += u'/';
    return folder;
}

// Until the program names its folder, the data of the running executable's own place.
CPlStringW ShippedDataFolder()
{
    return Utf8ToWide(CPlStringA(platform::ShippedDataFolder(platform::ExecutableFolder()).c_str()));
}

CPlStringW& ProgramFolder()
{
    static CPlStringW folder = ShippedDataFolder();
    return folder;
}

SCachedFolder& LocalFolder()
{
    static SCachedFolder folder;
    return folder;
}

SCachedFolder& CommonFolder()
{
    static SCachedFolder folder;
    return folder;
}

CPlStringW& AutoSavePath()
{
    static CPlStringW path;
    return path;
}

std::function<bool()>& InstanceProbe()
{
    static std::function<bool()> probe;
    return probe;
}

// A folder below another, created; nothing when the base is unknown, so that no
// folder relative to the working directory is ever used (or cleaned up).
CPlStringW SubFolder(const CPlStringW& base, const char16_t* name)
{
    if (base.IsEmpty())
        return CPlStringW();
    CPlStringW folder = base + name;
    CurrentAppHelper()->CreateFolderPath(folder);
    return folder;
}

const CPlStringW& Resolve(SCachedFolder& cache, CPlStringW (IPlAppHelperCallback::*ask)())
{
    if (!cache.resolved) {
        IPlAppHelperCallback* helper = CurrentAppHelper();
        cache.path = (helper->*ask)();
        cache.resolved = true;
        if (!cache.path.IsEmpty())
            helper->CreateFolderPath(cache.path);
    }
    return cache.path;
}

}  // namespace

CPlStringW GetProgramFolder()
{
    return ProgramFolder();
}

void SetProgramFolder(const CPlStringW& folder)
{
    ProgramFolder() = WithSlash(folder);
}

void SetProgramFolderFromExecutable(const CPlStringW& executableFolder)
{
    SetProgramFolder(Utf8ToWide(CPlStringA(platform::ShippedDataFolder(WideToUtf8(executableFolder).c_str()).c_str())));
}

CPlStringW GetLocalDataFolder()
{
    return Resolve(LocalFolder(), &IPlAppHelperCallback::GetLocalAppDataFolder);
}

CPlStringW GetCommonDataFolder()
{
    return Resolve(CommonFolder(), &IPlAppHelperCallback::GetCommonAppDataFolder);
}

CPlStringW GetUserDataFolder()
{
    CPlStringW folder = CurrentAppHelper()->GetDocumentsFolder();
    if (!folder.IsEmpty())
        CurrentAppHelper()->CreateFolderPath(folder);
    return folder;
}

CPlStringW GetProjUnpackFolder()
{
    return SubFolder(GetLocalDataFolder(), u"ProjUnpack/");
}

CPlStringW GetUserTextureLibFolder()
{
    return SubFolder(GetUserDataFolder(), u"UserTextureLib/");
}

CPlStringW GetTextureCacheFolder()
{
    return SubFolder(GetLocalDataFolder(), u"texcache");
}

CPlStringW GetHandOverFolder()
{
    return SubFolder(GetLocalDataFolder(), u"HandOver/");
}

void ResetDataFolderCache()
{
    LocalFolder() = SCachedFolder();
    CommonFolder() = SCachedFolder();
}

bool IsOtherInstanceRunning()
{
    const auto& probe = InstanceProbe();
    return probe ? probe() : false;
}

void SetOtherInstanceProbe(std::function<bool()> probe)
{
    InstanceProbe() = std::move(probe);
}

CPlStringW FindAutoSaveFile()
{
    const CPlStringW folder = GetLocalDataFolder();
    AutoSavePath().Clear();
    if (folder.IsEmpty())
        return CPlStringW();
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (!IsOtherInstanceRunning()) {
        SPlSearchRec search;
        if (helper->FindFirst(folder + u"MVSave*.mvp", false, search)) {
            AutoSavePath() = folder + search.Name;
            helper->FindClose(search);
            return AutoSavePath();
        }
    }
    // A second instance never recovers nor overwrites the first one's file.
    for (int n = 0; n < kMaxAutoSaveNumbers; ++n) {
        CPlStringW candidate = folder + u"MVSave" + CPlStringW(n) + u".mvp";
        if (!helper->FileExists(candidate)) {
            AutoSavePath() = candidate;
            break;
        }
    }
    return CPlStringW();
}

CPlStringW GetAutoSaveFileName()
{
    return AutoSavePath();
}

void CleanUpTempFolders()
{
    if (IsOtherInstanceRunning())
        return;  // its unpacked projects and texture cache are in use
    const CPlStringW unpack = GetProjUnpackFolder();
    if (!unpack.IsEmpty()) {
        IPlAppHelperCallback* helper = CurrentAppHelper();
        SPlSearchRec search;
        if (helper->FindFirst(unpack + u"*.*", true, search)) {
            do {
                if (search.IsFolder && search.Name != u"." && search.Name != u"..")
                    DeleteFolderFiles(unpack + search.Name);
            } while (helper->FindNext(true, search));
            helper->FindClose(search);
        }
        DeleteFolderFiles(unpack.Left(unpack.Length() - 1));
    }
    const CPlStringW cache = GetTextureCacheFolder();
    if (!cache.IsEmpty())
        DeleteFolderFiles(cache);
    const CPlStringW handed = GetHandOverFolder();
    if (!handed.IsEmpty())
        DeleteFolderFiles(handed.Left(handed.Length() - 1));
}

void DeleteFolderFiles(const CPlStringW& folder)
{
    if (folder.IsEmpty())
        return;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    SPlSearchRec search;
    if (helper->FindFirst(folder + u"/*.*", false, search)) {
        do {
            if (!search.IsFolder)
                helper->DeleteFile(folder + u"/" + search.Name);
        } while (helper->FindNext(false, search));
        helper->FindClose(search);
    }
    helper->RemoveFolder(folder);
}
