#include "foundation/app_helper.h"

#include <atomic>

#include "foundation/code_page.h"
#include "foundation/file_helpers.h"
#include "foundation/localize.h"
#include "foundation/plan_mouse_state.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/folder_listing.h"

namespace {

// The interface with nothing overridden, serving until an implementation is installed.
class CPlAppHelperDefaults final : public IPlAppHelperCallback { };

std::atomic<IPlAppHelperCallback*> g_installed{nullptr};

// The portable name test: case ignored, "*" only as the whole extension (or ".*") and,
// in the title, as the end of a prefix. The parts are cut from the listing's own (UTF-8)
// name and lowered as wide text, which the code page's case table would not do to the
// bytes of a letter beyond ASCII.
bool MatchesPattern(const CPlStringA& listed, const CPlStringW& titlePattern, const CPlStringW& extensionPattern)
{
    if (!extensionPattern.IsEmpty() && extensionPattern != u"*" && extensionPattern != u".*") {
        if (Utf8ToWide(listed.ExtractExtension()).Lower() != extensionPattern)
            return false;
    }
    if (!titlePattern.IsEmpty() && titlePattern != u"*") {
        CPlStringW title = Utf8ToWide(listed.ExtractFileTitle()).Lower();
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

bool IPlAppHelperCallback::GetFileStamp(const CPlStringW& path, int64_t& nanoseconds, int64_t& size)
{
    return platform::LastWriteStamp(DiskPath(path), nanoseconds, size);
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
        if (!MatchesPattern(entry.name, titlePattern, extensionPattern))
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

// Main-window callbacks.

int IPlAppHelperCallback::CompleteNewObject(int)
{
    return 0;
}

void IPlAppHelperCallback::RedrawPlan() { }

void IPlAppHelperCallback::RedrawPlanArea(const CPlIntRect&)
{
    RedrawPlan();
}

void IPlAppHelperCallback::UpdatePlanView(bool, bool) { }

void IPlAppHelperCallback::RefreshPartsList() { }

void IPlAppHelperCallback::RefreshPartsListAndCommands()
{
    UpdateSelectionCommands();
    RefreshPartsList();
}

void IPlAppHelperCallback::UpdateBackgroundImageCommands() { }

void IPlAppHelperCallback::UpdateUndoCommands() { }

void IPlAppHelperCallback::RefreshFloorControls() { }

void IPlAppHelperCallback::UpdateSelectionCommands() { }

void IPlAppHelperCallback::Hook35() { }

void IPlAppHelperCallback::Hook36() { }

int IPlAppHelperCallback::SetToolMode(int)
{
    return 0;
}

void IPlAppHelperCallback::RefreshLayersMenu(bool) { }

void IPlAppHelperCallback::Hook39() { }

void IPlAppHelperCallback::RefreshRecentFilesMenu() { }

void IPlAppHelperCallback::RefreshLayersWindow() { }

void IPlAppHelperCallback::SetMeasureMode(bool on)
{
    IPlPlanMouseState* state = CurrentPlanMouseState();
    if (on) {
        state->SetMeasuredLength(0.0);
        state->SetMouseState(kPlMouseStateMeasuring);
        SetStatusText(CPlLocalize::GetInstance()->GetMessageText(95, u"Click to start measurement."));
    } else {
        state->SetMouseState(kPlMouseStateIdle);
        RedrawPlan();
        SetStatusText(CPlStringW());
    }
    RefreshCursor();
}

int IPlAppHelperCallback::RefreshCursor()
{
    return 0;
}

void IPlAppHelperCallback::SetPlanCursor(int) { }

bool IPlAppHelperCallback::IsScrollBarVisible(bool)
{
    return false;
}

void IPlAppHelperCallback::SetPlanHint(const CPlStringW&) { }

void IPlAppHelperCallback::SetStatusText(const CPlStringW&) { }

void IPlAppHelperCallback::RepaintStatusBar() { }

void IPlAppHelperCallback::UpdateWindowTitle() { }

void IPlAppHelperCallback::UpdateHomeEditPicker(const CPlStringW&, const CPlStringW&) { }

int IPlAppHelperCallback::PopupContextMenu(int)
{
    return 0;
}

void IPlAppHelperCallback::RefreshLibraryView(bool) { }

void IPlAppHelperCallback::CloseStartupSplash() { }

// Plan-view overlays: nothing is drawn without a plan view.

bool IPlAppHelperCallback::DrawOverlayLine(const CPlDPoint&, const CPlDPoint&, bool)
{
    return false;
}

bool IPlAppHelperCallback::DrawOverlayRect(const CPlDRect&, bool)
{
    return false;
}

bool IPlAppHelperCallback::DrawOverlayEllipse(const CPlDRect&, bool)
{
    return false;
}

int IPlAppHelperCallback::DrawOverlayMarker(int, int, uint32_t, int)
{
    return 0;
}

void IPlAppHelperCallback::DrawOverlayText(int, int, const char16_t*, int) { }

// Mode switches and editor popups.

void IPlAppHelperCallback::SwitchEditorMode(EPlEditorKind, bool, bool) { }

int IPlAppHelperCallback::PopupPolygonEditorMenu(bool, bool)
{
    return 0;
}

int IPlAppHelperCallback::PopupWallEditorMenu()
{
    return 0;
}

void IPlAppHelperCallback::Hook62(int, const CPlStringW&) { }

void IPlAppHelperCallback::RefreshViewpointList(int) { }

// Property dialogs: without dialogs nothing is confirmed, so the answers are neither OK
// nor Cancel.

void IPlAppHelperCallback::FillPropertiesDialog(bool, CPlPart*) { }

void IPlAppHelperCallback::ReadPropertiesIntoObject(bool, CPlPart*, int) { }

void IPlAppHelperCallback::FillPropertiesFromSelection(bool, CPlFloor*, CPlPart*) { }

int IPlAppHelperCallback::ReadPropertiesIntoSelection(bool, CPlFloor*)
{
    return 0;
}

void IPlAppHelperCallback::SetPropertiesDialogMode(bool) { }

int IPlAppHelperCallback::ShowPropertiesDialog(bool, uint8_t*)
{
    return kPlDialogNoDialog;
}

int IPlAppHelperCallback::Hook70()
{
    return kPlDialogNoDialog;
}

int IPlAppHelperCallback::EditWallVertex(CPlPlanVertex&, double, const CPlStringA&)
{
    return kPlDialogNoDialog;
}

void IPlAppHelperCallback::EditWallProperties(CPlWall&, const CPlStringA&, int) { }

int IPlAppHelperCallback::EditFloorHole(CPlHoleInFloor&, const CPlStringA&)
{
    return kPlDialogNoDialog;
}

void IPlAppHelperCallback::ShowScanCalibration() { }

int IPlAppHelperCallback::ShowRoomManager(int)
{
    return kPlDialogNoDialog;
}

int IPlAppHelperCallback::ChooseColor(CPlColorDialogParams&)
{
    return kPlDialogNoDialog;
}

void IPlAppHelperCallback::EditGroupColors(CPlGroupColorMerger&) { }

void IPlAppHelperCallback::EditViewpoint(CPlViewpoint&) { }

int IPlAppHelperCallback::ChooseAdvancedFile(CPlStringW&)
{
    return kPlDialogNoDialog;
}

int IPlAppHelperCallback::EditWallsNumerically(CPlProject&)
{
    return kPlDialogNoDialog;
}

// Small services.

CPlStringW IPlAppHelperCallback::GetUserName()
{
    return CPlStringW();
}

CPlStringW IPlAppHelperCallback::FormatCurrentDateTime(const CPlStringW&)
{
    return CPlStringW();
}

CPlPicBuf* IPlAppHelperCallback::MakeQrCodePicture(const CPlStringW&)
{
    return nullptr;
}

void IPlAppHelperCallback::BeginProgress(const CPlStringW&) { }

void IPlAppHelperCallback::ShowProgress(double) { }

void IPlAppHelperCallback::EndProgress() { }
