#include "dialogs/print_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolTip>
#include <QPageLayout>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/application_core.h"
#include "core/print_setup.h"
#include "dialogs/dialog_text.h"
#include "dialogs/form_controls.h"
#include "drawing/qt_text.h"
#include "project/floor.h"
#include "drawing/device_context.h"
#include "drawing/drawing_context.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/number_text.h"
#include "foundation/options.h"
#include "foundation/help_contexts.h"

namespace {

// Where a file proposed beside the project goes: that folder when the user may write
// there, else the program's folder of the user's documents, else the home folder (an
// installed sample's folder is read-only).
QString WritableFolderFor(const QString& folder)
{
    const auto writable = [](const QString& path) {
        const QFileInfo info(path);
        return !path.isEmpty() && info.isDir() && info.isWritable();
    };
    if (writable(folder))
        return folder;
    if (IPlAppHelperCallback* helper = CurrentAppHelper()) {
        const QString documents = QtText(helper->GetDocumentsFolder());
        if (writable(documents))
            return documents;
    }
    return QDir::homePath();
}

constexpr uint32_t kBadScaleColour = 0xA0A0FF;  // RGB(255, 160, 160)
constexpr uint32_t kUnselectedPage = 0xC8C8C8;  // RGB(200, 200, 200)
constexpr uint32_t kWallGrey = 0x808080;
constexpr int kPreviewSize = 200;
constexpr int kPrintHelpContext = kPlTopicPrint;
// The preview draws page cells only while they stay apart; beyond this many a side the
// grid is drawn as one block.
constexpr int kMaxPreviewCells = 200;
// The printer entry of Qt's PDF output, and the label of its file name.
constexpr const char* kPdfFileChoice = "PDF file";
constexpr const char* kPdfFileLabel = "File:";

QColor FromRgb(uint32_t rgb)
{
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

CPlStringW TwoDecimals(double value)
{
    CPlStringW text;
    text.Format(u"%.2f", value);
    return text;
}

class CQtPrinterReader final : public IPlPrinterReader {
public:
    explicit CQtPrinterReader(QPrinter& printer) : m_printer(printer) { }
    bool HasPrinter() override { return true; }
    void PageSize(int& width, int& height) override
    {
        const QRect paint = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
        width = paint.width();
        height = paint.height();
    }
    bool ReadMetrics(SPlPrinterMetrics& metrics) override
    {
        const int dpi = m_printer.resolution();
        if (dpi <= 0)
            return false;
        const QPageLayout layout = m_printer.pageLayout();
        const QRect full = layout.fullRectPixels(dpi);
        const QRect paint = layout.paintRectPixels(dpi);
        metrics.pageWidth = paint.width();
        metrics.pageHeight = paint.height();
        metrics.dpiX = dpi;
        metrics.dpiY = dpi;
        metrics.offsetX = paint.left();
        metrics.offsetY = paint.top();
        metrics.physicalWidth = full.width();
        metrics.physicalHeight = full.height();
        return true;
    }
    int LineHeight(const CPlFont& font, int dpiY) override
    {
        QFont qfont(QtText(font.Face));
        qfont.setPixelSize(std::max(1, IntegerOrDefault(std::round(font.Size) * dpiY / 72, 1)));
        qfont.setBold(font.Bold);
        qfont.setItalic(font.Italic);
        return QFontMetrics(qfont).boundingRect(QStringLiteral("(Wj")).height();
    }

private:
    QPrinter& m_printer;
};

}  // namespace

TFormPrint::TFormPrint(CPlAppCore& core, QWidget* parent)
    : QDialog(parent), m_core(core), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    LogPrintf("TFormPrint\n");
    setObjectName("FormPrint");
    setWindowTitle("Print");
    m_ownReader = std::make_unique<CQtPrinterReader>(*m_printer);
    m_calc.Reset();

    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    auto* right = new QVBoxLayout();
    columns->addLayout(left);
    columns->addLayout(right);

    BoxPrinter = new QGroupBox("Printer", this);
    auto* printerGrid = new QGridLayout(BoxPrinter);
    LbPrinterName = new QLabel("Name:", BoxPrinter);
    // The installed printers and, as a printer of its own, the PDF file.
    CbPrinter = new QComboBox(BoxPrinter);
    CbPrinter->setObjectName("CbPrinter");
    LbPdfFile = new QLabel(kPdfFileLabel, BoxPrinter);
    EdPdfFile = new QLineEdit(BoxPrinter);
    EdPdfFile->setObjectName("EdPdfFile");
    BtnPdfFile = new QPushButton("Browse...", BoxPrinter);
    LbOrientation = new QLabel("Paper orientation:", BoxPrinter);
    CbOrientation = new QComboBox(BoxPrinter);
    CbOrientation->addItems({"Portrait", "Landscape"});
    BtnSetup = new QPushButton("Setup...", BoxPrinter);
    printerGrid->addWidget(LbPrinterName, 0, 0);
    printerGrid->addWidget(CbPrinter, 0, 1, 1, 2);
    printerGrid->addWidget(LbPdfFile, 1, 0);
    printerGrid->addWidget(EdPdfFile, 1, 1);
    printerGrid->addWidget(BtnPdfFile, 1, 2);
    printerGrid->addWidget(LbOrientation, 2, 0);
    printerGrid->addWidget(CbOrientation, 2, 1);
    printerGrid->addWidget(BtnSetup, 2, 2);
    left->addWidget(BoxPrinter);

    BoxPrintMethod = new QGroupBox("Print Method", this);
    auto* methodBox = new QVBoxLayout(BoxPrintMethod);
    RbMethodVector = new QRadioButton("Vector - accurate, faster, new", BoxPrintMethod);
    RbMethodBitmap = new QRadioButton("Bitmapped - lower resolution, \"always\" works", BoxPrintMethod);
    RbMethodVector->setChecked(true);
    methodBox->addWidget(RbMethodVector);
    methodBox->addWidget(RbMethodBitmap);
    left->addWidget(BoxPrintMethod);

    BoxImageScale = new QGroupBox("Drawing Size", this);
    auto* sizeGrid = new QGridLayout(BoxImageScale);
    ChkPrintArea = new QCheckBox("Select print area", BoxImageScale);
    BtnSelectPrintArea = new QPushButton("Define...", BoxImageScale);
    ChkMultiPage = new QCheckBox("Print over more pages (vector method)", BoxImageScale);
    RbMaximize = new QRadioButton("Maximize", BoxImageScale);
    RbMaximize->setChecked(true);
    RbScale = new QRadioButton("Scale:", BoxImageScale);
    LabelPIS1 = new QLabel("1 :", BoxImageScale);
    EdPrintInScale = new QLineEdit(BoxImageScale);
    LbMaxScale = new QLabel("(max 1 : 31.99)", BoxImageScale);
    LbPageBorder = new QLabel("Page border:", BoxImageScale);
    EdPageBorder = new QLineEdit(BoxImageScale);
    LbUnit = new QLabel("cm", BoxImageScale);
    ChkCenterHorz = new QCheckBox("Center horizontally", BoxImageScale);
    ChkCenterVert = new QCheckBox("Center vertically", BoxImageScale);
    ChkCenterHorz->setChecked(true);
    ChkCenterVert->setChecked(true);
    sizeGrid->addWidget(ChkPrintArea, 0, 0, 1, 2);
    sizeGrid->addWidget(BtnSelectPrintArea, 0, 2);
    sizeGrid->addWidget(ChkMultiPage, 1, 0, 1, 3);
    sizeGrid->addWidget(RbMaximize, 2, 0);
    sizeGrid->addWidget(RbScale, 3, 0);
    sizeGrid->addWidget(LabelPIS1, 3, 1);
    sizeGrid->addWidget(EdPrintInScale, 3, 2);
    sizeGrid->addWidget(LbMaxScale, 4, 0, 1, 3);
    sizeGrid->addWidget(LbPageBorder, 5, 0);
    sizeGrid->addWidget(EdPageBorder, 5, 1);
    sizeGrid->addWidget(LbUnit, 5, 2);
    sizeGrid->addWidget(ChkCenterHorz, 6, 0, 1, 3);
    sizeGrid->addWidget(ChkCenterVert, 7, 0, 1, 3);
    left->addWidget(BoxImageScale);

    BoxPrintRange = new QGroupBox("Print Range", this);
    auto* rangeGrid = new QGridLayout(BoxPrintRange);
    RbRangeAll = new QRadioButton("All", BoxPrintRange);
    RbRangeAll->setChecked(true);
    RbRangePages = new QRadioButton("Pages:", BoxPrintRange);
    EdPrintRange = new QLineEdit(BoxPrintRange);
    LbPrintRangeHint =
        new QLabel("Insert numbers or page range separated by comma. For example 1,3,5-12.", BoxPrintRange);
    LbPrintRangeHint->setWordWrap(true);
    rangeGrid->addWidget(RbRangeAll, 0, 0);
    rangeGrid->addWidget(RbRangePages, 1, 0);
    rangeGrid->addWidget(EdPrintRange, 1, 1);
    rangeGrid->addWidget(LbPrintRangeHint, 2, 0, 1, 2);
    BoxPrintRange->setEnabled(false);
    left->addWidget(BoxPrintRange);

    BoxPreview = new QGroupBox("Preview", this);
    auto* previewBox = new QVBoxLayout(BoxPreview);
    ImgPreview = new QLabel(BoxPreview);
    ImgPreview->setFixedSize(kPreviewSize, kPreviewSize);
    ImgPreview->setMouseTracking(true);
    ImgPreview->installEventFilter(this);
    previewBox->addWidget(ImgPreview);
    right->addWidget(BoxPreview);

    BoxPrintAttr = new QGroupBox("Options", this);
    auto* attrBox = new QVBoxLayout(BoxPrintAttr);
    ChkPrintInColor = new QCheckBox("Print in color", BoxPrintAttr);
    ChkPrintInColor->setChecked(true);
    ChkCropmarks = new QCheckBox("Insert crop marks", BoxPrintAttr);
    ChkCropmarks->setEnabled(false);
    attrBox->addWidget(ChkPrintInColor);
    attrBox->addWidget(ChkCropmarks);
    right->addWidget(BoxPrintAttr);

    BoxLayout = new QGroupBox("Page Layout", this);
    auto* layoutGrid = new QGridLayout(BoxLayout);
    ChkHeader = new QCheckBox("Header, footer: none selected", BoxLayout);
    BtnHeaderOpen = new QPushButton("Open...", BoxLayout);
    BtnHeaderNew = new QPushButton("New...", BoxLayout);
    BtnHeaderEdit = new QPushButton("Edit", BoxLayout);
    ChkTitle = new QCheckBox("Title:", BoxLayout);
    EdTitle = new QLineEdit(BoxLayout);
    BtnFontTitle = new QPushButton("Font...", BoxLayout);
    ChkScale = new QCheckBox("Draw scale", BoxLayout);
    ChkScale->setChecked(true);
    ChkScaleTextGrid = new QCheckBox("Grid size", BoxLayout);
    ChkScaleTextScale = new QCheckBox("Scale: 1:50", BoxLayout);
    ChkScaleTextGrid->setChecked(true);
    ChkScaleTextScale->setChecked(true);
    ChkNote1 = new QCheckBox("Note1:", BoxLayout);
    EdNote1 = new QLineEdit(BoxLayout);
    ChkNote2 = new QCheckBox("Note2:", BoxLayout);
    EdNote2 = new QLineEdit(BoxLayout);
    BtnFontNote = new QPushButton("Font...", BoxLayout);
    layoutGrid->addWidget(ChkHeader, 0, 0, 1, 3);
    layoutGrid->addWidget(BtnHeaderOpen, 1, 0);
    layoutGrid->addWidget(BtnHeaderNew, 1, 1);
    layoutGrid->addWidget(BtnHeaderEdit, 1, 2);
    layoutGrid->addWidget(ChkTitle, 2, 0);
    layoutGrid->addWidget(EdTitle, 2, 1);
    layoutGrid->addWidget(BtnFontTitle, 2, 2);
    layoutGrid->addWidget(ChkScale, 3, 0);
    layoutGrid->addWidget(ChkScaleTextGrid, 3, 1);
    layoutGrid->addWidget(ChkScaleTextScale, 3, 2);
    layoutGrid->addWidget(ChkNote1, 4, 0);
    layoutGrid->addWidget(EdNote1, 4, 1, 1, 2);
    layoutGrid->addWidget(ChkNote2, 5, 0);
    layoutGrid->addWidget(EdNote2, 5, 1);
    layoutGrid->addWidget(BtnFontNote, 5, 2);
    right->addWidget(BoxLayout);

    auto* buttons = new QHBoxLayout();
    BtnOK = new QPushButton("OK", this);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton("Cancel", this);
    BtnHelp = new QPushButton("Help", this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnHelp);
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp(kPrintHelpContext);
    });
    right->addLayout(buttons);

    connect(BtnOK, &QPushButton::clicked, this, &TFormPrint::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFormPrint::BtnCancelClick);
    connect(RbMethodVector, &QRadioButton::clicked, this, &TFormPrint::BoxPrintMethodClick);
    connect(RbMethodBitmap, &QRadioButton::clicked, this, &TFormPrint::BoxPrintMethodClick);
    connect(ChkMultiPage, &QCheckBox::clicked, this, &TFormPrint::ChkMultiPageClick);
    for (QCheckBox* box : {ChkTitle, ChkNote1, ChkNote2})
        connect(box, &QCheckBox::clicked, this, &TFormPrint::ChkTextClick);
    connect(EdPageBorder, &QLineEdit::textEdited, this, &TFormPrint::ChkTextClick);
    MarkNumberFields({EdPrintInScale, EdPageBorder}, EPlNumberField::Number);
    connect(EdTitle, &QLineEdit::textEdited, this, [this] { m_titleAutomatic = false; });
    connect(EdNote1, &QLineEdit::textEdited, this, [this] { m_note1Automatic = false; });
    connect(ChkScale, &QCheckBox::clicked, this, &TFormPrint::ChkScaleClick);
    for (QRadioButton* button : {RbMaximize, RbScale, RbRangeAll, RbRangePages})
        connect(button, &QRadioButton::clicked, this, &TFormPrint::UpdatePreview);
    connect(EdPrintInScale, &QLineEdit::textChanged, this, &TFormPrint::UpdatePreview);
    for (QCheckBox* box : {ChkCenterHorz, ChkCenterVert, ChkScaleTextGrid, ChkScaleTextScale})
        connect(box, &QCheckBox::clicked, this, &TFormPrint::UpdatePrinterAndLayout);
    connect(EdPrintRange, &QLineEdit::textChanged, this, &TFormPrint::EdPrintRangeChange);
    connect(CbOrientation, &QComboBox::currentIndexChanged, this, &TFormPrint::CbOrientationChange);
    connect(CbPrinter, &QComboBox::activated, this, &TFormPrint::CbPrinterChange);
    connect(EdPdfFile, &QLineEdit::textEdited, this, [this] { m_pdfFileAutomatic = false; });
    connect(EdPdfFile, &QLineEdit::textChanged, this, [this] {
        if (PdfFileChosen())
            m_printer->setOutputFileName(EdPdfFile->text());
    });
    connect(BtnPdfFile, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(this, CbPrinter->currentText(), EdPdfFile->text(),
                                                          QStringLiteral("PDF (*.pdf)"));
        if (file.isEmpty())
            return;
        m_pdfFileAutomatic = false;
        EdPdfFile->setText(file);
    });
    connect(BtnSetup, &QPushButton::clicked, this, [this] {
        QPrintDialog dialog(m_printer.get(), this);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The printer dialog may have chosen another printer.
        const int chosen = m_printer->outputFormat() == QPrinter::PdfFormat
            ? CbPrinter->count() - 1
            : CbPrinter->findData(m_printer->printerName());
        if (chosen != CbPrinter->currentIndex()) {
            if (chosen >= 0)
                CbPrinter->setCurrentIndex(chosen);
            ApplyPrinterChoice();
        }
        CPlOptions::GetInstance()->PaperOrientation =
            m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
        m_calc.ReleaseFonts();
        UpdatePrinterAndLayout();
    });
    connect(BtnHeaderOpen, &QPushButton::clicked, this, &TFormPrint::BtnHeaderOpenClick);
    connect(BtnHeaderNew, &QPushButton::clicked, this, &TFormPrint::BtnHeaderNewClick);
    connect(BtnHeaderEdit, &QPushButton::clicked, this, &TFormPrint::BtnHeaderEditClick);
    connect(ChkHeader, &QCheckBox::clicked, this, &TFormPrint::UpdatePrinterAndLayout);
    connect(BtnSelectPrintArea, &QPushButton::clicked, this, &TFormPrint::BtnSelectPrintAreaClick);
    connect(ChkPrintArea, &QCheckBox::clicked, this, &TFormPrint::ChkPrintAreaClick);
    connect(ChkPrintInColor, &QCheckBox::clicked, this, &TFormPrint::UpdatePreview);
    connect(BtnFontTitle, &QPushButton::clicked, this, [this] { ChooseFont(m_titleFont); });
    connect(BtnFontNote, &QPushButton::clicked, this, [this] { ChooseFont(m_noteFont); });
}

void TFormPrint::ChooseFont(CPlFont& font)
{
    QFont initial(QtText(font.Face));
    initial.setPointSizeF(font.Size);
    initial.setBold(font.Bold);
    initial.setItalic(font.Italic);
    initial.setUnderline(font.Underline);
    initial.setStrikeOut(font.Strikeout);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, this);
    if (!ok)
        return;
    font.Face = PlText(chosen.family());
    font.Size = chosen.pointSizeF();
    font.Bold = chosen.bold();
    font.Italic = chosen.italic();
    font.Underline = chosen.underline();
    font.Strikeout = chosen.strikeOut();
    m_calc.ReleaseFonts();
    Calculate();
    UpdatePreview();
}

TFormPrint::~TFormPrint()
{
    m_calc.ReleaseFonts();
}

void TFormPrint::SetPrinterReader(std::unique_ptr<IPlPrinterReader> reader)
{
    m_reader = std::move(reader);
    m_calc.ReleaseFonts();
}

void TFormPrint::Localize()
{
    CPlLocalize& texts = *CPlLocalize::GetInstance();
    // Found again each time: the index belongs to the language file it was found in, and a
    // language without the section gives every text its English default.
    m_section = texts.FindSection("PrintDlg");
    auto text = [&](int item, const char16_t* def) { return QtText(texts.GetText(m_section, item, def)); };
    setWindowTitle(text(1, u"Print"));
    BoxPrinter->setTitle(text(2, u"Printer"));
    LbOrientation->setText(text(4, u"Paper orientation:"));
    CbOrientation->setItemText(0, text(5, u"Portrait"));
    CbOrientation->setItemText(1, text(6, u"Landscape"));
    BtnSetup->setText(text(7, u"Setup..."));
    ChkPrintInColor->setText(text(8, u"Print in color"));
    BoxLayout->setTitle(text(9, u"Page Layout"));
    ChkTitle->setText(text(10, u"Title:"));
    ChkScale->setText(text(12, u"Draw scale"));
    ChkNote1->setText(text(13, u"Note1:"));
    ChkNote2->setText(text(14, u"Note2:"));
    BoxImageScale->setTitle(text(15, u"Drawing Size"));
    RbMaximize->setText(text(16, u"Maximize"));
    RbScale->setText(text(17, u"Scale:"));
    BoxPrintAttr->setTitle(text(18, u"Options"));
    LbPageBorder->setText(text(22, u"Page border:"));
    BoxPrintMethod->setTitle(text(23, u"Print Method"));
    RbMethodVector->setText(text(24, PlText(RbMethodVector->text()).CStr()));
    RbMethodBitmap->setText(text(25, PlText(RbMethodBitmap->text()).CStr()));
    ChkMultiPage->setText(text(26, u"Print over more pages (vector method)"));
    ChkCropmarks->setText(text(27, u"Insert crop marks"));
    ChkCenterHorz->setText(text(29, u"Center horizontally"));
    ChkCenterVert->setText(text(30, u"Center vertically"));
    ChkScaleTextGrid->setText(text(31, u"Grid size"));
    BoxPrintRange->setTitle(text(32, u"Print Range"));
    RbRangeAll->setText(text(33, u"All"));
    RbRangePages->setText(text(34, u"Pages:"));
    LbPrintRangeHint->setText(text(35, u"Insert numbers or page range separated by comma. For example 1,3,5-12."));
    ChkPrintArea->setText(text(40, u"Select print area"));
    BoxPreview->setTitle(QtText(texts.GetText(texts.FindSection("ObjectPropertiesDlg"), 9, u"Preview")));
    const QString font = QtText(texts.GetText(texts.FindSection("LabelPropertiesDlg"), 3, u"Font..."));
    BtnFontTitle->setText(font);
    BtnFontNote->setText(font);
    // The PDF file's button says what the merge dialog's file button says.
    BtnPdfFile->setText(QtText(texts.GetText(texts.FindSection("MergeRoomsDlg"), 4, u"Browse...")));
    const int menu = texts.FindSection("MainMenu");
    BtnHeaderNew->setText(QtText(texts.GetText(menu, 3, u"New...")));
    BtnHeaderOpen->setText(QtText(texts.GetText(menu, 4, u"&Open...")));
    BtnHeaderEdit->setText(QtText(texts.GetText(menu, 42, u"&Edit")));
    BtnOK->setText(QtText(texts.GetMessageText(1, u"OK")));
    BtnCancel->setText(QtText(texts.GetMessageText(2, u"Cancel")));
    BtnHelp->setText(QtText(texts.GetMessageText(4, u"Help")));
    BtnSelectPrintArea->setText(QtText(texts.GetMessageText(150, u"Define") + u"..."));
    UpdateHeaderCaption();
}

void TFormPrint::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
    FitToTexts(this);
}

int TFormPrint::PrintMethod() const
{
    return RbMethodBitmap->isChecked() ? 1 : 0;
}

double TFormPrint::PageBorderEdit() const
{
    return StrToDoubleDef(PlText(EdPageBorder->text()), CPlOptions::GetInstance()->PageBorder / 100.0);
}

void TFormPrint::SetEditEnabled(QLineEdit* edit, bool on)
{
    edit->setEnabled(on);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base,
                     on ? QApplication::palette().color(QPalette::Base) : palette.color(QPalette::Button));
    edit->setPalette(palette);
}

void TFormPrint::FormShow()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    CPlProject& project = m_core.m_project;
    m_ready = false;
    FillPrinters();
    ApplyPrinterChoice();
    m_definedPrintArea = false;
    (options.PrintMethod != 0 ? RbMethodBitmap : RbMethodVector)->setChecked(true);
    BtnOK->setFocus();
    m_calc.ComputeImageSize(project, imageZoom ? imageZoom() : m_core.m_zoom);
    EdPageBorder->setText(QtText(CPlStringW().SetDouble(options.PageBorder / 100.0, 2)));
    BoxPrintMethodClick();

    m_titleFont = CPlFont();
    m_titleFont.Face = u"Arial";
    m_titleFont.Size = 17.0;
    m_titleFont.Bold = true;
    m_noteFont = CPlFont();
    m_noteFont.Face = u"Arial";
    m_noteFont.Size = 11.0;
    if (!project.PrintTitleFont.IsEmpty())
        m_titleFont.FromText(project.PrintTitleFont);
    if (!project.PrintNotesFont.IsEmpty())
        m_noteFont.FromText(project.PrintNotesFont);

    m_calc.ReleaseFonts();
    m_calc.RequestedScale = -1.0;
    m_ready = true;
    LoadFromProject(project);
    UpdatePrinterAndLayout();

    m_layoutFile = options.PrintCustomLayoutFile;
    const bool editing = m_core.m_activeEditor != nullptr;
    if (editing)
        ChkPrintArea->setChecked(false);
    for (QWidget* control : {static_cast<QWidget*>(ChkPrintArea), static_cast<QWidget*>(BtnSelectPrintArea),
                             static_cast<QWidget*>(ChkHeader), static_cast<QWidget*>(BtnHeaderNew),
                             static_cast<QWidget*>(BtnHeaderOpen)}) {
        if (editing)
            control->setEnabled(false);
    }
    BtnHeaderEdit->setEnabled(!m_layoutFile.IsEmpty() && !editing);
    ChkHeader->setChecked(options.PrintCustomLayout && !editing);
    UpdateHeaderCaption();

    const bool titleAutomatic = m_titleAutomatic;
    const bool note1Automatic = m_note1Automatic;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    if (EdTitle->text().isEmpty() || m_titleAutomatic) {
        CPlStringW title = m_core.m_projectFileName.ExtractFileTitle();
        if (title.IsEmpty())
            title = texts.GetMessageText(17, u"Room") + u" (" + texts.GetMessageText(8, u"untitled") + u")";
        EdTitle->setText(QtText(title));
    }
    if (options.ExpAddText && (EdNote1->text().isEmpty() || m_note1Automatic)) {
        EdNote1->setText(QtText(texts.GetMessageText(41, u"Project dimensions") + u": " + CPlStringW(project.Width)
                                + u"x" + CPlStringW(project.Height) + u" " + CPlStringW(project.UnitName)));
    }
    ChkScale->setChecked(options.PrintScale);
    ApplyTextChecks();
    m_titleAutomatic = titleAutomatic;
    m_note1Automatic = note1Automatic;
    UpdatePreview();
    BtnSelectPrintArea->setEnabled(ChkPrintArea->isChecked() && ChkPrintArea->isEnabled());
    m_modified = false;
}

void TFormPrint::ApplyTextChecks()
{
    SetEditEnabled(EdTitle, ChkTitle->isChecked());
    SetEditEnabled(EdNote1, ChkNote1->isChecked());
    SetEditEnabled(EdNote2, ChkNote2->isChecked());
}

CPlPrintConfig TFormPrint::Choices() const
{
    CPlPrintConfig choices;
    choices.Portrait = CbOrientation->currentIndex() == 0;
    choices.MultiPage = ChkMultiPage->isChecked();
    choices.PrintInColor = ChkPrintInColor->isChecked();
    choices.CropMarks = ChkCropmarks->isChecked();
    choices.DrawScale = ChkScale->isChecked();
    choices.BitmappedMethod = PrintMethod() == 1;
    choices.PageBorder = m_calc.PageBorder;
    choices.RequestedScale = -1.0;
    if (RbScale->isChecked()) {
        const double scale = StrToDoubleDef(PlText(EdPrintInScale->text()), -1.0);
        choices.RequestedScale = scale > 0.0 ? scale : -1.0;
    }
    choices.CenterHorz = ChkCenterHorz->isChecked();
    choices.CenterVert = ChkCenterVert->isChecked();
    choices.GridSizeText = ChkScaleTextGrid->isChecked();
    choices.ScaleText = ChkScaleTextScale->isChecked();
    choices.Title = ChkTitle->isChecked();
    choices.Note1 = ChkNote1->isChecked();
    choices.Note2 = ChkNote2->isChecked();
    choices.TitleText = PlText(EdTitle->text());
    choices.Note1Text = PlText(EdNote1->text());
    choices.Note2Text = PlText(EdNote2->text());
    choices.PrintAreaInUse = m_calc.PrintAreaInUse;
    choices.PrintArea = m_calc.PrintArea;
    return choices;
}

CPrintSizeCalculator TFormPrint::PrintCalculator()
{
    CPrintSizeCalculator page = m_calc;
    IPlPrinterReader& reader = m_reader ? *m_reader : *m_ownReader;
    const CPlPrintConfig choices = Choices();
    page.RequestedScale = choices.RequestedScale;
    // The dialog accepted only a scale that fits; a page that changed since is filled.
    if (!page.Calculate(reader, choices, HeaderChecked(), m_core.m_project, m_titleFont, m_noteFont)
        && page.RequestedScale > 0.0) {
        page.RequestedScale = -1.0;
        page.Calculate(reader, choices, HeaderChecked(), m_core.m_project, m_titleFont, m_noteFont);
    }
    return page;
}

bool TFormPrint::HeaderChecked() const
{
    return ChkHeader->isChecked();
}

bool TFormPrint::Calculate()
{
    IPlPrinterReader& reader = m_reader ? *m_reader : *m_ownReader;
    return m_calc.Calculate(reader, Choices(), HeaderChecked(), m_core.m_project, m_titleFont, m_noteFont);
}

void TFormPrint::UpdatePrinterAndLayout()
{
    if (!m_ready)
        return;
    CPlOptions& options = *CPlOptions::GetInstance();
    m_printer->setPageOrientation(options.PaperOrientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    LbPrinterName->setText(QtText(texts.GetText(m_section, 3, u"Name:")));
    {
        const QSignalBlocker block(CbOrientation);
        CbOrientation->setCurrentIndex(options.PaperOrientation == 1 ? 1 : 0);
    }
    const CPlDRect& area = m_calc.PrintArea;
    m_calc.PrintAreaInUse = ChkPrintArea->isChecked() && area.left < area.right && area.top < area.bottom;
    m_calc.ComputeImageSize(m_core.m_project, imageZoom ? imageZoom() : m_core.m_zoom);
    m_calc.PageBorder = PageBorderEdit();
    options.PageBorder = TruncateToInt(m_calc.PageBorder * 100.0);
    // Without a readable layout with a page area the margins stay as they were.
    static_cast<void>(ReadPageLayoutMargins(m_layoutFile, m_calc.LayoutMargins, m_calc.PageAreaRect));
    Calculate();
    LbMaxScale->setText(
        QtText(u"(" + texts.GetText(m_section, 19, u"max") + u" 1 : " + TwoDecimals(m_calc.Layout.resultScale) + u")"));
    UpdatePreview();
}

void TFormPrint::UpdatePreview()
{
    auto setEditColour = [this](bool bad) {
        QPalette palette = EdPrintInScale->palette();
        palette.setColor(QPalette::Base,
                         bad ? FromRgb(kBadScaleColour) : QApplication::palette().color(QPalette::Base));
        EdPrintInScale->setPalette(palette);
    };
    const bool withScale = RbScale->isChecked();
    bool fitted = false;
    if (withScale) {
        m_calc.RequestedScale = StrToDoubleDef(PlText(EdPrintInScale->text()), -1.0);
        const bool fits = Calculate();
        m_calc.RequestedScale = -1.0;
        if (!fits)
            Calculate();
        else
            fitted = true;
        setEditColour(!fits);
    } else {
        setEditColour(false);
    }

    const SPlPrintLayout& layout = m_calc.Layout;
    m_preview = QImage(ImgPreview->width(), ImgPreview->height(), QImage::Format_RGB32);
    m_preview.fill(palette().color(QPalette::Button));
    const int w = m_preview.width() - 2;
    const int h = m_preview.height() - 2;
    const int across = std::max(layout.pagesAcross, 1);
    const int down = std::max(layout.pagesDown, 1);
    if (layout.totalWidth > 0 && layout.totalHeight > 0) {
        CPlDeviceContext device(&m_preview);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
        dc->SetAntialias(false);
        const double s =
            std::min(static_cast<double>(w) / layout.totalWidth, static_cast<double>(h) / layout.totalHeight);
        int left = static_cast<int>((w - layout.totalWidth * s) / 2);
        int top = static_cast<int>((h - layout.totalHeight * s) / 2);
        const int cellWidth = (w - 2 * left) / across;
        const int cellHeight = (h - 2 * top) / down;
        left = (w - cellWidth * across) / 2;
        top = (h - cellHeight * down) / 2;
        m_grid = {left, top, cellWidth, cellHeight, across, down};

        dc->SelectPen(kPlPenSolid, 1, 0x000000, 255);
        dc->SelectBrush(kPlBrushSolid, 0x000000, 0, 255);
        dc->Rectangle(left + 2, top + 2, cellWidth * across + left + 2, cellHeight * down + top + 2);
        if (across <= kMaxPreviewCells && down <= kMaxPreviewCells) {
            for (int row = 0; row < down; ++row) {
                for (int column = 0; column < across; ++column) {
                    const int number = row * across + column + 1;
                    dc->SelectBrush(kPlBrushSolid, IsPageSelected(number) ? 0xFFFFFF : kUnselectedPage, 0, 255);
                    const int x = column * cellWidth + left;
                    const int y = row * cellHeight + top;
                    dc->Rectangle(x, y, x + cellWidth + 1, y + cellHeight + 1);
                }
            }
        } else {
            dc->SelectBrush(kPlBrushSolid, 0xFFFFFF, 0, 255);
            dc->Rectangle(left, top, left + cellWidth * across + 1, top + cellHeight * down + 1);
        }

        const CPlDRect bounds = m_calc.GetDrawingBounds(m_core.m_project);
        if (bounds.right > bounds.left) {
            dc->SetAntialias(true);
            dc->SelectPen(kPlPenSolid, 1, kWallGrey, 255);
            const double k = m_calc.ImageWidth / (bounds.right - bounds.left) * layout.scale;
            auto mapX = [&](double x) { return static_cast<int>(((x - bounds.left) * k + layout.originX) * s + left); };
            auto mapY = [&](double y) { return static_cast<int>(((y - bounds.top) * k + layout.originY) * s + top); };
            CPlIntRect clip;
            IntRectSet(clip, mapX(bounds.left), mapY(bounds.top), mapX(bounds.right) + 1, mapY(bounds.bottom) + 1);
            dc->SetClipRect(&clip);
            for (const CPlWall& wall : m_core.CurrentFloor().RoomWalls.walls)
                dc->Line(mapX(wall.start.x), mapY(wall.start.y), mapX(wall.end.x), mapY(wall.end.y));
            dc->SetClipRect(nullptr);
        }

        dc->SetAntialias(false);
        dc->SelectPen(kPlPenSolid, 1, 0x000000, 255);
        const int q = (w - left) / 4;
        if (ChkTitle->isChecked()) {
            const int y = static_cast<int>(s * (layout.marginTop + layout.verticalOffset) + top);
            dc->Line(q + left, y, w - left - q, y);
        }
        double y = (layout.originY + m_calc.ImageHeight * layout.scale + 2 * m_calc.NoteLineHeight) * s + top;
        if (ChkScale->isChecked()) {
            dc->Line(w - left - q, static_cast<int>(y), w - left - 6, static_cast<int>(y));
            y += 2 * m_calc.NoteLineHeight * s;
        }
        for (QCheckBox* note : {ChkNote1, ChkNote2}) {
            if (note->isChecked()) {
                dc->Line(static_cast<int>(layout.marginLeft * s + left), static_cast<int>(y), w / 2,
                         static_cast<int>(y));
                y += 2 * m_calc.NoteLineHeight * s;
            }
        }
    }
    ImgPreview->setPixmap(QPixmap::fromImage(m_preview));

    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    QString caption = QtText(texts.GetText(texts.FindSection("ObjectPropertiesDlg"), 9, u"Preview"));
    const long long pages = static_cast<long long>(across) * down;
    if (pages > 1)
        caption += QStringLiteral(" - %1 ").arg(pages) + QtText(texts.GetText(m_section, 28, u"pages"));
    BoxPreview->setTitle(caption);
    const CPlStringW scaleWord = texts.GetText(m_section, 17, u"Scale:");
    ChkScaleTextScale->setText(QtText(scaleWord + u" 1 : ")
                               + (withScale ? EdPrintInScale->text() : QtText(TwoDecimals(layout.resultScale))));
    if (fitted)
        Calculate();
}

int TFormPrint::PageAt(int x, int y) const
{
    const SPreviewGrid& g = m_grid;
    const int width = m_preview.width();
    const int height = m_preview.height();
    if (g.across * g.down <= 1 || x < g.left || x > width - g.left || y < g.top || y > height - g.top)
        return 0;
    const int cellWidth = std::max((width - 2 * g.left) / g.across, 1);
    const int cellHeight = std::max((height - 2 * g.top) / g.down, 1);
    const int column = std::clamp((x - g.left) / cellWidth, 0, g.across - 1);
    const int row = std::clamp((y - g.top) / cellHeight, 0, g.down - 1);
    return column + g.across * row + 1;
}

bool TFormPrint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ImgPreview && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const int page = PageAt(at.x(), at.y());
        if (page == 0) {
            QToolTip::hideText();
        } else {
            const QString text = QString::number(page);
            if (QToolTip::isVisible() && QToolTip::text() != text)
                QToolTip::hideText();
            QToolTip::showText(ImgPreview->mapToGlobal(at), text, ImgPreview);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormPrint::UpdateHeaderCaption()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const CPlStringW name =
        m_layoutFile.IsEmpty() ? texts.GetText(m_section, 38, u"none selected") : m_layoutFile.ExtractFileName();
    ChkHeader->setText(QtText(texts.GetText(m_section, 37, u"Header, footer") + u": " + name));
}

bool TFormPrint::IsPageSelected(int page) const
{
    if (!ChkMultiPage->isChecked() || !RbRangePages->isChecked())
        return true;
    return IsPageInRange(PlText(EdPrintRange->text()), page);
}

void TFormPrint::LoadFromProject(const CPlProject& project)
{
    m_modified = false;
    if (!project.PrintTitle.IsEmpty()) {
        EdTitle->setText(QtText(project.PrintTitle));
        m_titleAutomatic = false;
    }
    if (!project.PrintNote1.IsEmpty()) {
        EdNote1->setText(QtText(project.PrintNote1));
        m_note1Automatic = false;
    }
    EdNote2->setText(QtText(project.PrintNote2));
    ChkTitle->setChecked(!EdTitle->text().isEmpty() || m_titleAutomatic);
    ChkNote1->setChecked(!EdNote1->text().isEmpty() || m_note1Automatic);
    ChkNote2->setChecked(!EdNote2->text().isEmpty());
    ChkPrintArea->setChecked(false);
    SPlPrintSetup setup;
    setup.portrait = CbOrientation->currentIndex() == 0;
    if (!ReadPrintSetup(project.PrintSetup, setup))
        return;
    CPlOptions::GetInstance()->PaperOrientation = setup.portrait ? 0 : 1;
    {
        const QSignalBlocker block(CbOrientation);
        CbOrientation->setCurrentIndex(setup.portrait ? 0 : 1);
    }
    m_printer->setPageOrientation(setup.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    (setup.method == 1 ? RbMethodBitmap : RbMethodVector)->setChecked(true);
    ChkMultiPage->setChecked(setup.multiPage && setup.method == 0);
    ChkPrintInColor->setChecked(setup.inColor);
    ChkScale->setChecked(setup.drawScale);
    m_calc.PageBorder = setup.pageBorder / 100.0;
    EdPageBorder->setText(QtText(CPlStringW().SetDouble(m_calc.PageBorder, 2)));
    if (setup.scale > 0.0) {
        RbScale->setChecked(true);
        EdPrintInScale->setText(QtText(CPlStringW(FormatDoubleA(setup.scale))));
    } else {
        RbMaximize->setChecked(true);
    }
    ChkCenterHorz->setChecked(setup.centerHorz);
    ChkCenterVert->setChecked(setup.centerVert);
    ChkScaleTextGrid->setChecked(setup.gridSizeText);
    ChkScaleTextScale->setChecked(setup.scaleText);
    ChkTitle->setChecked(setup.title);
    ChkNote1->setChecked(setup.note1);
    ChkNote2->setChecked(setup.note2);
    m_calc.PrintArea = setup.printArea;
    ChkPrintArea->setChecked(setup.printAreaChecked);
    ChkMultiPageClick();
    ChkCropmarks->setChecked(setup.cropMarks && ChkMultiPage->isChecked());
}

void TFormPrint::StoreToProject(CPlProject& project)
{
    const CPlStringW title = m_titleAutomatic ? CPlStringW() : PlText(EdTitle->text());
    const CPlStringW note1 = m_note1Automatic ? CPlStringW() : PlText(EdNote1->text());
    const CPlStringW note2 = PlText(EdNote2->text());
    bool changed = false;
    auto store = [&](CPlStringW& target, const CPlStringW& value) {
        if (target != value && !target.IsEmpty())
            changed = true;
        target = value;
    };
    if (!m_titleAutomatic)
        store(project.PrintTitle, title);
    if (!m_note1Automatic)
        store(project.PrintNote1, note1);
    store(project.PrintNote2, note2);

    SPlPrintSetup setup;
    setup.portrait = CbOrientation->currentIndex() == 0;
    setup.multiPage = ChkMultiPage->isChecked();
    setup.inColor = ChkPrintInColor->isChecked();
    setup.cropMarks = ChkCropmarks->isChecked();
    setup.drawScale = ChkScale->isChecked();
    setup.method = PrintMethod();
    setup.pageBorder = TruncateToInt(PageBorderEdit() * 100.0);
    setup.scale =
        RbMaximize->isChecked() ? -1.0 : StrToDoubleDef(PlText(EdPrintInScale->text()), m_calc.RequestedScale);
    setup.centerHorz = ChkCenterHorz->isChecked();
    setup.centerVert = ChkCenterVert->isChecked();
    setup.gridSizeText = ChkScaleTextGrid->isChecked();
    setup.scaleText = ChkScaleTextScale->isChecked();
    setup.title = ChkTitle->isChecked();
    setup.note1 = ChkNote1->isChecked();
    setup.note2 = ChkNote2->isChecked();
    setup.printArea = m_calc.PrintArea;
    setup.printAreaChecked = ChkPrintArea->isChecked();
    const CPlStringW line = WritePrintSetup(setup);
    const CPlStringW titleFont = m_titleFont.ToText();
    const CPlStringW noteFont = m_noteFont.ToText();
    if (line != project.PrintSetup || titleFont != project.PrintTitleFont || noteFont != project.PrintNotesFont)
        changed = true;
    CPlOptions& options = *CPlOptions::GetInstance();
    if (titleFont != project.PrintTitleFont)
        options.DefPrintTitleFont = titleFont;
    if (noteFont != project.PrintNotesFont)
        options.DefPrintNoteFont = noteFont;
    project.PrintSetup = line;
    project.PrintTitleFont = titleFont;
    project.PrintNotesFont = noteFont;
    m_modified = changed;
    options.PrintCustomLayout = ChkHeader->isChecked();
    options.PrintCustomLayoutFile = m_layoutFile;
}

int TFormPrint::ShowMessage(const CPlStringW& text, int captionItem, const char16_t* caption, int flags)
{
    const CPlStringW title = CPlLocalize::GetInstance()->GetMessageText(captionItem, caption);
    return CurrentAppHelper()->ShowMessageBox(text, title, flags, this);
}

void TFormPrint::BtnOKClick()
{
    if (!AcceptNumberEntries(*this))
        return;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    m_calc.RequestedScale = -1.0;
    if (RbScale->isChecked()) {
        bool ok = false;
        const double scale = PlText(EdPrintInScale->text()).IsEmpty()
            ? 0.0
            : EdPrintInScale->locale().toDouble(EdPrintInScale->text(), &ok);
        if (!ok) {
            ShowMessage(texts.GetText(m_section, 20, u"The scale must be a decimal number."), 34, u"Error",
                        kPlMsgOk | kPlMsgIconError);
            EdPrintInScale->setFocus();
            return;
        }
        if (scale > 0.0) {
            m_calc.RequestedScale = scale;
            const bool fits = Calculate();
            m_calc.RequestedScale = -1.0;
            if (!fits) {
                ShowMessage(
                    texts.GetText(m_section, 21, u"Required scale is too high. The image would exceed the page."), 34,
                    u"Error", kPlMsgOk | kPlMsgIconError);
                EdPrintInScale->setFocus();
                return;
            }
        }
    }
    if (PdfFileChosen() && EdPdfFile->text().trimmed().isEmpty()) {
        ShowMessage(CPlStringW(u"The PDF file needs a name."), 34, u"Error", kPlMsgOk | kPlMsgIconError);
        EdPdfFile->setFocus();
        return;
    }
    if (ChkHeader->isChecked() && !m_layoutFile.IsEmpty() && m_calc.LayoutExceedsPage()) {
        const int answer = ShowMessage(
            texts.GetText(m_section, 39, u"The loaded header/footer layout does not fit the current page size."), 34,
            u"Error", kPlMsgOkCancel | kPlMsgIconError);
        if (answer == kPlMsgResultCancel)
            return;
        ChkHeader->setChecked(false);
        UpdatePrinterAndLayout();
    }
    StoreToProject(m_core.m_project);
    done(kPlPrintResultPrint);
}

void TFormPrint::BtnCancelClick()
{
    StoreToProject(m_core.m_project);
    done(kPlPrintResultCancel);
}

void TFormPrint::BoxPrintMethodClick()
{
    const bool vector = PrintMethod() == 0;
    ChkMultiPage->setEnabled(vector);
    if (!vector)
        ChkMultiPage->setChecked(false);
    if (m_ready)
        CPlOptions::GetInstance()->PrintMethod = PrintMethod();
    ChkMultiPageClick();
}

void TFormPrint::ChkMultiPageClick()
{
    const bool multi = ChkMultiPage->isChecked();
    LbMaxScale->setEnabled(!multi);
    ChkCropmarks->setChecked(multi);
    ChkCropmarks->setEnabled(multi);
    BoxPrintRange->setEnabled(multi);
    RbRangeAll->setEnabled(multi);
    RbRangePages->setEnabled(multi);
    if (multi && !RbRangePages->isChecked())
        RbRangeAll->setChecked(true);
    SetEditEnabled(EdPrintRange, multi);
    LbPrintRangeHint->setEnabled(multi);
    const bool allowed = !multi && PrintMethod() == 0;
    if (!allowed)
        ChkHeader->setChecked(false);
    ChkHeader->setEnabled(allowed);
    BtnHeaderOpen->setEnabled(allowed);
    BtnHeaderNew->setEnabled(allowed);
    BtnHeaderEdit->setEnabled(allowed && !m_layoutFile.IsEmpty());
    UpdatePrinterAndLayout();
}

void TFormPrint::ChkTextClick()
{
    if (!m_ready)
        return;
    ApplyTextChecks();
    UpdatePrinterAndLayout();
}

void TFormPrint::ChkScaleClick()
{
    const bool on = ChkScale->isChecked();
    CPlOptions::GetInstance()->PrintScale = on;
    ChkScaleTextGrid->setEnabled(on);
    ChkScaleTextGrid->setChecked(on);
    ChkScaleTextScale->setEnabled(on);
    ChkScaleTextScale->setChecked(on);
    UpdatePrinterAndLayout();
}

void TFormPrint::EdPrintRangeChange()
{
    if (EdPrintRange->isEnabled() && !EdPrintRange->text().isEmpty())
        RbRangePages->setChecked(true);
    UpdatePreview();
}

void TFormPrint::CbOrientationChange()
{
    if (!m_ready)
        return;
    CPlOptions::GetInstance()->PaperOrientation = CbOrientation->currentIndex() == 1 ? 1 : 0;
    m_calc.ReleaseFonts();
    UpdatePrinterAndLayout();
}

void TFormPrint::BtnHeaderOpenClick()
{
    if (!chooseLayoutFile)
        return;
    const CPlStringW file =
        chooseLayoutFile(false, CPlOptions::GetInstance()->LastOpenFolder, m_layoutFile, CPlStringW());
    if (file.IsEmpty())
        return;
    m_layoutFile = file;
    BtnHeaderEdit->setEnabled(true);
    UpdateHeaderCaption();
    UpdatePrinterAndLayout();
    if (m_calc.LayoutExceedsPage()) {
        ShowMessage(CPlLocalize::GetInstance()->GetText(
                        m_section, 39, u"The loaded header/footer layout does not fit the current page size."),
                    33, u"Warning", kPlMsgOk | kPlMsgIconWarning);
    }
}

void TFormPrint::BtnHeaderNewClick()
{
    if (!chooseLayoutFile)
        return;
    // The layout file itself is made by the page layout editor.
    const CPlStringW file = chooseLayoutFile(true, CPlOptions::GetInstance()->LastOpenFolder, m_layoutFile,
                                             CPlLocalize::GetInstance()->GetText(m_section, 36, u"New Page Layout"));
    if (file.IsEmpty())
        return;
    m_layoutFile = file;
    BtnHeaderEdit->setEnabled(true);
    UpdateHeaderCaption();
}

void TFormPrint::BtnHeaderEditClick()
{
    if (m_layoutFile.IsEmpty())
        return;
    StoreToProject(m_core.m_project);
    done(kPlPrintResultRetry);
}

void TFormPrint::BtnSelectPrintAreaClick()
{
    StoreToProject(m_core.m_project);
    m_definedPrintArea = m_core.EditPrintArea(m_calc.PrintArea) != 0;
    done(kPlPrintResultRetry);
}

void TFormPrint::AcceptPrintArea(const CPlDRect& area)
{
    m_calc.PrintArea = area;
    StoreToProject(m_core.m_project);
}

bool TFormPrint::PdfFileChosen() const
{
    return CbPrinter->currentIndex() == CbPrinter->count() - 1;
}

void TFormPrint::FillPrinters()
{
    const QString earlier = CbPrinter->currentIndex() >= 0 ? CbPrinter->currentData().toString() : QString();
    const bool earlierPdf = CbPrinter->count() > 0 && PdfFileChosen();
    const QSignalBlocker block(CbPrinter);
    CbPrinter->clear();
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    for (const QString& name : printers)
        CbPrinter->addItem(name, name);
    CbPrinter->addItem(QString::fromLatin1(kPdfFileChoice));
    int chosen = -1;
    if (!earlierPdf && !earlier.isEmpty())
        chosen = CbPrinter->findData(earlier);
    const QString standard = QPrinterInfo::defaultPrinterName();
    if (chosen < 0 && !earlierPdf && !standard.isEmpty())
        chosen = CbPrinter->findData(standard);
    if (chosen < 0)
        chosen = CbPrinter->count() - 1;
    CbPrinter->setCurrentIndex(chosen);
    // The PDF file takes the project's name in its folder until the user names another.
    if (m_pdfFileAutomatic) {
        const CPlStringW& project = m_core.m_projectFileName;
        CPlStringW title = project.ExtractFileTitle();
        if (title.IsEmpty())
            title = CPlLocalize::GetInstance()->GetMessageText(8, u"untitled");
        const CPlStringW folder =
            project.IsEmpty() ? CPlOptions::GetInstance()->LastOpenFolder : project.ExtractFolder();
        const QString name = QtText(title) + QStringLiteral(".pdf");
        const QSignalBlocker blockName(EdPdfFile);
        EdPdfFile->setText(QDir(WritableFolderFor(QtText(folder))).filePath(name));
    }
}

void TFormPrint::ApplyPrinterChoice()
{
    const bool pdf = PdfFileChosen();
    for (QWidget* control :
         {static_cast<QWidget*>(LbPdfFile), static_cast<QWidget*>(EdPdfFile), static_cast<QWidget*>(BtnPdfFile)})
        control->setEnabled(pdf);
    if (pdf) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(EdPdfFile->text());
    } else {
        m_printer->setOutputFormat(QPrinter::NativeFormat);
        m_printer->setPrinterName(CbPrinter->currentData().toString());
        m_printer->setOutputFileName(QString());
    }
}

void TFormPrint::CbPrinterChange()
{
    ApplyPrinterChoice();
    m_calc.ReleaseFonts();
    UpdatePrinterAndLayout();
}

void TFormPrint::ChkPrintAreaClick()
{
    BtnSelectPrintArea->setEnabled(ChkPrintArea->isChecked());
    if (m_ready)
        UpdatePrinterAndLayout();
}
