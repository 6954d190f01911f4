#include "dialogs/room_form.h"

#include <QCheckBox>
#include <QComboBox>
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

#include "drawing/button_pictures.h"
#include "drawing/program_cursors.h"
#include "core/application_core.h"
#include "dialogs/dialog_text.h"
#include "dialogs/form_controls.h"
#include "dialogs/image_box.h"
#include "dialogs/length_entry.h"
#include "dialogs/room_mng_form.h"
#include "document/appearance_swatch.h"
#include "document/core_services.h"
#include "document/length_units.h"
#include "project/floor.h"
#include "project/wall_normalization.h"
#include "project/wall_side_appearances.h"
#include "drawing/draw_helpers.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"
#include "foundation/help_contexts.h"

namespace {

constexpr int kRoomFormHelpContext = kPlTopicRoomProperties;
constexpr int kRoomFormSwatchWidth = 40;
constexpr int kRoomFormSwatchHeight = 20;
// Length texts: feet and inches, or inches only.
constexpr int kFeetAndInches = 0;
constexpr int kInchesOnly = 2;
// The top byte of a wall contour colour that switches the contour off.
constexpr uint32_t kNoContour = 0xEF000000;
// Chooser mode bits: no 3D remark on the texture label (1), tiling forced (2), tiles
// only at 0 and 90 degrees (4).
constexpr int kModePlanOnly = 1;
constexpr int kModeWalls = 7;
constexpr double kSizeTolerance = 1e-7;

// The length typed into the edit and whether it could be read.
double ReadLength(const QLineEdit& edit, double def, bool* ok = nullptr)
{
    return GetEditLength(CPlLineEditText(edit), def, ok);
}

CPlStringW FontText(const CPlStringW& title, const CPlFont& font)
{
    return title + u": " + font.Face + u" " + CPlStringW(font.Size) + u"pt";
}

}  // namespace

TFormRoom::TFormRoom(CPlAppCore& core, QWidget* parent)
    : QDialog(parent), m_core(core), m_texts(*CPlLocalize::GetInstance())
{
    setObjectName(QStringLiteral("FormRoom"));
    // F1 asks for the topic the Help button asks for.
    setProperty("HelpContext", kRoomFormHelpContext);
    setWindowTitle(QStringLiteral("Project Properties"));
    auto label = [](QWidget* parent, const char* name, const char* text) {
        auto* made = new QLabel(QString::fromUtf8(text), parent);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    auto edit = [](QWidget* parent, const char* name) {
        auto* made = new QLineEdit(parent);
        made->setObjectName(QString::fromLatin1(name));
        made->setFixedWidth(70);
        return made;
    };
    auto swatch = [this](QWidget* parent, const char* name) {
        auto* image = new CPlImageBox(parent, name, kRoomFormSwatchWidth, kRoomFormSwatchHeight);
        image->setFixedSize(kRoomFormSwatchWidth, kRoomFormSwatchHeight);
        image->setCursor(ProgramCursor(EPlProgramCursor::Dropper));
        image->onClick = [this, image] { BtnColorClick(image); };
        return image;
    };

    // The project: size and unit name.
    BoxProject = new QGroupBox(QStringLiteral("Project"), this);
    auto* project = new QGridLayout(BoxProject);
    LbWidth = label(BoxProject, "LbWidth", "Width:");
    EdWidth = edit(BoxProject, "EdWidth");
    LbHeight = label(BoxProject, "LbHeight", "Height:");
    EdHeight = edit(BoxProject, "EdHeight");
    LbUnitText = label(BoxProject, "LbUnitText", "Unit name:");
    CbUnitText = new QComboBox(BoxProject);
    CbUnitText->setObjectName(QStringLiteral("CbUnitText"));
    for (const char* name : UnitLongNames)
        CbUnitText->addItem(QString::fromLatin1(name));
    for (int i = 0; i < 7; ++i)
        LbUnit[i] = label(this, QStringLiteral("LbUnit%1").arg(i + 1).toLatin1().constData(), "cm");
    project->addWidget(LbWidth, 0, 0);
    project->addWidget(EdWidth, 0, 1);
    project->addWidget(LbUnit[0], 0, 2);
    project->addWidget(LbHeight, 1, 0);
    project->addWidget(EdHeight, 1, 1);
    project->addWidget(LbUnit[1], 1, 2);
    project->addWidget(LbUnitText, 2, 0);
    project->addWidget(CbUnitText, 2, 1, 1, 2);

    // The space around the project.
    BorderGroup = new QGroupBox(QStringLiteral("Space around the project"), this);
    auto* border = new QGridLayout(BorderGroup);
    LbLeft = label(BorderGroup, "LbLeft", "Left:");
    LbTop = label(BorderGroup, "LbTop", "Top:");
    LbRight = label(BorderGroup, "LbRight", "Right:");
    LbBottom = label(BorderGroup, "LbBottom", "Bottom:");
    EdBorderLeft = edit(BorderGroup, "EdBorderLeft");
    EdBorderTop = edit(BorderGroup, "EdBorderTop");
    EdBorderRight = edit(BorderGroup, "EdBorderRight");
    EdBorderBottom = edit(BorderGroup, "EdBorderBottom");
    BtnSameBorder = MakeToolButton(BorderGroup, "BtnSameBorder", "Copy to all other", 0, 0);
    ShowPicture(BtnSameBorder, ButtonPicture(EPlButtonPicture::CopyToAll));
    const struct {
        QLabel* label;
        QLineEdit* edit;
        QLabel* unit;
    } margins[] = {{LbLeft, EdBorderLeft, LbUnit[2]},
                   {LbTop, EdBorderTop, LbUnit[3]},
                   {LbRight, EdBorderRight, LbUnit[4]},
                   {LbBottom, EdBorderBottom, LbUnit[5]}};
    int row = 0;
    for (const auto& margin : margins) {
        border->addWidget(margin.label, row, 0);
        border->addWidget(margin.edit, row, 1);
        border->addWidget(margin.unit, row, 2);
        ++row;
    }
    border->addWidget(BtnSameBorder, 1, 3);

    // Everything else: grid, zoom, ground and sky, precision, fonts.
    GridGroup = new QGroupBox(QStringLiteral("Miscellaneous"), this);
    auto* grid = new QGridLayout(GridGroup);
    LbGridSize = label(GridGroup, "LbGridSize", "Grid size:");
    EdGridSize = edit(GridGroup, "EdGridSize");
    LbGridSize2 = label(GridGroup, "LbGridSize2", "cm");
    LbGridColor = label(GridGroup, "LbGridColor", "Grid color:");
    ImgGridColor = swatch(GridGroup, "ImgGridColor");
    LbBaseZoom = label(GridGroup, "LbBaseZoom", "Zoom 100%:");
    LbUnitOne = label(GridGroup, "LbUnitOne", "1cm =");
    EdBaseZoom = edit(GridGroup, "EdBaseZoom");
    LbPx = label(GridGroup, "LbPx", "px");
    LbGroundColor = label(GridGroup, "LbGroundColor", "Ground color (3D):");
    ImgGroundColor = swatch(GridGroup, "ImgGroundColor");
    EdGroundPosZ = edit(GridGroup, "EdGroundPosZ");
    LbSkyColor = label(GridGroup, "LbSkyColor", "Sky color (3D):");
    ImgSkyColor = swatch(GridGroup, "ImgSkyColor");
    ChkSubUnitMoves = new QCheckBox(QStringLiteral("Decimal numbers for object positions"), GridGroup);
    ChkSubUnitMoves->setObjectName(QStringLiteral("ChkSubUnitMoves"));
    LbDecPlaces = label(GridGroup, "LbDecPlaces", "Decimal places:");
    CbDecPlaces = new QComboBox(GridGroup);
    CbDecPlaces->setObjectName(QStringLiteral("CbDecPlaces"));
    CbDecPlaces->addItems({QStringLiteral("1"), QStringLiteral("2")});
    LbInchesPlaces = label(GridGroup, "LbInchesPlaces", "Inches precision:");
    CbInchesPlaces = new QComboBox(GridGroup);
    CbInchesPlaces->setObjectName(QStringLiteral("CbInchesPlaces"));
    CbInchesPlaces->addItems({QStringLiteral("1/2"), QStringLiteral("1/4"), QStringLiteral("1/8"),
                              QStringLiteral("1/16"), QStringLiteral("1/32")});
    LbCaptionFont = label(GridGroup, "LbCaptionFont", "Caption font: Tahoma 8pt");
    BtnFont = new QPushButton(QStringLiteral("..."), GridGroup);
    BtnFont->setObjectName(QStringLiteral("BtnFont"));
    LbCaptionPrintFont = label(GridGroup, "LbCaptionPrintFont", "Print: Tahoma 8pt");
    BtnPrintFont = new QPushButton(QStringLiteral("..."), GridGroup);
    BtnPrintFont->setObjectName(QStringLiteral("BtnPrintFont"));
    grid->addWidget(LbGridSize, 0, 0);
    grid->addWidget(EdGridSize, 0, 1);
    grid->addWidget(LbGridSize2, 0, 2);
    grid->addWidget(LbGridColor, 1, 0);
    grid->addWidget(ImgGridColor, 1, 1);
    grid->addWidget(LbBaseZoom, 2, 0);
    auto* zoom = new QHBoxLayout();
    zoom->addWidget(LbUnitOne);
    zoom->addWidget(EdBaseZoom);
    zoom->addWidget(LbPx);
    grid->addLayout(zoom, 2, 1, 1, 2);
    grid->addWidget(LbGroundColor, 3, 0);
    grid->addWidget(ImgGroundColor, 3, 1);
    auto* ground = new QHBoxLayout();
    ground->addWidget(EdGroundPosZ);
    ground->addWidget(LbUnit[6]);
    grid->addLayout(ground, 3, 2);
    grid->addWidget(LbSkyColor, 4, 0);
    grid->addWidget(ImgSkyColor, 4, 1);
    grid->addWidget(ChkSubUnitMoves, 5, 0, 1, 3);
    grid->addWidget(LbDecPlaces, 6, 0);
    grid->addWidget(CbDecPlaces, 6, 1);
    grid->addWidget(LbInchesPlaces, 7, 0);
    grid->addWidget(CbInchesPlaces, 7, 1);
    grid->addWidget(LbCaptionFont, 8, 0, 1, 2);
    grid->addWidget(BtnFont, 8, 2);
    grid->addWidget(LbCaptionPrintFont, 9, 0, 1, 2);
    grid->addWidget(BtnPrintFont, 9, 2);

    // The walls of the current floor.
    BoxWalls = new QGroupBox(QStringLiteral("Room Walls"), this);
    auto* walls = new QGridLayout(BoxWalls);
    LbThick = label(BoxWalls, "LbThick", "Wall thickness:");
    EdThick = edit(BoxWalls, "EdThick");
    LbWallZHeight = label(BoxWalls, "LbWallZHeight", "Wall height (3D):");
    EdWallZHeight = edit(BoxWalls, "EdWallZHeight");
    LbWallColor = label(BoxWalls, "LbWallColor", "Wall color:");
    ImgWallColor = swatch(BoxWalls, "ImgWallColor");
    ChkWallContour = new QCheckBox(QStringLiteral("Contour around walls:"), BoxWalls);
    ChkWallContour->setObjectName(QStringLiteral("ChkWallContour"));
    ImgWallContour = swatch(BoxWalls, "ImgWallContour");
    LbWallColor3D = label(BoxWalls, "LbWallColor3D", "Wall color (3D):");
    ImgWallColor3D = swatch(BoxWalls, "ImgWallColor3D");
    LbExtWallColor = label(BoxWalls, "LbExtWallColor", "Exterior wall color:");
    ImgExtWallColor = swatch(BoxWalls, "ImgExtWallColor");
    BtnWalls = new QPushButton(QStringLiteral("Edit walls..."), BoxWalls);
    BtnWalls->setObjectName(QStringLiteral("BtnWalls"));
    BtnWalls->setAutoDefault(false);
    walls->addWidget(LbThick, 0, 0);
    walls->addWidget(EdThick, 0, 1);
    walls->addWidget(LbWallZHeight, 1, 0);
    walls->addWidget(EdWallZHeight, 1, 1);
    walls->addWidget(LbWallColor, 2, 0);
    walls->addWidget(ImgWallColor, 2, 1);
    walls->addWidget(ChkWallContour, 3, 0);
    walls->addWidget(ImgWallContour, 3, 1);
    walls->addWidget(LbWallColor3D, 4, 0);
    walls->addWidget(ImgWallColor3D, 4, 1);
    walls->addWidget(LbExtWallColor, 5, 0);
    walls->addWidget(ImgExtWallColor, 5, 1);
    walls->addWidget(BtnWalls, 6, 0, 1, 2);

    // The rooms of the current floor.
    BoxRooms = new QGroupBox(QStringLiteral("Rooms in the Project"), this);
    auto* rooms = new QGridLayout(BoxRooms);
    LbBackColor = label(BoxRooms, "LbBackColor", "Floor color:");
    ImgColor = swatch(BoxRooms, "ImgColor");
    LbFloorThickness = label(BoxRooms, "LbFloorThickness", "Floor thickness:");
    EdFloorThickness = edit(BoxRooms, "EdFloorThickness");
    BtnRooms = new QPushButton(QStringLiteral("Rooms..."), BoxRooms);
    BtnRooms->setObjectName(QStringLiteral("BtnRooms"));
    BtnRooms->setAutoDefault(false);
    rooms->addWidget(LbBackColor, 0, 0);
    rooms->addWidget(ImgColor, 0, 1);
    rooms->addWidget(LbFloorThickness, 1, 0);
    rooms->addWidget(EdFloorThickness, 1, 1);
    rooms->addWidget(BtnRooms, 2, 0, 1, 2);

    BtnCalc = WireLengthEdits(this,
                              {EdWidth, EdHeight, EdBorderLeft, EdBorderTop, EdBorderRight, EdBorderBottom, EdGridSize,
                               EdGroundPosZ, EdThick, EdWallZHeight, EdFloorThickness});
    MarkNumberFields({EdBaseZoom}, EPlNumberField::Number);

    auto* left = new QVBoxLayout();
    left->addWidget(BoxProject);
    left->addWidget(BorderGroup);
    auto* middle = new QVBoxLayout();
    middle->addWidget(GridGroup);
    auto* right = new QVBoxLayout();
    right->addWidget(BoxWalls);
    right->addWidget(BoxRooms);
    QHBoxLayout* buttons = MakeDialogButtonRow(this, BtnCalc, BtnOK, BtnCancel, BtnHelp);
    auto* columns = new QHBoxLayout();
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(BtnWalls, &QPushButton::clicked, this, [this] { BtnWallsClick(); });
    connect(BtnRooms, &QPushButton::clicked, this, [this] { BtnRoomsClick(); });
    connect(BtnFont, &QPushButton::clicked, this, [this] { BtnFontClick(); });
    connect(BtnPrintFont, &QPushButton::clicked, this, [this] { BtnPrintFontClick(); });
    connect(BtnSameBorder, &QToolButton::clicked, this, [this] { BtnSameBorderClick(); });
    connect(CbUnitText, &QComboBox::currentIndexChanged, this, [this] { EdUnitTextChange(); });
    connect(ChkSubUnitMoves, &QCheckBox::clicked, this, [this] { ChkSubUnitMovesClick(); });
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp(kRoomFormHelpContext);
    });
    LogPrintf("TFormRoom\n");
}

TFormRoom::~TFormRoom() = default;

CPlStringW TFormRoom::Text(int item, const char16_t* def) const
{
    return m_texts.GetText(LangSection, item, def);
}

void TFormRoom::Localize()
{
    LangSection = m_texts.FindSection("RoomPropertiesDlg");
    if (LangSection < 0)
        return;
    const CPlLocalize& t = m_texts;
    const int s = LangSection;
    const struct {
        int item;
        QWidget* control;
    } own[] = {{1, this},
               {2, LbWidth},
               {3, LbHeight},
               {4, LbBackColor},
               {5, LbGridSize},
               {6, LbGridColor},
               {7, BorderGroup},
               {8, LbThick},
               {9, LbWallColor},
               {10, LbUnitText},
               {11, BtnWalls},
               {13, LbLeft},
               {14, LbTop},
               {15, LbRight},
               {16, LbBottom},
               {18, LbWallZHeight},
               {19, LbWallColor3D},
               {20, BtnRooms},
               {21, LbBaseZoom},
               {23, LbExtWallColor},
               {24, LbGroundColor},
               {25, LbSkyColor},
               {26, LbFloorThickness},
               {27, LbDecPlaces},
               {28, LbInchesPlaces},
               {29, ChkWallContour}};
    for (const auto& row : own)
        SetLocalText(t, s, row.item, row.control);
    BtnSameBorder->setToolTip(QtText(Text(17, u"Copy to all other")).remove('&'));
    SetLocalText(t, t.FindSection("EditWallsDlg"), 1, BoxWalls);
    SetLocalText(t, t.FindSection("RoomMngDlg"), 1, BoxRooms);
    SetLocalText(t, t.FindSection("OptionsDlg"), 14, ChkSubUnitMoves);
    const int messages = t.FindSection("Messages");
    SetLocalText(t, messages, 1, BtnOK);
    SetLocalText(t, messages, 2, BtnCancel);
    SetLocalText(t, messages, 4, BtnHelp);
    SetLocalText(t, messages, 17, BoxProject);
    SetLocalText(t, messages, 79, GridGroup);
    BtnCalc->setToolTip(QtText(t.GetMessageText(60, u"Calculator") + u" (C)"));
    LbCaptionFont->setText(QtText(Text(22, u"Caption font") + u": Tahoma 8pt"));
}

void TFormRoom::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormRoom::FormShow()
{
    CPlProject& p = WorkProject;
    CPlFloor& floor = *p.GetCurrentFloor();
    EdWidth->setText(LengthText(p.Width, kFeetAndInches));
    EdHeight->setText(LengthText(p.Height, kFeetAndInches));
    QLineEdit* margins[] = {EdBorderLeft, EdBorderTop, EdBorderRight, EdBorderBottom};
    for (int i = 0; i < 4; ++i)
        margins[i]->setText(LengthText(p.SpaceAround[i], kFeetAndInches));
    EdGridSize->setText(LengthText(p.GridSize, kFeetAndInches));
    EdGroundPosZ->setText(LengthText(p.GroundPosZ, kFeetAndInches));

    ImgWallColor->SetBrushColor(floor.WallsColor & 0xFFFFFF);
    ImgWallContour->SetBrushColor(floor.WallsContour & 0xFFFFFF);
    ImgGridColor->SetBrushColor(p.GridColor & 0xFFFFFF);
    ImgSkyColor->SetBrushColor(p.SkyColor & 0xFFFFFF);
    ChkWallContour->setChecked(((floor.WallsContour >> 24) & 0xEF) == 0);

    CbUnitText->blockSignals(true);
    CbUnitText->setCurrentIndex(p.UnitIndex >= 0 && p.UnitIndex < kPlUnitCount ? p.UnitIndex : kPlUnitCm);
    CbUnitText->blockSignals(false);
    EdBaseZoom->setText(FloatText(p.BaseZoom));
    ChkSubUnitMoves->setChecked(p.SubUnitMoves);
    CbDecPlaces->setCurrentIndex(p.DecimalPrecision == 1 ? 0 : 1);
    CbInchesPlaces->setCurrentIndex(std::clamp(p.InchesPrecision - 1, 0, CbInchesPlaces->count() - 1));

    EdFloorThickness->setText(LengthText(floor.FloorThickness, kInchesOnly));
    GroundAppearance = p.GroundAppear;
    EditedCaptionFont = p.CaptionFont;
    EditedPrintFont = p.CaptionPrintFont;
    UpdateFontLabels();

    // Thickness and height the walls share; a floor without walls shows its defaults.
    const CPlRoomWalls& walls = floor.RoomWalls;
    const CPlStringW differ = m_texts.GetMessageText(37, u"differ.");
    const double thickness = walls.wallCount > 0 ? walls.CommonThickness() : floor.WallThickness;
    EdThick->setText(thickness < 0 ? QtText(differ) : LengthText(thickness, kInchesOnly));
    const double height = walls.wallCount > 0 ? walls.CommonHeight() : floor.WallZHeight;
    EdWallZHeight->setText(height < 0 ? QtText(differ) : LengthText(height, kFeetAndInches));
    CommonWallFillStyle = WallFillStyle = walls.MostUsedFillStyle();

    FloorAppearance = floor.FloorAppear;
    WallAppearance = floor.Walls3DAppear;
    // What all rooms share is what the floor shows.
    CPlFloorPlan built;
    if (WorkPlan == nullptr)
        floor.RebuildPlan(built);
    const CPlFloorPlan& plan = WorkPlan != nullptr ? *WorkPlan : built;
    if (plan.GetCommonFloorAppearance(FloorAppearance))
        floor.FloorAppear = FloorAppearance;
    if (plan.GetCommonWallAppearance(WallAppearance))
        floor.Walls3DAppear = WallAppearance;
    ExtWallAppearance = floor.WallExtAppear;

    for (CPlImageBox* image : {ImgWallColor, ImgWallContour, ImgColor, ImgGridColor, ImgWallColor3D, ImgExtWallColor,
                               ImgGroundColor, ImgSkyColor})
        PaintSwatch(image);
    UpdateUnitLabels();
    ChkSubUnitMovesClick();
    EdWidth->setFocus();
}

void TFormRoom::PaintSwatch(CPlImageBox* image)
{
    CPlQtImageControl& control = image->Control();
    const auto appearance = [&control](const CPlAppearance& shown) {
        CPlAppearanceSwatch swatch(shown);
        PaintAppearanceSwatchImage(control, swatch, -1, kPlColorDiffers);
    };
    if (image == ImgWallColor)
        PaintMaterialSwatchImage(control, image->BrushColor(), 0, CPlStringW(), WallFillStyle, kPlColorDiffers);
    else if (image == ImgWallContour)
        PaintLineStyleImage(control, 0);
    else if (image == ImgGridColor)
        PaintLineStyleImage(control, WorkProject.GridLineStyle);
    else if (image == ImgColor && FloorAppearance.color != kPlColorDiffers)
        appearance(FloorAppearance);
    else if (image == ImgWallColor3D)
        appearance(WallAppearance);
    else if (image == ImgExtWallColor)
        appearance(ExtWallAppearance);
    else if (image == ImgGroundColor)
        appearance(GroundAppearance);
    else
        PaintColorSwatchImage(control);
    control.Repaint();
}

void TFormRoom::BtnColorClick(CPlImageBox* image)
{
    uint32_t colour = image->BrushColor();
    int transparency = WallAppearance.transparency;
    // The swatch's title, style, appearance and chooser mode.
    QWidget* title = LbSkyColor;
    int* style = nullptr;
    int styleKind = 0;
    int* shownTransparency = nullptr;
    CPlAppearance* appearance = nullptr;
    int mode = 0;
    if (image == ImgWallColor) {
        title = LbWallColor;
        style = &WallFillStyle;
        styleKind = 1;
    } else if (image == ImgWallContour) {
        title = ChkWallContour;
    } else if (image == ImgColor) {
        title = LbBackColor;
        if (FloorAppearance.color != kPlColorDiffers) {
            appearance = &FloorAppearance;
            mode = kModePlanOnly;
        }
    } else if (image == ImgWallColor3D) {
        title = LbWallColor3D;
        shownTransparency = &transparency;
        appearance = &WallAppearance;
        mode = kModeWalls;
    } else if (image == ImgExtWallColor) {
        title = LbExtWallColor;
        appearance = &ExtWallAppearance;
        mode = kModeWalls;
    } else if (image == ImgGridColor) {
        title = LbGridColor;
        style = &WorkProject.GridLineStyle;
    } else if (image == ImgGroundColor) {
        title = LbGroundColor;
        appearance = &GroundAppearance;
        mode = kModePlanOnly;
    }
    const QString caption = title == ChkWallContour ? ChkWallContour->text() : static_cast<QLabel*>(title)->text();
    CPlAppearance edited;
    CPlStringW texture;
    if (appearance != nullptr) {
        edited = *appearance;
        colour = edited.color;
        texture = edited.texture;
    }
    if (!m_core.RunColorDialog(PlText(caption), &colour, style, styleKind, shownTransparency,
                               appearance != nullptr ? &texture : nullptr, kPlColorDiffers,
                               appearance != nullptr ? &edited : nullptr, mode))
        return;
    if (appearance != nullptr) {
        *appearance = edited;
        appearance->color = colour;
        if (shownTransparency != nullptr)
            appearance->transparency = transparency;
    } else if (image == ImgColor) {
        // Rooms of differing floors: the plain colour chosen becomes the floor's, rather
        // than the marker of differing values reaching the project.
        FloorAppearance.color = colour & 0xFFFFFF;
    }
    image->SetBrushColor(colour & 0xFFFFFF);
    PaintSwatch(image);
}

bool TFormRoom::BtnCancelClick()
{
    if (WallsModified
        && Ask(m_texts.GetMessageText(91, u"Walls were modified. Do you really want to lose all changes?"),
               kPlMsgYesNo | kPlMsgIconWarning)
            != kPlMsgResultYes)
        return false;
    done(kPlRoomFormCancel);
    return true;
}

void TFormRoom::reject()
{
    BtnCancelClick();
}

void TFormRoom::BtnOKClick()
{
    if (!AcceptEntries())
        return;
    ApplyAll();
    done(kPlRoomFormOK);
}

void TFormRoom::BtnWallsClick()
{
    if (!AcceptEntries())
        return;
    ApplyAll();
    done(kPlRoomFormEditWalls);
}

bool TFormRoom::AcceptEntries()
{
    return AcceptNumberEntries(*this);
}

void TFormRoom::BtnRoomsClick()
{
    HideCalculators();
    ApplyWallsAndRooms();
    TFormRoomMng* manager = roomManager ? roomManager() : nullptr;
    if (manager == nullptr)
        return;
    WorkProject.CopyTo(manager->WorkingProject);
    const int result = runModal ? runModal(manager) : manager->exec();
    if (result != QDialog::Accepted)
        return;
    manager->WorkingProject.CopyTo(WorkProject);
    CPlFloor& floor = *WorkProject.GetCurrentFloor();
    CPlAppearance shared;
    if (manager->FloorPlan.GetCommonFloorAppearance(shared)) {
        FloorAppearance = shared;
        floor.FloorAppear = shared;
        PaintSwatch(ImgColor);
    }
    if (manager->FloorPlan.GetCommonWallAppearance(shared)) {
        WallAppearance = shared;
        floor.Walls3DAppear = shared;
        PaintSwatch(ImgWallColor3D);
    }
}

bool TFormRoom::ChooseFontOf(CPlFont& font)
{
    return chooseFont ? chooseFont(font) : ChooseFontDialog(this, font);
}

void TFormRoom::BtnFontClick()
{
    if (ChooseFontOf(EditedCaptionFont))
        UpdateFontLabels();
}

void TFormRoom::BtnPrintFontClick()
{
    if (ChooseFontOf(EditedPrintFont))
        UpdateFontLabels();
}

void TFormRoom::BtnSameBorderClick()
{
    const QString text = EdBorderTop->text();
    EdBorderLeft->setText(text);
    EdBorderRight->setText(text);
    EdBorderBottom->setText(text);
}

void TFormRoom::EdUnitTextChange()
{
    UpdateUnitLabels();
    ChkSubUnitMovesClick();
}

void TFormRoom::ChkSubUnitMovesClick()
{
    const bool decimals = ChkSubUnitMoves->isChecked();
    LbDecPlaces->setEnabled(decimals);
    CbDecPlaces->setEnabled(decimals);
    const bool inches =
        decimals && CPlOptions::GetInstance()->ConvertFeetInEdit && CbUnitText->currentIndex() == kPlUnitInch;
    LbInchesPlaces->setEnabled(inches);
    CbInchesPlaces->setEnabled(inches);
}

void TFormRoom::UpdateUnitLabels()
{
    const int unit = CbUnitText->currentIndex();
    if (unit < 0 || unit >= kPlUnitCount)
        return;
    const QString symbol = QString::fromLatin1(UnitShortNames[unit]);
    for (QLabel* label : LbUnit)
        label->setText(symbol);
    LbGridSize2->setText(symbol);
    LbUnitOne->setText("1" + symbol + " =");
}

void TFormRoom::UpdateFontLabels()
{
    LbCaptionFont->setText(QtText(FontText(Text(22, u"Caption font"), EditedCaptionFont)));
    LbCaptionPrintFont->setText(
        QtText(FontText(m_texts.GetText(m_texts.FindSection("PrintDlg"), 1, u"Print"), EditedPrintFont)));
}

int TFormRoom::Ask(const CPlStringW& text, int flags)
{
    const CPlStringW caption = m_texts.GetMessageText(33, u"Warning");
    if (messageBox)
        return messageBox(text, caption, flags);
    return CurrentAppHelper()->ShowMessageBox(text, caption, flags, this);
}

bool TFormRoom::ApplyWallsAndRooms()
{
    CPlProject& p = WorkProject;
    CPlFloor& floor = *p.GetCurrentFloor();
    CPlRoomWalls& walls = floor.RoomWalls;
    if (SortWallsOnApply) {
        SortWallsOnApply = false;
        CPlFloorPlan unused;
        SortWalls(floor, unused, false);
        floor.RelinkWalls(&AppliedPlan.Build(floor));
        NotifyWallsChanged(&floor);
    }
    // What the size edits showed.
    const double shownW = ParseLength(FormatLength(p.Width, kFeetAndInches, false), p.Width);
    const double shownH = ParseLength(FormatLength(p.Height, kFeetAndInches, false), p.Height);
    const CPlDRect content = p.GetContentBounds();
    p.Width = content.right;
    p.Height = content.bottom;
    double typedW = std::fabs(ReadLength(*EdWidth, p.Width));
    double typedH = std::fabs(ReadLength(*EdHeight, p.Height));
    bool keptWalls = false;
    if (!walls.isDefaultRoom && (typedW != p.Width || typedH != p.Height)) {
        if (std::fabs(shownW - typedW) < kSizeTolerance && std::fabs(shownH - typedH) < kSizeTolerance) {
            // Left as shown: the walls set the size, the margins keep the area's far edge.
            if (shownW - p.Width > kSizeTolerance) {
                p.SpaceAround[2] += shownW - p.Width;
                typedW = p.Width;
                EdBorderRight->setText(LengthText(p.SpaceAround[2], kFeetAndInches));
                EdWidth->setText(LengthText(p.Width, kFeetAndInches));
            }
            if (shownH - p.Height > kSizeTolerance) {
                p.SpaceAround[3] += shownH - p.Height;
                typedH = p.Height;
                EdBorderBottom->setText(LengthText(p.SpaceAround[3], kFeetAndInches));
                EdHeight->setText(LengthText(p.Height, kFeetAndInches));
            }
        } else if (Ask(m_texts.GetMessageText(
                           38,
                           u"You changed size of the room with user-defined walls.\nThis will return walls back "
                           u"to the rectangular shape.\nDo you want to continue?"),
                       kPlMsgYesNo | kPlMsgIconQuestion)
                   == kPlMsgResultYes) {
            walls.isDefaultRoom = true;
        } else {
            // Only the size goes back to the walls' edges; the rest of the step applies.
            keptWalls = true;
            typedW = p.Width;
            typedH = p.Height;
            EdWidth->setText(LengthText(p.Width, kFeetAndInches));
            EdHeight->setText(LengthText(p.Height, kFeetAndInches));
            Ask(m_texts.GetMessageText(39, u"Width and height were changed back to correspond room walls."),
                kPlMsgOk | kPlMsgIconInformation);
        }
    }
    p.Width = typedW;
    p.Height = typedH;

    // A text such as "differ." is no length: the walls keep theirs.
    bool readable = false;
    floor.WallThickness = std::fabs(ReadLength(*EdThick, floor.WallThickness, &readable));
    if (readable)
        walls.SetAllThickness(floor.WallThickness);
    floor.WallZHeight = std::fabs(ReadLength(*EdWallZHeight, floor.WallZHeight, &readable));
    if (readable)
        walls.SetAllHeights(floor.WallZHeight);
    walls.ReplaceFillStyle(CommonWallFillStyle, WallFillStyle);
    if (walls.isDefaultRoom) {
        walls.MakeRectangle(p.Width, p.Height, floor.WallThickness, floor.WallZHeight);
        for (CPlWall& wall : walls.walls)
            wall.fillStyle = WallFillStyle;
    }
    walls.UpdateJoins();
    floor.FloorThickness = std::fabs(ReadLength(*EdFloorThickness, floor.FloorThickness));
    const int unit = CbUnitText->currentIndex();
    if (unit >= 0 && unit < kPlUnitCount)
        p.UnitName = UnitShortNames[unit];

    const CPlAppearance previousFloor = floor.FloorAppear;
    const CPlAppearance previousWalls = floor.Walls3DAppear;
    floor.FloorAppear = FloorAppearance;
    floor.Walls3DAppear = WallAppearance;
    floor.WallExtAppear = ExtWallAppearance;
    CPlFloorPlan& plan = AppliedPlan.Build(floor);
    if (plan.rooms.size() == 1)
        plan.rooms[0].floorAppearance = FloorAppearance;
    else
        plan.ReplaceFloorAppearance(FloorAppearance, previousFloor);
    plan.ReplaceWallAppearance(walls, WallAppearance, previousWalls);
    if (plan.rooms.size() == 1)
        plan.rooms[0].wallsAppearance = WallAppearance;
    const bool wallsCut = AssignWallSideAppearances(floor, plan);
    floor.FloorPlanDef = plan.ExportDefinitions();
    // The first assignment cuts and sorts the walls: the opener builds their plan anew.
    if (wallsCut)
        AppliedPlan.Release();
    return !keptWalls;
}

void TFormRoom::ApplyAll()
{
    ApplyWallsAndRooms();
    CPlProject& p = WorkProject;
    CPlFloor& floor = *p.GetCurrentFloor();
    const QLineEdit* margins[] = {EdBorderLeft, EdBorderTop, EdBorderRight, EdBorderBottom};
    for (int i = 0; i < 4; ++i)
        p.SpaceAround[i] = ReadLength(*margins[i], p.SpaceAround[i]);
    p.GridSize = ReadLength(*EdGridSize, p.GridSize);
    p.GridColor = ImgGridColor->BrushColor();
    p.GroundPosZ = ReadLength(*EdGroundPosZ, p.GroundPosZ);
    p.GroundAppear = GroundAppearance;
    p.SkyColor = ImgSkyColor->BrushColor();
    floor.WallsColor = ImgWallColor->BrushColor();
    floor.WallsContour = ImgWallContour->BrushColor() | (ChkWallContour->isChecked() ? 0 : kNoContour);
    const int unit = CbUnitText->currentIndex();
    if (unit >= 0 && unit < kPlUnitCount)
        p.UnitIndex = unit;
    p.BaseZoom = EditDouble(*EdBaseZoom, p.BaseZoom);
    if (!(p.BaseZoom > 0.0))
        p.BaseZoom = 1.0;
    p.SubUnitMoves = ChkSubUnitMoves->isChecked();
    p.DecimalPrecision = CbDecPlaces->currentIndex() + 1;
    p.InchesPrecision = CbInchesPlaces->currentIndex() + 1;
    p.CaptionFont = EditedCaptionFont;
    p.CaptionPrintFont = EditedPrintFont;
}
