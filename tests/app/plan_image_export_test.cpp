// The plan as a picture file, a clipboard picture and a printout.

#include <gtest/gtest.h>
#include "tests/test_time.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>
#include <filesystem>
#include <set>

#include "app/plan_image_export.h"
#include "app/plan_zoom.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "core/print_size_calculator.h"
#include "foundation/format_settings.h"

namespace {

TEST(ExportZoom, KeepsWithinTheSideAndTheMemoryBudget)
{
    constexpr uint64_t kLots = 16ull << 30;
    const struct {
        bool large;
        double start;
        double extentX;
        double extentY;
        uint64_t memory;
        double zoom;
    } rows[] = {
        {true, 1.0, 620, 420, kLots, 1.0},  // fits as it is
        {true, 1.0, 3000, 3000, kLots, 1.0},  // exactly 3000 a side
        {false, 1.0, 3000, 3000, kLots, 2000.0 / 3000.0},  // 2000 a side; 12 MB within 16 MiB
        {true, 2.0, 6200, 4200, kLots, 3000.0 / 6200.0},  // the longer side decides
        {false, 1.0, 3000, 3000, 32ull << 20, 0.5},  // an 8 MiB budget: down one zoom step
        {true, 1.0, 100000, 100000, 4ull << 20, 0.025 * std::pow(2.0 / 3.0, 4)},  // past the steps
    };
    for (const auto& row : rows) {
        const double zoom = ExportZoom(row.large, row.start, 1.0, row.extentX, row.extentY, row.memory);
        EXPECT_NEAR(zoom, row.zoom, 1e-9) << row.extentX << " " << row.memory;
        const double side = row.large ? 3000 : 2000;
        EXPECT_LE(std::trunc(row.extentX * zoom), side);
        EXPECT_LE(std::trunc(row.extentY * zoom), side);
    }
}

TEST(BitmapScaleBar, WholeGridStepsOfAtLeastAnInchEndingOnAStep)
{
    struct Row {
        double pixelsPerUnit;
        double gridSize;
        double regionLeft, regionRight, projectWidth;
        int x0;
        int length, printedLength, left;
        const char* what;
    };
    // At 600 dpi: an inch is 600 / pixelsPerUnit plan units.
    const Row rows[] = {
        {2.0, 0.0, -100, 900, 800, 100, 300, 600, 1300, "grid 0: steps of 50, the end at the project width"},
        {2.0, 0.5, -100, 900, 800, 100, 300, 600, 1300, "grid below 1: steps of 50"},
        {3.0, 40.0, 0, 500, 800, 0, 200, 600, 840, "the end at the last step left of the region's right"},
        {7.0, 30.0, 10, 1000, 1000, 50, 90, 630, 6280, "rounded up to three steps"},
        {1000.0, 10.0, 0, 100, 100, 0, 10, 10000, 90000, "a unit longer than an inch: one step"},
    };
    for (const Row& row : rows) {
        const SPlBitmapScaleBar bar = BitmapScaleBar(row.pixelsPerUnit, 600, row.gridSize, row.regionLeft,
                                                     row.regionRight, row.projectWidth, row.x0);
        EXPECT_EQ(bar.length, row.length) << row.what;
        EXPECT_EQ(bar.printedLength, row.printedLength) << row.what;
        EXPECT_EQ(bar.left, row.left) << row.what;
    }
}

TEST(BitmapScaleBar, TextGivesTheLengthAndTheTypedOrComputedScale)
{
    CPlFormatSettings settings;
    settings.ThousandSeparator = u',';
    CPlFormatSettings::SetOverride(settings);
    struct Row {
        bool grid, scale;
        const char16_t* field;
        const char16_t* text;
    };
    const Row rows[] = {
        {true, true, u"", u"300 cm; 1 : 1,234.50"},
        {true, true, u"50", u"300 cm; 1 : 50"},
        {false, true, u"", u"1 : 1,234.50"},
        {true, false, u"50", u"300 cm"},
        {false, false, u"50", u""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(BitmapScaleText(row.grid, row.scale, 300, u"cm", row.field, 1234.5), CPlStringW(row.text))
            << &row - rows;
    CPlFormatSettings::ClearOverride();
}

TEST(ExportZoom, FileKindsFollowTheExtensionWhateverItsCase)
{
    const struct {
        const char* path;
        const char* format;
    } rows[] = {{"/a/plan.png", "PNG"},  {"/a/plan.PNG", "PNG"}, {"/a/plan.Jpg", "JPG"}, {"/a/plan.bmp", "BMP"},
                {"/a/plan.tiff", "BMP"}, {"/a/plan", "BMP"},     {"/a.png/plan", "BMP"}};
    for (const auto& row : rows)
        EXPECT_STREQ(ImageFormatForFile(QString::fromLatin1(row.path)), row.format) << row.path;
}

class PlanImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process-wide core may still be in an editing mode of an earlier test.
        if (CPlAppCore::Instance()->ActiveEditor() != nullptr)
            CPlAppCore::Instance()->LeaveSpecialEditor(true);
        run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        window = run->window.get();
        folder = apptest::NewFolder("pictures");
    }

    // The command's answer is checked against `written`.
    std::string SaveAs(const std::string& name, bool written = true)
    {
        const std::string path = folder + "/" + name;
        run->chosen = CPlStringW(QString::fromStdString(path).toStdU16String());
        EXPECT_EQ(window->SaveAsImage1Click(), written) << name;
        return path;
    }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    std::string folder;
};

TEST_F(PlanImage, SavedPicturesTakeTheKindOfTheirExtension)
{
    const struct {
        const char* name;
        std::string magic;
    } rows[] = {
        {"plan.PNG", "\x89PNG"},
        {"plan.jpg", "\xFF\xD8\xFF"},
        {"plan.bmp", "BM"},
        {"plan.picture", "BM"},
    };
    for (const auto& row : rows) {
        const std::string bytes = apptest::ReadAll(SaveAs(row.name));
        EXPECT_EQ(bytes.substr(0, row.magic.size()), row.magic) << row.name;
        QImage read;
        EXPECT_TRUE(read.loadFromData(QByteArray::fromStdString(bytes))) << row.name;
        const CPlProject& project = window->Core().m_project;
        EXPECT_EQ(read.width(), static_cast<int>(project.GetExtentX() * window->GetExportZoom(true))) << row.name;
    }
    EXPECT_EQ(CPlOptions::GetInstance()->LastOpenFolder,
              CPlStringW(QString::fromStdString(folder + "/").toStdU16String()));
    EXPECT_TRUE(run->boxes.empty());
}

TEST_F(PlanImage, AFailedWriteIsToldAndLeavesNoFile)
{
    // A folder that is not there, and a name taken by a folder.
    std::filesystem::create_directories(folder + "/taken/plan.png");
    for (const char* name : {"missing/plan.png", "taken/plan.png"}) {
        run->boxes.clear();
        const std::string path = SaveAs(name, false);
        EXPECT_FALSE(std::filesystem::is_regular_file(path)) << name;
        ASSERT_EQ(run->boxes.size(), 1u) << name;
        EXPECT_NE(QString::fromStdU16String(run->boxes[0].text).indexOf(QString::fromStdString(path)), -1) << name;
    }
    // Nothing of the attempt stays beside the target.
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/taken"))
        EXPECT_EQ(entry.path().filename(), "plan.png");
    EXPECT_TRUE(std::filesystem::is_empty(folder + "/taken/plan.png"));
}

TEST_F(PlanImage, CaptionNamesTheProjectItsSizeAndTheDay)
{
    ASSERT_TRUE(window->OpenProjectFile(apptest::SampleProject(), true));
    EXPECT_EQ(window->ImageCaptionText(QDate(2026, 3, 7)), u"Project: sample (800x500 cm), created: 7.3.2026");

    // The stamp writes along the bottom only when asked for.
    QImage blank(400, 100, QImage::Format_RGB32);
    for (bool on : {false, true}) {
        blank.fill(Qt::white);
        CPlOptions::GetInstance()->ExpAddText = on;
        window->StampImageCaption(blank);
        bool inked = false;
        for (int x = 0; x < blank.width() && !inked; ++x)
            inked = blank.pixel(x, blank.height() - 4) != qRgb(255, 255, 255);
        EXPECT_EQ(inked, on);
        bool top = false;
        for (int x = 0; x < blank.width() && !top; ++x)
            top = blank.pixel(x, 5) != qRgb(255, 255, 255);
        EXPECT_FALSE(top);
    }
}

TEST_F(PlanImage, ClipboardPicturesKeepTwoThousandPixelsASide)
{
    CPlOptions::GetInstance()->ExpIn100 = false;
    window->Core().m_zoom = 20.0;
    window->CopytoClipboard1Click();
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    // 20 times the plan would be over 12000 pixels wide.
    EXPECT_LE(std::max(copied.width(), copied.height()), 2000);
    EXPECT_GE(std::max(copied.width(), copied.height()), 1999);
}

TEST_F(PlanImage, OnlyTheChosenPagesArePrintedWithoutALeadingBreak)
{
    CPlPrintSizeCalculator page;
    page.PagesAcross = 2;
    page.PagesDown = 2;
    page.DpiX = page.DpiY = 300;
    page.PrepareDrawing(window->Core().m_project);
    page.Scale = 1200.0 / 620.0;
    page.PageWidth = 850;
    page.PageHeight = 1150;
    page.MarginLeft = page.MarginTop = page.MarginRight = page.MarginBottom = 50;
    page.MarginsX = page.MarginsY = 100;
    page.OriginX = page.OriginY = 50;
    page.NoteLineHeight = 30;
    const std::string pdf = folder + "/plan.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    const std::set<int> chosen = {2, 4};
    ASSERT_TRUE(window->PrintVector(printer, page, [&](int p) { return chosen.count(p) != 0; }));
    EXPECT_EQ(printer.docName(), QStringLiteral("Mirvale Document"));

    const std::string bytes = apptest::ReadAll(pdf);
    ASSERT_FALSE(bytes.empty());
    const QString text = QString::fromLatin1(QByteArray::fromStdString(bytes));
    const qsizetype pages = text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
    EXPECT_EQ(pages, 2);
    // Where pdftoppm is installed it renders the same pages, one picture each.
    const QString render = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (!render.isEmpty()) {
        QProcess process;
        process.start(render,
                      {QStringLiteral("-r"), QStringLiteral("10"), QStringLiteral("-png"), QString::fromStdString(pdf),
                       QString::fromStdString(folder + "/page")});
        ASSERT_TRUE(process.waitForFinished(testtime::Scaled(20000)));
        const QStringList rendered = QDir(QString::fromStdString(folder)).entryList({QStringLiteral("page*.png")});
        EXPECT_EQ(rendered.size(), 2) << rendered.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_FALSE(std::filesystem::exists(pdf + ".part"));
}

}  // namespace
