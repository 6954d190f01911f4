#include "app/export_html_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "drawing/program_cursors.h"
#include "app/window_helpers.h"
#include "drawing/qt_text.h"
#include "core/application_core.h"
#include "dialogs/dialog_text.h"
#include "dialogs/image_box.h"
#include "project/project.h"
#include "drawing/draw_helpers.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/number_text.h"
#include "foundation/options.h"
#include "output/transport_export.h"
#include "foundation/help_contexts.h"

namespace {

// Swatch defaults, red in the low byte: white, black, blue, blue, red.
constexpr uint32_t kDefaultSwatches[5] = {0xFFFFFF, 0x000000, 0xFF0000, 0xFF0000, 0x0000FF};

QLineEdit* NewEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QLabel* NewLabel(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The item's text into the control when the language has it.
template <typename Control> void SetLocalText(const CPlLocalize& texts, int section, int item, Control* control)
{
    CPlStringW text;
    if (section >= 0 && texts.LookupText(section, item, text) && !text.empty())
        control->setText(QtText(text));
}

}  // namespace

TFormExportHTML::TFormExportHTML(CPlAppCore& core, QWidget* parent) : QDialog(parent), m_core(core)
{
    LogPrintf("TFormExportHTML\n");
    setObjectName(QStringLiteral("FormExportHTML"));
    setWindowTitle(QStringLiteral("Export to Web Page"));

    BoxContent = new QGroupBox(QStringLiteral("Content"), this);
    BoxContent->setObjectName(QStringLiteral("BoxContent"));
    auto* content = new QGridLayout(BoxContent);
    LbTitle = NewLabel(BoxContent, "LbTitle", "Title:");
    EdTitle = NewEdit(BoxContent, "EdTitle");
    LbSubtitle = NewLabel(BoxContent, "LbSubtitle", "Subtitle:");
    EdSubtitle = NewEdit(BoxContent, "EdSubtitle");
    ChkInclude2D = new QCheckBox(QStringLiteral("Include 2D image"), BoxContent);
    ChkInclude2D->setObjectName(QStringLiteral("ChkInclude2D"));
    Lb2DWidth = NewLabel(BoxContent, "Lb2DWidth", "Width:");
    Ed2DWidth = NewEdit(BoxContent, "Ed2DWidth");
    Lb2DHeight = NewLabel(BoxContent, "Lb2DHeight", "Height:");
    Ed2DHeight = NewEdit(BoxContent, "Ed2DHeight");
    Lb2DLabel = NewLabel(BoxContent, "Lb2DLabel", "Label:");
    Ed2DLabel = NewEdit(BoxContent, "Ed2DLabel");
    ChkInclude3D = new QCheckBox(QStringLiteral("Include 3D scene"), BoxContent);
    ChkInclude3D->setObjectName(QStringLiteral("ChkInclude3D"));
    Lb3DWarning = NewLabel(BoxContent, "Lb3DWarning", "\"No VRML plugin\" warning:");
    Cb3DWarning = new QComboBox(BoxContent);
    Cb3DWarning->setObjectName(QStringLiteral("Cb3DWarning"));
    Cb3DWarning->addItems({QStringLiteral("none"), QStringLiteral("English")});
    Lb3DWidth = NewLabel(BoxContent, "Lb3DWidth", "Width:");
    Ed3DWidth = NewEdit(BoxContent, "Ed3DWidth");
    Lb3DHeight = NewLabel(BoxContent, "Lb3DHeight", "Height:");
    Ed3DHeight = NewEdit(BoxContent, "Ed3DHeight");
    Lb3DLabel = NewLabel(BoxContent, "Lb3DLabel", "Label:");
    Ed3DLabel = NewEdit(BoxContent, "Ed3DLabel");
    MarkNumberFields({Ed2DWidth, Ed2DHeight, Ed3DWidth, Ed3DHeight}, EPlNumberField::Number);
    content->addWidget(LbTitle, 0, 0);
    content->addWidget(EdTitle, 0, 1, 1, 3);
    content->addWidget(LbSubtitle, 1, 0);
    content->addWidget(EdSubtitle, 1, 1, 1, 3);
    content->addWidget(ChkInclude2D, 2, 0, 1, 4);
    content->addWidget(Lb2DWidth, 3, 0);
    content->addWidget(Ed2DWidth, 3, 1);
    content->addWidget(Lb2DHeight, 3, 2);
    content->addWidget(Ed2DHeight, 3, 3);
    content->addWidget(Lb2DLabel, 4, 0);
    content->addWidget(Ed2DLabel, 4, 1, 1, 3);
    content->addWidget(ChkInclude3D, 5, 0, 1, 4);
    content->addWidget(Lb3DWarning, 6, 0, 1, 2);
    content->addWidget(Cb3DWarning, 6, 2, 1, 2);
    content->addWidget(Lb3DWidth, 7, 0);
    content->addWidget(Ed3DWidth, 7, 1);
    content->addWidget(Lb3DHeight, 7, 2);
    content->addWidget(Ed3DHeight, 7, 3);
    content->addWidget(Lb3DLabel, 8, 0);
    content->addWidget(Ed3DLabel, 8, 1, 1, 3);

    BoxFont = new QGroupBox(QStringLiteral("Page Font and Color"), this);
    BoxFont->setObjectName(QStringLiteral("BoxFont"));
    auto* font = new QGridLayout(BoxFont);
    LbFont = NewLabel(BoxFont, "LbFont", "Font:");
    CbFont = new QComboBox(BoxFont);
    CbFont->setObjectName(QStringLiteral("CbFont"));
    CbFont->setMaxVisibleItems(10);
    for (const char16_t* face : kPlWebFonts)
        CbFont->addItem(QtText(face));
    LbFontSize = NewLabel(BoxFont, "LbFontSize", "Size:");
    CbFontSize = new QComboBox(BoxFont);
    CbFontSize->setObjectName(QStringLiteral("CbFontSize"));
    CbFontSize->addItems(
        {QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large"), QStringLiteral("Extra Large")});
    font->addWidget(LbFont, 0, 0);
    font->addWidget(CbFont, 0, 1, 1, 2);
    font->addWidget(LbFontSize, 1, 0);
    font->addWidget(CbFontSize, 1, 1, 1, 2);
    const char* labelNames[5] = {"LbBgColor", "LbTextColor", "LbLinksColor", "LbVisitedLinksColor",
                                 "LbActiveLinksColor"};
    const char* labelTexts[5] = {"Background:", "Text:", "Links:", "Visited links:", "Active links:"};
    const char* imageNames[5] = {"ImgBgColor", "ImgTextColor", "ImgLinksColor", "ImgVisitedLinksColor",
                                 "ImgActiveLinksColor"};
    const char* editNames[5] = {"EdBgColor", "EdTextColor", "EdLinksColor", "EdVisitedLinksColor",
                                "EdActiveLinksColor"};
    for (int tag = 0; tag < 5; ++tag) {
        LbColors[tag] = NewLabel(BoxFont, labelNames[tag], labelTexts[tag]);
        ImgColors[tag] = new CPlImageBox(BoxFont, imageNames[tag], 24, 21);
        ImgColors[tag]->setCursor(ProgramCursor(EPlProgramCursor::Dropper));
        ImgColors[tag]->onClick = [this, tag] { ImgBgColorClick(tag); };
        EdColors[tag] = NewEdit(BoxFont, editNames[tag]);
        connect(EdColors[tag], &QLineEdit::textChanged, this, [this, tag] { EdBgColorChange(tag); });
        font->addWidget(LbColors[tag], 2 + tag, 0);
        font->addWidget(ImgColors[tag], 2 + tag, 1);
        font->addWidget(EdColors[tag], 2 + tag, 2);
    }

    BoxOutput = new QGroupBox(QStringLiteral("Output Settings"), this);
    BoxOutput->setObjectName(QStringLiteral("BoxOutput"));
    auto* output = new QHBoxLayout(BoxOutput);
    LbOutputFolder = NewLabel(BoxOutput, "LbOutputFolder", "Output folder:");
    EdOutputFolder = NewEdit(BoxOutput, "EdOutputFolder");
    BtnBrowse = new QPushButton(QStringLiteral("Browse..."), BoxOutput);
    BtnBrowse->setObjectName(QStringLiteral("BtnBrowse"));
    output->addWidget(LbOutputFolder);
    output->addWidget(EdOutputFolder, 1);
    output->addWidget(BtnBrowse);

    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnHelp = new QPushButton(QStringLiteral("Help"), this);
    BtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    BtnResetDefaults = new QPushButton(QStringLiteral("Reset to Defaults"), this);
    BtnResetDefaults->setObjectName(QStringLiteral("BtnResetDefaults"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnResetDefaults);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnHelp);

    auto* columns = new QHBoxLayout;
    columns->addWidget(BoxContent, 1);
    columns->addWidget(BoxFont);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(BoxOutput);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnHelp, &QPushButton::clicked, this, [this] { BtnHelpClick(); });
    connect(BtnResetDefaults, &QPushButton::clicked, this, [this] { BtnResetDefaultsClick(); });
    connect(BtnBrowse, &QPushButton::clicked, this, [this] { BtnBrowseClick(); });
    connect(Ed2DWidth, &QLineEdit::textEdited, this, [this] { Ed2DWidthChange(); });
    connect(Ed2DHeight, &QLineEdit::textEdited, this, [this] { Ed2DHeightChange(); });
    connect(ChkInclude2D, &QCheckBox::clicked, this, [this] { ChkInclude2DClick(); });
    connect(ChkInclude3D, &QCheckBox::clicked, this, [this] { ChkInclude3DClick(); });
    BtnResetDefaultsClick();
}

void TFormExportHTML::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFormExportHTML::FormShow()
{
    BtnResetDefaultsClick();
    ApplySettingsText(CPlOptions::GetInstance()->ExportHTMLOptions);
    for (int tag = 0; tag < 2; ++tag)
        PaintColorSwatchImage(ImgColors[tag]->Control());
    ChkInclude2DClick();
    ChkInclude3DClick();
}

void TFormExportHTML::GetDefault2DSize(CPlStringW& width, CPlStringW& height)
{
    const CPlProject& project = m_core.m_project;
    const double extentX = project.GetExtentX();
    const double extentY = project.GetExtentY();
    AspectRatio = extentY > 0.0 && extentX > 0.0 ? extentX / extentY : 1.0;
    int w = TruncateToInt(extentX + 0.5);
    if (w > 599)
        w = 600;
    width = CPlStringW(w);
    height = CPlStringW(TruncateToInt(w / AspectRatio + 0.5));
}

void TFormExportHTML::BtnResetDefaultsClick()
{
    const bool updating = Updating;
    Updating = true;
    EdTitle->clear();
    EdSubtitle->clear();
    Ed2DLabel->clear();
    Ed3DLabel->clear();
    ChkInclude2D->setChecked(true);
    ChkInclude3D->setChecked(true);
    CPlStringW width;
    CPlStringW height;
    GetDefault2DSize(width, height);
    Ed2DWidth->setText(QtText(width));
    Ed2DHeight->setText(QtText(height));
    Cb3DWarning->setCurrentIndex(1);
    Ed3DWidth->setText(QStringLiteral("600"));
    Ed3DHeight->setText(QStringLiteral("450"));
    CbFont->setCurrentIndex(0);
    CbFontSize->setCurrentIndex(1);
    for (int tag = 0; tag < 5; ++tag)
        SetSwatch(tag, kDefaultSwatches[tag]);
    SyncColorEdits();
    EdOutputFolder->setText(QtText(DefaultExportFolder()));
    Updating = updating;
    ChkInclude2DClick();
    ChkInclude3DClick();
}

void TFormExportHTML::SetSwatch(int tag, uint32_t colour)
{
    ImgColors[tag]->SetBrushColor(colour);
    PaintColorSwatchImage(ImgColors[tag]->Control());
    ImgColors[tag]->update();
}

void TFormExportHTML::SyncColorEdits()
{
    for (int tag = 0; tag < 5; ++tag)
        EdColors[tag]->setText(QtText(SwatchColorText(ImgColors[tag]->BrushColor())));
}

void TFormExportHTML::EdBgColorChange(int tag)
{
    uint32_t colour = 0;
    if (ParseSwatchColor(PlText(EdColors[tag]->text()), colour))
        SetSwatch(tag, colour);
}

void TFormExportHTML::ImgBgColorClick(int tag)
{
    uint32_t colour = ImgColors[tag]->BrushColor();
    const CPlStringW title = PlText(LbColors[tag]->text());
    if (!m_core.RunColorDialog(title, &colour, nullptr, 0, nullptr, nullptr, 0, nullptr, 0))
        return;
    SetSwatch(tag, colour);
    if (!Updating)
        SyncColorEdits();
}

void TFormExportHTML::KeepAspect(QLineEdit* edited, QLineEdit* other, bool widthEdited)
{
    if (Updating)
        return;
    const int value = TruncateToInt(StrToDoubleDef(PlText(edited->text()), 0));
    if (value <= 0)
        return;
    Updating = true;
    const double size = widthEdited ? value / AspectRatio : value * AspectRatio;
    other->setText(QString::number(TruncateToInt(size + 0.5)));
    Updating = false;
}

void TFormExportHTML::Ed2DWidthChange()
{
    KeepAspect(Ed2DWidth, Ed2DHeight, true);
}

void TFormExportHTML::Ed2DHeightChange()
{
    KeepAspect(Ed2DHeight, Ed2DWidth, false);
}

void TFormExportHTML::ChkInclude2DClick()
{
    const bool on = ChkInclude2D->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{Lb2DWidth, Ed2DWidth, Lb2DHeight, Ed2DHeight, Lb2DLabel, Ed2DLabel})
        control->setEnabled(on);
}

void TFormExportHTML::ChkInclude3DClick()
{
    const bool on = ChkInclude3D->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{Lb3DWarning, Cb3DWarning, Lb3DWidth, Ed3DWidth, Lb3DHeight,
                                                            Ed3DHeight, Lb3DLabel, Ed3DLabel})
        control->setEnabled(on);
}

SPlWebExportSettings TFormExportHTML::Settings() const
{
    SPlWebExportSettings s;
    s.title = PlText(EdTitle->text());
    s.subtitle = PlText(EdSubtitle->text());
    s.include2D = ChkInclude2D->isChecked();
    s.width2D = PlText(Ed2DWidth->text());
    s.height2D = PlText(Ed2DHeight->text());
    s.label2D = PlText(Ed2DLabel->text());
    s.include3D = ChkInclude3D->isChecked();
    s.warning3D = Cb3DWarning->currentIndex();
    s.width3D = PlText(Ed3DWidth->text());
    s.height3D = PlText(Ed3DHeight->text());
    s.label3D = PlText(Ed3DLabel->text());
    s.fontIndex = CbFont->currentIndex();
    s.fontSize = CbFontSize->currentIndex();
    for (int tag = 0; tag < 5; ++tag)
        s.colors[tag] = PlText(EdColors[tag]->text());
    s.outputFolder = PlText(EdOutputFolder->text());
    return s;
}

CPlStringW TFormExportHTML::BuildSettingsText() const
{
    return BuildWebSettingsText(Settings());
}

void TFormExportHTML::ApplySettingsText(const CPlStringW& text)
{
    SPlWebExportSettings s = Settings();
    if (!ApplyWebSettingsText(text, s))
        return;
    const bool updating = Updating;
    Updating = true;
    EdTitle->setText(QtText(s.title));
    EdSubtitle->setText(QtText(s.subtitle));
    ChkInclude2D->setChecked(s.include2D);
    Ed2DWidth->setText(QtText(s.width2D));
    Ed2DHeight->setText(QtText(s.height2D));
    Ed2DLabel->setText(QtText(s.label2D));
    ChkInclude3D->setChecked(s.include3D);
    Cb3DWarning->setCurrentIndex(s.warning3D >= 0 && s.warning3D < Cb3DWarning->count() ? s.warning3D : -1);
    Ed3DWidth->setText(QtText(s.width3D));
    Ed3DHeight->setText(QtText(s.height3D));
    Ed3DLabel->setText(QtText(s.label3D));
    CbFont->setCurrentIndex(s.fontIndex);
    CbFontSize->setCurrentIndex(s.fontSize >= 0 && s.fontSize < 4 ? s.fontSize : -1);
    for (int tag = 0; tag < 5; ++tag)
        EdColors[tag]->setText(QtText(s.colors[tag]));
    EdOutputFolder->setText(QtText(s.outputFolder));
    Updating = updating;
}

bool TFormExportHTML::BtnOKClick()
{
    if (!AcceptNumberEntries(*this))
        return false;
    IPlAppHelperCallback& helper = *CurrentAppHelper();
    const CPlStringW folder = PlText(EdOutputFolder->text()).BackslashesToSlashes();
    if (!IsAcceptableOutputFolder(folder)) {
        ShowIllegalFolderMessage(helper);
        return false;
    }
    if (helper.FileExists(folder + u"/index.html") && !AskOverwriteExisting(helper))
        return false;
    CPlOptions::GetInstance()->ExportHTMLOptions = BuildSettingsText();
    accept();
    return true;
}

void TFormExportHTML::BtnBrowseClick()
{
    if (!chooseFolder)
        return;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const CPlStringW chosen =
        chooseFolder(texts.GetText(m_section, 23, u"Output folder:"), PlText(EdOutputFolder->text()));
    if (!chosen.IsEmpty())
        EdOutputFolder->setText(QtText(chosen));
}

void TFormExportHTML::BtnHelpClick()
{
    if (showHelp)
        showHelp(kPlTopicExportHTML);
}

void TFormExportHTML::Enable3DWarningItems()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int id = texts.GetLanguageId();
    if (id == 1033) {
        while (Cb3DWarning->count() > 2)
            Cb3DWarning->removeItem(2);
        return;
    }
    const CPlLocFileInfo* language = texts.FindLanguageById(id);
    if (language == nullptr)
        return;
    if (Cb3DWarning->count() > 2)
        Cb3DWarning->setItemText(2, QtText(language->LanguageName));
    else
        Cb3DWarning->addItem(QtText(language->LanguageName));
}

void TFormExportHTML::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    m_section = texts.FindSection("ExportHTMLDlg");
    if (m_section < 0)
        return;
    const int s = m_section;
    CPlStringW text;
    if (texts.LookupText(s, 1, text) && !text.empty())
        setWindowTitle(QtText(text));
    if (texts.LookupText(s, 2, text) && !text.empty())
        BoxContent->setTitle(QtText(text));
    SetLocalText(texts, s, 3, LbTitle);
    SetLocalText(texts, s, 4, LbSubtitle);
    SetLocalText(texts, s, 5, ChkInclude2D);
    SetLocalText(texts, s, 6, Lb2DLabel);
    SetLocalText(texts, s, 6, Lb3DLabel);
    SetLocalText(texts, s, 7, ChkInclude3D);
    SetLocalText(texts, s, 8, Lb3DWarning);
    if (texts.LookupText(s, 9, text) && !text.empty())
        Cb3DWarning->setItemText(0, QtText(text));
    if (texts.LookupText(s, 10, text) && !text.empty())
        Cb3DWarning->setItemText(1, QtText(text));
    if (texts.LookupText(s, 12, text) && !text.empty())
        BoxFont->setTitle(QtText(text));
    SetLocalText(texts, s, 13, LbFont);
    SetLocalText(texts, s, 14, LbFontSize);
    for (int i = 0; i < 4; ++i)
        if (texts.LookupText(s, 15 + i, text) && !text.empty())
            CbFontSize->setItemText(i, QtText(text));
    SetLocalText(texts, s, 19, LbColors[2]);
    SetLocalText(texts, s, 20, LbColors[3]);
    SetLocalText(texts, s, 21, LbColors[4]);
    if (texts.LookupText(s, 22, text) && !text.empty())
        BoxOutput->setTitle(QtText(text));
    SetLocalText(texts, s, 23, LbOutputFolder);
    const int room = texts.RoomPropertiesDlgSection;
    SetLocalText(texts, room, 2, Lb2DWidth);
    SetLocalText(texts, room, 2, Lb3DWidth);
    SetLocalText(texts, room, 3, Lb2DHeight);
    SetLocalText(texts, room, 3, Lb3DHeight);
    SetLocalText(texts, texts.LabelPropertiesDlgSection, 7, LbColors[0]);
    SetLocalText(texts, texts.LabelPropertiesDlgSection, 6, LbColors[1]);
    SetLocalText(texts, texts.FindSection("MergeRoomsDlg"), 4, BtnBrowse);
    SetLocalText(texts, texts.MessagesSection, 1, BtnOK);
    SetLocalText(texts, texts.MessagesSection, 2, BtnCancel);
    SetLocalText(texts, texts.MessagesSection, 4, BtnHelp);
    SetLocalText(texts, texts.MessagesSection, 84, BtnResetDefaults);
    Enable3DWarningItems();
}

SPlWebExportResult TFormExportHTML::GeneratePage(bool openAfter)
{
    IPlAppHelperCallback& helper = *CurrentAppHelper();
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    SPlWebExportServices services;
    services.helper = &helper;
    services.extentX = m_core.m_project.GetExtentX();
    services.imageZoom = imageZoom ? imageZoom() : 1.0;
    services.programFolder = m_core.m_programFolder;
    services.localizedWarning = texts.GetText(texts.FindSection("ExportHTMLDlg"), 11, CPlStringW());
    services.writePlanPicture = [this](double zoom, const CPlStringW& path, int& width, int& height) {
        std::unique_ptr<QImage> picture = renderPlan ? renderPlan(zoom) : nullptr;
        if (!picture || picture->isNull())
            return 0;
        width = picture->width();
        height = picture->height();
        return picture->save(QtText(path), "PNG") ? 1 : -1;
    };
    services.exportScene = [this](const CPlStringW& scene, const CPlStringW& textures) {
        return m_core.ExportVrmlScene(scene, u"library.wrl", 1, true, textures);
    };
    const SPlWebExportResult result = GenerateWebPage(Settings(), services);
    if (!result.failedFiles.empty()) {
        CPlStringW list;
        for (const CPlStringW& file : result.failedFiles)
            list += u"\n" + file;
        const CPlStringW intro =
            texts.GetText(texts.FindSection("ExportHTMLDlg"), 24, u"These files could not be written:");
        helper.ShowMessageBox(intro + list, texts.GetMessageText(34, u"Error"), kPlMsgOk | kPlMsgIconError, nullptr);
    }
    if (openAfter && result.pageWritten)
        helper.ShellOpen(result.pagePath.CStr());
    return result;
}
