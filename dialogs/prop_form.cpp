#include "dialogs/prop_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <memory>

#include "drawing/button_pictures.h"
#include "drawing/program_cursors.h"
#include "core/application_core.h"
#include "core/editing_modes.h"
#include "dialogs/dialog_text.h"
#include "dialogs/form_controls.h"
#include "dialogs/image_box.h"
#include "dialogs/length_entry.h"
#include "dialogs/prop_merge.h"
#include "dialogs/prop_advanced_form.h"
#include "dialogs/thumb_select_form.h"
#include "document/appearance_swatch.h"
#include "document/length_units.h"
#include "foundation/number_text.h"
#include "project/floor.h"
#include "drawing/draw_helpers.h"
#include "drawing/drawing_context.h"
#include "drawing/pic_repos.h"
#include "foundation/angles.h"
#include "foundation/file_refs.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"
#include "objects/part_types.h"
#include "foundation/help_contexts.h"

namespace {

constexpr int kSizeKind = 2;
constexpr int kPropHelpContext = kPlTopicObjectProperties;
constexpr int kPlainNumber = 4;
constexpr uint32_t kNoneMask = 0xEF000000;

bool ColourOn(uint32_t colour)
{
    return (colour >> 24) != kPlColorOffByte;
}

// The price in hundredths as ".00" text: two decimals, no forced leading digit.
QString PriceText(int32_t price)
{
    if (price == 0)
        return QString();
    QString text = QString::number(price * 0.01, 'f', 2);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text.replace(QLatin1Char('.'), QChar(CPlFormatSettings::Current().DecimalSeparator));
}

// The stored form of a referenced file in an edit: relative where possible, backslashes.
QString StoredPathText(const CPlStringW& path, const CPlStringW& base)
{
    return QtText(MakeStoredPath(path, base)).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, int x, int y, int width = 75)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, width, 25);
    button->setAutoDefault(false);
    return button;
}

// Enabled on the window colour, disabled on the button face.
void SetEditEnabled(QLineEdit* edit, bool enabled)
{
    edit->setEnabled(enabled);
}

bool Checked(const QCheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

bool Grayed(const QCheckBox* box)
{
    return box->checkState() == Qt::PartiallyChecked;
}

}  // namespace

int DialAngle(int x, int y, int width, int height, bool snap)
{
    const int dx = x - width / 2;
    const int dy = y - height / 2;
    int angle = 0;
    const double length2 = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
    if (length2 > 0.0) {
        const double c = -dy / std::sqrt(length2);
        const double a = c < -1.0 ? M_PI : c > 1.0 ? 0.0 : std::acos(c);
        angle = static_cast<int>(a * 180.0 / M_PI);
        if (dx < 0)
            angle = -angle;
    }
    if (snap)
        return ((angle + 382) / 45 * 45) % 360;
    return (angle + 360) % 360;
}

TFormProp::TFormProp(CPlAppCore& core, TFormPropAdvanced& advanced, TFormThumbSelect& picker, QWidget* parent)
    : QDialog(parent), m_core(core), m_advanced(advanced), m_picker(picker)
{
    setObjectName(QStringLiteral("FormProp"));
    setProperty("HelpContext", kPropHelpContext);
    setWindowTitle(QStringLiteral("Object Properties"));
    BuildControls();
    BuildLibraryControls();
    WireHandlers();
    for (CPlImageBox* swatch : {ImgColor, ImgFill, ImgTextColor, ImgFrontColor})
        swatch->setCursor(ProgramCursor(EPlProgramCursor::Dropper));
    ImgColor->SetBrushColor(0);
    ImgFill->SetBrushColor(0xFFFFFF);
    ImgTextColor->SetBrushColor(0);
    ImgFrontColor->SetBrushColor(0);
    for (int i = 0; i <= 2; ++i)
        CbLineStyle->addItem(QString::number(i));
    for (int i = 0; i <= 7; ++i)
        CbFillStyle->addItem(QString::number(i));
    for (int i = 0; i <= 4; ++i)
        CbLineEnds->addItem(QString::number(i));
    if (CPlOptions::GetInstance()->UseIntegratedCalc)
        BtnCalc->hide();
    LogPrintf("TFormProp\n");
}

TFormProp::~TFormProp() = default;

void TFormProp::BuildControls()
{
    resize(693 - 381, 459);
    LbCaption = MakeLabel(this, "LbCaption", "Caption:", 8, 12);
    EdCaption = MakeEdit(this, "EdCaption", 80, 8, 220, 200);
    LbWidth = MakeLabel(this, "LbWidth", "Width:", 8, 40);
    EdWidth = MakeEdit(this, "EdWidth", 80, 36, 70);
    LbUnit1 = MakeLabel(this, "LbUnit1", "cm", 154, 40);
    LbHeight = MakeLabel(this, "LbHeight", "Length:", 8, 66);
    EdHeight = MakeEdit(this, "EdHeight", 80, 62, 70);
    LbUnit2 = MakeLabel(this, "LbUnit2", "cm", 154, 66);
    LbPos = MakeLabel(this, "LbPos", "Position", 8, 94);
    MakeLabel(this, "Label7", "x:", 66, 94);
    EdPosX = MakeEdit(this, "EdPosX", 80, 90, 70);
    LbUnitX = MakeLabel(this, "LbUnitX", "cm", 154, 94);
    MakeLabel(this, "Label8", "y:", 66, 120);
    EdPosY = MakeEdit(this, "EdPosY", 80, 116, 70);
    LbUnitY = MakeLabel(this, "LbUnitY", "cm", 154, 120);
    LbRotation = MakeLabel(this, "LbRotation", "Rotation:", 8, 148);
    EdRotation = MakeEdit(this, "EdRotation", 80, 144, 50, 6);
    MakeLabel(this, "Label15", "°", 134, 148);
    ImgRot = new CPlImageBox(this, "ImgRot", 30, 30);
    ImgRot->move(146, 140);
    ImgRot->setCursor(Qt::CrossCursor);
    ImgRot->setEnabled(false);

    GroupBox3D = new QGroupBox(QStringLiteral("3D"), this);
    GroupBox3D->setObjectName(QStringLiteral("GroupBox3D"));
    GroupBox3D->setGeometry(4, 176, 180, 76);
    LbPos2 = MakeLabel(GroupBox3D, "LbPos2", "Position", 6, 22);
    LbPosZ = MakeLabel(GroupBox3D, "LbPosZ", "z:", 62, 22);
    EdPosZ = MakeEdit(GroupBox3D, "EdPosZ", 76, 18, 66);
    LbUnit5 = MakeLabel(GroupBox3D, "LbUnit5", "cm", 146, 22);
    LbHeight2 = MakeLabel(GroupBox3D, "LbHeight2", "Height:", 6, 50);
    EdZHeight = MakeEdit(GroupBox3D, "EdZHeight", 76, 46, 66);
    LbUnit6 = MakeLabel(GroupBox3D, "LbUnit6", "cm", 146, 50);

    ImgPreview = new CPlImageBox(this, "ImgPreview", 137, 133);
    ImgPreview->move(190, 36);
    BtnCalc = MakeToolButton(this, "BtnCalc", "Feet Convertor", 0, 0);
    ShowPicture(BtnCalc, ButtonPicture(EPlButtonPicture::Calculator));
    BtnCatalogue = MakeButton(this, "BtnCatalogue", "User library", 190, 172, 137);
    LbSubType = MakeLabel(this, "LbSubType", "Appearance: 1/5", 190, 204);
    BtnSubType = MakeToolButton(this, "BtnSubType", "...", 300, 200);
    BtnSelectImage = MakeButton(this, "BtnSelectImage", "Select Image...", 190, 226, 137);
    ChkSnap = MakeCheck(this, "ChkSnap", "Snap to wall", 8, 258);
    ChkOpened = MakeCheck(this, "ChkOpened", "Opened", 110, 258);
    ChkDoorframe = MakeCheck(this, "ChkDoorframe", "Doorframe", 190, 258);

    GroupBoxColors = new QGroupBox(QStringLiteral("Colors"), this);
    GroupBoxColors->setObjectName(QStringLiteral("GroupBoxColors"));
    GroupBoxColors->setGeometry(4, 282, 323, 84);
    ChkLine = MakeCheck(GroupBoxColors, "ChkLine", "Line:", 6, 20);
    ImgColor = new CPlImageBox(GroupBoxColors, "ImgColor", 50, 17);
    ImgColor->move(76, 20);
    ChkTextColor = MakeCheck(GroupBoxColors, "ChkTextColor", "Caption:", 6, 46);
    ImgTextColor = new CPlImageBox(GroupBoxColors, "ImgTextColor", 50, 17);
    ImgTextColor->move(76, 46);
    ChkFill = MakeCheck(GroupBoxColors, "ChkFill", "Fill:", 136, 20);
    ImgFill = new CPlImageBox(GroupBoxColors, "ImgFill", 50, 50);
    ImgFill->move(186, 20);
    ChkFrontColor = MakeCheck(GroupBoxColors, "ChkFrontColor", "Front:", 240, 20);
    ImgFrontColor = new CPlImageBox(GroupBoxColors, "ImgFrontColor", 50, 50);
    ImgFrontColor->move(268, 40);
    ImgFrontColor->resize(50, 40);
    LbLineEnds = MakeLabel(this, "LbLineEnds", "Ends:", 8, 372);
    CbLineEnds = new QComboBox(this);
    CbLineEnds->setObjectName(QStringLiteral("CbLineEnds"));
    CbLineEnds->setGeometry(50, 368, 80, 22);
    LbDoorHandleType = MakeLabel(this, "LbDoorHandleType", "Handle type: 1/5", 150, 372);
    BtnDoorHandleType = MakeToolButton(this, "BtnDoorHandleType", "...", 300, 368);
    CbLineStyle = new QComboBox(this);
    CbLineStyle->setObjectName(QStringLiteral("CbLineStyle"));
    CbLineStyle->hide();
    CbFillStyle = new QComboBox(this);
    CbFillStyle->setObjectName(QStringLiteral("CbFillStyle"));
    CbFillStyle->hide();

    BtnLinkShow = MakeToolButton(this, "BtnLinkShow", "", 4, 396);
    ShowPicture(BtnLinkShow, LayerImage(EPlLayerImage::Fold));
    LbFileLink = MakeLabel(this, "LbFileLink", "Link:", 30, 400);
    LbFileLink->setCursor(Qt::PointingHandCursor);
    EdFileLink = MakeEdit(this, "EdFileLink", 80, 396, 180);
    BtnLinkDef = MakeToolButton(this, "BtnLinkDef", "...", 262, 396);
    BtnLinkDef->setToolTip(QStringLiteral("Select target"));
    BtnLinkRun = MakeToolButton(this, "BtnLinkRun", "Follow the Link", 288, 396);
    ShowPicture(BtnLinkRun, ButtonPicture(EPlButtonPicture::FollowLink));
    LbID = MakeLabel(this, "LbID", "ID:", 8, 426);
    EdID = MakeEdit(this, "EdID", 40, 422, 110);
    LbPrice = MakeLabel(this, "LbPrice", "Price:", 160, 426);
    EdPrice = MakeEdit(this, "EdPrice", 200, 422, 80);
    BtnAdvanced = MakeButton(this, "BtnAdvanced", "More... (3D)", 8, 452, 100);
    BtnOK = MakeButton(this, "BtnOK", "OK", 170, 452);
    BtnOK->setDefault(true);
    BtnCancel = MakeButton(this, "BtnCancel", "Cancel", 250, 452);
    resize(width(), 484);
}

void TFormProp::WireHandlers()
{
    for (QLineEdit* edit : {EdCaption, EdPosX, EdPosY, EdWidth, EdHeight, EdRotation, EdPosZ, EdZHeight, EdFileLink})
        connect(edit, &QLineEdit::textChanged, this, [this] { EdCaptionChange(); });
    for (QComboBox* box : {CbLineEnds, CbLineStyle, CbFillStyle})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { EdCaptionChange(); });
    for (QCheckBox* box : {ChkTextColor, ChkLine, ChkFill, ChkFrontColor})
        connect(box, &QCheckBox::clicked, this, [this] { EdCaptionChange(); });
    for (QLineEdit* edit : {EdPosX, EdPosY, EdWidth, EdHeight, EdPosZ, EdZHeight})
        WireLengthEdit(edit, BtnCalc);
    MarkNumberFields({EdRotation, EdPrice}, EPlNumberField::Number);
    connect(EdRotation, &QLineEdit::editingFinished, this, [this] { EdRotationExit(); });
    connect(BtnCalc, &QToolButton::clicked, this, [this] { BtnCalcClick(); });
    for (CPlImageBox* swatch : {ImgColor, ImgFill, ImgTextColor, ImgFrontColor})
        swatch->onClick = [this, swatch] { BtnColorClick(swatch); };
    ImgRot->onMouseDown = [this](int x, int y, int, bool shift) { ImgRotMouseDown(x, y, shift); };
    ImgRot->onMouseMove = [this](int x, int y, int buttons, bool shift) {
        ImgRotMouseMove(x, y, (buttons & 1) != 0, shift);
    };
    ImgRot->onMouseUp = [this](int, int) { ImgRotMouseUp(); };
    connect(BtnSubType, &QToolButton::clicked, this, [this] { BtnSubTypeClick(); });
    connect(BtnDoorHandleType, &QToolButton::clicked, this, [this] { BtnDoorHandleTypeClick(); });
    connect(BtnSelectImage, &QPushButton::clicked, this, [this] { BtnSelectImageClick(); });
    connect(BtnAdvanced, &QPushButton::clicked, this, [this] { BtnAdvancedClick(); });
    connect(BtnLinkDef, &QToolButton::clicked, this, [this] { BtnLinkDefClick(); });
    connect(BtnLinkRun, &QToolButton::clicked, this, [this] { BtnLinkRunClick(); });
    connect(BtnLinkShow, &QToolButton::clicked, this, [this] { BtnLinkShowClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        // Browsing the library, OK only closes; otherwise a refused number keeps the dialog.
        if (m_mode == kPlPropBrowseLibrary || AcceptNumberEntries(*this))
            done(1);
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(BtnCatalogue, &QPushButton::clicked, this, [this] { BtnCatalogueClick(); });
}

CPlStringW TFormProp::Text(int item, const char16_t* def) const
{
    return CPlLocalize::GetInstance()->GetText(SectionIndex, item, def);
}

QString TFormProp::VariantLabel(int item, const char16_t* def, int choice, int count) const
{
    return QtText(Text(item, def)) + QStringLiteral(": %1/%2").arg(choice + 1).arg(count);
}

bool TFormProp::SideEditorActive() const
{
    return m_core.m_sideEditor && m_core.ActiveEditor() == m_core.m_sideEditor.get() && m_core.m_sideEditor->IsActive();
}

double TFormProp::WallThickness() const
{
    return m_core.m_project.GetCurrentFloor()->WallThickness;
}

double TFormProp::UnitFactor() const
{
    return UnitCentimetres(m_core.m_project.UnitIndex);
}

void TFormProp::SetMode(int mode)
{
    m_mode = mode;
    if (mode == kPlPropPlanObjects) {
        BaseFolder = m_core.m_project.GetTempFolder();
    } else {
        const CPlStringW path = m_core.m_userLibrary.GetUserLibraryPath();
        const int slash = static_cast<int>(path.rfind(u'/'));
        BaseFolder = slash >= 0 ? path.Left(slash + 1) : CPlStringW();
    }
}

void TFormProp::ClearFields()
{
    Updating = true;
    for (QLineEdit* edit : {EdCaption, EdWidth, EdHeight, EdZHeight})
        edit->clear();
    for (QLineEdit* edit : {EdPosX, EdPosY, EdPosZ, EdRotation})
        edit->setText(QStringLiteral("--"));
    Updating = false;
}

void TFormProp::LoadFromPart(const CPlPart& part, bool keepPosition)
{
    EditPart = part;
    // In the side view a complex object's members are drawn from the side; the dialog's
    // copy works on the members of the plan.
    if (SideEditorActive())
        m_core.m_sideEditor->RestoreSourceSubParts(EditPart);
    ImgColor->SetBrushColor(0);
    ImgFill->SetBrushColor(0xFFFFFF);
    ImgTextColor->SetBrushColor(0);
    Updating = true;
    for (QCheckBox* box : {ChkLine, ChkFill, ChkTextColor, ChkFrontColor, ChkSnap, ChkOpened, ChkDoorframe})
        box->setTristate(false);

    EdCaption->setText(QtText(part.Caption));
    EdWidth->setText(LengthText(part.Width, kSizeKind));
    EdHeight->setText(LengthText(part.Height, kSizeKind));
    EdZHeight->setText(LengthText(part.ZHeight, kSizeKind));
    double x = part.PosX, y = part.PosY;
    m_core.ToDisplayCoords(x, y);
    if (!keepPosition) {
        EdPosX->setText(LengthText(x, kPlainNumber));
        EdPosY->setText(LengthText(y, kPlainNumber));
        EdRotation->setText(FloatText(NormalizeAngle360(part.Rotation)));
        m_advanced.EdRotation3D->setText(FloatText(part.Rotation3D));
    }
    EdPosZ->setText(LengthText(part.PosZ, kSizeKind));

    ChkLine->setChecked(ColourOn(part.LineColor));
    ImgColor->SetBrushColor(part.LineColor & 0xFFFFFF);
    ChkTextColor->setChecked(ColourOn(part.TextColor));
    ImgTextColor->SetBrushColor(part.TextColor & 0xFFFFFF);
    ChkFill->setChecked(ColourOn(part.AppearFill.color));
    ImgFill->SetBrushColor(part.AppearFill.color & 0xFFFFFF);
    ChkFrontColor->setChecked(part.FrontColorEnable);
    ImgFrontColor->SetBrushColor((part.FrontColorEnable ? part.AppearFront->color : part.AppearFill.color) & 0xFFFFFF);
    FillAppearance = part.AppearFill;
    FillAppearance.color &= 0xFFFFFF;
    FrontAppearance = part.FrontColorEnable ? *part.AppearFront : FillAppearance;

    CbLineStyle->setCurrentIndex(part.LineStyle >= 0 && part.LineStyle < CbLineStyle->count() ? part.LineStyle : -1);
    CbLineEnds->setCurrentIndex(part.LineEnds >= 0 && part.LineEnds < CbLineEnds->count() ? part.LineEnds : -1);
    CbFillStyle->setCurrentIndex(part.FillStyle >= 0 && part.FillStyle < CbFillStyle->count() ? part.FillStyle : -1);
    ChkSnap->setChecked(part.SnapToWall);
    ChkOpened->setChecked(part.Opened);
    ChkDoorframe->setChecked(part.Doorframe);
    EdFileLink->setText(QtText(part.FileLink));

    m_advanced.EdEmission->setText(QString::number(part.EmissiveColor));
    m_advanced.EdSoundClip->setText(StoredPathText(part.SoundClip, BaseFolder));
    m_advanced.EdLib3DImg->setText(StoredPathText(part.Lib3DImgPng, BaseFolder));
    m_advanced.EdWrlProto->setText(StoredPathText(part.WrlProto, BaseFolder));
    m_advanced.EdLib3DImgIdx->setText(QString::number(part.Lib3DImgIdx));
    m_advanced.EdWrlProtoName->setText(QtText(part.WrlPrototype));
    m_advanced.EdWrlWidth->setText(FloatText(part.WrlProtoWidth));
    m_advanced.EdWrlHeight->setText(FloatText(part.WrlProtoHeight));
    m_advanced.EdWrlZHeight->setText(FloatText(part.WrlProtoZHeight));

    EdPrice->setText(PriceText(part.Price));
    EdID->setText(QtText(part.CustomID));

    SubTypeChoice = part.SubType;
    HandleTypeChoice = part.HandleType;
    LbSubType->setText(VariantLabel(37, u"Appearance", SubTypeChoice, CPlPart::SubTypeCount(part.Type, part.LibObjID)));
    if (m_mode == kPlPropBrowseLibrary)
        EditPart.Rotation = 0.0;
    UpdateControlsForType();
    m_subTypeMark = kPlChoiceUnchanged;
    m_handleTypeMark = kPlChoiceUnchanged;
    Updating = false;
}

void TFormProp::LoadFromSelection(CPlFloor& floor, const CPlPart& representative)
{
    LoadFromPart(representative, false);
    Updating = true;
    for (const CPlPart& part : floor.Parts) {
        if (!part.Present || !part.Selected || &part == &representative)
            continue;
        MergeEditMark(*EdCaption, QtText(part.Caption));
        MergeLengthEdit(*EdWidth, part.Width);
        MergeLengthEdit(*EdHeight, part.Height);
        MergeLengthEdit(*EdZHeight, part.ZHeight);
        double x = part.PosX, y = part.PosY;
        m_core.ToDisplayCoords(x, y);
        MergeNumberEdit(*EdPosX, x);
        MergeNumberEdit(*EdPosY, y);
        MergeNumberEdit(*EdRotation, NormalizeAngle360(part.Rotation));
        MergeNumberEdit(*m_advanced.EdRotation3D, part.Rotation3D);
        MergeNumberEdit(*EdPosZ, part.PosZ);
        if (part.HasCapability(EPlCapability::LineColor)) {
            MergeColorCheckBox(*ChkLine, *ImgColor, part.LineColor);
            MergeComboIndex(*CbLineStyle, part.LineStyle);
            MergeComboIndex(*CbLineEnds, part.LineEnds);
        }
        if (part.HasCapability(EPlCapability::Fill)) {
            MergeColorCheckBox(*ChkFill, *ImgFill, part.AppearFill.color);
            const CPlAppearance& front = part.FrontColorEnable ? *part.AppearFront : part.AppearFill;
            MergeColorCheckBox(*ChkFrontColor, *ImgFrontColor, front.color);
            CPlAppearance fill = part.AppearFill;
            fill.color &= 0xFFFFFF;
            FillAppearance.MergeFrom(fill);
            CPlAppearance frontCopy = front;
            frontCopy.color &= 0xFFFFFF;
            FrontAppearance.MergeFrom(frontCopy);
            MergeComboIndex(*CbFillStyle, part.FillStyle);
        }
        MergeColorCheckBox(*ChkTextColor, *ImgTextColor, part.TextColor);
        MergeCheckBox(*ChkSnap, part.SnapToWall);
        MergeCheckBox(*ChkOpened, part.Opened);
        MergeCheckBox(*ChkDoorframe, part.Doorframe);
        MergeEditMark(*EdFileLink, QtText(part.FileLink));
        MergeEditMark(*m_advanced.EdSoundClip, StoredPathText(part.SoundClip, BaseFolder));
        MergeEditMark(*m_advanced.EdLib3DImg, StoredPathText(part.Lib3DImgPng, BaseFolder));
        MergeEditMark(*m_advanced.EdWrlProto, StoredPathText(part.WrlProto, BaseFolder));
        MergeEditMark(*m_advanced.EdWrlProtoName, QtText(part.WrlPrototype));
        MergeEditMark(*EdID, QtText(part.CustomID));
        MergeNumberEdit(*m_advanced.EdEmission, part.EmissiveColor);
        MergeNumberEdit(*m_advanced.EdLib3DImgIdx, part.Lib3DImgIdx);
        MergeNumberEdit(*EdPrice, part.Price * 0.01);
        // The prototype's own size is applied too, so it is compared as well: otherwise
        // one object's size would reach them all.
        MergeNumberEdit(*m_advanced.EdWrlWidth, part.WrlProtoWidth);
        MergeNumberEdit(*m_advanced.EdWrlHeight, part.WrlProtoHeight);
        MergeNumberEdit(*m_advanced.EdWrlZHeight, part.WrlProtoZHeight);
        MergeSubType(part.SubType);
        MergeHandleType(part.HandleType);
    }
    if (m_subTypeMark == kPlChoiceDiffers)
        LbSubType->setText(QtText(Text(37, u"Appearance")) + QStringLiteral(": ?/?"));
    if (m_handleTypeMark == kPlChoiceDiffers)
        LbDoorHandleType->setText(QtText(Text(45, u"Handle type")) + QStringLiteral(": ?/?"));
    Updating = false;
}

void TFormProp::MergeSubType(int value)
{
    if (value != SubTypeChoice)
        m_subTypeMark = kPlChoiceDiffers;
}

void TFormProp::MergeHandleType(int value)
{
    if (value != HandleTypeChoice)
        m_handleTypeMark = kPlChoiceDiffers;
}

void TFormProp::SaveToSelection(CPlFloor& floor)
{
    for (CPlPart& part : floor.Parts) {
        if (!part.Present || !part.Selected)
            continue;
        SaveToPart(part, true);
        part.SnapToWalls(floor.RoomWalls);
        part.InvalidateCache();
    }
}

void TFormProp::UpdateControlsForType()
{
    CPlPart& part = EditPart;
    const EPlPartType t = part.Type == EPlPartType::Library ? part.EffectiveType(false) : part.Type;
    if (m_mode != kPlPropBrowseLibrary) {
        const bool locked = t == EPlPartType::Window || (t == EPlPartType::Complex && SideEditorActive());
        SetEditEnabled(EdRotation, !locked);
        if (locked && t == EPlPartType::Window)
            EdRotation->setText(QStringLiteral("0"));
        ImgRot->setEnabled(!locked);
    }
    SetEditEnabled(EdHeight, !(t == EPlPartType::Window || part.KeepsAspectRatio()));
    if (t == EPlPartType::Window)
        EdHeight->setText(LengthText(WallThickness(), kSizeKind));
    else if (t == EPlPartType::Angle)
        EdHeight->clear();
    if (t == EPlPartType::Line || t == EPlPartType::Angle) {
        SetEditEnabled(EdWidth, false);
        EdWidth->clear();
    } else {
        SetEditEnabled(EdWidth, true);
    }
    SetShown(CbLineEnds, t == EPlPartType::MeasLine);
    SetShown(LbLineEnds, t == EPlPartType::MeasLine);
    SetShown(ChkFill, part.HasCapability(EPlCapability::Fill));
    SetShown(ImgFill, part.HasCapability(EPlCapability::Fill));
    const int subTypes = CPlPart::SubTypeCount(t, part.LibObjID);
    const bool variants = subTypes >= 2 && part.LibObjID != kPlLibWindowLike;
    SetShown(LbSubType, variants);
    SetShown(BtnSubType, variants);
    if (variants)
        LbSubType->setText(VariantLabel(37, u"Appearance", SubTypeChoice, subTypes));
    SetShown(ChkFrontColor, part.HasCapability(EPlCapability::Library3D));
    SetShown(ImgFrontColor, part.HasCapability(EPlCapability::Library3D));

    ChkSnap->setEnabled(part.HasCapability(EPlCapability::DoorLikeAlso));
    ChkSnap->setVisible(part.HasCapability(EPlCapability::DoorLikeAlso)
                        || part.HasCapability(EPlCapability::WindowLike));
    if (part.HasCapability(EPlCapability::WindowLike))
        ChkSnap->setChecked(true);
    else if (!ChkSnap->isEnabled())
        ChkSnap->setChecked(false);
    SetShown(ChkOpened, part.HasCapability(EPlCapability::DoorLike));
    if (!ChkOpened->isEnabled())
        ChkOpened->setChecked(false);
    SetShown(ChkDoorframe, part.HasCapability(EPlCapability::DoorOrLibraryWindow));
    const int handles = CPlPart::HandleTypeCount(t, part.LibObjID);
    LbDoorHandleType->setVisible(handles > 1);
    BtnDoorHandleType->setVisible(handles > 1);
    if (handles > 1)
        LbDoorHandleType->setText(VariantLabel(45, u"Handle type", HandleTypeChoice, handles));

    const bool has3D = part.HasCapability(EPlCapability::Has3DBody) || part.Type == EPlPartType::Line
        || part.Type == EPlPartType::MeasLine;
    SetEditEnabled(EdPosZ, has3D);
    for (QWidget* widget :
         {static_cast<QWidget*>(LbPos2), static_cast<QWidget*>(LbPosZ), static_cast<QWidget*>(LbHeight2),
          static_cast<QWidget*>(LbUnit5), static_cast<QWidget*>(LbUnit6)})
        widget->setEnabled(has3D);
    SetEditEnabled(EdZHeight, has3D && !part.KeepsUprightAspectRatio());
    SetShown(BtnAdvanced, part.HasCapability(EPlCapability::Has3DBody));
    SetShown(BtnSelectImage, part.Type == EPlPartType::Logo);
}

void TFormProp::SaveToPart(CPlPart& part, bool multi)
{
    const bool isEditPart = &part == &EditPart;
    const double oldWidth = part.Width;
    const double oldLength = part.Height;
    const double oldZHeight = part.ZHeight;
    const auto unmixed = [multi](const QLineEdit* edit) { return !multi || edit->text() != QStringLiteral("?"); };
    if (!multi) {
        part.Type = EditPart.Type;
        part.LibObjID = EditPart.LibObjID;
    }
    if (unmixed(EdCaption))
        part.Caption = PlText(EdCaption->text());
    double x = part.PosX, y = part.PosY;
    m_core.ToDisplayCoords(x, y);
    x = EditLength(*EdPosX, x);
    y = EditLength(*EdPosY, y);
    m_core.FromDisplayCoords(x, y);
    part.PosX = x;
    part.PosY = y;
    part.PosZ = EditLength(*EdPosZ, part.PosZ);
    const double length = EditLength(*EdHeight, part.Height);
    const double width = EditLength(*EdWidth, part.Width);
    part.SetSize(width, length);
    part.ZHeight = EditLength(*EdZHeight, part.ZHeight);
    part.Rotation = NormalizeAngle360(EditDouble(*EdRotation, part.Rotation));
    if (part.HasCapability(EPlCapability::Tiltable))
        part.Rotation3D = NormalizeAngle360(EditDouble(*m_advanced.EdRotation3D, part.Rotation3D));

    // Among several objects each row goes only to the objects that have it: a label
    // keeps its alignment in the line colour.
    const bool lineRow = !multi || part.HasCapability(EPlCapability::LineColor);
    const bool fillRow = !multi || part.HasCapability(EPlCapability::Fill);
    if (lineRow && Checked(ChkLine))
        part.LineColor = ImgColor->BrushColor();
    else if (lineRow && !Grayed(ChkLine))
        part.LineColor |= kNoneMask;
    if (Checked(ChkTextColor))
        part.TextColor = ImgTextColor->BrushColor();
    else if (!Grayed(ChkTextColor))
        part.TextColor |= kNoneMask;

    const CPlStringW oldTexture = part.AppearFill.texture;
    if (fillRow)
        FillAppearance.ApplyMergedTo(part.AppearFill);
    if (part.AppearFill.texture != oldTexture && !isEditPart) {
        if (part.HasCapability(EPlCapability::PictureBearing)
            && EditPart.HasCapability(EPlCapability::PictureBearing)) {
            part.SharePicturesFrom(EditPart);
        } else {
            part.Picture.Reset();
        }
    }
    if (fillRow && !Checked(ChkFill) && !Grayed(ChkFill))
        part.AppearFill.color |= kNoneMask;
    if (!Grayed(ChkFrontColor))
        part.FrontColorEnable = Checked(ChkFrontColor);
    if (part.FrontColorEnable && part.HasCapability(EPlCapability::Library3D))
        FrontAppearance.ApplyMergedTo(part.AppearFront.Edit());

    if (lineRow && CbLineStyle->currentIndex() != -1)
        part.LineStyle = CbLineStyle->currentIndex();
    if (lineRow && CbLineEnds->currentIndex() != -1)
        part.LineEnds = static_cast<int16_t>(CbLineEnds->currentIndex());
    if (fillRow && CbFillStyle->currentIndex() != -1)
        part.FillStyle = CbFillStyle->currentIndex();
    if (!Grayed(ChkSnap))
        part.SnapToWall = Checked(ChkSnap);
    if (!Grayed(ChkOpened))
        part.Opened = Checked(ChkOpened);
    if (!Grayed(ChkDoorframe))
        part.Doorframe = Checked(ChkDoorframe);
    if (unmixed(EdFileLink))
        part.FileLink = PlText(EdFileLink->text());

    const auto storedPath = [this](const QLineEdit* edit) {
        const CPlStringW resolved = ResolveStoredPath(PlText(edit->text()).BackslashesToSlashes(), BaseFolder);
        return resolved.IsEmpty() ? resolved : m_core.m_project.ImportFileToTemp(resolved);
    };
    if (unmixed(m_advanced.EdSoundClip))
        part.SoundClip = storedPath(m_advanced.EdSoundClip);
    if (unmixed(m_advanced.EdLib3DImg))
        part.Lib3DImgPng = storedPath(m_advanced.EdLib3DImg);
    if (unmixed(m_advanced.EdWrlProto))
        part.WrlProto = storedPath(m_advanced.EdWrlProto);
    if (unmixed(m_advanced.EdWrlProtoName))
        part.WrlPrototype = PlText(m_advanced.EdWrlProtoName->text());
    // A file keeps only the emission's low byte; the dialog keeps it inside that range.
    part.EmissiveColor = std::clamp(
        IntegerOrDefault(EditDouble(*m_advanced.EdEmission, part.EmissiveColor), part.EmissiveColor), 0, 255);
    part.Lib3DImgIdx = IntegerOrDefault(EditDouble(*m_advanced.EdLib3DImgIdx, part.Lib3DImgIdx), part.Lib3DImgIdx);
    part.WrlProtoWidth = EditLength(*m_advanced.EdWrlWidth, part.WrlProtoWidth);
    part.WrlProtoHeight = EditLength(*m_advanced.EdWrlHeight, part.WrlProtoHeight);
    part.WrlProtoZHeight = EditLength(*m_advanced.EdWrlZHeight, part.WrlProtoZHeight);
    part.Price = IntegerOrDefault(EditDouble(*EdPrice, part.Price * 0.01) * 100.0 + 0.5, part.Price);
    if (unmixed(EdID))
        part.CustomID = PlText(EdID->text());
    if (m_subTypeMark == kPlChoiceChosen)
        part.SubType = static_cast<int16_t>(SubTypeChoice);
    if (m_handleTypeMark == kPlChoiceChosen)
        part.HandleType = static_cast<int16_t>(HandleTypeChoice);

    const EPlPartType effective = part.EffectiveType(false);
    if (effective == EPlPartType::Circle || effective == EPlPartType::Compass)
        part.Height = part.Width;
    else if (part.KeepsAspectRatio() && oldWidth != 0.0)
        part.Height = std::floor(part.Width * oldLength / oldWidth * 100.0 + 0.5) * 0.01;
    if (part.Type == EPlPartType::Window)
        part.Height = 10.0;
    if (part.Type == EPlPartType::Line)
        part.Width = 1.0;
    if (part.KeepsUprightAspectRatio() && oldWidth != 0.0)
        part.ZHeight = std::floor(part.Width * oldZHeight / oldWidth * 100.0 + 0.5) * 0.01;
    if (part.Type == EPlPartType::QrCode)
        part.Picture.Reset();
    if (!part.HasCapability(EPlCapability::Library3D))
        part.FrontColorEnable = false;
    if (part.Type == EPlPartType::Complex) {
        part.PropagateDefaultsToSubParts();
        if (PartReplaced && !isEditPart)
            part.SubParts = EditPart.SubParts;
        if (part.GroupID < 1)
            part.GroupID = m_core.CurrentFloor().NextPartNumber();
    }
    part.InvalidateCache();
}

void TFormProp::RefreshPreview()
{
    CPlQtImageControl& image = ImgPreview->Control();
    PaintGradientImage(image, nullptr, true);
    SaveToPart(EditPart, false);
    CPlPart& part = EditPart;
    const bool front = !DialDragging && CPlPart::SubTypeCount(part.Type, part.LibObjID) > 1
        && part.Type != EPlPartType::Compass && part.LibObjID != kPlLibWindowLike;
    part.PosX = 0.0;
    part.PosY = 0.0;
    part.InvalidateCache();
    CPlDRect bounds = front ? CPlDRect{0.0, 0.0, part.Width, part.ZHeight} : part.GetBounds(1.0);
    const double boundsWidth = bounds.right - bounds.left;
    const double boundsHeight = bounds.bottom - bounds.top;
    // Empty bounds leave the background alone, and the dial as it is.
    if (!(bounds.left < bounds.right) || !(bounds.top < bounds.bottom)) {
        image.Repaint();
        return;
    }
    const int width = image.GetWidth(), height = image.GetHeight();
    double scale = std::min((width - 4) / boundsWidth, (height - 4) / boundsHeight);
    scale = std::min(scale, m_core.m_project.BaseZoom);
    const int left = std::max(0, static_cast<int>((width - boundsWidth * scale) * 0.5 + 0.5));
    const int top = std::max(0, static_cast<int>((height - boundsHeight * scale) * 0.5 + 0.5));
    if (front) {
        bounds = CPlDRect{bounds.left * scale, bounds.top * scale, bounds.right * scale, bounds.bottom * scale};
    } else {
        part.InvalidateCache();
        bounds = part.GetBounds(scale);
    }
    const int originX = static_cast<int>(left - bounds.left);
    const int originY = static_cast<int>(top - bounds.top);
    const bool snap = part.SnapToWall;
    part.SnapToWall = false;
    {
        std::unique_ptr<CPlDC> dc(CPlDC::Create(image.GetCanvasHdc(), true, false));
        dc->SetBkMode(kPlBkTransparent);
        dc->PushFont(m_core.m_project.CaptionFont);
        if (front)
            part.DrawPreview(*dc, originX, originY, scale, false);
        else
            part.Draw(*dc, originX, originY, scale, 1, 0, 1.0);
        dc->PopFont();
        if (!front) {
            dc->PushPen(kPlPenSolid, 1, 0x0000FF, 255);
            dc->Line(originX - 2, originY, originX + 3, originY);
            dc->Line(originX, originY - 2, originX, originY + 3);
            dc->PopPen();
        }
    }
    part.SnapToWall = snap;
    part.InvalidateCache();
    image.Repaint();
    PaintRotationDial();
}

void TFormProp::PaintRotationDial()
{
    PaintAngleDial(ImgRot->Control(), EditPart.Rotation);
    ImgRot->Control().Repaint();
}

void TFormProp::PaintSwatch(CPlImageBox* image)
{
    CPlQtImageControl& control = image->Control();
    if (image == ImgFill) {
        CPlAppearanceSwatch swatch(FillAppearance);
        PaintAppearanceSwatchImage(control, swatch, CbFillStyle->currentIndex(), ImgColor->BrushColor());
    } else if (image == ImgFrontColor) {
        CPlAppearanceSwatch swatch(FrontAppearance);
        PaintAppearanceSwatchImage(control, swatch, -1, kPlColorDiffers);
    } else if (image == ImgColor) {
        PaintLineStyleImage(control, CbLineStyle->currentIndex());
    } else {
        PaintColorSwatchImage(control);
    }
    control.Repaint();
}

void TFormProp::EdCaptionChange()
{
    if (Updating)
        return;
    RefreshPreview();
    if (EdHeight->text().isEmpty() || EdWidth->text().isEmpty())
        return;
    Updating = true;
    const EPlPartType effective = EditPart.EffectiveType(false);
    if (effective == EPlPartType::Circle || effective == EPlPartType::Compass)
        EdHeight->setText(EdWidth->text());
    else if (EditPart.KeepsAspectRatio())
        EdHeight->setText(LengthText(EditPart.Height, kSizeKind));
    else if (EditPart.KeepsUprightAspectRatio())
        EdZHeight->setText(LengthText(EditPart.ZHeight, kSizeKind));
    Updating = false;
}

void TFormProp::EdRotationExit()
{
    // A refused number stays as typed for OK to refuse: the copy's angle may still hold
    // what an earlier keystroke made of it ("-1e99" on the way to "-1e999").
    if (!HoldsRefusedNumber(*EdRotation))
        EdRotation->setText(FloatText(EditPart.Rotation));
}

void TFormProp::BtnCalcClick()
{
    if (CPlOptions::GetInstance()->UseIntegratedCalc)
        ShowCalculatorModal();
    else
        ShowCalculator();
}

void TFormProp::BtnColorClick(CPlImageBox* sender)
{
    QCheckBox* row = sender == ImgColor ? ChkLine
        : sender == ImgFill             ? ChkFill
        : sender == ImgTextColor        ? ChkTextColor
                                        : ChkFrontColor;
    uint32_t colour = sender->BrushColor();
    const uint32_t oldColour = colour;
    const int options = EditPart.HasCapability(EPlCapability::PolygonLike) ? 0 : 8;
    int style = 0;
    int* stylePtr = nullptr;
    CPlAppearance* appearance = nullptr;
    CPlStringW texture;
    CPlStringW* texturePtr = nullptr;
    uint32_t outline = kPlColorDiffers;
    CPlAppearance chosen;
    if (sender == ImgFill) {
        style = CbFillStyle->currentIndex();
        stylePtr = &style;
        colour = FillAppearance.color;
        chosen = FillAppearance;
        appearance = &chosen;
        texture = FillAppearance.texture;
        texturePtr = &texture;
        outline = ImgColor->BrushColor();
    } else if (sender == ImgFrontColor) {
        colour = FrontAppearance.color;
        chosen = FrontAppearance;
        appearance = &chosen;
        texture = FrontAppearance.texture;
        texturePtr = &texture;
    } else if (sender == ImgColor) {
        style = CbLineStyle->currentIndex();
        stylePtr = &style;
    }
    const CPlStringW oldTexture = texture;
    if (!m_core.RunColorDialog(PlText(row->text()), &colour, stylePtr, sender == ImgFill ? 1 : 0, nullptr, texturePtr,
                               outline, appearance, options))
        return;
    if (appearance != nullptr) {
        appearance->color = colour;
        if (texture != oldTexture)
            appearance->texture = texture;
    }
    const bool changed = colour != oldColour;
    sender->SetBrushColor(colour);
    Updating = true;
    if (sender == ImgColor) {
        ChkLine->setChecked(true);
        CbLineStyle->setCurrentIndex(style);
        PaintSwatch(ImgFill);
    } else if (sender == ImgFill) {
        const bool textureChanged = chosen.texture != FillAppearance.texture;
        FillAppearance = chosen;
        if (changed)
            ChkFill->setChecked(true);
        CbFillStyle->setCurrentIndex(style);
        if (!Checked(ChkFrontColor)) {
            ImgFrontColor->SetBrushColor(colour);
            FrontAppearance = FillAppearance;
            PaintSwatch(ImgFrontColor);
        }
        if (EditPart.HasCapability(EPlCapability::PictureBearing) && textureChanged) {
            LoadPictureForTexture();
            Updating = false;
            RefreshPreview();
            Updating = true;
        }
    } else if (sender == ImgTextColor) {
        ChkTextColor->setChecked(true);
    } else {
        FrontAppearance = chosen;
        if (changed || !Checked(ChkFrontColor))
            ChkFrontColor->setChecked(true);
    }
    PaintSwatch(sender);
    Updating = false;
    RefreshPreview();
}

void TFormProp::LoadPictureForTexture()
{
    CPlPicBuf* picture = LoadPicture(FillAppearance.texture.CStr(), false, CPlOptions::GetInstance()->AntiAliasing);
    if (picture == nullptr)
        return;
    if (picture->Width() <= 0) {
        picture->Release();
        return;
    }
    EditPart.Picture.Adopt(picture);
    EditPart.Height = static_cast<double>(picture->Height()) * EditPart.Width / picture->Width();
    const bool updating = Updating;
    Updating = true;
    EdHeight->setText(LengthText(EditPart.Height, kSizeKind));
    Updating = updating;
}

void TFormProp::BtnSelectImageClick()
{
    if (FillAppearance.texture == u"?")
        return;
    // It starts at the picture the object shows, in its folder.
    const QString chosen = m_advanced.ChooseFile(m_advanced.ImageDialogTitle, m_advanced.ImageDialogFilter,
                                                 QtText(FillAppearance.texture));
    if (chosen.isEmpty())
        return;
    FillAppearance.texture = PlText(chosen).BackslashesToSlashes();
    LoadPictureForTexture();
    RefreshPreview();
}

void TFormProp::ImgRotMouseDown(int x, int y, bool shift)
{
    if (!EdRotation->isEnabled())
        return;
    DialDragging = true;
    ImgRotMouseMove(x, y, true, shift);
}

void TFormProp::ImgRotMouseMove(int x, int y, bool leftDown, bool shift)
{
    if (m_mode == kPlPropBrowseLibrary || !leftDown || !DialDragging)
        return;
    EdRotation->setText(QString::number(DialAngle(x, y, ImgRot->width(), ImgRot->height(), shift)));
}

void TFormProp::ImgRotMouseUp()
{
    if (!DialDragging)
        return;
    DialDragging = false;
    RefreshPreview();
}

void TFormProp::PickVariant(int kind)
{
    const QString caption = m_picker.windowTitle();
    const int item = kind == 0 ? 37 : 45;
    const char16_t* def = kind == 0 ? u"Appearance" : u"Handle type";
    m_picker.setWindowTitle(QtText(Text(item, def)));
    int& choice = kind == 0 ? SubTypeChoice : HandleTypeChoice;
    m_picker.ShowPartVariants(EditPart, choice, kind);
    if (m_picker.exec() == 1) {
        choice = m_picker.Selection() - 1;
        const int count = kind == 0 ? CPlPart::SubTypeCount(EditPart.Type, EditPart.LibObjID)
                                    : CPlPart::HandleTypeCount(EditPart.Type, EditPart.LibObjID);
        (kind == 0 ? LbSubType : LbDoorHandleType)->setText(VariantLabel(item, def, choice, count));
        (kind == 0 ? m_subTypeMark : m_handleTypeMark) = kPlChoiceChosen;
        RefreshPreview();
    }
    m_picker.setWindowTitle(caption);
}

void TFormProp::BtnSubTypeClick()
{
    PickVariant(0);
}

void TFormProp::BtnDoorHandleTypeClick()
{
    PickVariant(1);
}

void TFormProp::BtnAdvancedClick()
{
    QString kept[TFormPropAdvanced::kEditCount];
    for (int i = 0; i < TFormPropAdvanced::kEditCount; ++i)
        kept[i] = m_advanced.Edit(i)->text();
    const bool tilt = EditPart.HasCapability(EPlCapability::Tiltable);
    m_advanced.LbRotation3D->setEnabled(tilt);
    m_advanced.EdRotation3D->setEnabled(tilt);
    m_advanced.BaseFolder = BaseFolder;
    if (m_advanced.exec() == 2) {
        for (int i = 0; i < TFormPropAdvanced::kEditCount; ++i)
            m_advanced.Edit(i)->setText(kept[i]);
    }
    BtnOK->setFocus();
    RefreshPreview();
}

void TFormProp::ShowExtendedInfo(bool show)
{
    BtnLinkShow->setIcon(LayerImage(show ? EPlLayerImage::Fold : EPlLayerImage::Unfold));
    if (m_extendedRowsHeight == 0)
        m_extendedRowsHeight = BtnOK->y() - EdID->y();
    for (QWidget* widget : {static_cast<QWidget*>(EdFileLink), static_cast<QWidget*>(BtnLinkDef),
                            static_cast<QWidget*>(BtnLinkRun), static_cast<QWidget*>(LbID), static_cast<QWidget*>(EdID),
                            static_cast<QWidget*>(LbPrice), static_cast<QWidget*>(EdPrice)})
        widget->setVisible(show);
    const QString link = QtText(Text(27, u"Link:"));
    if (show)
        LbFileLink->setText(link);
    else
        LbFileLink->setText(QString(link + QStringLiteral(", ") + LbID->text() + QStringLiteral(", ") + LbPrice->text()
                                    + QStringLiteral("..."))
                                .remove(QLatin1Char(':')));
    LbFileLink->adjustSize();
    if (show == ExtInfoShown)
        return;
    ExtInfoShown = show;
    const int delta = show ? m_extendedRowsHeight : -m_extendedRowsHeight;
    for (QWidget* widget :
         {static_cast<QWidget*>(BtnAdvanced), static_cast<QWidget*>(BtnOK), static_cast<QWidget*>(BtnCancel)})
        widget->move(widget->x(), widget->y() + delta);
    resize(width(), height() + delta);
}

void TFormProp::BtnLinkDefClick()
{
    if (EdFileLink->text() != QStringLiteral("?"))
        EditPart.FileLink = PlText(EdFileLink->text());
    const QString initial = QtText(EditPart.FileLink);
    const QString chosen = chooseLinkTarget
        ? chooseLinkTarget(initial)
        : QFileDialog::getOpenFileName(this, QtText(Text(28, u"Select target")), initial,
                                       QtText(CPlLocalize::GetInstance()->GetMessageText(77, u"All files"))
                                           + QStringLiteral(" (*)"));
    if (!chosen.isEmpty())
        EdFileLink->setText(chosen);
}

void TFormProp::BtnLinkRunClick()
{
    if (EdFileLink->text() != QStringLiteral("?"))
        EditPart.FileLink = PlText(EdFileLink->text());
    // The object opens only web and mail links and documents, never a program.
    EditPart.OpenFileLink();
}

void TFormProp::BtnLinkShowClick()
{
    CPlOptions::GetInstance()->PropFormShowExtInfo = !ExtInfoShown;
    ShowExtendedInfo(!ExtInfoShown);
}

void TFormProp::FormShow()
{
    PartReplaced = false;
    LibraryChanged = false;
    LibraryLoaded = false;
    if (m_mode == kPlPropBrowseLibrary)
        LoadLibraryFromCore();
    if (GroupBoxCatalogue->isVisible() != (m_mode == kPlPropBrowseLibrary))
        BtnCatalogueClick();
    const bool planMode = m_mode == kPlPropPlanObjects;
    SetEditEnabled(EdPosX, planMode);
    SetEditEnabled(EdPosY, planMode);
    ImgRot->setEnabled(planMode);
    if (!planMode)
        SetEditEnabled(EdRotation, false);
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    if (m_mode == kPlPropBrowseLibrary) {
        setWindowTitle(QtText(Text(2, u"Browse and Edit User library")));
        BtnOK->setText(QtText(texts.GetMessageText(3, u"Close")));
        EditPart.ResetToDefaults();
        const CPlPart reset = EditPart;
        LoadFromPart(reset, true);
    } else {
        setWindowTitle(QtText(CPlPart::TypeDisplayName(EditPart.Type, EditPart.LibObjID)) + QStringLiteral(" - ")
                       + QtText(Text(1, u"Object Properties")));
        BtnOK->setText(QtText(texts.GetMessageText(1, u"OK")));
    }
    BtnCancel->setEnabled(m_mode != kPlPropBrowseLibrary);
    BtnCatalogue->setEnabled(planMode);
    for (CPlImageBox* swatch : {ImgColor, ImgFill, ImgTextColor, ImgFrontColor})
        PaintSwatch(swatch);
    const QString unit =
        QString::fromLatin1(UnitLongNames[std::clamp(m_core.m_project.UnitIndex, 0, kPlUnitCount - 1)]);
    for (QLabel* label : {LbUnit1, LbUnit2, LbUnitX, LbUnitY, LbUnit5, LbUnit6})
        label->setText(unit);
    if (m_core.m_project.UserCoord) {
        LbUnitX->setText(unit + QStringLiteral(" L"));
        LbUnitY->setText(unit + QStringLiteral(" L"));
    }
    ShowExtendedInfo(CPlOptions::GetInstance()->PropFormShowExtInfo || !EdFileLink->text().isEmpty()
                     || !EdID->text().isEmpty() || !EdPrice->text().isEmpty());
    RefreshPreview();
    PaintRotationDial();
    EdCaption->setFocus();
}

void TFormProp::FormClose()
{
    LastPage = CbUserLibPage->currentIndex();
    HideCalculators();
}

void TFormProp::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
    FitToTexts(this);
}

void TFormProp::hideEvent(QHideEvent* event)
{
    FormClose();
    QDialog::hideEvent(event);
}

void TFormProp::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    SectionIndex = texts.FindSection("ObjectPropertiesDlg");
    if (SectionIndex < 0)
        return;
    const auto set = [&](QWidget* widget, int section, int item) {
        CPlStringW text;
        if (!texts.LookupText(section, item, text) || text.IsEmpty())
            return;
        widget->setProperty(widget->property("title").isValid() ? "title" : "text", QtText(text));
    };
    const auto hint = [&](QWidget* widget, int section, int item) {
        CPlStringW text;
        if (texts.LookupText(section, item, text) && !text.IsEmpty())
            widget->setToolTip(QtText(StripAmpersands(text)));
    };
    const int s = SectionIndex;
    const int messages = texts.MessagesSection;
    set(LbCaption, s, 4);
    set(LbWidth, s, 5);
    set(LbHeight, s, 6);
    set(LbPos, s, 7);
    set(LbPos2, s, 7);
    set(LbRotation, s, 8);
    set(GroupBoxColors, s, 10);
    set(ChkLine, s, 11);
    set(ChkFill, s, 12);
    set(ChkTextColor, s, 13);
    set(GroupBoxCatalogue, s, 14);
    set(BtnCatalogue, s, 15);
    set(BtnLoad, s, 18);
    set(BtnSave, s, 19);
    set(ChkSnap, s, 20);
    set(GroupBox3D, messages, 48);
    set(LbHeight2, s, 26);
    set(LbFileLink, s, 27);
    hint(BtnLinkDef, s, 28);
    hint(BtnLinkRun, messages, 76);
    set(BtnLibImport, s, 29);
    set(BtnLibExport, s, 31);
    hint(BtnPageAdd, s, 33);
    hint(BtnPageRemove, s, 35);
    set(LbPage, s, 34);
    hint(BtnPageRename, texts.LayersWindowSection, 5);
    hint(BtnPageMoveUp, texts.LayersWindowSection, 8);
    hint(BtnPageMoveDown, texts.LayersWindowSection, 9);
    set(ChkOpened, s, 38);
    LbPrice->setText(QtText(texts.GetText(texts.PartsListDlgSection, 11, u"Price")) + QStringLiteral(":"));
    LbID->setText(QtText(texts.GetText(texts.PartsListDlgSection, 13, u"ID")) + QStringLiteral(":"));
    BtnAdvanced->setText(QtText(Text(39, u"More...")) + QStringLiteral(" (") + GroupBox3D->title()
                         + QStringLiteral(")"));
    set(ChkFrontColor, s, 40);
    set(LbLineEnds, s, 41);
    set(ChkDoorframe, s, 44);
    BtnSelectImage->setText(QtText(texts.GetText(texts.ObjectAdvancedPropertiesDlgSection, 8, u"Select Image"))
                            + QStringLiteral("..."));
    const int files = texts.FindSection("LibraryFilesDlg");
    BtnSaveUserLib->setText(QtText(texts.GetText(files, 7, u"Save my user library as...")));
    BtnCancel->setText(QtText(texts.GetMessageText(2, u"Cancel")));
    BtnHelp->setText(QtText(texts.GetMessageText(4, u"Help")));
    BtnCalc->setToolTip(QtText(texts.GetMessageText(60, u"Calculator")) + QStringLiteral(" (C)"));
    if (CatList->headerItem() != nullptr) {
        CatList->headerItem()->setText(0, QtText(Text(16, u"Name")));
        CatList->headerItem()->setText(1, QtText(Text(17, u"Size")));
    }
    if (m_popup != nullptr) {
        for (QAction* action : m_popup->actions()) {
            if (action->objectName() == QStringLiteral("RemoveObject1"))
                action->setText(QtText(Text(21, u"Remove Object")));
            else if (action->objectName() == QStringLiteral("Rename1"))
                action->setText(QtText(Text(25, u"Rename Object")));
        }
    }
}
