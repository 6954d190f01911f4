#include "app/walls_form.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "dialogs/image_control.h"
#include "app/main_window.h"
#include "drawing/qt_text.h"
#include "app/wall_hole_form.h"
#include "app/wall_edits.h"
#include "dialogs/dialog_text.h"
#include "core/application_core.h"
#include "dialogs/form_controls.h"
#include "dialogs/length_entry.h"
#include "project/floor.h"
#include "project/wall_normalization.h"
#include "drawing/device_context.h"
#include "drawing/draw_helpers.h"
#include "drawing/drawing_context.h"
#include "drawing/footprint.h"
#include "editors/wall_dialog_values.h"
#include "foundation/app_helper.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/number_text.h"
#include "walls/floor_plan.h"
#include "walls/room_walls.h"

namespace {

constexpr uint32_t kHighlightRed = 0x0000FF;
constexpr uint32_t kMarkerBlue = 0xFF0000;

// Tells the dialog when one of its length edits takes or loses the focus.
class CPlFocusWatch final : public QObject {
public:
    explicit CPlFocusWatch(TFormWalls& form) : QObject(&form), m_form(form) { }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_form.EdFromXEnter(static_cast<QLineEdit*>(watched));
        else if (event->type() == QEvent::FocusOut)
            m_form.EdFromXExit();
        return false;
    }

private:
    TFormWalls& m_form;
};

}  // namespace

CPlWallsPreview::CPlWallsPreview(QWidget* parent) : QWidget(parent)
{
    m_picture = std::make_unique<CPlQtImageControl>(*this);
    setMouseTracking(true);
}

CPlWallsPreview::~CPlWallsPreview() = default;

void CPlWallsPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture->Image());
}

void CPlWallsPreview::mousePressEvent(QMouseEvent* event)
{
    if (pressed)
        pressed(event->position().toPoint().x(), event->position().toPoint().y());
}

void CPlWallsPreview::mouseMoveEvent(QMouseEvent* event)
{
    if (moved)
        moved(event->position().toPoint().x(), event->position().toPoint().y());
}

void CPlWallsPreview::resizeEvent(QResizeEvent*)
{
    m_picture->Resize(width(), height());
    if (resized)
        resized();
}

TFormWalls::TFormWalls(TForm1& window) : QDialog(&window), m_window(window)
{
    setObjectName(QStringLiteral("FormWalls"));
    setWindowTitle(QStringLiteral("Room Walls"));
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto newEdit = [] { return new QLineEdit; };
    EdFromX = newEdit();
    EdFromY = newEdit();
    EdToX = newEdit();
    EdToY = newEdit();
    EdLength = newEdit();
    EdRotation = newEdit();
    EdThick = newEdit();
    EdFromZHeight = newEdit();
    EdToZHeight = newEdit();

    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_lbWallsList = new QLabel(QStringLiteral("Walls listing:"));
    LsWalls = new QListWidget;
    left->addWidget(m_lbWallsList);
    left->addWidget(LsWalls, 1);
    auto* floorButtons = new QHBoxLayout;
    BtnFloorUp = new QToolButton;
    BtnFloorUp->setArrowType(Qt::UpArrow);
    BtnFloorUp->setToolTip(QStringLiteral("Go Up One Floor"));
    BtnFloorDown = new QToolButton;
    BtnFloorDown->setArrowType(Qt::DownArrow);
    BtnFloorDown->setToolTip(QStringLiteral("Go Down One Floor"));
    floorButtons->addWidget(BtnFloorUp);
    floorButtons->addWidget(BtnFloorDown);
    floorButtons->addStretch(1);
    left->addLayout(floorButtons);
    columns->addLayout(left, 1);

    auto* middle = new QVBoxLayout;
    ImgRot = new CPlRotationDial(*EdRotation, this);
    const CPlWallEdits::SEdits edits{EdFromX,    EdFromY, EdToX,         EdToY,       EdLength,
                                     EdRotation, EdThick, EdFromZHeight, EdToZHeight, Radio};
    m_wallEdits = std::make_unique<CPlWallEdits>(edits, window.Core().m_project);
    m_group = MakeWallEditsGroup(edits, ImgRot, Radio);
    GroupBox1 = m_group.box;
    BtnSameHeight = m_group.sameHeight;
    BtnSave = new QPushButton(QStringLiteral("Save"));
    BtnRemove = new QPushButton(QStringLiteral("Remove"));
    auto* wallButtons = new QHBoxLayout;
    wallButtons->addWidget(BtnSave);
    wallButtons->addWidget(BtnRemove);
    m_group.grid->addLayout(wallButtons, m_group.nextRow, 0, 1, 3);
    middle->addWidget(GroupBox1);
    BoxCoord = new QGroupBox(QStringLiteral("Coordinates Picker (From)"));
    auto* pickers = new QHBoxLayout(BoxCoord);
    BtnPickX = new QPushButton(QStringLiteral("Pick x"));
    BtnPickY = new QPushButton(QStringLiteral("Pick y"));
    BtnPickXY = new QPushButton(QStringLiteral("Pick xy"));
    pickers->addWidget(BtnPickX);
    pickers->addWidget(BtnPickY);
    pickers->addWidget(BtnPickXY);
    middle->addWidget(BoxCoord);
    middle->addStretch(1);
    columns->addLayout(middle);

    // The preview with the directions of the plan's axes: x to the right along its top,
    // y down along its left.
    auto* right = new QGridLayout;
    m_lbPreview = new QLabel(QStringLiteral("Preview"));
    ImgPreview = new CPlWallsPreview(this);
    ImgPreview->setMinimumSize(200, 200);
    auto* above = new QHBoxLayout;
    above->addWidget(m_lbPreview);
    above->addStretch(1);
    above->addWidget(new QLabel(QStringLiteral("x")));
    right->addLayout(above, 0, 1);
    right->addWidget(new QLabel(QStringLiteral("y")), 1, 0, Qt::AlignBottom);
    right->addWidget(ImgPreview, 1, 1);
    right->setRowStretch(1, 1);
    BtnCalc = WireLengthEdits(this, {EdFromX, EdFromY, EdToX, EdToY, EdLength, EdThick, EdFromZHeight, EdToZHeight});
    QHBoxLayout* closing = MakeDialogButtonRow(this, nullptr, BtnOK, BtnCancel, BtnHelp);
    // The calculator sits at the bottom right, after the closing buttons.
    closing->addWidget(BtnCalc);
    right->addLayout(closing, 2, 0, 1, 2);
    columns->addLayout(right, 2);

    for (QPushButton* button : {BtnPickX, BtnPickY, BtnPickXY, BtnRemove, BtnOK, BtnCancel, BtnHelp})
        button->setAutoDefault(false);
    // Enter saves the shown wall, not the whole dialog.
    BtnOK->setDefault(false);
    BtnSave->setDefault(true);

    connect(LsWalls, &QListWidget::currentRowChanged, this, [this](int index) {
        if (index >= 0)
            LsWallsClick(index);
    });
    connect(BtnFloorUp, &QToolButton::clicked, this, [this] { BtnFloorUpClick(1); });
    connect(BtnFloorDown, &QToolButton::clicked, this, [this] { BtnFloorUpClick(2); });
    connect(BtnPickX, &QPushButton::clicked, this, [this] { BtnPickXClick(1); });
    connect(BtnPickY, &QPushButton::clicked, this, [this] { BtnPickXClick(2); });
    connect(BtnPickXY, &QPushButton::clicked, this, [this] { BtnPickXClick(3); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnRemove, &QPushButton::clicked, this, [this] { BtnRemoveClick(); });
    connect(BtnSameHeight, &QToolButton::clicked, this, [this] { BtnSameHeightClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(BtnHelp, &QPushButton::clicked, this, [this] { BtnHelpClick(); });
    for (QLineEdit* changing : {EdFromX, EdFromY, EdToX, EdToY, EdThick, EdFromZHeight, EdToZHeight})
        connect(changing, &QLineEdit::textChanged, this, [this] { EdFromXChange(); });
    for (QRadioButton* radio : Radio)
        connect(radio, &QRadioButton::clicked, this, [this] { EdFromXChange(); });
    for (QLineEdit* polar : {EdLength, EdRotation})
        connect(polar, &QLineEdit::textChanged, this, [this] { EdRotationChange(); });
    auto* watch = new CPlFocusWatch(*this);
    for (QLineEdit* length :
         {EdFromX, EdFromY, EdToX, EdToY, EdLength, EdRotation, EdThick, EdFromZHeight, EdToZHeight})
        length->installEventFilter(watch);
    ImgPreview->pressed = [this](int x, int y) { ImgPreviewMouseDown(x, y); };
    ImgPreview->moved = [this](int x, int y) { ImgPreviewMouseMove(x, y); };
    ImgPreview->resized = [this] { TntFormResize(); };

    resize(736, 343);
    LogPrintf("TFormWalls\n");
    MarkNumberFields({EdRotation}, EPlNumberField::Number);
}

TFormWalls::~TFormWalls() = default;

CPlFloor& TFormWalls::Floor() const
{
    return *WorkProject.GetCurrentFloor();
}

int TFormWalls::WallCount() const
{
    return static_cast<int>(Floor().RoomWalls.walls.size());
}

void TFormWalls::SelectListRow(int row)
{
    const QSignalBlocker quiet(LsWalls);
    LsWalls->setCurrentRow(row);
}

void TFormWalls::FormShow()
{
    for (const std::unique_ptr<CPlFloor>& floor : WorkProject.Floors) {
        CPlFloorPlan plan;
        floor->RebuildPlan(plan);
        MergeCollinearWalls(*floor, plan, false, 0);
    }
    const QString unit = QString::fromLatin1(WorkProject.UnitName.CStr(), WorkProject.UnitName.Length());
    for (QLabel* label : m_group.units)
        label->setText(unit);
    // With one floor the list takes the room of the floor buttons.
    const bool floors = WorkProject.GetFloorCount() > 1;
    BtnFloorUp->setVisible(floors);
    BtnFloorDown->setVisible(floors);
    BtnFloorUp->setEnabled(floors);
    BtnFloorDown->setEnabled(floors);
    ShowFloor();
    WallsChanged = false;
    LsWalls->setFocus();
}

void TFormWalls::ShowFloor()
{
    FillWallList();
    const int count = WallCount();
    SelectListRow(count);
    ShowWall(count);
    PickMode = 0;
    UpdatePickerCaption();
}

void TFormWalls::FillWallList()
{
    const QSignalBlocker quiet(LsWalls);
    LsWalls->clear();
    for (const CPlWall& wall : Floor().RoomWalls.walls)
        LsWalls->addItem(QtText(wall.GetDisplayText()));
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    LsWalls->addItem(QtText(texts.GetText(texts.FindSection("EditWallsDlg"), 12, u" <new wall>")));
}

void TFormWalls::ShowWall(int index)
{
    const bool muted = m_wallEdits->muted;
    m_wallEdits->muted = true;
    const CPlFloor& floor = Floor();
    const std::vector<CPlWall>& walls = floor.RoomWalls.walls;
    if (index >= static_cast<int>(walls.size())) {
        for (QLineEdit* cleared : {EdFromX, EdFromY, EdToX, EdToY, EdLength, EdRotation})
            cleared->clear();
        // A new wall continues the alignment of the wall before it.
        const int alignment = walls.empty() ? 1 : walls.back().alignment;
        Radio[alignment == 0 ? 0 : alignment == 1 ? 1 : 2]->setChecked(true);
        EdThick->setText(QtText(FormatLength(floor.WallThickness, 2, false)));
        EdFromZHeight->setText(QtText(FormatLength(floor.WallZHeight, 0, false)));
        EdToZHeight->setText(QtText(FormatLength(floor.WallZHeight, 0, false)));
        index = static_cast<int>(walls.size());
    } else {
        m_wallEdits->Show(walls[index]);
    }
    m_wallEdits->muted = muted;
    EdFromXChange();
    WallEdited = false;
    CurrentWall = index;
    DrawPreview(index);
}

bool TFormWalls::StoreWall()
{
    CPlRoomWalls& roomWalls = Floor().RoomWalls;
    const bool appending = CurrentWall >= static_cast<int>(roomWalls.walls.size());
    CPlWall wall;
    wall.Init();
    if (!appending)
        wall = roomWalls.walls[CurrentWall];
    SPlWallDialogTexts texts = m_wallEdits->Texts();
    // The dialog shows no styles: the wall keeps its own.
    texts.lineStyle = wall.lineStyle;
    texts.fillStyle = wall.fillStyle;
    if (!MakeWallFromDialog(texts, wall)) {
        ShowMissingWallValues(this);
        return false;
    }
    if (appending) {
        int32_t index = 0;
        roomWalls.AppendWall(&index) = wall;
        CurrentWall = index;
    } else {
        roomWalls.walls[CurrentWall] = wall;
    }
    roomWalls.UpdateJoins();
    roomWalls.isDefaultRoom = false;
    FillWallList();
    SelectListRow(CurrentWall);
    WallEdited = false;
    return true;
}

bool TFormWalls::LeaveEditedWall()
{
    if (!WallEdited)
        return true;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int answer = CurrentAppHelper()->ShowMessageBox(
        texts.GetText(texts.FindSection("EditWallsDlg"), 11, u"The wall was changed. Do you want to save it?"),
        texts.GetMessageText(33, u"Warning"), kPlMsgIconQuestion | kPlMsgYesNoCancel, this);
    if (answer == kPlMsgResultCancel || (answer == kPlMsgResultYes && !StoreWall())) {
        SelectListRow(CurrentWall);
        return false;
    }
    return true;
}

bool TFormWalls::SelectWall(int index)
{
    PickMode = 0;
    if (!LeaveEditedWall())
        return false;
    SelectListRow(index);
    ShowWall(index);
    return true;
}

void TFormWalls::LsWallsClick(int index)
{
    SelectWall(index);
}

void TFormWalls::BtnSaveClick()
{
    PickMode = 0;
    if (!AcceptNumberEntries(*this) || !StoreWall())
        return;
    const int count = WallCount();
    if (count == CurrentWall + 1) {
        SelectListRow(count);
        ShowWall(count);
    }
    DrawPreview(LsWalls->currentRow());
    WallsChanged = true;
}

void TFormWalls::BtnRemoveClick()
{
    PickMode = 0;
    const int row = LsWalls->currentRow();
    CPlFloor& floor = Floor();
    const int count = WallCount();
    if (row < 0 || row >= count)
        return;
    floor.RoomWalls.RemoveWall(row);
    floor.RoomWalls.UpdateJoins();
    // Objects attached to later walls keep their walls.
    std::vector<int32_t> renumbered(count);
    for (int i = 0; i < count; ++i)
        renumbered[i] = i < row ? i : i == row ? -1 : i - 1;
    RemapWallReferences(floor, renumbered);
    FillWallList();
    SelectListRow(row);
    ShowWall(row);
    floor.RoomWalls.isDefaultRoom = false;
    WallsChanged = true;
}

void TFormWalls::BtnSameHeightClick()
{
    EdToZHeight->setText(EdFromZHeight->text());
}

void TFormWalls::EdFromXChange()
{
    WallEdited = true;
    DrawPreview(CurrentWall);
    m_wallEdits->PointsChanged();
}

void TFormWalls::EdRotationChange()
{
    UpdateRotationDial();
    m_wallEdits->PolarChanged();
}

void TFormWalls::UpdateRotationDial()
{
    ImgRot->update();
}

void TFormWalls::DrawPreview(int highlighted)
{
    CPlQtImageControl& picture = ImgPreview->Picture();
    picture.Resize(ImgPreview->width(), ImgPreview->height());
    PaintGradientImage(picture, nullptr, true);
    const CPlRoomWalls& roomWalls = Floor().RoomWalls;
    CPlDRect bounds;
    if (roomWalls.walls.empty() || !roomWalls.GetBounds(&bounds)) {
        picture.Repaint();
        UpdateRotationDial();
        return;
    }
    const int w = picture.GetWidth();
    const int h = picture.GetHeight();
    // Never larger than the project's 100 %.
    PreviewScale = std::max(
        {(bounds.bottom - bounds.top) / (h - 20), (bounds.right - bounds.left) / (w - 20), 1.0 / WorkProject.BaseZoom});
    PreviewOffset = QPoint(TruncToInt((w - (bounds.right - bounds.left) / PreviewScale) / 2),
                           TruncToInt((h - (bounds.bottom - bounds.top) / PreviewScale) / 2));
    auto pixel = [&](double x, double y) {
        return QPoint(TruncToInt((x - bounds.left) / PreviewScale + PreviewOffset.x()),
                      TruncToInt((y - bounds.top) / PreviewScale + PreviewOffset.y()));
    };
    {
        // Aliased: one-pixel lines stay one pixel wide.
        std::unique_ptr<CPlDC> dc(CPlDC::Create(picture.GetCanvasHdc(), false, false));
        for (size_t i = 0; i < roomWalls.walls.size(); ++i) {
            const CPlWall& wall = roomWalls.walls[i];
            dc->PushPen(kPlPenSolid, 1, static_cast<int>(i) == highlighted ? kHighlightRed : 0x000000, 255);
            const QPoint a = pixel(wall.start.x, wall.start.y);
            const QPoint b = pixel(wall.end.x, wall.end.y);
            dc->Line(a.x(), a.y(), b.x(), b.y());
            dc->PopPen();
        }
        CPlDPoint marker;
        bool shown = false;
        if (PickMode != 0)
            shown = FindNearestEndPoint(PickPoint.x(), PickPoint.y(), marker);
        else if (m_focused == EdFromX || m_focused == EdFromY)
            shown = m_wallEdits->ReadFrom(marker);
        else if (m_focused == EdToX || m_focused == EdToY || m_focused == EdLength || m_focused == EdRotation)
            shown = m_wallEdits->ReadTo(marker);
        if (shown) {
            const QPoint p = pixel(marker.x, marker.y);
            dc->PushPen(kPlPenSolid, 1, kMarkerBlue, 255);
            dc->PushBrush(kPlBrushSolid, kMarkerBlue, 0, 255);
            dc->Ellipse(p.x() - 2, p.y() - 2, p.x() + 3, p.y() + 3);
            dc->PopBrush();
            dc->PopPen();
        }
    }
    picture.Repaint();
    UpdateRotationDial();
}

bool TFormWalls::FindNearestEndPoint(double x, double y, CPlDPoint& found) const
{
    const std::vector<CPlWall>& walls = Floor().RoomWalls.walls;
    if (walls.empty())
        return false;
    double best = -1.0;
    for (const CPlWall& wall : walls) {
        for (const CPlDPoint& end : {wall.start, wall.end}) {
            const double d = (end.x - x) * (end.x - x) + (end.y - y) * (end.y - y);
            if (best < 0.0 || d < best) {
                best = d;
                found = end;
            }
        }
    }
    return true;
}

QPoint TFormWalls::PreviewToPlan(int x, int y) const
{
    CPlDRect bounds;
    Floor().RoomWalls.GetBounds(&bounds);
    return QPoint(TruncToInt((x - PreviewOffset.x()) * PreviewScale + bounds.left),
                  TruncToInt((y - PreviewOffset.y()) * PreviewScale + bounds.top));
}

void TFormWalls::ImgPreviewMouseMove(int x, int y)
{
    if (Floor().RoomWalls.walls.empty())
        return;
    PickPoint = PreviewToPlan(x, y);
    DrawPreview(CurrentWall);
}

void TFormWalls::ImgPreviewMouseDown(int x, int y)
{
    const CPlRoomWalls& roomWalls = Floor().RoomWalls;
    if (!roomWalls.walls.empty()) {
        const QPoint at = PreviewToPlan(x, y);
        if (PickMode != 0) {
            CPlDPoint end;
            FindNearestEndPoint(at.x(), at.y(), end);
            const int mode = PickMode;
            if (mode == 1 || mode == 3)
                (PickForFrom ? EdFromX : EdToX)->setText(QtText(FormatLength(end.x, 4, false)));
            if (mode == 2 || mode == 3)
                (PickForFrom ? EdFromY : EdToY)->setText(QtText(FormatLength(end.y, 4, false)));
        } else {
            const int wall = roomWalls.FindNearestWall(at.x(), at.y(), nullptr, -1.0);
            if (wall >= 0 && wall != CurrentWall)
                SelectWall(wall);
        }
    }
    EndPicking();
}

void TFormWalls::EndPicking()
{
    ImgPreview->unsetCursor();
    PickMode = 0;
    DrawPreview(CurrentWall);
}

void TFormWalls::TntFormResize()
{
    ImgPreview->Picture().Resize(ImgPreview->width(), ImgPreview->height());
    if (isVisible())
        DrawPreview(-1);
}

void TFormWalls::UpdatePickerCaption()
{
    PickForFrom = !(m_focused == EdToX || m_focused == EdToY || m_focused == EdLength || m_focused == EdRotation);
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.FindSection("EditWallsDlg");
    const CPlStringW end = PickForFrom ? texts.GetText(section, 3, u"From") : texts.GetText(section, 4, u"To");
    BoxCoord->setTitle(QtText(texts.GetText(section, 14, u"Coordinates Picker") + u" (" + end + u")"));
}

void TFormWalls::BtnPickXClick(int tag)
{
    PickMode = tag;
    ImgPreview->setCursor(Qt::CrossCursor);
}

void TFormWalls::BtnPickXKeyPress(int key)
{
    if (key != 27)
        return;
    ImgPreview->unsetCursor();
    PickMode = 0;
}

void TFormWalls::BtnFloorUpClick(int tag)
{
    PickMode = 0;
    if (!LeaveEditedWall())
        return;
    if (tag == 1 && WorkProject.CurrentFloor + 1 < WorkProject.GetFloorCount()) {
        ++WorkProject.CurrentFloor;
        ShowFloor();
    } else if (tag == 2 && WorkProject.CurrentFloor > 0) {
        --WorkProject.CurrentFloor;
        ShowFloor();
    }
}

void TFormWalls::BtnOKClick()
{
    if (!AcceptNumberEntries(*this) || !SelectWall(CurrentWall))
        return;
    for (const std::unique_ptr<CPlFloor>& floor : WorkProject.Floors) {
        CPlFloorPlan plan;
        floor->RebuildPlan(plan);
        SplitWallsAtPlanVertices(*floor, plan, true);
        // A floor without walls keeps its defaults: there is nothing they share.
        if (floor->RoomWalls.walls.empty())
            continue;
        const double thickness = floor->RoomWalls.CommonThickness();
        if (thickness != -1.0)
            floor->WallThickness = thickness;
        const double height = floor->RoomWalls.CommonHeight();
        if (height != -1.0)
            floor->WallZHeight = height;
    }
    accept();
}

void TFormWalls::BtnCancelClick()
{
    if (WallsChanged) {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        const int answer = CurrentAppHelper()->ShowMessageBox(
            texts.GetMessageText(91, u"Walls were modified. Do you really want to lose all changes?"),
            texts.GetMessageText(33, u"Warning"), kPlMsgIconWarning | kPlMsgYesNo, this);
        if (answer != kPlMsgResultYes)
            return;
    }
    QDialog::reject();
}

void TFormWalls::BtnHelpClick()
{
    m_window.RequestHelp(m_window.HelpContextOf(this));
}

void TFormWalls::reject()
{
    if (PickMode != 0) {
        BtnPickXKeyPress(27);
        return;
    }
    BtnCancelClick();
}

void TFormWalls::EdFromXEnter(QLineEdit* edit)
{
    m_focused = edit;
    UpdatePickerCaption();
    DrawPreview(CurrentWall);
}

void TFormWalls::EdFromXExit()
{
    m_focused = nullptr;
    DrawPreview(CurrentWall);
}

void TFormWalls::Relocalize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.FindSection("EditWallsDlg");
    if (section < 0)
        return;
    auto text = [&](int item, const QString& current) { return QtText(texts.GetText(section, item, PlText(current))); };
    setWindowTitle(text(1, windowTitle()));
    m_lbWallsList->setText(text(2, m_lbWallsList->text()));
    LocalizeWallEditsGroup(texts, m_group);
    BtnSave->setText(text(7, BtnSave->text()));
    m_lbPreview->setText(text(9, m_lbPreview->text()));
    BtnRemove->setText(text(10, BtnRemove->text()));
    const CPlStringW pick = texts.GetText(section, 15, u"Pick");
    BtnPickX->setText(QtText(pick + u" x"));
    BtnPickY->setText(QtText(pick + u" y"));
    BtnPickXY->setText(QtText(pick + u" xy"));
    const int menu = texts.FindSection("MainMenu");
    BtnFloorUp->setToolTip(QtText(texts.GetText(menu, 85, PlText(BtnFloorUp->toolTip()))));
    BtnFloorDown->setToolTip(QtText(texts.GetText(menu, 86, PlText(BtnFloorDown->toolTip()))));
    LocalizeWallDialogButtons(texts, BtnOK, BtnCancel, BtnHelp, BtnCalc);
    UpdatePickerCaption();
}
