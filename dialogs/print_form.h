#pragma once
// The "Print" dialog: printer and orientation, print method, drawing size (maximize or
// 1 : N, page border, centring, print area), several pages with a page range and crop
// marks, colour, and the page layout (header/footer layout file, title, two notes, the
// scale bar). It shows a schematic preview of the pages and keeps its choices in the
// project and partly in the settings. It ends with 1 (print), 2 (cancel) or 4 (leave
// to edit the header/footer layout or to define the print area).

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>

#include "core/print_image_size.h"
#include "drawing/font.h"
#include "foundation/string_w.h"

class CPlAppCore;
class CPlProject;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

constexpr int kPlPrintResultPrint = 1;
constexpr int kPlPrintResultCancel = 2;
constexpr int kPlPrintResultRetry = 4;

class TFormPrint : public QDialog {
public:
    explicit TFormPrint(CPlAppCore& core, QWidget* parent = nullptr);
    ~TFormPrint() override;

    void Localize();
    void LoadFromProject(const CPlProject& project);
    void StoreToProject(CPlProject& project);
    void UpdatePrinterAndLayout();
    void UpdatePreview();
    void UpdateHeaderCaption();
    bool IsPageSelected(int page) const;
    bool IsModified() const { return m_modified; }

    // The printer the dialog sets up and reads: an installed printer or the PDF file.
    QPrinter& Printer() { return *m_printer; }
    // Whether the PDF file is the chosen printer (it is when no printer is installed).
    bool PdfFileChosen() const;
    // Replaces the printer reading (tests); null restores the dialog's own printer.
    void SetPrinterReader(std::unique_ptr<IPlPrinterReader> reader);
    // The plan-image zoom of the main window; the core's zoom when not set.
    std::function<double()> imageZoom;
    // Asks the program's help for the dialog's topic; the Help button's click.
    std::function<void(int context)> showHelp;
    // Asks for a layout file to open (save: a new one, under the title) in the folder;
    // empty when cancelled.
    std::function<CPlStringW(bool save, const CPlStringW& folder, const CPlStringW& name, const CPlStringW& title)>
        chooseLayoutFile;

    // What the print jobs take from the dialog.
    CPrintSizeCalculator& Calculator() { return m_calc; }
    // The calculator a picture print is laid out by: the dialog's page and fonts with the
    // layout made afresh for the chosen scale; a scale field that is no number, or not
    // above 0, fits the drawing to the page.
    CPrintSizeCalculator PrintCalculator();
    const CPlFont& TitleFont() const { return m_titleFont; }
    const CPlFont& NoteFont() const { return m_noteFont; }
    const CPlStringW& LayoutFile() const { return m_layoutFile; }
    // The dialog's choices as a print job's configuration (printer orientation aside).
    CPlPrintConfig Choices() const;
    bool HeaderChecked() const;
    const QImage& PreviewImage() const { return m_preview; }
    // The page grid the preview drew (kept for the page hint): its top-left corner, the
    // size of a page's cell and the pages across and down.
    struct SPreviewGrid {
        int left = 0;
        int top = 0;
        int cellWidth = 0;
        int cellHeight = 0;
        int across = 1;
        int down = 1;
    };
    const SPreviewGrid& PreviewGrid() const { return m_grid; }
    bool PrintAreaStartedEditor() const { return m_definedPrintArea; }
    // The area defined in the plan becomes the dialog's print area, stored into the project
    // at once: the dialog reads its choices from there when it is shown again.
    void AcceptPrintArea(const CPlDRect& area);

    // ---- Handlers
    void FormShow();
    void BtnOKClick();
    void BtnCancelClick();
    void BoxPrintMethodClick();
    void ChkMultiPageClick();
    void ChkTextClick();
    void ChkScaleClick();
    void EdPrintRangeChange();
    void CbOrientationChange();
    void BtnHeaderOpenClick();
    void BtnHeaderNewClick();
    void BtnHeaderEditClick();
    void BtnSelectPrintAreaClick();
    void ChkPrintAreaClick();
    void CbPrinterChange();

    QGroupBox* BoxPrinter;
    QLabel* LbPrinterName;
    QComboBox* CbPrinter;
    QLabel* LbPdfFile;
    QLineEdit* EdPdfFile;
    QPushButton* BtnPdfFile;
    QLabel* LbOrientation;
    QComboBox* CbOrientation;
    QPushButton* BtnSetup;
    QGroupBox* BoxPrintMethod;
    QRadioButton* RbMethodVector;
    QRadioButton* RbMethodBitmap;
    QGroupBox* BoxImageScale;
    QCheckBox* ChkPrintArea;
    QPushButton* BtnSelectPrintArea;
    QCheckBox* ChkMultiPage;
    QRadioButton* RbMaximize;
    QRadioButton* RbScale;
    QLabel* LabelPIS1;
    QLineEdit* EdPrintInScale;
    QLabel* LbMaxScale;
    QLabel* LbPageBorder;
    QLineEdit* EdPageBorder;
    QLabel* LbUnit;
    QCheckBox* ChkCenterHorz;
    QCheckBox* ChkCenterVert;
    QGroupBox* BoxPrintRange;
    QRadioButton* RbRangeAll;
    QRadioButton* RbRangePages;
    QLineEdit* EdPrintRange;
    QLabel* LbPrintRangeHint;
    QGroupBox* BoxPreview;
    QLabel* ImgPreview;
    QGroupBox* BoxPrintAttr;
    QCheckBox* ChkPrintInColor;
    QCheckBox* ChkCropmarks;
    QGroupBox* BoxLayout;
    QCheckBox* ChkHeader;
    QPushButton* BtnHeaderOpen;
    QPushButton* BtnHeaderNew;
    QPushButton* BtnHeaderEdit;
    QCheckBox* ChkTitle;
    QLineEdit* EdTitle;
    QPushButton* BtnFontTitle;
    QCheckBox* ChkScale;
    QCheckBox* ChkScaleTextGrid;
    QCheckBox* ChkScaleTextScale;
    QCheckBox* ChkNote1;
    QLineEdit* EdNote1;
    QCheckBox* ChkNote2;
    QLineEdit* EdNote2;
    QPushButton* BtnFontNote;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    QPushButton* BtnHelp;

    // The page number the preview shows at the point, 0 outside the grid or on one page.
    int PageAt(int x, int y) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Calculate();
    // The printers installed now, then the PDF file; the earlier choice stays when it
    // is still there, else the default printer, else the PDF file.
    void FillPrinters();
    // The chosen printer into the dialog's printer.
    void ApplyPrinterChoice();
    // The font dialog on the font; the printer's line heights are measured again after OK.
    void ChooseFont(CPlFont& font);
    int PrintMethod() const;
    double PageBorderEdit() const;
    void SetEditEnabled(QLineEdit* edit, bool on);
    void ApplyTextChecks();
    int ShowMessage(const CPlStringW& text, int captionItem, const char16_t* caption, int flags);

    CPlAppCore& m_core;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<IPlPrinterReader> m_ownReader;
    std::unique_ptr<IPlPrinterReader> m_reader;
    CPrintSizeCalculator m_calc;
    CPlFont m_titleFont;
    CPlFont m_noteFont;
    CPlStringW m_layoutFile;
    QImage m_preview;
    bool m_titleAutomatic = true;
    bool m_pdfFileAutomatic = true;
    bool m_note1Automatic = true;
    bool m_ready = false;
    bool m_modified = false;
    bool m_definedPrintArea = false;
    SPreviewGrid m_grid;
    int m_section = -1;
};
