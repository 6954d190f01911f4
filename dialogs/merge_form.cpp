#include "dialogs/merge_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

#include "drawing/button_pictures.h"
#include "core/application_core.h"
#include "dialogs/dialog_text.h"
#include "dialogs/form_controls.h"
#include "dialogs/image_box.h"
#include "dialogs/length_entry.h"
#include "document/length_units.h"
#include "project/floor.h"
#include "project/wall_normalization.h"
#include "drawing/draw_helpers.h"
#include "drawing/drawing_context.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"
#include "foundation/help_contexts.h"

namespace {

constexpr int kMergeFormHelpContext = kPlTopicMergeRooms;
constexpr int kPreviewWidth = 289;
constexpr int kPreviewHeight = 225;
constexpr uint32_t kMergedWallColour = 255;  // red

// One source floor into a target floor, in the order of the paired merge.
void MergeFloorInto(CPlFloor& target, const CPlFloor& source)
{
    const int layerBase = target.ViewLayers.GetCount();
    for (const CPlViewLayers::CViewLayerItem& layer : source.ViewLayers.Layers)
        target.ViewLayers.AddLayer(layer.Name);

    CPlRoomWalls& walls = target.RoomWalls;
    const int32_t wallBase = walls.wallCount;
    const auto appearance = [&](int32_t index) {
        const auto& list = source.RoomWalls.appearances;
        if (index < 0 || index >= static_cast<int32_t>(list.size()))
            return -1;
        return walls.FindOrAddAppearance(list[index]);
    };
    for (int32_t i = 0; i < source.RoomWalls.wallCount; ++i) {
        CPlWall wall = source.RoomWalls.walls[i];
        wall.rightAppearance = appearance(wall.rightAppearance);
        wall.leftAppearance = appearance(wall.leftAppearance);
        walls.AppendWall() = wall;
    }
    walls.holes.insert(walls.holes.end(), source.RoomWalls.holes.begin(), source.RoomWalls.holes.end());
    walls.isDefaultRoom = false;
    walls.UpdateJoins();

    // The objects' wall references follow the walls to their new numbers.
    CPlFloor moved = source;
    std::vector<int32_t> newIndex(static_cast<size_t>(source.RoomWalls.wallCount));
    for (size_t i = 0; i < newIndex.size(); ++i)
        newIndex[i] = wallBase + static_cast<int32_t>(i);
    RemapWallReferences(moved, newIndex);
    const int groupBase = target.NextPartNumber();
    for (const CPlPart& part : moved.Parts) {
        int index = 0;
        CPlPart* copy = target.AddPart(&index, true);
        *copy = part;
        if (copy->GroupID > 0)
            copy->GroupID += groupBase;
        copy->Layer += layerBase;
    }
    target.FloorPlanDef.Items.insert(target.FloorPlanDef.Items.end(), source.FloorPlanDef.Items.begin(),
                                     source.FloorPlanDef.Items.end());
}

QString NumberText(double value)
{
    return FloatText(value);
}

}  // namespace

void MergeProjectInto(CPlProject& target, const CPlProject& source, bool newFloors)
{
    const int n = source.GetFloorCount();
    if (newFloors) {
        for (const auto& floor : source.Floors)
            target.Floors.push_back(std::make_unique<CPlFloor>(*floor));
    } else if (n > 0) {
        if (n == target.GetFloorCount()) {
            for (int i = 0; i < n; ++i)
                MergeFloorInto(*target.Floors[i], *source.Floors[i]);
        } else {
            MergeFloorInto(*target.GetCurrentFloor(), *source.GetCurrentFloor());
        }
    }
    const CPlDRect content = target.GetContentBounds();
    target.Width = content.right;
    target.Height = content.bottom;
}

TFormMerge::TFormMerge(CPlAppCore& /*core*/, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormMerge"));
    // F1 asks for the topic the Help button asks for.
    setProperty("HelpContext", kMergeFormHelpContext);
    setWindowTitle(QStringLiteral("Merge Projects"));
    auto label = [](QWidget* parent, const char* name, const char* text) {
        auto* made = new QLabel(QString::fromUtf8(text), parent);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    auto edit = [](QWidget* parent, const char* name) {
        auto* made = new QLineEdit(QStringLiteral("0"), parent);
        made->setObjectName(QString::fromLatin1(name));
        made->setFixedWidth(60);
        return made;
    };
    // One project's box: the three sizes and the two shifts.
    auto projectBox = [&](QGroupBox* box, QGridLayout* grid, int row, QLabel*& width, QLabel*& height, QLabel*& thick,
                          QLabel*& shift, QLineEdit*& sx, QLineEdit*& sy, const char* suffix) {
        const QByteArray s(suffix);
        width = label(box, ("LbWidth" + s).constData(), "Width: ?");
        height = label(box, ("LbHeight" + s).constData(), "Height: ?");
        thick = label(box, ("LbWallThick" + s).constData(), "Wall thickness: ?");
        shift = label(box, ("LbTrans" + s).constData(), "Shift");
        shift->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sx = edit(box, ("EdSx" + s).constData());
        sy = edit(box, ("EdSy" + s).constData());
        grid->addWidget(width, row, 0, 1, 4);
        grid->addWidget(height, row + 1, 0, 1, 4);
        grid->addWidget(thick, row + 2, 0, 1, 4);
        grid->addWidget(shift, row + 3, 0);
        auto* shifts = new QHBoxLayout();
        shifts->addWidget(new QLabel(QStringLiteral("x:"), box));
        shifts->addWidget(sx);
        shifts->addWidget(new QLabel(QStringLiteral("y:"), box));
        shifts->addWidget(sy);
        grid->addLayout(shifts, row + 3, 1, 1, 3);
    };

    GroupBox1 = new QGroupBox(QStringLiteral("Current Project"), this);
    auto* current = new QGridLayout(GroupBox1);
    projectBox(GroupBox1, current, 0, LbWidthC, LbHeightC, LbWallThickC, LbTransC, EdSxC, EdSyC, "C");

    GroupBox2 = new QGroupBox(QStringLiteral("Merge With"), this);
    GroupBox2->setStyleSheet(QStringLiteral("QGroupBox { color: red; }"));
    auto* merged = new QGridLayout(GroupBox2);
    LbFileW = label(GroupBox2, "LbFileW", "<no project loaded>");
    BtnBrowse = new QPushButton(QStringLiteral("Browse..."), GroupBox2);
    BtnBrowse->setObjectName(QStringLiteral("BtnBrowse"));
    BtnBrowse->setAutoDefault(false);
    merged->addWidget(LbFileW, 0, 0, 1, 3);
    merged->addWidget(BtnBrowse, 0, 3);
    projectBox(GroupBox2, merged, 1, LbWidthW, LbHeightW, LbWallThickW, LbTransW, EdSxW, EdSyW, "W");
    ChkNewFloor = new QCheckBox(QStringLiteral("Create New Floor"), this);
    ChkNewFloor->setObjectName(QStringLiteral("ChkNewFloor"));

    // Placement of the merged project: x left of, left edges, centred, right edges,
    // right of; y above, top edges, centred, bottom edges, below.
    static const char* const kAlignHints[10] = {
        "Left of the current project",  "Left edges aligned",        "Centred horizontally", "Right edges aligned",
        "Right of the current project", "Above the current project", "Top edges aligned",    "Centred vertically",
        "Bottom edges aligned",         "Below the current project"};
    auto* alignment = new QGridLayout();
    alignment->addWidget(new QLabel(QStringLiteral("x:"), this), 0, 0);
    alignment->addWidget(new QLabel(QStringLiteral("y:"), this), 1, 0);
    for (int i = 0; i < 10; ++i) {
        BtnAlign[i] = new QToolButton(this);
        BtnAlign[i]->setObjectName(QStringLiteral("BtnAlign%1").arg(i + 1));
        BtnAlign[i]->setToolTip(QString::fromLatin1(kAlignHints[i]));
        const int tag = i + 1;
        BtnAlign[i]->setIcon(MergePlacementPicture(tag));
        connect(BtnAlign[i], &QToolButton::clicked, this, [this, tag] { BtnAlign1Click(tag); });
        alignment->addWidget(BtnAlign[i], i / 5, 1 + i % 5);
    }

    LbPreview = label(this, "LbPreview", "Preview");
    ImgPreview = new CPlImageBox(this, "ImgPreview", kPreviewWidth, kPreviewHeight);
    ImgPreview->setFixedSize(kPreviewWidth, kPreviewHeight);

    BtnCalc = WireLengthEdits(this, {EdSxC, EdSyC, EdSxW, EdSyW});

    auto* left = new QVBoxLayout();
    left->addWidget(GroupBox1);
    left->addWidget(GroupBox2);
    left->addWidget(ChkNewFloor);
    left->addLayout(alignment);
    auto* right = new QVBoxLayout();
    right->addWidget(LbPreview);
    right->addWidget(ImgPreview);
    right->addStretch();
    auto* columns = new QHBoxLayout();
    columns->addLayout(left);
    columns->addLayout(right);
    QHBoxLayout* buttons = MakeDialogButtonRow(this, BtnCalc, BtnOK, BtnCancel, BtnHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnBrowse, &QPushButton::clicked, this, [this] { BtnBrowseClick(); });
    for (QLineEdit* shift : {EdSxC, EdSyC, EdSxW, EdSyW})
        connect(shift, &QLineEdit::textChanged, this, [this] { EdSxCChange(); });
    MarkNumberFields({EdSxC, EdSyC, EdSxW, EdSyW}, EPlNumberField::Number);
    connect(ChkNewFloor, &QCheckBox::clicked, this, [this] { ChkNewFloorClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(this, &QDialog::rejected, this, [this] { setResult(2); });
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp(kMergeFormHelpContext);
    });
    LogPrintf("TFormMerge\n");
}

void TFormMerge::Localize()
{
    const CPlLocalize& t = *CPlLocalize::GetInstance();
    const int s = t.FindSection("MergeRoomsDlg");
    if (s < 0)
        return;
    const struct {
        int item;
        QWidget* control;
    } rows[] = {{1, this}, {2, GroupBox1}, {3, GroupBox2}, {4, BtnBrowse}, {5, LbFileW}, {6, ChkNewFloor}};
    for (const auto& row : rows)
        SetLocalText(t, s, row.item, row.control);
    const int transform = t.FindSection("TransformDlg");
    SetLocalText(t, transform, 5, LbTransC);
    SetLocalText(t, transform, 5, LbTransW);
    SetLocalText(t, t.FindSection("EditWallsDlg"), 9, LbPreview);
    const int messages = t.FindSection("Messages");
    SetLocalText(t, messages, 1, BtnOK);
    SetLocalText(t, messages, 2, BtnCancel);
    SetLocalText(t, messages, 4, BtnHelp);
    BtnCalc->setToolTip(QtText(t.GetMessageText(60, u"Calculator") + u" (C)"));
}

void TFormMerge::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormMerge::FormShow()
{
    Loaded = false;
    LbFileW->setText(QStringLiteral("<no project loaded>"));
    const CPlLocalize& t = *CPlLocalize::GetInstance();
    SetLocalText(t, t.FindSection("MergeRoomsDlg"), 5, LbFileW);
    ShiftCurX = ShiftCurY = ShiftMrgX = ShiftMrgY = 0;
    UpdateFields();
    UpdatePreview();
}

void TFormMerge::BtnBrowseClick()
{
    if (!chooseFile)
        return;
    const CPlStringW path = chooseFile(CPlOptions::GetInstance()->LastOpenFolder);
    // An unreadable file is reported by the load itself.
    if (!path.IsEmpty())
        static_cast<void>(LoadMergeProject(path.BackslashesToSlashes()));
}

bool TFormMerge::LoadMergeProject(const CPlStringW& path)
{
    MergeProject.Reset();
    if (!MergeProject.Load(path)) {
        // Nothing of an unreadable file is merged.
        MergeProject.Reset();
        Loaded = false;
        const CPlLocalize& t = *CPlLocalize::GetInstance();
        const CPlStringW text =
            t.GetMessageText(27, u"The file doesn't exist or you don't have the permission to read it.");
        const CPlStringW caption = t.GetMessageText(28, u"Cannot open file");
        if (messageBox)
            messageBox(text, caption, kPlMsgOk | kPlMsgIconError);
        else
            CurrentAppHelper()->ShowMessageBox(text, caption, kPlMsgOk | kPlMsgIconError, this);
        FormShow();
        return false;
    }
    const int unit = WorkProject.UnitIndex;
    if (MergeProject.UnitIndex != unit) {
        const double f = UnitCentimetres(MergeProject.UnitIndex) / UnitCentimetres(unit);
        MergeProject.Scale(f, f, f, false, true);
        MergeProject.UnitIndex = unit;
        MergeProject.UnitName = WorkProject.UnitName;
    }
    LbFileW->setText(QtText(path.ExtractFileName()));
    Loaded = true;
    AutoPlaced = !ChkNewFloor->isChecked();
    if (ChkNewFloor->isChecked()) {
        UpdateFields();
        UpdatePreview();
    } else {
        BtnAlign1Click(5);
    }
    return true;
}

void TFormMerge::BtnAlign1Click(int tag)
{
    if (!Loaded || tag < 1 || tag > 10)
        return;
    const double wc = WorkProject.Width;
    const double hc = WorkProject.Height;
    const double wm = MergeProject.Width;
    const double hm = MergeProject.Height;
    if (tag <= 5)
        ShiftMrgX = ShiftCurX = 0;
    else
        ShiftMrgY = ShiftCurY = 0;
    switch (tag) {
    case 1: ShiftMrgX = -wm; break;
    case 3: ShiftMrgX = (wc - wm) * 0.5; break;
    case 4: ShiftMrgX = wc - wm; break;
    case 5: ShiftMrgX = wc; break;
    case 6: ShiftMrgY = -hm; break;
    case 8: ShiftMrgY = (hc - hm) * 0.5; break;
    case 9: ShiftMrgY = hc - hm; break;
    case 10: ShiftMrgY = hc; break;
    default: break;
    }
    // No shift is negative: the current project moves the other way instead.
    if (ShiftMrgX < 0) {
        ShiftCurX = std::fabs(ShiftMrgX);
        ShiftMrgX = 0;
    }
    if (ShiftMrgY < 0) {
        ShiftCurY = std::fabs(ShiftMrgY);
        ShiftMrgY = 0;
    }
    UpdateFields();
    UpdatePreview();
}

void TFormMerge::EdSxCChange()
{
    if (Updating)
        return;
    ReadShifts();
    UpdatePreview();
}

void TFormMerge::ReadShifts()
{
    ShiftCurX = EditDouble(*EdSxC, ShiftCurX);
    ShiftCurY = EditDouble(*EdSyC, ShiftCurY);
    ShiftMrgX = EditDouble(*EdSxW, ShiftMrgX);
    ShiftMrgY = EditDouble(*EdSyW, ShiftMrgY);
}

void TFormMerge::ChkNewFloorClick()
{
    if (!AutoPlaced || !ChkNewFloor->isChecked())
        return;
    Updating = true;
    EdSxW->setText(QStringLiteral("0"));
    EdSyW->setText(QStringLiteral("0"));
    Updating = false;
    ShiftMrgX = ShiftMrgY = 0;
    AutoPlaced = false;
    UpdatePreview();
}

void TFormMerge::UpdateFields()
{
    Updating = true;
    EdSxC->setText(NumberText(ShiftCurX));
    EdSyC->setText(NumberText(ShiftCurY));
    EdSxW->setText(NumberText(ShiftMrgX));
    EdSyW->setText(NumberText(ShiftMrgY));
    const CPlLocalize& t = *CPlLocalize::GetInstance();
    const int room = t.FindSection("RoomPropertiesDlg");
    const QString width = QtText(t.GetText(room, 2, u"Width:")) + ' ';
    const QString height = QtText(t.GetText(room, 3, u"Height:")) + ' ';
    const QString thick = QtText(t.GetText(room, 8, u"Wall thickness:")) + ' ';
    LbWidthC->setText(width + NumberText(WorkProject.Width));
    LbHeightC->setText(height + NumberText(WorkProject.Height));
    LbWallThickC->setText(thick + NumberText(WorkProject.GetCurrentFloor()->WallThickness));
    const QString unknown = QStringLiteral("?");
    LbWidthW->setText(width + (Loaded ? NumberText(MergeProject.Width) : unknown));
    LbHeightW->setText(height + (Loaded ? NumberText(MergeProject.Height) : unknown));
    LbWallThickW->setText(thick + (Loaded ? NumberText(MergeProject.GetCurrentFloor()->WallThickness) : unknown));
    Updating = false;
}

void TFormMerge::UpdatePreview()
{
    CPlQtImageControl& control = ImgPreview->Control();
    PaintGradientImage(control, nullptr, false);
    const int w = control.GetWidth();
    const int h = control.GetHeight();
    CPlDRect r = WorkProject.GetContentBounds();
    r = CPlDRect(r.left + ShiftCurX, r.top + ShiftCurY, r.right + ShiftCurX, r.bottom + ShiftCurY);
    if (Loaded) {
        const CPlDRect m = MergeProject.GetContentBounds();
        r = DRectUnion(r, CPlDRect(m.left + ShiftMrgX, m.top + ShiftMrgY, m.right + ShiftMrgX, m.bottom + ShiftMrgY));
    }
    const double innerW = w - 2 * MarginX;
    const double innerH = h - 2 * MarginY;
    double s = std::max((r.right - r.left) / innerW, (r.bottom - r.top) / innerH);
    // An empty box (no extent) is drawn at one unit per pixel.
    if (!(s > 0) || !std::isfinite(s))
        s = 1.0;
    const double ox = std::trunc((innerW - (r.right - r.left) / s) * 0.5);
    const double oy = std::trunc((innerH - (r.bottom - r.top) / s) * 0.5);
    std::unique_ptr<CPlDC> dc(CPlDC::Create(control.GetCanvasHdc(), true, false));
    const auto drawWalls = [&](const CPlProject& project, double sx, double sy, uint32_t colour) {
        const auto px = [&](double x) { return static_cast<int>(std::trunc((x - r.left + sx) / s + MarginX + ox)); };
        const auto py = [&](double y) { return static_cast<int>(std::trunc((y - r.top + sy) / s + MarginY + oy)); };
        dc->PushPen(0, 0, colour, 255);
        const CPlRoomWalls& walls = project.GetCurrentFloor()->RoomWalls;
        for (int32_t i = 0; i < walls.wallCount; ++i) {
            const CPlWall& wall = walls.walls[i];
            dc->Line(px(wall.start.x), py(wall.start.y), px(wall.end.x), py(wall.end.y));
        }
        dc->PopPen();
    };
    drawWalls(WorkProject, ShiftCurX, ShiftCurY, 0);
    if (Loaded)
        drawWalls(MergeProject, ShiftMrgX, ShiftMrgY, kMergedWallColour);
    dc.reset();
    control.Repaint();
}

void TFormMerge::BtnOKClick()
{
    if (!AcceptNumberEntries(*this))
        return;
    if (Loaded) {
        ReadShifts();
        WorkProject.Translate(ShiftCurX, ShiftCurY, 0);
        MergeProject.Translate(ShiftMrgX, ShiftMrgY, 0);
        MergeProjectInto(WorkProject, MergeProject, ChkNewFloor->isChecked());
        MergeProject.Reset();
    }
    done(1);
}

void TFormMerge::BtnCancelClick()
{
    MergeProject.Reset();
    WorkProject.Reset();
    done(2);
}
