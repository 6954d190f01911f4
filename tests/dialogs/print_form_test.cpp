#include "dialogs/print_form.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <vector>

#include "core/print_setup.h"
#include "drawing/qt_text.h"
#include "tests/dialogs/shipped_texts.h"
#include "tests/core/core_test_support.h"

namespace mirvale_test {
namespace {

// A4 at 600 dpi with 100 px out of reach on every side.
class FakePrinter : public IPlPrinterReader {
public:
    bool HasPrinter() override { return true; }
    void PageSize(int& width, int& height) override
    {
        width = 4760;
        height = 6815;
    }
    bool ReadMetrics(SPlPrinterMetrics& m) override
    {
        m = {4760, 6815, 600, 600, 100, 100, 4960, 7015, false, false};
        return true;
    }
    int LineHeight(const CPlFont& font, int dpi) override { return static_cast<int>(font.Size * dpi / 72); }
};

class PrintForm : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        core->m_project.Width = 500;
        core->m_project.Height = 300;
        form = std::make_unique<TFormPrint>(*core);
        form->SetPrinterReader(std::make_unique<FakePrinter>());
        form->imageZoom = [] { return 2.0; };
    }
    void TearDown() override
    {
        form.reset();
        CoreTest::TearDown();
    }
    QRgb CellCorner(int column, int row) const
    {
        const TFormPrint::SPreviewGrid& grid = form->PreviewGrid();
        // Near the cell's top-left corner, clear of the plan's walls.
        return form->PreviewImage().pixel(grid.left + column * grid.cellWidth + 3, grid.top + row * grid.cellHeight + 3)
            & 0xFFFFFF;
    }

    std::unique_ptr<TFormPrint> form;
};

TEST_F(PrintForm, FirstShowingStoresTheDefaultsAndLoadsThemBack)
{
    form->FormShow();
    form->BtnCancelClick();
    EXPECT_EQ(form->result(), kPlPrintResultCancel);
    EXPECT_EQ(core->m_project.PrintSetup, u"101010150|-1|1111110|0|0|0|0|0|");
    EXPECT_TRUE(form->IsModified());
    EXPECT_TRUE(core->m_project.PrintTitle.IsEmpty()) << "an automatic title is not stored";

    TFormPrint again(*core);
    again.SetPrinterReader(std::make_unique<FakePrinter>());
    again.LoadFromProject(core->m_project);
    EXPECT_EQ(again.CbOrientation->currentIndex(), 0);
    EXPECT_FALSE(again.ChkMultiPage->isChecked());
    EXPECT_TRUE(again.ChkPrintInColor->isChecked());
    EXPECT_FALSE(again.ChkCropmarks->isChecked());
    EXPECT_TRUE(again.ChkScale->isChecked());
    EXPECT_TRUE(again.RbMethodVector->isChecked());
    EXPECT_TRUE(again.RbMaximize->isChecked());
    EXPECT_TRUE(again.ChkCenterHorz->isChecked());
    EXPECT_TRUE(again.ChkScaleTextScale->isChecked());
    EXPECT_TRUE(again.ChkTitle->isChecked());
    EXPECT_TRUE(again.ChkNote1->isChecked());
    EXPECT_FALSE(again.ChkNote2->isChecked());
    EXPECT_FALSE(again.ChkPrintArea->isChecked());
    again.StoreToProject(core->m_project);
    EXPECT_EQ(core->m_project.PrintSetup, u"101010150|-1|1111110|0|0|0|0|0|");
}

TEST_F(PrintForm, EditedTitleIsStoredAndNoteOneNamesTheProjectSize)
{
    form->FormShow();
    EXPECT_EQ(form->EdNote1->text(), QStringLiteral("Project dimensions: 500x300 cm"));
    EXPECT_EQ(form->EdTitle->text(), QStringLiteral("Room (untitled)"));
    form->EdTitle->setText(QStringLiteral("Ground floor"));
    emit form->EdTitle->textEdited(form->EdTitle->text());
    form->BtnCancelClick();
    EXPECT_EQ(core->m_project.PrintTitle, u"Ground floor");
    EXPECT_TRUE(core->m_project.PrintNote1.IsEmpty());
}

TEST_F(PrintForm, PageRangeSelectsPagesOnlyOverSeveralPages)
{
    form->FormShow();
    form->EdPrintRange->setText(QStringLiteral("2"));
    EXPECT_TRUE(form->IsPageSelected(5)) << "one page: every page prints";
    form->ChkMultiPage->setChecked(true);
    form->ChkMultiPageClick();
    form->EdPrintRange->setText(QStringLiteral("1,3,5-12"));
    EXPECT_TRUE(form->RbRangePages->isChecked()) << "typing a range selects Pages:";
    struct Case {
        const char* range;
        std::string selected;  // pages 1..13
    };
    const Case cases[] = {
        {"1,3,5-12", "1010111111110"}, {"-4", "1111000000000"},      {"7-", "0000001000000"},
        {"3-1", "1010000000000"},      {" 2 - 3 ", "0110000000000"}, {"", "1111111111111"},
    };
    for (const Case& c : cases) {
        form->EdPrintRange->setText(QString::fromUtf8(c.range));
        form->RbRangePages->setChecked(true);
        std::string got;
        for (int page = 1; page <= 13; ++page)
            got += form->IsPageSelected(page) ? '1' : '0';
        EXPECT_EQ(got, c.selected) << c.range;
    }
    form->RbRangeAll->setChecked(true);
    EXPECT_TRUE(form->IsPageSelected(2));
}

TEST_F(PrintForm, PreviewGreysThePagesOutsideTheRange)
{
    form->FormShow();
    form->ChkMultiPage->setChecked(true);
    form->ChkMultiPageClick();
    form->RbScale->setChecked(true);
    form->EdPrintInScale->setText(QStringLiteral("15"));
    form->EdPrintRange->setText(QStringLiteral("2-3"));
    ASSERT_EQ(form->PreviewGrid().across, 3);
    ASSERT_EQ(form->PreviewGrid().down, 2);
    EXPECT_TRUE(form->BoxPreview->title().endsWith(QStringLiteral(" - 6 pages")))
        << form->BoxPreview->title().toStdString();
    int grey = 0;
    int white = 0;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRgb centre = CellCorner(column, row);
            const int number = row * 3 + column + 1;
            if (centre == 0xC8C8C8)
                ++grey;
            if (centre == 0xFFFFFF)
                ++white;
            EXPECT_EQ(centre == 0xFFFFFF, number == 2 || number == 3) << number;
        }
    }
    EXPECT_EQ(grey, 4);
    EXPECT_EQ(white, 2);
    // The hint names the page under the pointer, row by row.
    const TFormPrint::SPreviewGrid& grid = form->PreviewGrid();
    EXPECT_EQ(form->PageAt(grid.left + 1, grid.top + 1), 1);
    EXPECT_EQ(form->PageAt(grid.left + grid.cellWidth + 1, grid.top + grid.cellHeight + 1), 5);
    EXPECT_EQ(form->PageAt(-1, -1), 0);
}

// With no printer installed (none here; no print server reached) the PDF file is the
// printer: named after the project beside it, renamed by its field, and OK wants a name.
TEST_F(PrintForm, WithoutAPrinterThePdfFileIsThePrinter)
{
    ::setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
    const QString plans = QString::fromStdString(root.Path() + "/plans");
    ASSERT_TRUE(QDir().mkpath(plans));
    core->m_projectFileName = PlText(plans + QStringLiteral("/kitchen.mvp"));
    form->FormShow();
    ASSERT_GT(form->CbPrinter->count(), 0);
    EXPECT_TRUE(form->PdfFileChosen());
    EXPECT_EQ(form->CbPrinter->currentText(), QStringLiteral("PDF file"));
    EXPECT_TRUE(form->EdPdfFile->isEnabled());
    EXPECT_EQ(form->EdPdfFile->text(), plans + QStringLiteral("/kitchen.pdf"));
    EXPECT_EQ(form->Printer().outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(form->Printer().outputFileName(), plans + QStringLiteral("/kitchen.pdf"));

    form->EdPdfFile->setText(QStringLiteral("/tmp/other.pdf"));
    EXPECT_EQ(form->Printer().outputFileName(), QStringLiteral("/tmp/other.pdf"));

    form->EdPdfFile->setText(QStringLiteral("  "));
    form->BtnOKClick();
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "The PDF file needs a name.");
    EXPECT_EQ(form->result(), 0) << "the dialog stays";
    ::unsetenv("CUPS_SERVER");
}

// A project in a folder the user may not write to (an installed sample's, one gone since)
// gets its PDF file proposed in the program's folder of the user's documents.
TEST_F(PrintForm, ThePdfFileIsProposedWhereTheUserMayWrite)
{
    ::setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
    const std::string documents = root.Path() + "/Documents/Mirvale/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(documents)));
    helper.documents = documents;
    const struct {
        const char* what;
        const char16_t* project;
    } rows[] = {
        {"a folder no one may write to", u"/proc/self/sample.mvp"},
        {"a folder that is gone", u"/nonexistent/plans/sample.mvp"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        core->m_projectFileName = row.project;
        form->FormShow();
        ASSERT_TRUE(form->PdfFileChosen());
        EXPECT_EQ(QDir::cleanPath(form->EdPdfFile->text()), QString::fromStdString(documents + "sample.pdf"));
        form->BtnCancelClick();
    }
    ::unsetenv("CUPS_SERVER");
}

TEST_F(PrintForm, ScaleMustBeANumberThatFitsThePage)
{
    form->FormShow();
    form->RbScale->setChecked(true);
    form->EdPrintInScale->setText(QStringLiteral("abc"));
    form->BtnOKClick();
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "The scale must be a decimal number.");
    EXPECT_EQ(helper.boxes[0].caption, "Error");
    EXPECT_EQ(form->result(), 0);

    helper.boxes.clear();
    form->EdPrintInScale->setText(QStringLiteral("1"));
    EXPECT_EQ(form->EdPrintInScale->palette().color(QPalette::Base), QColor(255, 160, 160));
    form->BtnOKClick();
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "Required scale is too high. The image would exceed the page.");
    EXPECT_EQ(form->result(), 0);

    helper.boxes.clear();
    form->EdPrintInScale->setText(QStringLiteral("100"));
    EXPECT_NE(form->EdPrintInScale->palette().color(QPalette::Base), QColor(255, 160, 160));
    form->BtnOKClick();
    EXPECT_TRUE(helper.boxes.empty());
    EXPECT_EQ(form->result(), kPlPrintResultPrint);
    SPlPrintSetup stored;
    ASSERT_TRUE(ReadPrintSetup(core->m_project.PrintSetup, stored));
    EXPECT_DOUBLE_EQ(stored.scale, 100);

    // "0" is taken and prints maximized.
    form->EdPrintInScale->setText(QStringLiteral("0"));
    form->BtnOKClick();
    EXPECT_TRUE(helper.boxes.empty());
}

TEST_F(PrintForm, BitmappedMethodTurnsOffPagesAndHeaderFooter)
{
    CPlOptions::GetInstance()->PrintCustomLayoutFile = u"/layouts/a.mvp";
    form->FormShow();
    form->ChkMultiPage->setChecked(true);
    form->ChkMultiPageClick();
    EXPECT_TRUE(form->ChkCropmarks->isChecked());
    EXPECT_FALSE(form->ChkHeader->isEnabled());
    form->ChkMultiPage->setChecked(false);
    form->ChkMultiPageClick();
    form->ChkHeader->setChecked(true);
    form->RbMethodBitmap->setChecked(true);
    form->BoxPrintMethodClick();
    EXPECT_FALSE(form->ChkMultiPage->isEnabled());
    EXPECT_FALSE(form->ChkMultiPage->isChecked());
    EXPECT_FALSE(form->ChkHeader->isEnabled());
    EXPECT_FALSE(form->ChkHeader->isChecked());
    EXPECT_FALSE(form->BtnHeaderOpen->isEnabled());
    EXPECT_FALSE(form->BtnHeaderEdit->isEnabled());
    EXPECT_EQ(CPlOptions::GetInstance()->PrintMethod, 1);
    form->RbMethodVector->setChecked(true);
    form->BoxPrintMethodClick();
    EXPECT_TRUE(form->ChkMultiPage->isEnabled());
    EXPECT_TRUE(form->ChkHeader->isEnabled());
    EXPECT_TRUE(form->BtnHeaderEdit->isEnabled());
    EXPECT_EQ(form->ChkHeader->text(), QStringLiteral("Header, footer: a.mvp"));
}

TEST_F(PrintForm, NewAndOpenLayoutTakeTheChosenFile)
{
    form->FormShow();
    struct Asked {
        bool save;
        CPlStringW name, title;
    };
    std::vector<Asked> asked;
    CPlStringW answer;
    form->chooseLayoutFile = [&](bool save, const CPlStringW&, const CPlStringW& name, const CPlStringW& title) {
        asked.push_back({save, name, title});
        return answer;
    };
    form->BtnHeaderNew->click();  // cancelled
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(asked[0].title, CPlStringW(u"New Page Layout"));
    EXPECT_FALSE(form->BtnHeaderEdit->isEnabled());

    answer = u"/plans/letter head.mvp";
    form->BtnHeaderNew->click();
    EXPECT_TRUE(form->BtnHeaderEdit->isEnabled());
    EXPECT_EQ(form->LayoutFile(), answer);
    EXPECT_TRUE(form->ChkHeader->text().endsWith(QStringLiteral("letter head.mvp")))
        << form->ChkHeader->text().toStdString();

    form->BtnHeaderOpen->click();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_FALSE(asked[2].save);
    EXPECT_EQ(asked[2].name, answer) << "the current layout is proposed";
    EXPECT_TRUE(asked[2].title.IsEmpty());
}

TEST_F(PrintForm, TheShippedEnglishTextsAreTheDialogsOwn)
{
    // The form as built, before any language file reached it.
    ExpectShippedEnglishTexts("PrintDlg",
                              {{1, form->windowTitle()},
                               {2, form->BoxPrinter->title()},
                               {4, form->LbOrientation->text()},
                               {8, form->ChkPrintInColor->text()},
                               {9, form->BoxLayout->title()},
                               {10, form->ChkTitle->text()},
                               {12, form->ChkScale->text()},
                               {13, form->ChkNote1->text()},
                               {14, form->ChkNote2->text()},
                               {15, form->BoxImageScale->title()},
                               {16, form->RbMaximize->text()},
                               {17, form->RbScale->text()},
                               {18, form->BoxPrintAttr->title()},
                               {22, form->LbPageBorder->text()},
                               {23, form->BoxPrintMethod->title()},
                               {24, form->RbMethodVector->text()},
                               {25, form->RbMethodBitmap->text()},
                               {26, form->ChkMultiPage->text()},
                               {27, form->ChkCropmarks->text()},
                               {29, form->ChkCenterHorz->text()},
                               {30, form->ChkCenterVert->text()},
                               {31, form->ChkScaleTextGrid->text()},
                               {32, form->BoxPrintRange->title()},
                               {33, form->RbRangeAll->text()},
                               {34, form->RbRangePages->text()},
                               {35, form->LbPrintRangeHint->text()},
                               {40, form->ChkPrintArea->text()}});
}

}  // namespace
}  // namespace mirvale_test
