#include "dialogs/options_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "drawing/program_cursors.h"
#include "core/application_core.h"
#include "dialogs/dialog_text.h"
#include "dialogs/form_controls.h"
#include "dialogs/image_box.h"
#include "document/appearance_swatch.h"
#include "document/length_units.h"
#include "drawing/device_context.h"
#include "drawing/drawing_context.h"
#include "foundation/app_helper.h"
#include "foundation/file_helpers.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/number_text.h"
#include "foundation/options.h"
#include "foundation/program_folders.h"
#include "foundation/help_contexts.h"

namespace {

constexpr int kOptionsFormHelpContext = kPlTopicOptions;
constexpr int kOptionsFormSwatchWidth = 40;
constexpr int kOptionsFormSwatchHeight = 20;

// The colours of the list's line-end previews.
constexpr int kLineEndWidth = 60;
constexpr int kLineEndHeight = 16;

// One line-end preview: the line and the bar, then the mark of the index.
void DrawLineEndPreview(CPlDC& dc, int width, int height, int index)
{
    const int cx = width / 2;
    const int cy = height / 2;
    const int x = cx + 10;
    dc.PushPen(0, 0, 0x000000, 255);
    dc.Line(x - 35, cy, x, cy);
    dc.Line(x, cy - 5, x, cy + 6);
    switch (index) {
    case 1: dc.Line(x + 5, cy - 5, x - 6, cy + 6); break;
    case 2:
        dc.Line(x, cy, x - 11, cy - 6);
        dc.Line(x, cy, x - 11, cy + 6);
        break;
    case 3:
        dc.PushBrush(0, 0x000000, 0, 255);
        dc.Ellipse(x - 2, cy - 2, x + 3, cy + 3);
        dc.PopBrush();
        break;
    case 4:
        dc.Line(x, cy, x + 11, cy - 6);
        dc.Line(x, cy, x + 11, cy + 6);
        break;
    default: break;
    }
    dc.PopPen();
}

// The caption of the item when the language has it.
void Caption(const CPlLocalize& texts, int section, int item, QLabel* label)
{
    CPlStringW text;
    if (texts.LookupText(section, item, text) && !text.IsEmpty())
        label->setText(QtText(text));
}

void Caption(const CPlLocalize& texts, int section, int item, QAbstractButton* button)
{
    CPlStringW text;
    if (texts.LookupText(section, item, text) && !text.IsEmpty())
        button->setText(QtText(text));
}

void Caption(const CPlLocalize& texts, int section, int item, QGroupBox* box)
{
    CPlStringW text;
    if (texts.LookupText(section, item, text) && !text.IsEmpty())
        box->setTitle(QtText(text));
}

CPlStringW FontLabel(const CPlStringW& title, const CPlFont& font)
{
    return title + u": " + font.Face + u" " + CPlStringW(font.Size) + u"pt";
}

}  // namespace

int IntervalMinutes(int stored)
{
    return stored == INT_MIN ? INT_MAX : std::abs(stored);
}

int StoredInterval(double typed, int stored, bool ticked)
{
    // A number of minutes beyond the int range is refused as unreadable text is: the
    // stored interval's minutes stand.
    const int n = IntegerOrDefault(std::fabs(typed), IntervalMinutes(stored));
    if (ticked)
        return n == 0 ? 1 : n;
    return -n;
}

CPlStringW CopyTextureToFavorites(const CPlStringW& texture)
{
    IPlAppHelperCallback& helper = *CurrentAppHelper();
    const CPlStringW folder = GetUserTextureLibFolder() + u"Favorites/";
    helper.CreateFolderPath(folder);
    CPlStringW target = folder + texture.ExtractFileName();
    // A texture already in the favourites stays where it is.
    if (target == texture)
        return texture;
    if (helper.FileExists(target) && !FilesEqual(texture, target))
        target = MakeUniqueFileName(target);
    if (target.IsEmpty() || !helper.CopyFile(texture, target))
        return texture;
    return target;
}

TFormOptions::TFormOptions(CPlAppCore& core, QWidget* parent)
    : QDialog(parent), m_core(core), m_texts(*CPlLocalize::GetInstance())
{
    setObjectName(QStringLiteral("FormOptions"));
    setWindowTitle(QStringLiteral("Options"));
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout();
    layout->addLayout(columns);

    // The defaults of new objects, floors and projects.
    GroupBoxColors = new QGroupBox(QStringLiteral("Default object colors"), this);
    auto* colours = new QGridLayout(GroupBoxColors);
    auto swatch = [this, colours](const char* labelName, const char* text, const char* name, int row, QLabel*& label) {
        label = new QLabel(QString::fromLatin1(text), GroupBoxColors);
        label->setObjectName(QString::fromLatin1(labelName));
        auto* image = new CPlImageBox(GroupBoxColors, name, kOptionsFormSwatchWidth, kOptionsFormSwatchHeight);
        image->setFixedSize(kOptionsFormSwatchWidth, kOptionsFormSwatchHeight);
        image->setCursor(ProgramCursor(EPlProgramCursor::Dropper));
        image->onClick = [this, image] { ImgColorClick(image); };
        colours->addWidget(label, row, 0);
        colours->addWidget(image, row, 1);
        return image;
    };
    ImgColor = swatch("LbLine", "Line:", "ImgColor", 0, LbLine);
    ImgFill = swatch("LbFill", "Fill:", "ImgFill", 1, LbFill);
    ImgTextColor = swatch("LbCaption", "Caption:", "ImgTextColor", 2, LbCaption);
    LbLineEnds = new QLabel(QStringLiteral("Ends:"), GroupBoxColors);
    CbLineEnds = new QComboBox(GroupBoxColors);
    CbLineEnds->setObjectName(QStringLiteral("CbLineEnds"));
    CbLineEnds->setIconSize(QSize(kLineEndWidth, kLineEndHeight));
    for (int i = 0; i <= 4; ++i)
        CbLineEnds->addItem(QString::number(i));
    DrawLineEndItems();
    colours->addWidget(LbLineEnds, 3, 0);
    colours->addWidget(CbLineEnds, 3, 1);
    ImgFloorColor = swatch("LbFloorColor", "Floor color:", "ImgFloorColor", 4, LbFloorColor);
    ImgWallColor = swatch("LbWallColor", "Wall color:", "ImgWallColor", 5, LbWallColor);
    LbCaptionFont = new QLabel(GroupBoxColors);
    BtnFont = new QPushButton(QStringLiteral("..."), GroupBoxColors);
    LbCaptionPrintFont = new QLabel(GroupBoxColors);
    BtnPrintFont = new QPushButton(QStringLiteral("..."), GroupBoxColors);
    colours->addWidget(LbCaptionFont, 6, 0);
    colours->addWidget(BtnFont, 6, 1);
    colours->addWidget(LbCaptionPrintFont, 7, 0);
    colours->addWidget(BtnPrintFont, 7, 1);
    LbDefUnit = new QLabel(QStringLiteral("Default unit name:"), GroupBoxColors);
    CbDefUnit = new QComboBox(GroupBoxColors);
    CbDefUnit->setObjectName(QStringLiteral("CbDefUnit"));
    for (const char* name : UnitLongNames)
        CbDefUnit->addItem(QString::fromLatin1(name));
    colours->addWidget(LbDefUnit, 8, 0);
    colours->addWidget(CbDefUnit, 8, 1);
    columns->addWidget(GroupBoxColors);

    // The behaviour switches.
    auto* right = new QVBoxLayout();
    columns->addLayout(right);
    GroupBoxGeneral = new QGroupBox(QStringLiteral("General Options"), this);
    auto* general = new QVBoxLayout(GroupBoxGeneral);
    auto check = [](QGroupBox* box, QVBoxLayout* into, const char* name, const char* text) {
        auto* checkBox = new QCheckBox(QString::fromLatin1(text), box);
        checkBox->setObjectName(QString::fromLatin1(name));
        into->addWidget(checkBox);
        return checkBox;
    };
    ChkAutoOpenLast = check(GroupBoxGeneral, general, "ChkAutoOpenLast", "Start program with last opened project");
    ChkNewProjectWizard = check(GroupBoxGeneral, general, "ChkNewProjectWizard", "Start new projects with wizard");
    ChkAutosize = check(GroupBoxGeneral, general, "ChkAutosize", "Auto-size window to fit");
    ChkOpenBestFit = check(GroupBoxGeneral, general, "ChkOpenBestFit", "Open files in best fit");
    ChkMoveNonSelected = check(GroupBoxGeneral, general, "ChkMoveNonSelected", "Can move object without selection");
    ChkMeasLineRotated = check(GroupBoxGeneral, general, "ChkMeasLineRotated", "Rotate measurement line captions");
    ChkShowUserLibCaptions =
        check(GroupBoxGeneral, general, "ChkShowUserLibCaptions", "Show caption for new objects from user library");
    ChkUseCalculator = check(GroupBoxGeneral, general, "ChkUseCalculator", "Use integrated calculator");
    ChkConvertFeet = check(GroupBoxGeneral, general, "ChkConvertFeet", "Display inches values as feet + inches");
    auto interval = [this, general](const char* name, const char* text, const char* editName, const char* unit,
                                    QCheckBox*& box, QLineEdit*& edit, QLabel*& label) {
        auto* row = new QHBoxLayout();
        box = new QCheckBox(QString::fromLatin1(text), GroupBoxGeneral);
        box->setObjectName(QString::fromLatin1(name));
        edit = new QLineEdit(GroupBoxGeneral);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setFixedWidth(40);
        label = new QLabel(QString::fromLatin1(unit), GroupBoxGeneral);
        row->addWidget(box);
        row->addWidget(edit);
        row->addWidget(label);
        row->addStretch();
        general->addLayout(row);
    };
    interval("ChkAutoSave", "Auto save every", "EdAutoSave", "minutes", ChkAutoSave, EdAutoSave, LbMin);
    interval("ChkCheckVersion", "Check for new version every", "EdCheckVersion", "days", ChkCheckVersion,
             EdCheckVersion, LbDays);
    right->addWidget(GroupBoxGeneral);
    GroupBoxAppearance = new QGroupBox(QStringLiteral("Appearance vs. Drawing Speed"), this);
    auto* appearance = new QVBoxLayout(GroupBoxAppearance);
    ChkBackground = check(GroupBoxAppearance, appearance, "ChkBackground", "Shaded window background");
    ChkAntiAlias = check(GroupBoxAppearance, appearance, "ChkAntiAlias", "Antialiasing");
    right->addWidget(GroupBoxAppearance);
    GroupBoxExport = new QGroupBox(QStringLiteral("Export and Print"), this);
    auto* exports = new QVBoxLayout(GroupBoxExport);
    ChkExport100 = check(GroupBoxExport, exports, "ChkExport100", "Export always in 100% zoom");
    ChkExpAddText = check(GroupBoxExport, exports, "ChkExpAddText", "Add text with project dimensions");
    right->addWidget(GroupBoxExport);

    auto* buttons = new QHBoxLayout();
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setAutoDefault(false);
    BtnHelp = new QPushButton(QStringLiteral("Help"), this);
    BtnHelp->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnHelp);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    MarkNumberFields({EdAutoSave, EdCheckVersion}, EPlNumberField::Number);
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (!AcceptNumberEntries(*this))
            return;
        BtnOKClick();
        done(1);
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(this, &QDialog::rejected, this, [this] { setResult(2); });
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp(kOptionsFormHelpContext);
    });
    connect(BtnFont, &QPushButton::clicked, this, [this] { BtnFontClick(); });
    connect(BtnPrintFont, &QPushButton::clicked, this, [this] { BtnPrintFontClick(); });
    connect(ChkAutoSave, &QCheckBox::clicked, this, [this] { ChkAutoSaveClick(); });
    connect(ChkCheckVersion, &QCheckBox::clicked, this, [this] { ChkCheckVersionClick(); });
    LogPrintf("TFormOptions\n");
}

std::vector<TFormOptions::SSwitch> TFormOptions::Switches() const
{
    CPlOptions& options = *CPlOptions::GetInstance();
    return {{ChkAutoOpenLast, &options.AutoOpenLastProject},
            {ChkAutosize, &options.Autosize},
            {ChkOpenBestFit, &options.OpenInBestFit},
            {ChkNewProjectWizard, &options.NewProjectsWithWizard},
            {ChkMoveNonSelected, &options.MoveNonSelected},
            {ChkMeasLineRotated, &options.RotatedMeasLineCaption},
            {ChkShowUserLibCaptions, &options.ShowUserLibCaptions},
            {ChkUseCalculator, &options.UseIntegratedCalc},
            {ChkAntiAlias, &options.AntiAliasing},
            {ChkBackground, &options.MainWndBackground},
            {ChkExport100, &options.ExpIn100},
            {ChkExpAddText, &options.ExpAddText}};
}

void TFormOptions::DrawLineEndItems()
{
    for (int i = 0; i < CbLineEnds->count(); ++i) {
        QImage preview(kLineEndWidth, kLineEndHeight, QImage::Format_ARGB32_Premultiplied);
        preview.fill(Qt::white);
        {
            CPlDeviceContext device(&preview);
            std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
            DrawLineEndPreview(*dc, kLineEndWidth, kLineEndHeight, i);
        }
        CbLineEnds->setItemIcon(i, QIcon(QPixmap::fromImage(preview)));
    }
}

void TFormOptions::Localize()
{
    LangSection = m_texts.FindSection("OptionsDlg");
    if (LangSection < 0)
        return;
    const int s = LangSection;
    CPlStringW text;
    if (m_texts.LookupText(s, 1, text) && !text.IsEmpty())
        setWindowTitle(QtText(text));
    Caption(m_texts, s, 2, GroupBoxColors);
    Caption(m_texts, s, 3, LbLine);
    Caption(m_texts, s, 4, LbFill);
    Caption(m_texts, s, 5, LbCaption);
    Caption(m_texts, s, 6, ChkAutosize);
    Caption(m_texts, s, 7, ChkExport100);
    Caption(m_texts, s, 8, LbDefUnit);
    Caption(m_texts, s, 9, GroupBoxExport);
    Caption(m_texts, s, 10, ChkExpAddText);
    Caption(m_texts, s, 11, GroupBoxGeneral);
    Caption(m_texts, s, 12, ChkOpenBestFit);
    Caption(m_texts, s, 13, ChkMoveNonSelected);
    Caption(m_texts, s, 16, ChkAutoOpenLast);
    Caption(m_texts, s, 17, ChkNewProjectWizard);
    Caption(m_texts, s, 18, GroupBoxAppearance);
    Caption(m_texts, s, 19, ChkBackground);
    Caption(m_texts, s, 20, ChkAntiAlias);
    Caption(m_texts, s, 22, ChkAutoSave);
    Caption(m_texts, s, 23, LbMin);
    Caption(m_texts, s, 24, ChkCheckVersion);
    Caption(m_texts, s, 25, LbDays);
    Caption(m_texts, s, 26, ChkShowUserLibCaptions);
    Caption(m_texts, s, 27, ChkUseCalculator);
    ChkConvertFeet->setText(QtText(m_texts.GetText(s, 28, u"Display inches values as feet + inches") + u" (Shift+F)"));
    Caption(m_texts, s, 29, ChkMeasLineRotated);
    Caption(m_texts, m_texts.FindSection("ObjectPropertiesDlg"), 41, LbLineEnds);
    const int room = m_texts.FindSection("RoomPropertiesDlg");
    Caption(m_texts, room, 4, LbFloorColor);
    Caption(m_texts, room, 9, LbWallColor);
    const int messages = m_texts.FindSection("Messages");
    Caption(m_texts, messages, 1, BtnOK);
    Caption(m_texts, messages, 2, BtnCancel);
    Caption(m_texts, messages, 4, BtnHelp);
    UpdateFontLabels();
}

int TFormOptions::ShowModal()
{
    return exec();
}

void TFormOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormOptions::FormShow()
{
    const CPlOptions& options = *CPlOptions::GetInstance();
    ImgColor->SetBrushColor(static_cast<uint32_t>(options.DefLineColor));
    ImgFill->SetBrushColor(static_cast<uint32_t>(options.DefFillColor));
    ImgTextColor->SetBrushColor(static_cast<uint32_t>(options.DefTextColor));
    ImgWallColor->SetBrushColor(static_cast<uint32_t>(options.DefWallColor));
    // A reset appearance first: what the setting leaves out is the default, not what an
    // earlier showing chose and cancelled.
    FloorAppearance.Reset();
    FloorAppearance.FromText(options.FloorAppear, nullptr);
    ImgFloorColor->SetBrushColor(FloorAppearance.color);
    FillStyle = options.DefFillStyle;
    WallFillStyle = options.DefWallFillStyle;
    CbLineEnds->setCurrentIndex(options.DefMeasLineEnds >= 0 && options.DefMeasLineEnds <= 4 ? options.DefMeasLineEnds
                                                                                             : 0);
    for (const SSwitch& row : Switches())
        row.box->setChecked(*row.setting);
    ChkAutoSave->setChecked(options.AutoSaveInterval > 0);
    EdAutoSave->setText(QString::number(IntervalMinutes(options.AutoSaveInterval)));
    ChkAutoSaveClick();
    ChkCheckVersion->setChecked(options.AutoCheckVersionInterval > 0);
    EdCheckVersion->setText(QString::number(IntervalMinutes(options.AutoCheckVersionInterval)));
    ChkCheckVersionClick();
    ChkConvertFeet->setChecked(options.ConvertFeetInEdit);
    for (CPlImageBox* image : {ImgColor, ImgTextColor, ImgFill, ImgFloorColor, ImgWallColor})
        PaintSwatch(image);
    const int unit = UnitIndexFromShortName(options.DefaultUnit);
    CbDefUnit->setCurrentIndex(unit >= 0 ? unit : kPlUnitCm);
    EditedCaptionFont.FromText(options.DefCaptionFont);
    EditedPrintFont.FromText(options.DefCaptionPrintFont);
    UpdateFontLabels();
    BtnOK->setFocus();
}

void TFormOptions::BtnOKClick()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    options.DefLineColor = static_cast<int>(ImgColor->BrushColor());
    options.DefFillColor = static_cast<int>(ImgFill->BrushColor());
    options.DefTextColor = static_cast<int>(ImgTextColor->BrushColor());
    options.DefWallColor = static_cast<int>(ImgWallColor->BrushColor());
    options.FloorAppear = FloorAppearance.ToText(nullptr);
    options.DefFillStyle = FillStyle;
    options.DefWallFillStyle = WallFillStyle;
    options.DefMeasLineEnds = CbLineEnds->currentIndex();
    for (const SSwitch& row : Switches())
        *row.setting = row.box->isChecked();
    options.ConvertFeetInEdit = ChkConvertFeet->isChecked();
    const int unit = CbDefUnit->currentIndex();
    options.DefaultUnit = CPlStringA(UnitShortNames[unit >= 0 && unit < kPlUnitCount ? unit : kPlUnitCm]);
    options.AutoSaveInterval = StoredInterval(EditDouble(*EdAutoSave, IntervalMinutes(options.AutoSaveInterval)),
                                              options.AutoSaveInterval, ChkAutoSave->isChecked());
    options.AutoCheckVersionInterval =
        StoredInterval(EditDouble(*EdCheckVersion, IntervalMinutes(options.AutoCheckVersionInterval)),
                       options.AutoCheckVersionInterval, ChkCheckVersion->isChecked());
    options.DefCaptionFont = EditedCaptionFont.ToText();
    options.DefCaptionPrintFont = EditedPrintFont.ToText();
}

void TFormOptions::ImgColorClick(CPlImageBox* image)
{
    uint32_t colour = image->BrushColor();
    bool chosen = false;
    if (image == ImgFill) {
        chosen = m_core.RunColorDialog(PlText(LbFill->text()), &colour, &FillStyle, 1, nullptr, nullptr,
                                       ImgColor->BrushColor(), nullptr, 0);
    } else if (image == ImgWallColor) {
        chosen = m_core.RunColorDialog(PlText(LbWallColor->text()), &colour, &WallFillStyle, 1, nullptr, nullptr,
                                       kPlColorDiffers, nullptr, 0);
    } else if (image == ImgFloorColor) {
        colour = FloorAppearance.color;
        CPlAppearance appearance = FloorAppearance;
        CPlStringW texture = appearance.texture;
        chosen = m_core.RunColorDialog(PlText(LbFloorColor->text()), &colour, nullptr, 1, nullptr, &texture,
                                       kPlColorDiffers, &appearance, 1);
        if (chosen) {
            // The default floor outlives every project: its texture goes to the favourites.
            if (appearance.texture.Length() > 2)
                appearance.texture = CopyTextureToFavorites(appearance.texture);
            FloorAppearance = appearance;
            colour = FloorAppearance.color;
        }
    } else {
        QLabel* title = image == ImgColor ? LbLine : LbCaption;
        chosen = m_core.RunColorDialog(PlText(title->text()), &colour, nullptr, 1, nullptr, nullptr, kPlColorDiffers,
                                       nullptr, 0);
    }
    if (!chosen)
        return;
    image->SetBrushColor(colour);
    PaintSwatch(image);
    // The fill's hatch is drawn in the line colour.
    if (image == ImgColor)
        PaintSwatch(ImgFill);
}

bool TFormOptions::ChooseFont(CPlFont& font)
{
    if (chooseFont)
        return chooseFont(font);
    return ChooseFontDialog(this, font);
}

void TFormOptions::BtnFontClick()
{
    if (ChooseFont(EditedCaptionFont))
        UpdateFontLabels();
}

void TFormOptions::BtnPrintFontClick()
{
    if (ChooseFont(EditedPrintFont))
        UpdateFontLabels();
}

void TFormOptions::ChkAutoSaveClick()
{
    EdAutoSave->setEnabled(ChkAutoSave->isChecked());
}

void TFormOptions::ChkCheckVersionClick()
{
    EdCheckVersion->setEnabled(ChkCheckVersion->isChecked());
}

void TFormOptions::PaintSwatch(CPlImageBox* image)
{
    CPlQtImageControl& control = image->Control();
    if (image == ImgFill) {
        PaintMaterialSwatchImage(control, ImgFill->BrushColor(), 0, CPlStringW(), FillStyle, ImgColor->BrushColor());
    } else if (image == ImgWallColor) {
        PaintMaterialSwatchImage(control, ImgWallColor->BrushColor(), 0, CPlStringW(), WallFillStyle, kPlColorDiffers);
    } else if (image == ImgFloorColor) {
        CPlAppearanceSwatch swatch(FloorAppearance);
        PaintAppearanceSwatchImage(control, swatch, -1, kPlColorDiffers);
    } else {
        PaintColorSwatchImage(control);
    }
    control.Repaint();
}

void TFormOptions::UpdateFontLabels()
{
    LbCaptionFont->setText(QtText(
        FontLabel(m_texts.GetText(m_texts.FindSection("RoomPropertiesDlg"), 22, u"Caption font"), EditedCaptionFont)));
    LbCaptionPrintFont->setText(
        QtText(FontLabel(m_texts.GetText(m_texts.FindSection("PrintDlg"), 1, u"Print"), EditedPrintFont)));
}
