#include "app/app_helper_vcl.h"

#include "app/library_panel.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

#include "app/library_panel.h"
#include "app/main_window.h"
#include "app/date_time_pattern.h"
#include "app/plan_view.h"
#include "app/properties_dialogs.h"
#include "core/application_core.h"
#include "drawing/qr_picture.h"
#include "drawing/qt_text.h"
#include "dialogs/color_select_form.h"
#include "dialogs/group_color_form.h"
#include "drawing/program_cursors.h"
#include "dialogs/prop_advanced_form.h"
#include "dialogs/prop_form.h"
#include "dialogs/rename_form.h"
#include "dialogs/text_prop_form.h"
#include "libraries/texture_library.h"
#include "libraries/texture_library_form.h"
#include "dialogs/splash_form.h"
#include "foundation/code_page.h"
#include "platform/qr_encode.h"
#include "platform/user_folders.h"
#include "project/floor.h"

QMessageBox::StandardButtons MessageBoxButtonsForFlags(int flags)
{
    if (flags & kPlMsgYesNo)
        return QMessageBox::Yes | QMessageBox::No;
    if (flags & kPlMsgYesNoCancel)
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    if (flags & kPlMsgOkCancel)
        return QMessageBox::Ok | QMessageBox::Cancel;
    return QMessageBox::Ok;
}

QMessageBox::Icon MessageBoxIconForFlags(int flags)
{
    if (flags & kPlMsgIconError)
        return QMessageBox::Critical;
    if (flags & kPlMsgIconWarning)
        return QMessageBox::Warning;
    if (flags & kPlMsgIconQuestion)
        return QMessageBox::Question;
    if (flags & kPlMsgIconInformation)
        return QMessageBox::Information;
    return QMessageBox::NoIcon;
}

int MessageBoxAnswerCode(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Cancel: return kPlMsgResultCancel;
    case QMessageBox::Yes: return kPlMsgResultYes;
    case QMessageBox::No: return kPlMsgResultNo;
    case QMessageBox::Abort: return kPlMsgResultAbort;
    default: return kPlMsgResultOk;
    }
}

CPlAppHelperVCL::CPlAppHelperVCL(TForm1& window) : m_window(window), m_qrEncoder(&platform::SystemQrEncoder()) { }

CPlAppHelperVCL::~CPlAppHelperVCL() = default;

CPlPropertiesDialogs& CPlAppHelperVCL::PropertiesDialogs()
{
    if (m_properties)
        return *m_properties;
    m_properties = std::make_unique<CPlPropertiesDialogs>(m_window.Core(), &m_window);
    const auto showHelp = [this](int context) { m_window.RequestHelp(context); };
    m_properties->Prop().showHelp = showHelp;
    m_properties->Advanced().showHelp = showHelp;
    m_properties->TextProps().showHelp = showHelp;
    TFormColorSelect& chooser = m_properties->ColorSelect();
    chooser.askName = [this](const QString& caption, QString& name) { return m_window.AskName(caption, name); };
    chooser.chooseTexture = [this](CPlStringW& texture, int& flags, CPlStringW& key, double& tileWidth) {
        TFormTextureLibrary& library = m_window.TextureLibraryForm();
        library.SetCurrentTexture(texture, flags, tileWidth, key);
        if (library.exec() != 1)
            return false;
        library.GetCurrentTexture(texture, tileWidth, flags, key);
        return true;
    };
    chooser.findTileSizes = [](const CPlStringW& key, SPlTextureTileSizes& sizes) {
        CPlTextureLibPage* page = nullptr;
        const CPlTextureLibItem* item = GetTextureLibrary()->FindItemByKey(key, false, &page);
        if (item == nullptr)
            return false;
        sizes.pictureWidth = item->GetTileWidthCm();
        sizes.tileWidth = item->UnitWidth;
        sizes.tileHeight = item->UnitHeight;
        return true;
    };
    return *m_properties;
}

void CPlAppHelperVCL::LocalizeDialogs()
{
    if (m_properties)
        m_properties->Localize();
    if (m_groupColor)
        m_groupColor->Relocalize();
}

void CPlAppHelperVCL::FillPropertiesDialog(bool textLabel, CPlPart* object)
{
    if (object == nullptr)
        return;
    if (textLabel)
        PropertiesDialogs().TextProps().LoadFromPart(*object);
    else
        PropertiesDialogs().Prop().LoadFromPart(*object, false);
}

void CPlAppHelperVCL::ReadPropertiesIntoObject(bool textLabel, CPlPart* object, int)
{
    if (object == nullptr)
        return;
    if (textLabel)
        PropertiesDialogs().TextProps().ApplyToPart(*object, false);
    else
        PropertiesDialogs().Prop().SaveToPart(*object, false);
}

void CPlAppHelperVCL::FillPropertiesFromSelection(bool textLabel, CPlFloor* floor, CPlPart* object)
{
    if (floor == nullptr)
        return;
    if (textLabel)
        PropertiesDialogs().TextProps().LoadFromSelection(*floor);
    else if (object != nullptr)
        PropertiesDialogs().Prop().LoadFromSelection(*floor, *object);
}

int CPlAppHelperVCL::ReadPropertiesIntoSelection(bool textLabel, CPlFloor* floor)
{
    if (floor == nullptr)
        return 0;
    if (textLabel)
        PropertiesDialogs().TextProps().ApplyToSelection(*floor);
    else
        PropertiesDialogs().Prop().SaveToSelection(*floor);
    return 0;
}

void CPlAppHelperVCL::SetPropertiesDialogMode(bool flag)
{
    PropertiesDialogs().Prop().SetMode(flag ? kPlPropPlanObjects : kPlPropLibraryObject);
}

int CPlAppHelperVCL::ShowPropertiesDialog(bool textLabel, uint8_t* recreate)
{
    if (textLabel)
        return PropertiesDialogs().TextProps().ShowModal() == 1 ? kPlDialogOk : kPlDialogCancel;
    bool libraryChanged = false;
    const bool ok = PropertiesDialogs().Show(&libraryChanged);
    if (recreate != nullptr)
        *recreate = libraryChanged ? 1 : 0;
    return ok ? kPlDialogOk : kPlDialogCancel;
}

int CPlAppHelperVCL::ChooseColor(CPlColorDialogParams& params)
{
    TFormColorSelect& chooser = PropertiesDialogs().ColorSelect();
    chooser.UnitIndex = m_window.Core().m_project.UnitIndex;
    chooser.FillFromParams(params);
    if (chooser.ShowModal() != 1)
        return kPlDialogCancel;
    chooser.ReadToParams(params);
    return kPlDialogOk;
}

bool CPlAppHelperVCL::WindowReady() const
{
    return m_window.Core().m_started && !m_window.Core().m_closing;
}

int CPlAppHelperVCL::ShowMessageBox(const CPlStringW& text, const CPlStringW& caption, int flags, void* owner)
{
    if (m_window.Hooks().answerMessageBox)
        return m_window.Hooks().answerMessageBox(text, caption, flags);
    QWidget* parent = owner != nullptr ? static_cast<QWidget*>(owner) : &m_window;
    QMessageBox box(MessageBoxIconForFlags(flags), QString::fromStdU16String(caption), QString::fromStdU16String(text),
                    MessageBoxButtonsForFlags(flags), parent);
    // Escape and the close button answer Cancel where the box has it, else No or OK.
    const int answer = box.exec();
    return MessageBoxAnswerCode(static_cast<QMessageBox::StandardButton>(answer));
}

uint32_t CPlAppHelperVCL::GetTickCount()
{
    if (m_window.Hooks().tickCount)
        return m_window.Hooks().tickCount();
    return CPlAppHelperDesktop::GetTickCount();
}

void CPlAppHelperVCL::GetCursorPlanPos(double& x, double& y)
{
    m_window.PlanView()->CursorPlanPos(x, y);
}

bool CPlAppHelperVCL::IsMouseButtonDown(int button)
{
    const Qt::MouseButtons held = QApplication::mouseButtons();
    if (button == kPlMouseButtonLeft)
        return held & Qt::LeftButton;
    if (button == kPlMouseButtonRight)
        return held & Qt::RightButton;
    return false;
}

void CPlAppHelperVCL::RefreshViewpointList(int selected)
{
    if (WindowReady())
        m_window.RefreshViewpointList(selected);
}

void CPlAppHelperVCL::RedrawPlan()
{
    if (WindowReady())
        m_window.RepaintPlan();
}

void CPlAppHelperVCL::RedrawPlanArea(const CPlIntRect& area)
{
    if (WindowReady())
        m_window.PlanView()->RepaintPlanArea(area);
}

void CPlAppHelperVCL::UpdatePlanView(bool bestFit, bool windowFit)
{
    if (WindowReady())
        m_window.UpdatePlanView(bestFit, windowFit);
}

void CPlAppHelperVCL::UpdateUndoCommands()
{
    if (WindowReady())
        m_window.UpdateUndoCommands();
}

void CPlAppHelperVCL::UpdateSelectionCommands()
{
    if (WindowReady())
        m_window.UpdateSelectionCommands();
}

void CPlAppHelperVCL::RefreshPartsList()
{
    if (WindowReady())
        m_window.RefreshPartsList();
}

void CPlAppHelperVCL::RefreshPartsListAndCommands()
{
    UpdateSelectionCommands();
    RefreshPartsList();
}

void CPlAppHelperVCL::SetMeasureMode(bool on)
{
    for (EPlAction button : {EPlAction::ToolButtonMeas, EPlAction::ToolButtonWallMeas, EPlAction::ToolButtonSideMeas}) {
        if (QAction* action = m_window.Action(button))
            action->setChecked(on);
    }
    IPlAppHelperCallback::SetMeasureMode(on);
}

int CPlAppHelperVCL::RefreshCursor()
{
    if (WindowReady())
        m_window.RefreshCursor();
    return 0;
}

int CPlAppHelperVCL::PopupContextMenu(int objectIndex)
{
    return WindowReady() ? m_window.PopupContextMenu(objectIndex) : 0;
}

void CPlAppHelperVCL::RefreshRecentFilesMenu()
{
    m_window.RefreshRecentFilesMenu();
}

void CPlAppHelperVCL::SetPlanCursor(int kind)
{
    if (!m_cursor.Set(kind))
        return;
    m_window.PlanView()->viewport()->setCursor(PlanCursorShape(m_cursor.Current()));
}

bool CPlAppHelperVCL::IsScrollBarVisible(bool horizontal)
{
    return m_window.PlanView()->IsScrollBarVisible(horizontal);
}

void CPlAppHelperVCL::SetPlanHint(const CPlStringW& text)
{
    QWidget* plan = m_window.PlanView()->viewport();
    const QString hint = QString::fromStdU16String(text);
    // A new text shows one call after the old one went, as the core expects.
    if (hint.isEmpty() || (m_hintOn && plan->toolTip() != hint)) {
        m_hintOn = false;
        QToolTip::hideText();
        return;
    }
    plan->setToolTip(hint);
    m_hintOn = true;
}

void CPlAppHelperVCL::SetStatusText(const CPlStringW& text)
{
    m_window.SetStatusText(text);
}

void CPlAppHelperVCL::RepaintStatusBar()
{
    m_window.RepaintStatusBar();
}

void CPlAppHelperVCL::UpdateWindowTitle()
{
    m_window.UpdateWindowTitle();
}

void CPlAppHelperVCL::CloseStartupSplash()
{
    ::CloseStartupSplash();
}

namespace {

// Work shorter than this shows no progress window; the windows are repainted at most this often.
constexpr uint32_t kProgressDelayMs = 1000;
constexpr uint32_t kProgressPaintMs = 50;

}  // namespace

void CPlAppHelperVCL::BeginProgress(const CPlStringW& text)
{
    m_progressRunning = true;
    m_progressShown = false;
    m_progressText = text;
    m_progressStart = GetTickCount();
    m_progressPainted = m_progressStart;
}

void CPlAppHelperVCL::ShowProgress(double done)
{
    if (!m_progressRunning)
        return;
    const uint32_t now = GetTickCount();
    if (!m_progressShown) {
        if (now - m_progressStart < kProgressDelayMs)
            return;
        if (!m_progress) {
            m_progress = std::make_unique<QProgressDialog>(&m_window);
            m_progress->setCancelButton(nullptr);
            m_progress->setRange(0, 1000);
            m_progress->setMinimumDuration(0);
            m_progress->setAutoClose(false);
            m_progress->setAutoReset(false);
            m_progress->setWindowModality(Qt::ApplicationModal);
        }
        // The application's title: the short title of the window's caption.
        CPlStringW title;
        m_window.Core().GetWindowCaption(title);
        m_progress->setWindowTitle(QtText(title));
        m_progress->setLabelText(QString::fromUtf16(m_progressText.CStr(), m_progressText.Length()));
        m_progress->setValue(0);
        m_progress->show();
        m_progressShown = true;
        m_progressPainted = now - kProgressPaintMs;
    }
    m_progress->setValue(static_cast<int>(std::clamp(done, 0.0, 1.0) * 1000));
    if (now - m_progressPainted >= kProgressPaintMs) {
        m_progressPainted = now;
        // Painted, and the system sees a live program; input waits for the end of the work.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void CPlAppHelperVCL::EndProgress()
{
    m_progressRunning = false;
    if (m_progressShown) {
        m_progress->hide();
        m_progressShown = false;
    }
}

bool CPlAppHelperVCL::DrawOverlayLine(const CPlDPoint& from, const CPlDPoint& to, bool invert)
{
    m_window.PlanView()->Overlays().DrawLine(from, to, invert);
    return true;
}

bool CPlAppHelperVCL::DrawOverlayRect(const CPlDRect& rect, bool invert)
{
    m_window.PlanView()->Overlays().DrawRect(rect, invert);
    return true;
}

bool CPlAppHelperVCL::DrawOverlayEllipse(const CPlDRect& rect, bool invert)
{
    m_window.PlanView()->Overlays().DrawEllipse(rect, invert);
    return true;
}

int CPlAppHelperVCL::DrawOverlayMarker(int x, int y, uint32_t fill, int kind)
{
    m_window.PlanView()->Overlays().DrawMarker(x, y, fill, kind);
    return 0;
}

void CPlAppHelperVCL::DrawOverlayText(int x, int y, const char16_t* text, int flags)
{
    m_window.PlanView()->Overlays().DrawText(x, y, CPlStringW(text != nullptr ? text : u""), flags);
}

void CPlAppHelperVCL::SwitchEditorMode(EPlEditorKind editorKind, bool entering, bool discarded)
{
    m_window.SwitchEditorMode(editorKind, entering, discarded);
}

int CPlAppHelperVCL::SetToolMode(int tool)
{
    m_window.SetWallEditorTool(tool);
    return 0;
}

int CPlAppHelperVCL::PopupWallEditorMenu()
{
    return m_window.PopupWallEditorMenu();
}

void CPlAppHelperVCL::ShowScanCalibration()
{
    m_window.ShowScanCalibration();
}

int CPlAppHelperVCL::EditWallVertex(CPlPlanVertex& vertex, double height, const CPlStringA& unit)
{
    return m_window.EditWallVertex(vertex, height, unit);
}

void CPlAppHelperVCL::EditViewpoint(CPlViewpoint& viewpoint)
{
    m_window.EditViewpoint(viewpoint);
}

int CPlAppHelperVCL::EditFloorHole(CPlHoleInFloor& hole, const CPlStringA& unit)
{
    return m_window.EditFloorHole(hole, unit);
}

int CPlAppHelperVCL::EditWallsNumerically(CPlProject& project)
{
    return m_window.EditWallsNumerically(project);
}

void CPlAppHelperVCL::EditWallProperties(CPlWall& wall, const CPlStringA& unit, int value)
{
    m_window.EditWallProperties(wall, unit, static_cast<uint32_t>(value));
}

int CPlAppHelperVCL::PopupPolygonEditorMenu(bool hideSegmentItems, bool curved)
{
    return m_window.PopupPolygonEditorMenu(hideSegmentItems, curved);
}

int CPlAppHelperVCL::CompleteNewObject(int objectIndex)
{
    return m_window.CompleteNewObject(objectIndex);
}

void CPlAppHelperVCL::UpdateBackgroundImageCommands()
{
    if (WindowReady())
        m_window.UpdateBackgroundImageCommands();
}

void CPlAppHelperVCL::RefreshLibraryView(bool captionsOnly)
{
    m_window.RefreshLibraryMenus(captionsOnly);
}

void CPlAppHelperVCL::UpdateHomeEditPicker(const CPlStringW& caption, const CPlStringW& properties)
{
    m_window.LibraryPanel()->UpdateHomeEditPicker(m_window.Core().m_editInfoKind, caption, properties);
}

void CPlAppHelperVCL::RefreshFloorControls()
{
    if (WindowReady())
        m_window.UpdateFloorControls();
}

void CPlAppHelperVCL::RefreshLayersMenu(bool alsoWindow)
{
    if (WindowReady())
        m_window.RefreshLayersMenu(alsoWindow);
}

void CPlAppHelperVCL::RefreshLayersWindow()
{
    if (WindowReady())
        m_window.RefreshLayersWindow();
}

int CPlAppHelperVCL::ShowRoomManager(int room)
{
    return m_window.ShowRoomManager(room);
}

int CPlAppHelperVCL::ChooseAdvancedFile(CPlStringW& path)
{
    TFormPropAdvanced& form = PropertiesDialogs().Advanced();
    const QString chosen = form.ChooseFile(form.ImageDialogTitle, form.ImageDialogFilter);
    if (chosen.isEmpty())
        return kPlDialogCancel;
    path = CPlStringW(chosen.toStdU16String()).BackslashesToSlashes();
    return kPlDialogOk;
}

TFormGroupColor& CPlAppHelperVCL::GroupColorForm()
{
    if (!m_groupColor) {
        m_groupColor = std::make_unique<TFormGroupColor>(&m_window);
        m_groupColor->showHelp = [this](int context) { m_window.RequestHelp(context); };
    }
    return *m_groupColor;
}

void CPlAppHelperVCL::EditGroupColors(CPlGroupColorMerger& merger)
{
    CPlAppCore& core = m_window.Core();
    TFormGroupColor& form = GroupColorForm();
    form.LoadMerger(merger);
    const bool accepted = form.exec() == QDialog::Accepted;
    CPlFloor& floor = core.CurrentFloor();
    if (accepted && merger.ObjectIndex >= 0 && merger.ObjectIndex < static_cast<int>(floor.Parts.size()))
        form.StoreChoices(floor.Parts[merger.ObjectIndex]);
    core.FinishGroupColors(accepted);
}

CPlStringW CPlAppHelperVCL::GetUserName()
{
    // The texts that show it allow for 256 characters.
    constexpr int kMaxUserName = 256;
    return Utf8ToWide(platform::AccountName()).Left(kMaxUserName);
}

CPlStringW CPlAppHelperVCL::FormatCurrentDateTime(const CPlStringW& pattern)
{
    const QDateTime now =
        m_window.Hooks().currentDateTime ? m_window.Hooks().currentDateTime() : QDateTime::currentDateTime();
    return PlText(FormatDateTimePattern(QtText(pattern), now, QLocale()));
}

CPlPicBuf* CPlAppHelperVCL::MakeQrCodePicture(const CPlStringW& text)
{
    return MakeQrPicture(text, *m_qrEncoder);
}
