#include "app/new_room_form.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/window_helpers.h"
#include "dialogs/dialog_text.h"
#include "drawing/qt_text.h"
#include "core/application_core.h"
#include "document/appearance_swatch.h"
#include "document/length_units.h"
#include "project/floor.h"
#include "project/wall_dimension_lines.h"
#include "drawing/device_context.h"
#include "drawing/draw_helpers.h"
#include "drawing/drawing_context.h"
#include "editors/wall_editor.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"

namespace {

constexpr uint32_t kUnsetColour = 0xEEFFFFFE;
constexpr int kSwatchWidth = 45;
constexpr int kSwatchHeight = 41;
constexpr int kShapeItemWidth = 89;
constexpr int kShapeItemHeight = 40;
// Colour dialog modes: no 3D remark on the texture row; forced tiles with angles 0 and 90.
constexpr int kFloorColorMode = 1;
constexpr int kWallColorMode = 7;
constexpr int kInsideLines = 1;
constexpr double kShortestWall = 1e-6;

CPlStringW Letter(int index)
{
    return CPlStringW(static_cast<char16_t>(u'A' + index));
}

double Cross(const CPlDPoint& a, const CPlDPoint& b, const CPlDPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool SamePoint(const CPlDPoint& a, const CPlDPoint& b)
{
    return std::fabs(a.x - b.x) < 1e-7 && std::fabs(a.y - b.y) < 1e-7;
}

bool Within(double v, double a, double b)
{
    return v >= std::min(a, b) - 1e-9 && v <= std::max(a, b) + 1e-9;
}

// Two walls meet elsewhere than at a shared end, or overlap along one line.
bool WallsCross(const CPlWall& p, const CPlWall& q)
{
    const double d1 = Cross(p.start, p.end, q.start);
    const double d2 = Cross(p.start, p.end, q.end);
    const double d3 = Cross(q.start, q.end, p.start);
    const double d4 = Cross(q.start, q.end, p.end);
    const bool shared = SamePoint(p.start, q.start) || SamePoint(p.start, q.end) || SamePoint(p.end, q.start)
        || SamePoint(p.end, q.end);
    if (std::fabs(d1) < 1e-9 && std::fabs(d2) < 1e-9) {
        // Collinear: they overlap when one reaches into the other beyond a shared end.
        const bool horizontal = std::fabs(p.end.x - p.start.x) >= std::fabs(p.end.y - p.start.y);
        const auto key = [horizontal](const CPlDPoint& point) { return horizontal ? point.x : point.y; };
        const double lo = std::max(std::min(key(p.start), key(p.end)), std::min(key(q.start), key(q.end)));
        const double hi = std::min(std::max(key(p.start), key(p.end)), std::max(key(q.start), key(q.end)));
        return hi - lo > 1e-7;
    }
    if (shared)
        return false;
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    const auto touches = [](double d, const CPlDPoint& point, const CPlWall& wall) {
        return std::fabs(d) < 1e-9 && Within(point.x, wall.start.x, wall.end.x)
            && Within(point.y, wall.start.y, wall.end.y);
    };
    return touches(d1, q.start, p) || touches(d2, q.end, p) || touches(d3, p.start, q) || touches(d4, p.end, q);
}

// The outline is one room whose walls neither cross nor shrink to nothing.
bool IsSoundRoom(const CPlRoomWalls& walls, const CPlFloorPlan& plan)
{
    if (plan.rooms.size() != 1)
        return false;
    for (int i = 0; i < walls.wallCount; ++i) {
        if (walls.walls[i].length < kShortestWall)
            return false;
        for (int j = i + 1; j < walls.wallCount; ++j)
            if (WallsCross(walls.walls[i], walls.walls[j]))
                return false;
    }
    return true;
}

QPixmap SwatchPixmap(const CPlAppearance& appearance)
{
    QImage image(kSwatchWidth, kSwatchHeight, QImage::Format_RGB32);
    image.fill(QApplication::palette().window().color());
    {
        CPlDeviceContext device(&image);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
        CPlAppearanceSwatch swatch(appearance);
        DrawAppearanceSwatch(*dc, CPlIntRect{0, 0, kSwatchWidth, kSwatchHeight}, swatch, 0, kUnsetColour);
    }
    return QPixmap::fromImage(image);
}

}  // namespace

TFormNewRoom::TFormNewRoom(CPlAppCore& core, QWidget* parent) : QDialog(parent), m_core(core)
{
    setObjectName("FormNewRoom");
    setWindowTitle("New Room");
    resize(569, 121);

    LbShape = new QLabel("Shape:", this);
    CbShape = new QComboBox(this);
    CbShape->setIconSize(QSize(kShapeItemWidth, kShapeItemHeight));
    CbShape->setMaxVisibleItems(10);
    BuildNewRoomShapes(m_shapes);
    for (int k = 0; k < NewRoomShapeCount(); ++k) {
        QPixmap item(kShapeItemWidth, kShapeItemHeight);
        item.fill(Qt::white);
        QPainter painter(&item);
        CbShapeDrawItem(painter, k, QRect(0, 0, kShapeItemWidth, kShapeItemHeight));
        painter.end();
        CbShape->addItem(QIcon(item), QString());
    }
    CbShape->setCurrentIndex(0);
    connect(CbShape, &QComboBox::currentIndexChanged, this, [this](int) { CbShapeChange(); });

    auto* parameters = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        LbLetters[i] = new QLabel(QStringLiteral("%1 =").arg(QChar(u'A' + i)), this);
        Edits[i] = new QLineEdit(this);
        Edits[i]->setProperty("Tag", i);
        connect(Edits[i], &QLineEdit::textChanged, this, [this, i] { EditAChange(i); });
        MarkNumberFields({Edits[i]}, EPlNumberField::Length);
        LbUnits[i] = new QLabel("cm", this);
        const int row = i % 3;
        const int column = (i / 3) * 3;
        parameters->addWidget(LbLetters[i], row, column);
        parameters->addWidget(Edits[i], row, column + 1);
        parameters->addWidget(LbUnits[i], row, column + 2);
    }

    LbName = new QLabel("Name:", this);
    EdName = new QLineEdit(this);
    LbFloorColor = new QLabel("Floor color:", this);
    ImgFloorColor = new QLabel(this);
    LbWallColor = new QLabel("Wall color (3D):", this);
    ImgWallColor = new QLabel(this);
    for (QLabel* swatch : {ImgFloorColor, ImgWallColor}) {
        swatch->setFixedSize(kSwatchWidth, kSwatchHeight);
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->installEventFilter(this);
    }
    auto* room = new QGridLayout;
    room->addWidget(LbName, 0, 0);
    room->addWidget(EdName, 0, 1, 1, 3);
    room->addWidget(LbFloorColor, 1, 0);
    room->addWidget(ImgFloorColor, 1, 1);
    room->addWidget(LbWallColor, 1, 2);
    room->addWidget(ImgWallColor, 1, 3);

    BtnOK = new QPushButton("Finish", this);
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &TFormNewRoom::BtnOKClick);
    BtnBack = new QPushButton("< Back", this);
    connect(BtnBack, &QPushButton::clicked, this, &TFormNewRoom::BtnBackClick);
    BtnCancel = new QPushButton("Cancel", this);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnBack);
    buttons->addWidget(BtnCancel);

    auto* shape = new QVBoxLayout;
    shape->addWidget(LbShape);
    shape->addWidget(CbShape);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(shape);
    layout->addLayout(parameters);
    layout->addLayout(room);
    layout->addLayout(buttons);

    LogPrintf("TFormNewRoom\n");
}

CPlWallEditor* TFormNewRoom::Editor() const
{
    return dynamic_cast<CPlWallEditor*>(m_core.m_wallEditor.get());
}

void TFormNewRoom::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.FindSection("NewRoomWizard");
    if (section < 0)
        return;
    CPlStringW text;
    if (texts.LookupText(section, 1, text) && !text.empty())
        setWindowTitle(QtText(text));
    if (texts.LookupText(section, 2, text) && !text.empty())
        LbShape->setText(QtText(text));
    const struct {
        const char* section;
        int item;
        QLabel* label;
    } labels[] = {
        {"RoomMngDlg", 4, LbName}, {"RoomPropertiesDlg", 4, LbFloorColor}, {"RoomPropertiesDlg", 19, LbWallColor}};
    for (const auto& row : labels)
        if (texts.LookupText(texts.FindSection(row.section), row.item, text) && !text.empty())
            row.label->setText(QtText(text));
    if (texts.LookupText(texts.MessagesSection, 1, text) && !text.empty() && !WizardMode)
        BtnOK->setText(QtText(text));
    if (texts.LookupText(texts.MessagesSection, 2, text) && !text.empty())
        BtnCancel->setText(QtText(text));
    if (texts.LookupText(texts.MessagesSection, 88, text) && !text.empty())
        BtnBack->setText(QtText(text));
}

void TFormNewRoom::StoreRoomData()
{
    if (WorkingPlan.rooms.empty())
        return;
    CPlFloorRegion& room = WorkingPlan.rooms[0];
    room.name = PlText(EdName->text());
    room.floorAppearance = FloorAppearance;
    room.wallsAppearance = WallAppearance;
}

bool TFormNewRoom::RebuildWorkingFloor()
{
    CPlFloor& floor = *WorkingProject.GetCurrentFloor();
    floor = m_shapes[std::clamp(CbShape->currentIndex(), 0, NewRoomShapeCount() - 1)];
    const CPlDRect bounds = WorkingProject.GetContentBounds();
    WorkingProject.Width = bounds.right;
    WorkingProject.Height = bounds.bottom;
    WorkingProject.UnitIndex = UnitIndex;
    WorkingProject.SetUnit(UnitIndex);
    const double f = 1.0 / WorkingProject.BaseZoom;
    WorkingProject.Scale(f, f, f, true, false);
    floor.RebuildPlan(WorkingPlan);
    StoreRoomData();
    floor.FloorPlanDef.Items = WorkingPlan.ExportDefinitions().Items;
    UpdateWallDimensionLines(floor, &WorkingPlan, kInsideLines, false);

    CPlWallEditor* editor = Editor();
    const int shape = CbShape->currentIndex();
    for (int i = 0; i < 6 && editor; ++i) {
        if (m_typed[i] <= 0.0)
            continue;
        const int index = FindFloorPartByCaption(floor, Letter(i));
        if (index < 0)
            continue;
        const CPlPart& line = floor.Parts[index];
        const bool bevel = shape >= 5 && shape <= 8 && line.AppTag == 4;
        ChangeShapeDimension(*editor, line.AppTag, m_typed[i] - line.Height, line.WallLink, bevel);
    }
    floor.RebuildPlan(WorkingPlan);
    StoreRoomData();
    floor.FloorPlanDef.Items = WorkingPlan.ExportDefinitions().Items;
    return IsSoundRoom(floor.RoomWalls, WorkingPlan);
}

void TFormNewRoom::CbShapeChange()
{
    const bool wasBusy = m_busy;
    m_busy = true;
    // Every choice starts from the catalogue: typed lengths belong to the shape left.
    m_typed.fill(0.0);
    RebuildWorkingFloor();
    if (!wasBusy) {
        UpdateWallDimensionLines(*WorkingProject.GetCurrentFloor(), &WorkingPlan, kInsideLines, false);
        if (CPlWallEditor* editor = Editor())
            editor->CommitToCore();
        UpdateParameterEdits(-1);
    }
    m_busy = wasBusy;
}

void TFormNewRoom::UpdateParameterEdits(int skip)
{
    const CPlFloor& floor = *WorkingProject.GetCurrentFloor();
    for (int i = 0; i < 6; ++i) {
        if (i == skip)
            continue;
        const int index = FindFloorPartByCaption(floor, Letter(i));
        const bool present = index >= 0;
        LbLetters[i]->setEnabled(present);
        Edits[i]->setEnabled(present);
        LbUnits[i]->setEnabled(present);
        QPalette palette = Edits[i]->palette();
        palette.setColor(QPalette::Base, QApplication::palette().color(present ? QPalette::Base : QPalette::Button));
        Edits[i]->setPalette(palette);
        Edits[i]->setText(present ? QtText(FormatLength(floor.Parts[index].Height, 0, false)) : QString());
    }
}

void TFormNewRoom::EditAChange(int letter)
{
    if (m_busy || letter < 0 || letter > 5)
        return;
    bool ok = false;
    const double value = GetEditLength(CPlLineEditText(*Edits[letter]), 0.0, &ok);
    if (!ok || !(value > 0.0))
        return;
    if (FindFloorPartByCaption(*WorkingProject.GetCurrentFloor(), Letter(letter)) < 0)
        return;
    const double previous = m_typed[letter];
    m_typed[letter] = value;
    m_busy = true;
    if (!RebuildWorkingFloor()) {
        // Walls that cross or collapse are refused: the room stays as it was.
        m_typed[letter] = previous;
        RebuildWorkingFloor();
    }
    UpdateWallDimensionLines(*WorkingProject.GetCurrentFloor(), &WorkingPlan, kInsideLines, false);
    if (CPlWallEditor* editor = Editor())
        editor->CommitToCore();
    UpdateParameterEdits(letter);
    m_busy = false;
}

void TFormNewRoom::PaintSwatches()
{
    ImgFloorColor->setPixmap(SwatchPixmap(FloorAppearance));
    ImgWallColor->setPixmap(SwatchPixmap(WallAppearance));
}

void TFormNewRoom::ImgFloorColorClick(bool wallSwatch)
{
    CPlAppearance& appearance = wallSwatch ? WallAppearance : FloorAppearance;
    uint32_t colour = appearance.color;
    CPlStringW texture = appearance.texture;
    const QLabel* caption = wallSwatch ? LbWallColor : LbFloorColor;
    if (!m_core.RunColorDialog(PlText(caption->text()), &colour, nullptr, 1, nullptr, &texture, kUnsetColour,
                               &appearance, wallSwatch ? kWallColorMode : kFloorColorMode))
        return;
    PaintSwatches();
    CPlFloor& floor = *WorkingProject.GetCurrentFloor();
    floor.FloorAppear = FloorAppearance;
    floor.Walls3DAppear = WallAppearance;
    if (!WorkingPlan.rooms.empty()) {
        WorkingPlan.rooms[0].floorAppearance = FloorAppearance;
        WorkingPlan.rooms[0].wallsAppearance = WallAppearance;
    }
    floor.FloorPlanDef.Items = WorkingPlan.ExportDefinitions().Items;
    UpdateWallDimensionLines(floor, &WorkingPlan, kInsideLines, false);
    if (CPlWallEditor* editor = Editor())
        editor->CommitToCore();
}

void TFormNewRoom::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_busy = true;
    for (QLabel* unit : LbUnits)
        unit->setText(QString::fromLatin1(UnitShortNames[std::clamp(UnitIndex, 0, kPlUnitCount - 1)]));
    FloorAppearance = CPlAppearance();
    FloorAppearance.FromText(CPlOptions::GetInstance()->FloorAppear, nullptr);
    WorkingProject.Reset();
    CbShapeChange();
    CPlWallEditor* editor = Editor();
    if (editor) {
        editor->Start(true, true);
        editor->SetTarget(&WorkingProject, &WorkingPlan);
    }
    UpdateWallDimensionLines(*WorkingProject.GetCurrentFloor(), &WorkingPlan, kInsideLines, false);
    m_core.m_zoom = WorkingProject.BaseZoom;
    if (editor)
        editor->CommitToCore();
    // The plan shows the new room: the home panel's Edit section no longer describes what
    // was selected in the project before.
    m_core.ShowSelectionInfo(0, -1);
    UpdateParameterEdits(-1);
    if (!WorkingPlan.rooms.empty()) {
        EdName->setText(QtText(WorkingPlan.rooms[0].name));
        FloorAppearance = WorkingPlan.rooms[0].floorAppearance;
        WallAppearance = WorkingPlan.rooms[0].wallsAppearance;
    }
    PaintSwatches();
    // Over the tool bars below the menu bar, leaving the plan visible.
    if (const auto* window = qobject_cast<const QMainWindow*>(parentWidget())) {
        const QRect client = ClientAreaOnScreen(*window);
        const QSize size = frameGeometry().size();
        move(PlaceInClientArea(
            *window, QRect(QPoint(client.left() + (client.width() - size.width()) / 2, client.top() + 5), size)));
    }
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    BtnOK->setText(QtText(WizardMode ? texts.GetMessageText(89, u"Finish") : texts.GetMessageText(1, u"OK")));
    BtnBack->setVisible(WizardMode);
    BtnBack->setEnabled(WizardMode);
    m_busy = false;
}

void TFormNewRoom::hideEvent(QHideEvent* event)
{
    if (CPlWallEditor* editor = Editor(); editor != nullptr && editor->TargetProject() == &WorkingProject) {
        BtnCancelClick();
        editor->SetTarget(&m_core.m_project, m_core.m_floorPlan.get());
    }
    QDialog::hideEvent(event);
}

void TFormNewRoom::BtnOKClick()
{
    if (!AcceptNumberEntries(*this))
        return;
    if (CPlWallEditor* editor = Editor()) {
        editor->EndEditing(false);
        editor->SetTarget(&m_core.m_project, m_core.m_floorPlan.get());
    }
    if (WizardMode) {
        CPlFloor& floor = *WorkingProject.GetCurrentFloor();
        floor.Parts.clear();
        floor.PartCount = 0;
    }
    accept();
}

void TFormNewRoom::BtnCancelClick()
{
    if (CPlWallEditor* editor = Editor()) {
        if (editor->IsActive()) {
            editor->EndEditing(true);
            editor->SetTarget(&m_core.m_project, m_core.m_floorPlan.get());
            // The project shown before is back, and the Edit section with it.
            m_core.SelectionChanged();
        }
    }
}

void TFormNewRoom::BtnBackClick()
{
    BtnCancelClick();
    done(kPlNewRoomBack);
}

void TFormNewRoom::done(int result)
{
    WizardMode = false;
    if (result != QDialog::Accepted)
        BtnCancelClick();
    QDialog::done(result);
}

void TFormNewRoom::ApplyToProject(CPlProject& target)
{
    CPlFloor& floor = *WorkingProject.GetCurrentFloor();
    floor.FloorAppear = FloorAppearance;
    floor.Walls3DAppear = WallAppearance;
    StoreRoomData();
    floor.FloorPlanDef.Items = WorkingPlan.ExportDefinitions().Items;
    WorkingProject.CopyTo(target);
}

void TFormNewRoom::CbShapeDrawItem(QPainter& painter, int k, const QRect& rect)
{
    if (k < 0 || k >= NewRoomShapeCount())
        return;
    painter.fillRect(rect, QApplication::palette().base());
    CPlDRect bounds;
    const CPlRoomWalls& walls = m_shapes[k].RoomWalls;
    if (!walls.GetBounds(&bounds) || bounds.right <= 0 || bounds.bottom <= 0)
        return;
    const double s = std::min((rect.width() - 6) / bounds.right, (rect.height() - 6) / bounds.bottom);
    CPlDeviceContext device(&painter);
    std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
    dc->SetBkMode(kPlBkTransparent);
    dc->PushPen(kPlPenSolid, 0, 0, 255);
    const auto pixel = [](double v) { return static_cast<int>(std::lround(v)); };
    for (int i = 0; i < walls.wallCount; ++i) {
        const CPlWall& wall = walls.walls[i];
        dc->Line(pixel(rect.left() + 3 + wall.start.x * s), pixel(rect.top() + 3 + wall.start.y * s),
                 pixel(rect.left() + 3 + wall.end.x * s), pixel(rect.top() + 3 + wall.end.y * s));
    }
    dc->PopPen();
}

bool TFormNewRoom::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == ImgFloorColor || watched == ImgWallColor) && event->type() == QEvent::MouseButtonPress)
        ImgFloorColorClick(watched == ImgWallColor);
    return QDialog::eventFilter(watched, event);
}
