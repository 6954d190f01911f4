#include "core/application_core.h"

#include "project/floor.h"
#include "foundation/app_helper.h"
#include "foundation/compress_ini.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "foundation/program_folders.h"
#include "foundation/progress_scope.h"

namespace {

// The working folder a project used before another one was loaded over it.
void DeleteWorkingFolder(const CPlStringW& folder)
{
    CPlProject previous;
    previous.WorkingFolder = folder;
    previous.DeleteTempFolder();
}

CPlStringW Megabytes(uint64_t bytes)
{
    return CPlStringW(static_cast<int>(bytes >> 20)) + u" MB";
}

// What was wrong with a file that did not open, then the file: a package's reason names
// its entry.
CPlStringW LoadFailureText(const SPlLoadFailure& failure, const CPlStringW& path)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const CPlStringW notOpened = u" " + texts.GetMessageText(234, u"The project was not opened.");
    // Quoted, so that a name with spaces, or none, reads as one.
    const CPlStringW entry = failure.entry.IsEmpty() && failure.package != EPlPackageFault::UnusableName
        ? CPlStringW()
        : u" \"" + failure.entry + u"\"";
    CPlStringW reason;
    switch (failure.fault) {
    case EPlLoadFault::NoProject:
        reason = texts.GetMessageText(235, u"The file holds no Mirvale project.") + notOpened;
        break;
    case EPlLoadFault::NoWorkingFolder:
        reason = texts.GetMessageText(236, u"No working folder could be made for the project in") + u" "
            + GetProjUnpackFolder() + u"." + notOpened;
        break;
    case EPlLoadFault::Package:
        switch (failure.package) {
        case EPlPackageFault::EntryTooLarge:
            reason = texts.GetMessageText(233, u"The package holds a file that is larger than the limit of") + u" "
                + Megabytes(CPlCompressIniReader::kDefaultEntryLimit) + u"." + notOpened;
            break;
        case EPlPackageFault::TooLarge:
            reason = texts.GetMessageText(237, u"The files of the package are larger together than the limit of") + u" "
                + Megabytes(CPlCompressIniReader::kDefaultOutputLimit) + u"." + notOpened;
            break;
        case EPlPackageFault::UnusableName:
            reason =
                texts.GetMessageText(238, u"The package holds a file whose name is no file name:") + entry + notOpened;
            break;
        case EPlPackageFault::NotWritten:
            reason = texts.GetMessageText(239, u"A file of the package could not be written into the working folder:")
                + entry + notOpened;
            break;
        case EPlPackageFault::NoProjectText:
            reason = texts.GetMessageText(
                         240, u"The package holds no project text (a file whose name ends in \".mvp\" in lower case).")
                + notOpened;
            break;
        default: reason = texts.GetMessageText(241, u"The package is damaged at the file:") + entry + notOpened; break;
        }
        break;
    default:
        reason = texts.GetMessageText(27, u"The file doesn't exist or you don't have the permission to read it.");
        break;
    }
    return reason + u"\n" + path;
}

}  // namespace

bool CPlAppCore::OpenProject(const CPlStringW& path, bool quiet)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    // The old working folder goes only once the new project is in place: a file that
    // cannot be loaded leaves the current project whole.
    const CPlStringW oldFolder = m_project.WorkingFolder;
    // Nothing of the project being read may follow the pointer while it is read.
    EndPointerGesture();
    // A large project or package takes a while: reading is most of it, then the walls.
    bool loaded;
    {
        CPlProgressScope progress(texts.GetMessageText(232, u"Opening") + u" " + path.ExtractFileName());
        {
            CPlProgressScope reading(0.0, 0.85);
            loaded = m_project.Load(path);
        }
        if (loaded) {
            if (!oldFolder.IsEmpty() && oldFolder != m_project.WorkingFolder)
                DeleteWorkingFolder(oldFolder);
            // The current floor's plan, built once, links that floor's walls as well.
            RebuildFloorPlan();
            progress.Report(0.9);
            for (const std::unique_ptr<CPlFloor>& floor : m_project.Floors)
                floor->RelinkWalls(floor.get() == &CurrentFloor() ? m_floorPlan.get() : nullptr);
        }
    }
    if (!loaded) {
        ReportLoadFailure(m_project.LoadFailure(), path);
        return false;
    }

    if (path != GetAutoSaveFileName()) {
        m_projectFileName = path;
        AddToRecentFiles();
        CPlOptions::GetInstance()->LastOpenFolder = path.ExtractFolder();
        m_fileMonitor.Start(path);
    }
    // A new undo list takes the project's next change whatever the last one left armed:
    // quietly loaded too (the command line, the autosave), it must not lose that step.
    if (m_undoManager)
        m_undoManager->Reset(nullptr);
    m_undoArmed = true;
    if (!quiet) {
        helper->RefreshLayersMenu(true);
        helper->RefreshFloorControls();
        helper->RefreshLibraryView(true);
        UpdateZoom();
        helper->UpdateUndoCommands();
        helper->RefreshPartsList();
        helper->UpdateWindowTitle();
    }
    SetBackgroundPicture(nullptr, true);
    m_zoom = m_project.BaseZoom;
    DeselectAll(false);
    ShowSelectionInfo(0, -1);
    helper->UpdatePlanView(CPlOptions::GetInstance()->OpenInBestFit || m_project.ZoomRefused, true);
    return true;
}

void CPlAppCore::ReportLoadFailure(const SPlLoadFailure& failure, const CPlStringW& path)
{
    CurrentAppHelper()->ShowMessageBox(LoadFailureText(failure, path),
                                       CPlLocalize::GetInstance()->GetMessageText(28, u"Cannot open file"),
                                       kPlMsgIconError, nullptr);
}

bool CPlAppCore::SaveProject()
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    // Our own write must not come back as a change made by another program.
    m_fileMonitor.Stop();
    if (!m_project.Save(m_projectFileName, true)) {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        helper->ShowMessageBox(
            texts.GetMessageText(90, u"Saving of project failed. Try selecting another file or folder."),
            texts.GetMessageText(34, u"Error"), kPlMsgIconError, nullptr);
        return false;
    }
    if (m_undoManager)
        m_undoManager->SetAllModified();
    m_lastNudgedPart = -1;
    helper->UpdateWindowTitle();
    helper->UpdateUndoCommands();
    AddToRecentFiles();
    m_fileMonitor.Start(m_projectFileName);
    return true;
}

void CPlAppCore::AddToRecentFiles()
{
    CPlStringW* recent = CPlOptions::GetInstance()->Recent;
    constexpr int kCount = 4;
    // Paths are compared exactly: Linux file names keep their case.
    int found = kCount;
    for (int i = 0; i < kCount; ++i) {
        if (recent[i] == m_projectFileName) {
            found = i;
            break;
        }
    }
    if (found == 0)
        return;
    for (int i = (found < kCount ? found : kCount - 1); i > 0; --i)
        recent[i] = recent[i - 1];
    recent[0] = m_projectFileName;
    CurrentAppHelper()->RefreshRecentFilesMenu();
}
