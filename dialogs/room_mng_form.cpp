#include "dialogs/room_mng_form.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "core/application_core.h"
#include "dialogs/form_controls.h"
#include "dialogs/label_measure.h"
#include "document/appearance_swatch.h"
#include "document/length_units.h"
#include "drawing/qt_text.h"
#include "project/floor.h"
#include "project/room_statistics.h"
#include "project/wall_side_appearances.h"
#include "drawing/device_context.h"
#include "drawing/draw_helpers.h"
#include "drawing/drawing_context.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"
#include "foundation/help_contexts.h"

namespace {

constexpr uint32_t kUnsetColour = 0xEEFFFFFE;
constexpr int kPreviewMargin = 10;
constexpr int kRoomMngFormSwatchWidth = 61;
constexpr int kRoomMngFormSwatchHeight = 49;
// Colour dialog modes: the texture row without its 3D remark; forced tiles, tile angles 0 and 90.
constexpr int kFloorColorMode = 1;
constexpr int kWallColorMode = 7;
constexpr int kRoomMngHelpContext = kPlTopicEditRooms;

QImage SwatchImage(const CPlAppearance& appearance)
{
    QImage image(kRoomMngFormSwatchWidth, kRoomMngFormSwatchHeight, QImage::Format_RGB32);
    image.fill(QApplication::palette().window().color());
    CPlDeviceContext device(&image);
    std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
    CPlAppearanceSwatch swatch(appearance);
    DrawAppearanceSwatch(*dc, CPlIntRect{0, 0, kRoomMngFormSwatchWidth, kRoomMngFormSwatchHeight}, swatch, 0,
                         kUnsetColour);
    return image;
}

}  // namespace

TFormRoomMng::TFormRoomMng(CPlAppCore& core, QWidget* parent) : QDialog(parent), m_core(core)
{
    setObjectName("FormRoomMng");
    setWindowTitle("Rooms in the Project");
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(779, 599);

    LbRoomsList = new QLabel("Rooms:", this);
    LsRooms = new QListWidget(this);
    connect(LsRooms, &QListWidget::currentRowChanged, this, [this](int) {
        if (!m_busy)
            LsRoomsClick();
    });
    BtnFloorUp = new QToolButton(this);
    BtnFloorUp->setArrowType(Qt::UpArrow);
    BtnFloorUp->setToolTip("Go Up One Floor");
    connect(BtnFloorUp, &QToolButton::clicked, this, [this] { BtnFloorUpClick(0); });
    BtnFloorDown = new QToolButton(this);
    BtnFloorDown->setArrowType(Qt::DownArrow);
    BtnFloorDown->setToolTip("Go Down One Floor");
    connect(BtnFloorDown, &QToolButton::clicked, this, [this] { BtnFloorUpClick(1); });
    BtnInsertArea = new QPushButton("Insert areas to project", this);
    connect(BtnInsertArea, &QPushButton::clicked, this, &TFormRoomMng::BtnInsertAreaClick);
    BtnExportAreas = new QPushButton("Export more statistics to clipboard", this);
    connect(BtnExportAreas, &QPushButton::clicked, this, &TFormRoomMng::BtnExportAreasClick);

    BoxRoom = new QGroupBox("Selected Room", this);
    LbName = new QLabel("Name:", BoxRoom);
    EdName = new QLineEdit(BoxRoom);
    connect(EdName, &QLineEdit::textChanged, this, [this] { EdNameChange(); });
    LbFloorColor = new QLabel("Floor color:", BoxRoom);
    ImgFloorColor = new QLabel(BoxRoom);
    LbWallColor = new QLabel("Wall color (3D):", BoxRoom);
    ImgWallColor = new QLabel(BoxRoom);
    for (QLabel* swatch : {ImgFloorColor, ImgWallColor}) {
        swatch->setFixedSize(kRoomMngFormSwatchWidth, kRoomMngFormSwatchHeight);
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->installEventFilter(this);
    }
    auto* roomGrid = new QGridLayout(BoxRoom);
    roomGrid->addWidget(LbName, 0, 0);
    roomGrid->addWidget(EdName, 0, 1, 1, 3);
    roomGrid->addWidget(LbFloorColor, 1, 0);
    roomGrid->addWidget(ImgFloorColor, 1, 1);
    roomGrid->addWidget(LbWallColor, 1, 2);
    roomGrid->addWidget(ImgWallColor, 1, 3);

    BoxStat = new QGroupBox("Statistics", this);
    LbStatUnit = new QLabel("Unit:", BoxStat);
    CbUnit = new QComboBox(BoxStat);
    for (const char* name : UnitLongNames)
        CbUnit->addItem(QString::fromLatin1(name));
    connect(CbUnit, &QComboBox::activated, this, [this](int) { CbUnitChange(); });
    LbDims = new QLabel("Dimensions:", BoxStat);
    LbPerimeter = new QLabel("Perimeter:", BoxStat);
    LbArea = new QLabel("Area:", BoxStat);
    LbProjectArea = new QLabel("Total useful area:", BoxStat);
    LbOuterArea = new QLabel("Built-up area:", BoxStat);
    LbDimsVal = new QLabel(BoxStat);
    LbPerimeterVal = new QLabel(BoxStat);
    LbAreaVal = new QLabel(BoxStat);
    LbProjectAreaVal = new QLabel(BoxStat);
    LbOuterAreaVal = new QLabel(BoxStat);
    auto* statGrid = new QGridLayout(BoxStat);
    statGrid->addWidget(LbStatUnit, 0, 0);
    statGrid->addWidget(CbUnit, 0, 1);
    QLabel* captions[] = {LbDims, LbPerimeter, LbArea, LbProjectArea, LbOuterArea};
    QLabel* values[] = {LbDimsVal, LbPerimeterVal, LbAreaVal, LbProjectAreaVal, LbOuterAreaVal};
    for (int i = 0; i < 5; ++i) {
        values[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        statGrid->addWidget(captions[i], i + 1, 0);
        statGrid->addWidget(values[i], i + 1, 1);
    }

    ImgPreview = new QLabel(this);
    ImgPreview->setMinimumSize(327, 347);
    ImgPreview->setMouseTracking(true);
    ImgPreview->installEventFilter(this);
    LbClickWallHint = new QLabel("Click on the wall to change its color", this);
    ImgPreviewSide = new QLabel(this);
    ImgPreviewSide->setMinimumSize(679, 201);
    ImgPreviewSide->setMouseTracking(true);
    ImgPreviewSide->installEventFilter(this);
    BtnSideViewSave = new QToolButton(this);
    BtnSideViewSave->setText("...");
    BtnSideViewSave->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BtnSideViewSave->setToolTip("Save as Image...");
    connect(BtnSideViewSave, &QToolButton::clicked, this, &TFormRoomMng::BtnSideViewSaveClick);

    BtnOK = new QPushButton("OK", this);
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &TFormRoomMng::BtnOKClick);
    BtnCancel = new QPushButton("Cancel", this);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    BtnHelp = new QPushButton("Help", this);

    auto* floors = new QHBoxLayout;
    floors->addWidget(LbRoomsList, 1);
    floors->addWidget(BtnFloorUp);
    floors->addWidget(BtnFloorDown);
    auto* left = new QVBoxLayout;
    left->addLayout(floors);
    left->addWidget(LsRooms, 1);
    left->addWidget(BtnInsertArea);
    left->addWidget(BtnExportAreas);
    auto* middle = new QVBoxLayout;
    middle->addWidget(BoxRoom);
    middle->addWidget(BoxStat);
    middle->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(middle, 1);
    top->addWidget(ImgPreview, 2);
    auto* sideRow = new QHBoxLayout;
    sideRow->addWidget(LbClickWallHint, 1);
    sideRow->addWidget(BtnSideViewSave);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnHelp);
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp(kRoomMngHelpContext);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 3);
    layout->addLayout(sideRow);
    layout->addWidget(ImgPreviewSide, 2);
    layout->addLayout(buttons);
    setMinimumSize(size());

    LogPrintf("TFormRoomMng\n");
}

void TFormRoomMng::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.FindSection("RoomMngDlg");
    if (section < 0)
        return;
    const auto set = [&](int sectionIndex, int item, const std::function<void(const QString&)>& apply) {
        CPlStringW text;
        if (texts.LookupText(sectionIndex, item, text) && !text.empty())
            apply(QtText(text));
    };
    set(section, 1, [this](const QString& t) { setWindowTitle(t); });
    set(section, 2, [this](const QString& t) { LbRoomsList->setText(t); });
    set(section, 3, [this](const QString& t) { BoxRoom->setTitle(t); });
    const std::pair<int, QLabel*> labels[] = {{4, LbName},       {5, LbDims},          {6, LbPerimeter},
                                              {7, LbArea},       {8, LbProjectArea},   {11, LbStatUnit},
                                              {14, LbOuterArea}, {18, LbClickWallHint}};
    for (const auto& entry : labels) {
        QLabel* label = entry.second;
        set(section, entry.first, [label](const QString& t) { label->setText(t); });
    }
    set(section, 10, [this](const QString& t) { BoxStat->setTitle(t); });
    set(section, 12, [this](const QString& t) { BtnInsertArea->setText(t); });
    set(section, 15, [this](const QString& t) { BtnExportAreas->setText(t); });
    const int room = texts.FindSection("RoomPropertiesDlg");
    set(room, 4, [this](const QString& t) { LbFloorColor->setText(t); });
    set(room, 19, [this](const QString& t) { LbWallColor->setText(t); });
    const int menu = texts.FindSection("MainMenu");
    set(menu, 7, [this](const QString& t) { BtnSideViewSave->setToolTip(QString(t).remove('&')); });
    set(menu, 85, [this](const QString& t) { BtnFloorUp->setToolTip(QString(t).remove('&')); });
    set(menu, 86, [this](const QString& t) { BtnFloorDown->setToolTip(QString(t).remove('&')); });
    const int messages = texts.FindSection("Messages");
    set(messages, 1, [this](const QString& t) { BtnOK->setText(t); });
    set(messages, 2, [this](const QString& t) { BtnCancel->setText(t); });
    set(messages, 4, [this](const QString& t) { BtnHelp->setText(t); });
}

int TFormRoomMng::StatisticsUnit() const
{
    return std::clamp(CbUnit->currentIndex(), 0, kPlUnitCount - 1);
}

CPlFloorRegion* TFormRoomMng::Room()
{
    if (m_selectedRoom < 0 || m_selectedRoom >= static_cast<int>(FloorPlan.rooms.size()))
        return nullptr;
    return &FloorPlan.rooms[m_selectedRoom];
}

void TFormRoomMng::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    BtnInsertArea->setEnabled(true);
    const bool floors = WorkingProject.GetFloorCount() > 1;
    for (QToolButton* button : {BtnFloorUp, BtnFloorDown}) {
        button->setVisible(floors);
        button->setEnabled(floors);
    }
    CbUnit->setCurrentIndex(WorkingProject.GetAreaUnit());
    RefreshFloor();
    FitToTexts(this);
}

void TFormRoomMng::RefreshFloor()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int count = WorkingProject.GetFloorCount();
    const int current = WorkingProject.CurrentFloor;
    CPlStringW prefix;
    if (count > 1) {
        prefix =
            texts.GetMessageText(115, u"Floor") + u": " + CPlStringW(current + 1) + u"/" + CPlStringW(count) + u", ";
        BtnFloorUp->setEnabled(current < count - 1);
        BtnFloorDown->setEnabled(current > 0);
    }
    LbRoomsList->setText(QtText(prefix + texts.GetText(texts.FindSection("RoomMngDlg"), 2, u"Rooms:")));

    m_busy = true;
    LsRooms->clear();
    WorkingProject.GetCurrentFloor()->RebuildPlan(FloorPlan);
    m_selectedRoom = -1;
    m_hoveredWall = -1;
    for (size_t i = 0; i < FloorPlan.rooms.size(); ++i)
        LsRooms->addItem(QtText(RoomDisplayName(FloorPlan.rooms[i], static_cast<int>(i))));
    int select = InitialRoomIndex;
    if (select < 0 || select >= LsRooms->count())
        select = 0;
    if (LsRooms->count() > 0)
        LsRooms->setCurrentRow(select);
    m_busy = false;
    LsRoomsClick();
    LsRooms->setFocus();
    InitialRoomIndex = 0;
}

void TFormRoomMng::PaintSwatches()
{
    const CPlFloorRegion* room = Room();
    const CPlAppearance none;
    ImgFloorColor->setPixmap(QPixmap::fromImage(SwatchImage(room ? room->floorAppearance : none)));
    ImgWallColor->setPixmap(QPixmap::fromImage(SwatchImage(room ? room->wallsAppearance : none)));
}

void TFormRoomMng::LsRoomsClick()
{
    m_busy = true;
    m_selectedRoom = LsRooms->currentRow();
    m_hoveredWall = -1;
    if (const CPlFloorRegion* room = Room()) {
        EdName->setText(QtText(room->name));
        PaintSwatches();
    }
    CbUnitChange();
    DrawSideView(false);
    m_busy = false;
}

void TFormRoomMng::EdNameChange()
{
    CPlFloorRegion* room = Room();
    if (m_busy || room == nullptr)
        return;
    m_busy = true;
    room->name = PlText(EdName->text());
    if (QListWidgetItem* item = LsRooms->item(m_selectedRoom))
        item->setText(QtText(RoomDisplayName(*room, m_selectedRoom)));
    DrawPlanPreview();
    m_busy = false;
}

void TFormRoomMng::CbUnitChange()
{
    const SPlRoomStatisticsTexts figures =
        BuildRoomStatisticsTexts(FloorPlan, Room() ? m_selectedRoom : -1, WorkingProject.UnitIndex, StatisticsUnit());
    LbDimsVal->setText(QtText(figures.dimensions));
    LbPerimeterVal->setText(QtText(figures.perimeter));
    LbAreaVal->setText(QtText(figures.area));
    LbProjectAreaVal->setText(QtText(figures.usefulArea));
    LbOuterAreaVal->setText(QtText(figures.builtUpArea));
    DrawPlanPreview();
}

int TFormRoomMng::HoveredRun() const
{
    if (m_selectedRoom < 0 || m_selectedRoom >= static_cast<int>(FloorPlan.rooms.size()) || m_hoveredWall < 0)
        return -1;
    const CPlFloorRegion& room = FloorPlan.rooms[m_selectedRoom];
    for (size_t i = 0; i < room.wallIndices.size() && i < room.runNumbers.size(); ++i)
        if (room.wallIndices[i] == m_hoveredWall)
            return room.runNumbers[i];
    return -1;
}

void TFormRoomMng::DrawPlanPreview()
{
    const int width = std::max(1, ImgPreview->width());
    const int height = std::max(1, ImgPreview->height());
    m_preview = QImage(width, height, QImage::Format_RGB32);
    m_preview.fill(Qt::white);
    CPlFloor& floor = *WorkingProject.GetCurrentFloor();
    CPlDRect bounds;
    {
        CPlDeviceContext device(&m_preview);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
        DrawGradientPanel(*dc, width, height, nullptr, true, true);
        if (floor.RoomWalls.GetBounds(&bounds)) {
            const double t = floor.WallThickness;
            const double bw = bounds.right - bounds.left;
            const double bh = bounds.bottom - bounds.top;
            // A zero-size floor (all walls on one point or line) has no scale of its own.
            const double sx = bw + 2 * t > 0 ? (width - 2 * kPreviewMargin) / (bw + 2 * t) : WorkingProject.BaseZoom;
            const double sy = bh + 2 * t > 0 ? (height - 2 * kPreviewMargin) / (bh + 2 * t) : WorkingProject.BaseZoom;
            m_previewScale = std::max(1e-9, std::min({sx, sy, WorkingProject.BaseZoom}));
            m_previewOffset[0] = static_cast<int>((width - bw * m_previewScale) * 0.5);
            m_previewOffset[1] = static_cast<int>((height - bh * m_previewScale) * 0.5);
            m_core.DrawRoomsPreview(*dc, WorkingProject, FloorPlan, m_selectedRoom, HoveredRun(), StatisticsUnit(),
                                    m_previewOffset[0], m_previewOffset[1], m_previewScale);
        }
    }
    ImgPreview->setPixmap(QPixmap::fromImage(m_preview));
}

void TFormRoomMng::DrawSideView(bool white)
{
    const int width = std::max(1, ImgPreviewSide->width());
    const int height = std::max(1, ImgPreviewSide->height());
    m_side = QImage(width, height, QImage::Format_RGB32);
    m_side.fill(Qt::white);
    {
        CPlDeviceContext device(&m_side);
        const bool smooth = CPlOptions::GetInstance()->AntiAliasing;
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, smooth, false));
        if (!white)
            DrawGradientPanel(*dc, width, height, nullptr, true, true);
        m_wallOutlines.clear();
        if (Room())
            m_core.DrawRoomWallsElevation(*dc, WorkingProject, FloorPlan, m_selectedRoom, -1, width, height,
                                          m_wallOutlines, false);
    }
    ImgPreviewSide->setPixmap(QPixmap::fromImage(m_side));
}

void TFormRoomMng::ImgPreviewMouseDown(int x, int y)
{
    CPlDRect bounds;
    if (!WorkingProject.GetCurrentFloor()->RoomWalls.GetBounds(&bounds) || m_previewScale <= 0)
        return;
    const CPlDPoint point((x - m_previewOffset[0]) / m_previewScale + bounds.left,
                          (y - m_previewOffset[1]) / m_previewScale + bounds.top);
    const int room = FloorPlan.FindRoomAt(point);
    if (room < 0)
        return;
    m_busy = true;
    LsRooms->setCurrentRow(room);
    m_busy = false;
    LsRoomsClick();
}

void TFormRoomMng::ImgFloorColorClick(bool wallSwatch)
{
    CPlFloorRegion* room = Room();
    if (room == nullptr)
        return;
    CPlAppearance& appearance = wallSwatch ? room->wallsAppearance : room->floorAppearance;
    const CPlAppearance old = appearance;
    uint32_t colour = appearance.color;
    CPlStringW texture = appearance.texture;
    int transparency = appearance.transparency;
    const QLabel* caption = wallSwatch ? LbWallColor : LbFloorColor;
    if (!m_core.RunColorDialog(PlText(caption->text()), &colour, nullptr, 1, wallSwatch ? &transparency : nullptr,
                               &texture, kUnsetColour, &appearance, wallSwatch ? kWallColorMode : kFloorColorMode))
        return;
    PaintSwatches();
    if (!wallSwatch) {
        DrawPlanPreview();
        return;
    }
    ReplaceRoomWallAppearance(*WorkingProject.GetCurrentFloor(), *room, old);
    DrawSideView(false);
}

void TFormRoomMng::ImgPreviewSideMouseMove(int x, int y)
{
    const CPlFloorRegion* room = Room();
    int wall = -1;
    for (size_t i = 0; room && i < m_wallOutlines.size() && i < room->wallIndices.size(); ++i) {
        if (m_wallOutlines[i].Contains(CPlDPoint(x, y))) {
            wall = room->wallIndices[i];
            break;
        }
    }
    if (wall < 0) {
        ImgPreviewSide->setToolTip(QString());
        QToolTip::hideText();
    } else {
        const CPlFloor& floor = *WorkingProject.GetCurrentFloor();
        int side = -1;
        for (size_t i = 0; i < room->wallIndices.size() && i < room->runNumbers.size(); ++i)
            if (room->wallIndices[i] == wall) {
                side = room->runNumbers[i];
                break;
            }
        ImgPreviewSide->setToolTip(
            QtText(floor.WallSideReport(*room, kPlSideReportHint, WorkingProject.UnitIndex, StatisticsUnit(), side)));
    }
    if (wall != m_hoveredWall) {
        m_hoveredWall = wall;
        DrawPlanPreview();
        ImgPreviewSide->setCursor(wall >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void TFormRoomMng::ImgPreviewSideMouseLeave()
{
    if (m_hoveredWall >= 0) {
        m_hoveredWall = -1;
        DrawPlanPreview();
    }
    ImgPreviewSide->setCursor(Qt::ArrowCursor);
}

void TFormRoomMng::ImgPreviewSideMouseDown()
{
    CPlFloorRegion* room = Room();
    if (room == nullptr || m_hoveredWall < 0)
        return;
    CPlRoomWalls& walls = WorkingProject.GetCurrentFloor()->RoomWalls;
    const int edges = static_cast<int>(room->wallIndices.size());
    int first = 0;
    for (int e = 0; e < edges; ++e)
        if (room->wallIndices[e] == m_hoveredWall) {
            first = e;
            break;
        }
    const CPlAppearance* current = GetRegionWallSideAppearancePtr(walls, *room, first);
    CPlAppearance chosen = current ? *current : room->wallsAppearance;
    uint32_t colour = chosen.color;
    CPlStringW texture = chosen.texture;
    int transparency = chosen.transparency;
    if (!m_core.RunColorDialog(PlText(LbWallColor->text()), &colour, nullptr, 1, &transparency, &texture, 0, &chosen,
                               kWallColorMode))
        return;
    walls.isDefaultRoom = false;
    const int32_t index = walls.FindOrAddAppearance(chosen);
    bool roomAppearanceStays = false;
    for (int e = 0; e < edges; ++e) {
        if (room->wallIndices[e] == m_hoveredWall) {
            SetRegionWallSideAppearance(walls, *room, e, index);
            continue;
        }
        const CPlAppearance* other = GetRegionWallSideAppearancePtr(walls, *room, e);
        if (other && other->IsEqual(room->wallsAppearance))
            roomAppearanceStays = true;
    }
    if (!roomAppearanceStays) {
        room->wallsAppearance = chosen;
        PaintSwatches();
    }
    DrawSideView(false);
}

bool TFormRoomMng::SaveSideView(const QString& path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DrawSideView(true);
    const QImage picture = m_side;
    // Without a writer of the window's own, the file name's extension picks the format.
    const bool written = writeImage ? writeImage(picture, path) : picture.save(path);
    DrawSideView(false);
    QApplication::restoreOverrideCursor();
    return written;
}

void TFormRoomMng::BtnSideViewSaveClick()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    QString path;
    if (chooseSideViewFile) {
        path = chooseSideViewFile(QtText(options.LastOpenFolder));
    } else {
        QFileDialog dialog(this, QStringLiteral("Save as image"), QtText(options.LastOpenFolder));
        dialog.setObjectName(QStringLiteral("SavePicDialog2"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(
            {QStringLiteral("PNG Portable Network Graphics (*.png)"),
             QStringLiteral("BMP ") + QtText(texts.GetMessageText(24, u"Bitmaps")) + QStringLiteral(" (*.bmp)")});
        // So that the overwrite question asks about the file that will be written.
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().front();
    }
    if (path.isEmpty())
        return;
    // A bare name is a bitmap, whichever dialog asked for it.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".bmp");
    if (!SaveSideView(path))
        CurrentAppHelper()->ShowMessageBox(CPlStringW(u"The picture could not be written to:\n") + PlText(path),
                                           texts.GetMessageText(34, u"Error"), kPlMsgOk | kPlMsgIconError, nullptr);
}

void TFormRoomMng::BtnFloorUpClick(int tag)
{
    const int target = WorkingProject.CurrentFloor + (tag == 0 ? 1 : -1);
    if (target < 0 || target >= WorkingProject.GetFloorCount())
        return;
    StoreShownFloor();
    WorkingProject.CurrentFloor = target;
    RefreshFloor();
}

void TFormRoomMng::BtnInsertAreaClick()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.FindSection("RoomMngDlg");
    const QString caption = QtText(texts.GetText(section, 12, u"Insert areas to project"));
    const QString text =
        QtText(texts.GetText(
                   section, 13,
                   u"Labels with room names and areas will be inserted.\nPlease confirm both windows with OK buttons."))
            .replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    if (showInformation)
        showInformation(caption, text);
    else
        QMessageBox::information(this, caption, text);
    BtnInsertArea->setEnabled(false);
    const double baseZoom = WorkingProject.BaseZoom;
    AddRoomAreaLabels(WorkingProject, FloorPlan, StatisticsUnit(),
                      [baseZoom](CPlPart& label) { MeasureLabel(label, baseZoom); });
}

void TFormRoomMng::BtnExportAreasClick()
{
    const CPlStringW text =
        WorkingProject.GetCurrentFloor()->AreaReport(FloorPlan, WorkingProject.UnitIndex, StatisticsUnit());
    QApplication::clipboard()->setText(QtText(text));
}

void TFormRoomMng::StoreShownFloor()
{
    CPlFloor& floor = *WorkingProject.GetCurrentFloor();
    FloorPlan.GetCommonFloorAppearance(floor.FloorAppear);
    FloorPlan.GetCommonWallAppearance(floor.Walls3DAppear);
    floor.FloorPlanDef.Items = FloorPlan.ExportDefinitions().Items;
}

void TFormRoomMng::BtnOKClick()
{
    StoreShownFloor();
    accept();
}

void TFormRoomMng::done(int result)
{
    CPlOptions::GetInstance()->RoomStatUnit = CPlStringA(UnitLongNames[StatisticsUnit()]);
    QDialog::done(result);
}

void TFormRoomMng::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (isVisible()) {
        DrawPlanPreview();
        DrawSideView(false);
    }
}

bool TFormRoomMng::eventFilter(QObject* watched, QEvent* event)
{
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (watched == ImgFloorColor || watched == ImgWallColor) {
        if (event->type() == QEvent::MouseButtonPress)
            ImgFloorColorClick(watched == ImgWallColor);
    } else if (watched == ImgPreview) {
        if (event->type() == QEvent::MouseButtonPress && mouse)
            ImgPreviewMouseDown(mouse->position().toPoint().x(), mouse->position().toPoint().y());
        else if (event->type() == QEvent::MouseMove && mouse && FloorPlan.rooms.size() >= 2) {
            CPlDRect bounds;
            if (WorkingProject.GetCurrentFloor()->RoomWalls.GetBounds(&bounds) && m_previewScale > 0) {
                const CPlDPoint point((mouse->position().x() - m_previewOffset[0]) / m_previewScale + bounds.left,
                                      (mouse->position().y() - m_previewOffset[1]) / m_previewScale + bounds.top);
                ImgPreview->setCursor(FloorPlan.FindRoomAt(point) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
            }
        }
    } else if (watched == ImgPreviewSide) {
        if (event->type() == QEvent::MouseMove && mouse)
            ImgPreviewSideMouseMove(mouse->position().toPoint().x(), mouse->position().toPoint().y());
        else if (event->type() == QEvent::MouseButtonPress)
            ImgPreviewSideMouseDown();
        else if (event->type() == QEvent::Leave)
            ImgPreviewSideMouseLeave();
    }
    return QDialog::eventFilter(watched, event);
}
