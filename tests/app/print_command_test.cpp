// The Print command's jobs from the print dialog into PDF files, read back with the
// poppler tools.

#include <gtest/gtest.h>
#include "tests/test_time.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include "app_test_support.h"
#include "core/application_core.h"
#include "core/print_setup.h"
#include "dialogs/print_form.h"
#include "drawing/qt_text.h"
#include "project/project.h"

namespace {

QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

class PrintCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Tool("pdftotext").isEmpty()) << "poppler-utils are part of the set-up";
        run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        window = run->window.get();
        ASSERT_TRUE(window->OpenProjectFile(apptest::SampleProject(), true));
        folder = QString::fromStdString(apptest::NewFolder("print"));
        form = window->PrintForm();
        form->Printer().setOutputFormat(QPrinter::PdfFormat);
        form->Printer().setPageSize(QPageSize(QPageSize::A4));
        form->FormShow();
    }

    QString PrintTo(const QString& name)
    {
        const QString pdf = folder + QLatin1Char('/') + name;
        form->Printer().setOutputFileName(pdf);
        EXPECT_TRUE(window->PrintFromDialog(*form));
        return pdf;
    }
    static int Pages(const QString& pdf)
    {
        QFile file(pdf);
        file.open(QIODevice::ReadOnly);
        const QString text = QString::fromLatin1(file.readAll());
        return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    }
    static QString Text(const QString& pdf)
    {
        QProcess process;
        process.start(Tool("pdftotext"), {pdf, QStringLiteral("-")});
        process.waitForFinished(testtime::Scaled(20000));
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // Every page rendered by pdftoppm holds something besides white paper.
    void ExpectNoBlankPage(const QString& pdf, int pages)
    {
        const QString prefix = pdf + QStringLiteral("-page");
        QProcess process;
        process.start(Tool("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), pdf, prefix});
        ASSERT_TRUE(process.waitForFinished(testtime::Scaled(20000)));
        const QStringList rendered =
            QDir(folder).entryList({QFileInfo(prefix).fileName() + QStringLiteral("*.png")}, QDir::Files, QDir::Name);
        ASSERT_EQ(rendered.size(), pages);
        for (const QString& name : rendered) {
            const QImage image(folder + QLatin1Char('/') + name);
            bool marked = false;
            for (int y = 0; y < image.height() && !marked; ++y)
                for (int x = 0; x < image.width() && !marked; ++x)
                    marked = (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
            EXPECT_TRUE(marked) << name.toStdString();
        }
    }

    std::unique_ptr<apptest::CStartedWindow> run;
    TFormPrint* form = nullptr;
    TForm1* window = nullptr;
    QString folder;
};

TEST_F(PrintCommand, MaximizedSampleIsOnePageWithTitleAndScale)
{
    const QString pdf = PrintTo(QStringLiteral("one.pdf"));
    EXPECT_EQ(Pages(pdf), 1);
    const QString text = Text(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("sample"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 : "))) << text.toStdString();
    ExpectNoBlankPage(pdf, 1);
}

// Print as the command runs it: the dialog shown, the PDF file named and OK pressed.
bool PrintThroughTheDialog(TForm1& window, const QString& pdf)
{
    bool pressed = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = dynamic_cast<TFormPrint*>(QApplication::activeModalWidget())) {
            dialog->EdPdfFile->setText(pdf);
            dialog->BtnOK->click();
            pressed = true;
        }
    });
    const int result = window.Print1Click();
    return pressed && result == kPlPrintResultPrint && QFile::exists(pdf);
}

// The dialog stores its choices in the project: new ones change it, and Save then saves
// it; printed again with the same choices it stays as saved.
TEST_F(PrintCommand, NewPrintChoicesChangeTheProjectAndSaveFollows)
{
    const std::string copy = folder.toStdString() + "/sample.mvp";
    apptest::CopyFile(apptest::SampleProject(), copy);
    ASSERT_TRUE(window->OpenProjectFile(PlText(folder + QStringLiteral("/sample.mvp")), false));
    auto* save = window->findChild<QAction*>(QStringLiteral("ProjectSave1"));
    ASSERT_NE(save, nullptr);
    ASSERT_FALSE(window->Core().m_project.IsModified());
    EXPECT_FALSE(save->isEnabled());

    ASSERT_TRUE(PrintThroughTheDialog(*window, folder + QStringLiteral("/first.pdf")));
    EXPECT_TRUE(window->Core().m_project.IsModified()) << "the print choices are new to the sample";
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("*]"))) << window->windowTitle().toStdString();
    EXPECT_TRUE(save->isEnabled());
    save->trigger();
    EXPECT_FALSE(window->Core().m_project.IsModified());
    EXPECT_FALSE(save->isEnabled());
    CPlProject saved;
    ASSERT_TRUE(saved.Load(PlText(QString::fromStdString(copy))));
    EXPECT_EQ(saved.PrintSetup, window->Core().m_project.PrintSetup);
    EXPECT_FALSE(saved.PrintSetup.IsEmpty());
    saved.DeleteTempFolder();

    ASSERT_TRUE(PrintThroughTheDialog(*window, folder + QStringLiteral("/again.pdf")));
    EXPECT_FALSE(window->Core().m_project.IsModified()) << "the same choices change nothing";
    EXPECT_FALSE(save->isEnabled());
}

TEST_F(PrintCommand, PageRangePrintsOnlyTheChosenPagesOfFour)
{
    // Landscape paper has the sample's proportions.
    form->CbOrientation->setCurrentIndex(1);
    form->ChkMultiPage->setChecked(true);
    form->ChkMultiPageClick();
    form->RbScale->setChecked(true);
    // The first scale that spreads the sample over two pages each way.
    bool found = false;
    for (int scale = 10; scale <= 200 && !found; ++scale) {
        form->EdPrintInScale->setText(QString::number(scale));
        found = form->PreviewGrid().across == 2 && form->PreviewGrid().down == 2;
    }
    ASSERT_TRUE(found);
    form->EdPrintRange->setText(QStringLiteral("2,4"));
    ASSERT_TRUE(form->RbRangePages->isChecked());
    const QString pdf = PrintTo(QStringLiteral("pages.pdf"));
    EXPECT_EQ(Pages(pdf), 2);
    ExpectNoBlankPage(pdf, 2);
}

// Leaving the print-area frame accepted stores the area with the project's print
// choices and brings the dialog back; discarded, the stored area stays.
TEST_F(PrintCommand, AcceptedPrintAreaIsStoredAndTheDialogReturns)
{
    const CPlDRect area{30, 20, 230, 120};
    int shown = 0;
    auto closeWhenShown = [&shown] {
        QTimer::singleShot(0, [&shown] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++shown;
                dialog->done(kPlPrintResultCancel);
            }
        });
    };
    ASSERT_TRUE(window->printAreaEdited);
    window->printAreaEdited(&area);
    // The dialog comes back through the event loop: the first timer runs Print1Click,
    // whose modal loop then runs the one that closes it.
    QTimer::singleShot(0, closeWhenShown);
    for (int i = 0; i < 20 && shown == 0; ++i)
        QApplication::processEvents();
    EXPECT_EQ(shown, 1);
    SPlPrintSetup stored;
    ASSERT_TRUE(ReadPrintSetup(window->Core().m_project.PrintSetup, stored));
    EXPECT_DOUBLE_EQ(stored.printArea.left, 30);
    EXPECT_DOUBLE_EQ(stored.printArea.top, 20);
    EXPECT_DOUBLE_EQ(stored.printArea.right, 230);
    EXPECT_DOUBLE_EQ(stored.printArea.bottom, 120);

    window->printAreaEdited(nullptr);
    QTimer::singleShot(0, closeWhenShown);
    for (int i = 0; i < 20 && shown == 1; ++i)
        QApplication::processEvents();
    EXPECT_EQ(shown, 2);
    ASSERT_TRUE(ReadPrintSetup(window->Core().m_project.PrintSetup, stored));
    EXPECT_DOUBLE_EQ(stored.printArea.right, 230);
}

TEST_F(PrintCommand, BitmapMethodPutsOnePictureWithTitleScaleBarAndNotesOnOnePage)
{
    form->RbMethodBitmap->click();
    form->ChkNote1->setChecked(true);
    form->EdNote1->setText(QStringLiteral("north wall"));
    form->ChkNote2->setChecked(true);
    form->EdNote2->setText(QStringLiteral("second note"));
    const QString pdf = PrintTo(QStringLiteral("bitmap.pdf"));
    EXPECT_EQ(Pages(pdf), 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("/Subtype /Image")) << "the plan goes as one picture";
    const QString text = Text(pdf);
    for (const char* expected : {"sample", "1 : ", "north wall", "second note"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << " in " << text.toStdString();
    // The grid-size text: a whole number of grid steps in the project's unit.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\d+ \\S+; 1 : ")))) << text.toStdString();
    ExpectNoBlankPage(pdf, 1);
}

TEST_F(PrintCommand, BitmapMethodFailureIsToldAndLeavesNoFile)
{
    form->RbMethodBitmap->click();
    const QString pdf = folder + QStringLiteral("/missing/bitmap.pdf");
    form->Printer().setOutputFileName(pdf);
    run->boxes.clear();
    EXPECT_FALSE(window->PrintFromDialog(*form));
    EXPECT_EQ(run->boxes.size(), 1u) << "the failure is told";
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".part")));
}

// The resolution the plan's picture is printed at, from pdfimages: the lower it is, the
// larger the picture on the page.
double PictureResolution(const QString& pdf)
{
    QProcess process;
    process.start(Tool("pdfimages"), {QStringLiteral("-list"), pdf});
    process.waitForFinished(testtime::Scaled(20000));
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The columns: page num type width height color comp bpc enc interp object ID x-ppi ...
    for (const QString& line : lines) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        bool number = false;
        if (columns.size() > 12 && columns[0].toInt(&number) == 1 && number)
            return columns[12].toDouble();
    }
    return 0.0;
}

// A picture print with a scale field that is no number, or 0, fits the page as the
// maximized scale does; a small scale that fits gives a smaller picture.
TEST_F(PrintCommand, BitmapMethodScaleThatIsNoNumberFitsThePage)
{
    ASSERT_FALSE(Tool("pdfimages").isEmpty());
    form->RbMethodBitmap->click();
    form->RbMaximize->setChecked(true);
    form->UpdatePreview();
    const double fitted = PictureResolution(PrintTo(QStringLiteral("fitted.pdf")));
    ASSERT_GT(fitted, 0.0);
    form->RbScale->setChecked(true);
    for (const char* field : {"0", "abc"}) {
        SCOPED_TRACE(field);
        form->EdPrintInScale->setText(QString::fromLatin1(field));
        form->UpdatePreview();
        EXPECT_NEAR(PictureResolution(PrintTo(QStringLiteral("scale-%1.pdf").arg(QLatin1String(field)))), fitted,
                    fitted * 0.01);
    }
    form->EdPrintInScale->setText(QStringLiteral("%1").arg(form->Calculator().Layout.resultScale * 4));
    form->UpdatePreview();
    EXPECT_GT(PictureResolution(PrintTo(QStringLiteral("smaller.pdf"))), fitted * 2);
}

}  // namespace
