#include <cmath>
#include <string>

#include "core/print_image_size.h"
#include "core/print_setup.h"
#include "core/print_size_calculator.h"
#include "tests/core/core_test_support.h"

namespace mirvale_test {
namespace {

// A4 at 600 dpi with a 100 px offset on every side.
SPlPrintLayoutInput A4Input()
{
    SPlPrintLayoutInput in;
    in.pageWidth = 4760;
    in.pageHeight = 6815;
    in.dpiX = 600;
    in.dpiY = 600;
    in.offsetX = 100;
    in.offsetY = 100;
    in.unprintableRight = 100;
    in.unprintableBottom = 100;
    in.pageBorder = 1.5;
    in.noteLineHeight = 60;
    in.titleLineHeight = 100;
    in.drawingWidth = 1000;
    in.drawingHeight = 800;
    in.realWidthCm = 1000;
    return in;
}

TEST(PrintLayout, BorderCountsFromThePaperEdgeInWholeOrRealPixels)
{
    SPlPrintLayout whole;
    SPlPrintLayout real;
    ASSERT_TRUE(ComputePrintLayout(A4Input(), true, true, whole));
    ASSERT_TRUE(ComputePrintLayout(A4Input(), false, false, real));
    // 600 × 1.5 / 2.54 = 354.33 px of border, less the 100 px the printer cannot reach.
    EXPECT_EQ(whole.marginLeft, 254);
    EXPECT_EQ(whole.marginsX, 508);
    EXPECT_NEAR(real.marginLeft, 254.33, 0.005);
    EXPECT_NEAR(real.marginTop + 100, 354.33, 0.005);
}

TEST(PrintLayout, BorderOfMoreThanAThirdOfThePageFallsBackToTheSavedOne)
{
    CPlOptions& options = *CPlOptions::GetInstance();
    const int saved = options.PageBorder;
    options.PageBorder = 100;
    SPlPrintLayoutInput in = A4Input();
    in.pageBorder = 10;  // 2362 px, more than a third of 4760
    in.pageHeight = 8000;
    SPlPrintLayout out;
    ComputePrintLayout(in, true, true, out);
    EXPECT_EQ(out.marginLeft, 236 - 100);
    // The height has room for it.
    EXPECT_EQ(out.marginTop, 2362 - 100);
    options.PageBorder = saved;
}

TEST(PrintLayout, TitleLineMovesTheOriginByOneAndAHalfLines)
{
    SPlPrintLayoutInput in = A4Input();
    in.centerVert = false;
    SPlPrintLayout without;
    ComputePrintLayout(in, true, true, without);
    in.title = true;
    SPlPrintLayout with;
    ComputePrintLayout(in, true, true, with);
    EXPECT_EQ(with.originY - without.originY, 150);
}

TEST(PrintLayout, ScaleBarAndBothNotesTakeFourAndAHalfNoteLines)
{
    SPlPrintLayoutInput in = A4Input();
    in.drawingWidth = 10;  // the height limits the scale
    in.drawingHeight = 1000;
    SPlPrintLayout plain;
    ComputePrintLayout(in, false, false, plain);
    in.drawScale = true;
    in.note1 = true;
    in.note2 = true;
    SPlPrintLayout texts;
    ComputePrintLayout(in, false, false, texts);
    EXPECT_NEAR((plain.scale - texts.scale) * in.drawingHeight, 4.5 * in.noteLineHeight, 1e-6);
}

TEST(PrintLayout, MaximizeCentresInTheFreeWidthAndGivesTheScaleOfTheRealWidth)
{
    SPlPrintLayoutInput in = A4Input();
    in.drawingWidth = 100;
    in.drawingHeight = 1000;
    in.centerHorz = true;
    SPlPrintLayout out;
    ASSERT_TRUE(ComputePrintLayout(in, false, false, out));
    const double printed = in.drawingWidth * out.scale;
    EXPECT_NEAR(out.resultScale, in.realWidthCm / (printed / (600 / 2.54)), 1e-9);
    EXPECT_EQ(out.originX, static_cast<int>(254 + (4760 - out.marginsX - printed) / 2));
}

TEST(PrintLayout, RequestedScaleBelowAHundredthActsAsOne)
{
    CPlPrintSizeCalculator print;
    print.RequestedScale = 0.005;
    CPlProject project;
    print.Calculate(project);
    EXPECT_DOUBLE_EQ(print.RequestedScale, 0.01);

    CPrintSizeCalculator dialog;
    dialog.RequestedScale = 0.005;
    dialog.FontsCreated = true;
    class NoPrinter : public IPlPrinterReader {
        bool HasPrinter() override { return false; }
        void PageSize(int&, int&) override { }
        bool ReadMetrics(SPlPrinterMetrics&) override { return false; }
        int LineHeight(const CPlFont&, int) override { return 0; }
    } none;
    dialog.Calculate(none, CPlPrintConfig(), false, project, CPlFont(), CPlFont());
    EXPECT_DOUBLE_EQ(dialog.RequestedScale, 0.01);
}

TEST(PrintLayout, ScaleOverTwoPageWidthsGivesThreeColumnsNumberedRowByRow)
{
    SPlPrintLayoutInput in = A4Input();
    in.multiPage = true;
    const double content = in.pageWidth - 2 * 254.33;
    // A drawing 2.3 page contents wide at 1 : 10.
    in.requestedScale = 10;
    in.drawingWidth = 1000.0;
    in.realWidthCm = 2.3 * content / (600 / 2.54) * 10;
    SPlPrintLayout out;
    ASSERT_TRUE(ComputePrintLayout(in, false, false, out));
    EXPECT_TRUE(out.multiPage);
    EXPECT_EQ(out.pagesAcross, 3);
    const SPlPageWindow fifth = PageWindow(4, out.pagesAcross, in.pageWidth, in.pageHeight, out.marginsX, out.marginsY);
    EXPECT_EQ(fifth.column, 1);
    EXPECT_EQ(fifth.row, 1);
    // Neighbouring pages continue where the content of the one before ends.
    EXPECT_NEAR(fifth.shiftX, in.pageWidth - out.marginsX, 1e-9);
    EXPECT_NEAR(fifth.shiftY, in.pageHeight - out.marginsY, 1e-9);
    EXPECT_EQ(out.totalWidth, static_cast<int>(3 * in.pageWidth - 2 * out.marginsX));
}

TEST(PrintLayout, TooLargeWithoutMultiPageFailsAtOnceOrAfterTheLayout)
{
    SPlPrintLayoutInput in = A4Input();
    in.requestedScale = 1;  // 1000 cm at 1 : 1 is far wider than the page
    SPlPrintLayout whole;
    whole.totalWidth = -7;  // from an earlier calculation
    EXPECT_FALSE(ComputePrintLayout(in, true, true, whole));
    EXPECT_EQ(whole.totalWidth, -7);
    SPlPrintLayout real;
    EXPECT_FALSE(ComputePrintLayout(in, false, false, real));
    EXPECT_EQ(real.totalWidth, 4760);
    EXPECT_EQ(real.pagesAcross, 1);
    EXPECT_NEAR(real.scale, (4760 - real.marginsX) / 1000.0, 1e-9);
}

TEST(PrintLayout, DrawingWithoutSizeIsNotLaidOut)
{
    SPlPrintLayoutInput in = A4Input();
    in.drawingHeight = 0;
    SPlPrintLayout out;
    EXPECT_FALSE(ComputePrintLayout(in, false, false, out));
}

TEST(PrintLayout, HeaderFooterMarginsWidenTheBorderOnlyWhenInUse)
{
    SPlPrintLayoutInput in = A4Input();
    in.layoutMargins[1] = 40;  // mm: 944.88 px from the paper's top
    SPlPrintLayout unused;
    ComputePrintLayout(in, true, true, unused);
    EXPECT_EQ(unused.marginTop, 254);
    in.layoutInUse = true;
    SPlPrintLayout used;
    ComputePrintLayout(in, true, true, used);
    EXPECT_EQ(used.marginTop, 844);
    EXPECT_EQ(used.marginLeft, 254);
}

class PrintCalculators : public CoreTest {
protected:
    std::string LayoutFile(bool withPageArea)
    {
        CPlProject layout;
        layout.SetUnit(kPlUnitMm);
        layout.Width = 210;
        layout.Height = 297;
        if (withPageArea) {
            CPlPart& area = *layout.GetCurrentFloor()->AddPart(nullptr, true);
            area.Type = EPlPartType::PageArea;
            area.PosX = 10;
            area.PosY = 40;
            area.Width = 190;
            area.Height = 217;
            area.Present = true;
        }
        const std::string path = root.Path() + (withPageArea ? "/layout.mvp" : "/empty.mvp");
        EXPECT_TRUE(layout.Save(Wide(path), true));
        return path;
    }
};

TEST_F(PrintCalculators, LayoutMarginsComeFromItsFirstPageArea)
{
    double margins[4] = {1, 2, 3, 4};
    CPlDRect area(5, 6, 7, 8);
    ASSERT_TRUE(ReadPageLayoutMargins(Wide(LayoutFile(true)), margins, area));
    EXPECT_NEAR(margins[0], 10, 1e-9);
    EXPECT_NEAR(margins[1], 40, 1e-9);
    EXPECT_NEAR(margins[2], 10, 1e-9);
    EXPECT_NEAR(margins[3], 40, 1e-9);
    EXPECT_NEAR(area.left, 10, 1e-9);
    EXPECT_NEAR(area.top, 40, 1e-9);
    EXPECT_NEAR(area.right, 200, 1e-9);
    EXPECT_NEAR(area.bottom, 257, 1e-9);

    double kept[4] = {1, 2, 3, 4};
    CPlDRect keptArea(5, 6, 7, 8);
    for (const CPlStringW& file : {Wide(LayoutFile(false)), CPlStringW(), Wide(root.Path() + "/missing.mvp")}) {
        EXPECT_FALSE(ReadPageLayoutMargins(file, kept, keptArea));
        EXPECT_EQ(kept[0], 1);
        EXPECT_EQ(kept[3], 4);
        EXPECT_EQ(keptArea.left, 5);
        EXPECT_EQ(keptArea.bottom, 8);
    }
}

class FakePrinter : public IPlPrinterReader {
public:
    bool present = true;
    int width = 4760;
    int height = 6815;
    bool device = true;
    int reads = 0;
    bool HasPrinter() override { return present; }
    void PageSize(int& w, int& h) override
    {
        w = width;
        h = height;
    }
    bool ReadMetrics(SPlPrinterMetrics& m) override
    {
        ++reads;
        m = {width, height, 600, 600, 100, 100, width + 200, height + 200, false, false};
        return device;
    }
    int LineHeight(const CPlFont& font, int dpi) override { return static_cast<int>(font.Size * dpi / 72); }
};

TEST_F(PrintCalculators, DialogCalculatorReadsThePrinterOnceUntilFontsAreReleased)
{
    core->m_project.Width = 500;
    core->m_project.Height = 400;
    CPrintSizeCalculator calc;
    calc.PageBorder = 1.5;
    calc.ComputeImageSize(core->m_project, 2.0);
    EXPECT_EQ(calc.ImageWidth, 1240);
    EXPECT_EQ(calc.ImageHeight, 1040);
    FakePrinter printer;
    ASSERT_TRUE(calc.Calculate(printer, CPlPrintConfig(), false, core->m_project, CPlFont(), CPlFont()));
    ASSERT_TRUE(calc.Calculate(printer, CPlPrintConfig(), false, core->m_project, CPlFont(), CPlFont()));
    EXPECT_EQ(printer.reads, 1);
    EXPECT_EQ(calc.UnprintableRight, 100);
    EXPECT_EQ(calc.NoteLineHeight, 91);
    EXPECT_EQ(calc.Layout.marginLeft, 254);
    calc.ReleaseFonts();
    calc.Calculate(printer, CPlPrintConfig(), false, core->m_project, CPlFont(), CPlFont());
    EXPECT_EQ(printer.reads, 2);

    // A page area reaching past the printable area does not fit.
    calc.PageAreaRect = CPlDRect(10, 40, 200, 257);
    EXPECT_FALSE(calc.LayoutExceedsPage());
    calc.PageAreaRect.right = 210;  // 4960 px from the paper's edge, beyond 4760 + 100
    EXPECT_TRUE(calc.LayoutExceedsPage());
}

TEST_F(PrintCalculators, PrinterProblemsAreReportedUnderPrint)
{
    struct Case {
        bool present;
        int width;
        bool device;
        std::string text;
    };
    const Case cases[] = {
        {false, 4760, true, "Printer is NULL"},
        {true, 0, true, "Page size is null"},
        {true, 4760, false, "Print DC is NULL. Please report this error."},
    };
    for (const Case& c : cases) {
        helper.boxes.clear();
        FakePrinter printer;
        printer.present = c.present;
        printer.width = c.width;
        printer.device = c.device;
        CPrintSizeCalculator calc;
        EXPECT_FALSE(calc.Calculate(printer, CPlPrintConfig(), false, core->m_project, CPlFont(), CPlFont()));
        ASSERT_EQ(helper.boxes.size(), 1u) << c.text;
        EXPECT_EQ(helper.boxes[0].text, c.text);
        EXPECT_EQ(helper.boxes[0].caption, "Print");
        EXPECT_FALSE(calc.FontsCreated);
    }
}

TEST_F(PrintCalculators, PrintJobTakesTheProjectDrawingAndSwitchesEmptyTextsOff)
{
    core->m_project.Width = 500;
    core->m_project.Height = 300;
    core->m_project.PrintTitleFont = u"Arial|17|1|0|1";
    CPlPrintSizeCalculator print;
    print.PageWidth = 4760;
    print.PageHeight = 6815;
    print.DpiX = print.DpiY = 600;
    print.OffsetX = print.OffsetY = print.UnprintableRight = print.UnprintableBottom = 100;
    print.NoteLineHeight = 60;
    print.Title = true;
    print.Note1 = true;
    print.Note1Text = u"Note";
    print.PrepareDrawing(core->m_project);
    EXPECT_DOUBLE_EQ(print.DrawingWidth, 620);
    EXPECT_DOUBLE_EQ(print.DrawingHeight, 420);
    EXPECT_EQ(print.TitleFont.Face, u"Arial");
    EXPECT_TRUE(print.TitleFont.Bold);
    ASSERT_TRUE(print.Calculate(core->m_project));
    EXPECT_FALSE(print.Title);
    EXPECT_TRUE(print.Note1);

    print.PrintAreaInUse = true;
    print.PrintArea = CPlDRect(0, 0, 100, 50);
    print.PrepareDrawing(core->m_project);
    EXPECT_DOUBLE_EQ(print.DrawingWidth, 100);
    EXPECT_DOUBLE_EQ(print.GetDrawingBounds(core->m_project).bottom, 50);
    print.PrintArea = CPlDRect(0, 0, 0, 50);  // empty: the whole drawing
    EXPECT_DOUBLE_EQ(print.GetDrawingBounds(core->m_project).left, -60);
}

TEST(PrintSetupLine, DefaultsWriteTheFirstShowingsLine)
{
    EXPECT_EQ(WritePrintSetup(SPlPrintSetup()), u"101010150|-1|1111110|0|0|0|0|0|");
    SPlPrintSetup setup;
    setup.portrait = false;
    setup.multiPage = true;
    setup.method = 1;
    setup.pageBorder = 225;
    setup.scale = 50.5;
    setup.printArea = CPlDRect(-1.5, 2, 300, 400.25);
    setup.printAreaChecked = true;
    const CPlStringW line = WritePrintSetup(setup);
    EXPECT_EQ(line, u"011011225|50.5|1111110|-1.5|2|300|400.25|1|");
    SPlPrintSetup read;
    ASSERT_TRUE(ReadPrintSetup(line, read));
    EXPECT_EQ(WritePrintSetup(read), line);
}

TEST(PrintSetupLine, ReadingKeepsWhatTheTextLacks)
{
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    };
    const Case cases[] = {
        // A method digit other than 0 or 1 is the vector method.
        {u"011017300|-1|1111110|0|0|0|0|0|", u"011010300|-1|1111110|0|0|0|0|0|"},
        // A first token under six characters counts as absent.
        {u"0110|25|0000000|1|2|3|4|1|", u"101010150|25|0000000|1|2|3|4|1|"},
        // No border digits, or none that read as a number: 100.
        {u"010101|-1|1111110|", u"010101100|-1|1111110|0|0|0|0|0|"},
        {u"010101x|-1|1111110|", u"010101100|-1|1111110|0|0|0|0|0|"},
        // Short flag tokens set what they hold; other numbers fall back.
        {u"101010150|abc|0101|z|0|0|0|", u"101010150|-1|0101110|0|0|0|0|0|"},
        {u"101010150|0|1111110|0|0|0|0|1x|", u"101010150|0|1111110|0|0|0|0|1|"},
    };
    for (const Case& c : cases) {
        SPlPrintSetup setup;
        ASSERT_TRUE(ReadPrintSetup(c.text, setup)) << Narrow(c.text);
        EXPECT_EQ(WritePrintSetup(setup), CPlStringW(c.expected)) << Narrow(c.text);
    }
    SPlPrintSetup untouched;
    untouched.pageBorder = 7;
    EXPECT_FALSE(ReadPrintSetup(u"0000000", untouched));
    EXPECT_EQ(untouched.pageBorder, 7);
}

TEST(PrintSetupLine, PageRangesSelectListedPagesAndSpans)
{
    struct Case {
        const char16_t* range;
        std::string selected;  // pages 1..14 as '1' and '0'
    };
    const Case cases[] = {
        {u"1,3,5-12", "10101111111100"}, {u"-4", "11110000000000"},      {u"7-", "00000010000000"},
        {u"3-1", "10100000000000"},      {u" 2 - 3 ", "01100000000000"}, {u"", "11111111111111"},
        {u"  ", "11111111111111"},       {u"abc", "00000000000000"},     {u"99999999999999999999,2", "01000000000000"},
    };
    for (const Case& c : cases) {
        std::string got;
        for (int page = 1; page <= 14; ++page)
            got += IsPageInRange(c.range, page) ? '1' : '0';
        EXPECT_EQ(got, c.selected) << Narrow(c.range);
    }
}

}  // namespace
}  // namespace mirvale_test
