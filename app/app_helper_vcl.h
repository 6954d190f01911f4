#pragma once
// The platform services of the plan editor's window: message boxes, the mouse, the plan
// cursor and hint, the overlays of the plan view, the forwards to the main window and its
// dialogs, and the small services (user name, date text, QR pictures).

#include <QMessageBox>
#include <QProgressDialog>
#include <functional>
#include <memory>

#include "app/plan_view.h"
#include "foundation/app_helper_desktop.h"
#include "foundation/plan_cursor.h"

namespace platform {
class QrEncoder;
}

class CPlPropertiesDialogs;
class TFormGroupColor;
class TForm1;

// The buttons and the icon of a message box for the portable code's flag bits (one icon
// bit, one button bit; OK when none is given).
QMessageBox::StandardButtons MessageBoxButtonsForFlags(int flags);
QMessageBox::Icon MessageBoxIconForFlags(int flags);
// The answer code of the button that closed the box: OK 0, Cancel (also Escape) 1,
// Yes 2, No 3, Abort 4, anything else 0.
int MessageBoxAnswerCode(QMessageBox::StandardButton button);

class CPlAppHelperVCL : public CPlAppHelperDesktop {
public:
    explicit CPlAppHelperVCL(TForm1& window);
    ~CPlAppHelperVCL() override;

    int ShowMessageBox(const CPlStringW& text, const CPlStringW& caption, int flags, void* owner) override;
    // The window's clock hook, else the system's.
    uint32_t GetTickCount() override;
    void GetCursorPlanPos(double& x, double& y) override;
    bool IsMouseButtonDown(int button) override;

    void RedrawPlan() override;
    void RedrawPlanArea(const CPlIntRect& area) override;
    void UpdatePlanView(bool bestFit, bool windowFit) override;
    void UpdateUndoCommands() override;
    void UpdateSelectionCommands() override;
    void RefreshPartsList() override;
    void RefreshPartsListAndCommands() override;
    // Holds the measuring buttons of the plan and of the special editors down (or lets
    // them up), then the interface's switch of the core's measuring state.
    void SetMeasureMode(bool on) override;
    int RefreshCursor() override;
    int PopupContextMenu(int objectIndex) override;
    void RefreshRecentFilesMenu() override;
    void SetPlanCursor(int kind) override;
    bool IsScrollBarVisible(bool horizontal) override;
    void SetPlanHint(const CPlStringW& text) override;
    void SetStatusText(const CPlStringW& text) override;
    void RepaintStatusBar() override;
    void UpdateWindowTitle() override;
    void CloseStartupSplash() override;
    // A progress window over the main window, shown once the work has run a second (by
    // the window's clock); while it runs the windows are repainted and take no input.
    void BeginProgress(const CPlStringW& text) override;
    void ShowProgress(double done) override;
    void EndProgress() override;
    // The progress window while it is shown, else null.
    QProgressDialog* ProgressWindow() const { return m_progressShown ? m_progress.get() : nullptr; }
    void RefreshLibraryView(bool captionsOnly) override;
    void RefreshFloorControls() override;
    void RefreshLayersMenu(bool alsoWindow) override;
    void RefreshLayersWindow() override;
    void UpdateHomeEditPicker(const CPlStringW& caption, const CPlStringW& properties) override;
    void RefreshViewpointList(int selected) override;

    bool DrawOverlayLine(const CPlDPoint& from, const CPlDPoint& to, bool invert) override;
    bool DrawOverlayRect(const CPlDRect& rect, bool invert) override;
    bool DrawOverlayEllipse(const CPlDRect& rect, bool invert) override;
    int DrawOverlayMarker(int x, int y, uint32_t fill, int kind) override;
    void DrawOverlayText(int x, int y, const char16_t* text, int flags) override;

    void SwitchEditorMode(EPlEditorKind editorKind, bool entering, bool discarded) override;
    int SetToolMode(int tool) override;
    int PopupWallEditorMenu() override;
    void ShowScanCalibration() override;
    int EditWallVertex(CPlPlanVertex& vertex, double height, const CPlStringA& unit) override;
    void EditViewpoint(CPlViewpoint& viewpoint) override;
    int EditFloorHole(CPlHoleInFloor& hole, const CPlStringA& unit) override;
    int EditWallsNumerically(CPlProject& project) override;
    int ShowRoomManager(int room) override;
    // The picture dialog of the advanced object properties.
    int ChooseAdvancedFile(CPlStringW& path) override;
    void EditWallProperties(CPlWall& wall, const CPlStringA& unit, int value) override;
    int PopupPolygonEditorMenu(bool hideSegmentItems, bool curved) override;
    int CompleteNewObject(int objectIndex) override;
    void UpdateBackgroundImageCommands() override;
    void EditGroupColors(CPlGroupColorMerger& merger) override;

    // The object properties dialog, or with textLabel the label dialog.
    void FillPropertiesDialog(bool textLabel, CPlPart* object) override;
    void ReadPropertiesIntoObject(bool textLabel, CPlPart* object, int value) override;
    void FillPropertiesFromSelection(bool textLabel, CPlFloor* floor, CPlPart* object) override;
    int ReadPropertiesIntoSelection(bool textLabel, CPlFloor* floor) override;
    void SetPropertiesDialogMode(bool flag) override;
    int ShowPropertiesDialog(bool textLabel, uint8_t* recreate) override;
    // The colour and material chooser, with the texture library and the name prompt of
    // the window.
    int ChooseColor(CPlColorDialogParams& params) override;
    // The login name of the user.
    CPlStringW GetUserName() override;
    // Now (the window's clock) in the pattern language of FormatDateTimePattern, in the
    // user's locale.
    CPlStringW FormatCurrentDateTime(const CPlStringW& pattern) override;
    // Through the QR library, loaded at the first call; null without it, silently.
    CPlPicBuf* MakeQrCodePicture(const CPlStringW& text) override;
    // The QR library the pictures come from (the system's until set); it must outlive
    // the window.
    void UseQrEncoder(platform::QrEncoder& encoder) { m_qrEncoder = &encoder; }

    // Made on first use.
    CPlPropertiesDialogs& PropertiesDialogs();
    // The colour choices of a new complex object; made on first use.
    TFormGroupColor& GroupColorForm();
    // The texts of the dialogs made so far: the properties dialogs and the colour choices.
    void LocalizeDialogs();

private:
    // Window refreshes asked before the end of start-up do nothing.
    bool WindowReady() const;

    TForm1& m_window;
    platform::QrEncoder* m_qrEncoder;
    CPlPlanCursor m_cursor;
    bool m_hintOn = false;
    std::unique_ptr<CPlPropertiesDialogs> m_properties;
    std::unique_ptr<TFormGroupColor> m_groupColor;
    // The long work under way: its text, when it began and when the windows were last painted.
    std::unique_ptr<QProgressDialog> m_progress;
    bool m_progressShown = false;
    bool m_progressRunning = false;
    CPlStringW m_progressText;
    uint32_t m_progressStart = 0;
    uint32_t m_progressPainted = 0;
};
