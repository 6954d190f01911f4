#include <QImage>

#include <memory>
#include <string>

#include "core/print_size_calculator.h"
#include "drawing/device_context.h"
#include "tests/core/core_test_support.h"
#include "tests/drawing/recording_dc.h"

namespace mirvale_test {
namespace {

constexpr int kDpi = 600;
// The content of a sheet runs from (150, 150) to (800, 1200) of its printable area.
constexpr int kPaperWidth = 950;
constexpr int kPaperHeight = 1350;

class PrintedPage : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        CPlOptions::GetInstance()->ShowGrid = false;
        page.DpiX = kDpi;
        page.DpiY = kDpi;
        // 2.5 pixels per plan unit: 620 × 420 units of plan and margins.
        page.PrepareDrawing(core->m_project);
        page.Scale = 2.5;
        page.PageWidth = kPaperWidth;
        page.PageHeight = kPaperHeight;
        page.MarginLeft = page.MarginTop = page.MarginRight = page.MarginBottom = 150;
        page.MarginsX = page.MarginsY = 300;
        page.DrawingWidthPx = kPaperWidth;
        page.OriginX = 150;
        page.OriginY = 200;
        page.NoteLineHeight = 40;
        page.CropMarks = false;
        page.DrawScale = false;
        page.GridSizeText = false;
        page.ScaleText = false;
        page.Title = false;
    }

    // The sheet on white paper of the sheet's size at 600 dots per inch.
    QImage PaintSheet(int sheet)
    {
        QImage image(kPaperWidth, kPaperHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(static_cast<int>(kDpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(static_cast<int>(kDpi / 0.0254 + 0.5));
        {
            CPlDeviceContext device(&image);
            std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, false, PrintInGrey()));
            core->PaintPrintedPage(*dc, sheet, page);
        }
        return image;
    }

    static bool IsBlack(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0; }

    CPlPrintSizeCalculator page;
};

TEST_F(PrintedPage, CropMarksReachFiveMillimetresBothWaysOnlyBetweenSheets)
{
    page.CropMarks = true;
    page.PagesAcross = 2;
    page.MultiPage = true;
    const QImage first = PaintSheet(0);
    const QImage second = PaintSheet(1);
    // 600 × 5 / 25.4 = 118 pixels either side of each corner.
    for (int y = 150 - 118; y <= 150 + 118; ++y) {
        EXPECT_TRUE(IsBlack(first, 800, y)) << y;
        EXPECT_TRUE(IsBlack(second, 150, y)) << y;
    }
    for (int y = 1200 - 118; y <= 1200 + 118; ++y) {
        EXPECT_TRUE(IsBlack(first, 800, y)) << y;
        EXPECT_TRUE(IsBlack(second, 150, y)) << y;
    }
    EXPECT_FALSE(IsBlack(first, 800, 150 - 119));
    EXPECT_FALSE(IsBlack(first, 800, 150 + 119));
    EXPECT_FALSE(IsBlack(second, 150, 150 - 119));
    // No neighbour above, below or to the left of the first sheet, none to the right of
    // the second.
    EXPECT_FALSE(IsBlack(first, 150, 100));
    EXPECT_FALSE(IsBlack(first, 300, 150));
    EXPECT_FALSE(IsBlack(second, 800, 100));
    EXPECT_FALSE(IsBlack(second, 300, 150));
}

// A printer of 600 by 300 dots per inch: the marks along a sheet's top and bottom are
// 5 mm in the horizontal resolution, those along its sides 5 mm in the vertical one.
TEST_F(PrintedPage, CropMarksTakeTheResolutionAlongThem)
{
    page.CropMarks = true;
    page.PagesAcross = 2;
    page.PagesDown = 2;
    page.MultiPage = true;
    page.DpiY = 300;
    const QImage first = PaintSheet(0);
    // The right side's mark at the top corner (800, 150): 300 × 5 / 25.4 = 59 pixels.
    EXPECT_TRUE(IsBlack(first, 800, 150 - 59));
    EXPECT_TRUE(IsBlack(first, 800, 150 + 59));
    EXPECT_FALSE(IsBlack(first, 800, 150 - 60));
    EXPECT_FALSE(IsBlack(first, 800, 150 + 60));
    // The bottom's mark at the left corner (150, 1200): 600 × 5 / 25.4 = 118 pixels.
    EXPECT_TRUE(IsBlack(first, 150 - 118, 1200));
    EXPECT_TRUE(IsBlack(first, 150 + 118, 1200));
    EXPECT_FALSE(IsBlack(first, 150 - 119, 1200));
    EXPECT_FALSE(IsBlack(first, 150 + 119, 1200));
}

TEST_F(PrintedPage, SingleSheetGetsNoCropMarks)
{
    page.CropMarks = true;
    const QImage sheet = PaintSheet(0);
    for (int y = 20; y < 150; ++y) {
        EXPECT_FALSE(IsBlack(sheet, 150, y)) << y;
        EXPECT_FALSE(IsBlack(sheet, 800, y)) << y;
    }
}

TEST_F(PrintedPage, BlackAndWhiteJobDrawsEverySheetGrey)
{
    const int index = AddObject(EPlPartType::Rectangle, 100, 50, 250, 100);
    Floor().Parts[index].AppearFill.color = 0x0000FF;
    Floor().Parts[index].LineColor = 0x00FF00;
    page.PagesAcross = 2;
    page.MultiPage = true;
    auto coloured = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                    return true;
            }
        }
        return false;
    };
    page.PrintInColor = true;
    SetPrintInGrey(false);
    EXPECT_TRUE(coloured(PaintSheet(0)));
    EXPECT_TRUE(coloured(PaintSheet(1)));

    page.PrintInColor = false;
    SetPrintInGrey(false);
    // The first sheet's context was made before the job said black and white.
    EXPECT_FALSE(coloured(PaintSheet(0)));
    EXPECT_FALSE(coloured(PaintSheet(1)));
    SetPrintInGrey(false);
}

TEST_F(PrintedPage, NeighbouringSheetsContinueTheCanvasWithoutGapOrOverlap)
{
    const int index = AddObject(EPlPartType::Rectangle, 100, 50, 250, 100);
    Floor().Parts[index].AppearFill.color = 0x0000FF;
    page.PagesAcross = 2;
    page.PagesDown = 2;
    page.MultiPage = true;
    const QImage sheets[2][2] = {{PaintSheet(0), PaintSheet(1)}, {PaintSheet(2), PaintSheet(3)}};
    // The same canvas on one sheet as large as four contents.
    page.PagesAcross = 1;
    page.PagesDown = 1;
    page.PageWidth = kPaperWidth + 650;
    page.PageHeight = kPaperHeight + 1050;
    QImage whole(page.PageWidth, page.PageHeight, QImage::Format_RGB32);
    whole.fill(Qt::white);
    {
        CPlDeviceContext device(&whole);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, false, PrintInGrey()));
        core->PaintPrintedPage(*dc, 0, page);
    }
    int differences = 0;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            for (int y = 150; y < 1200; y += 3) {
                for (int x = 150; x < 800; x += 3) {
                    if (sheets[row][column].pixel(x, y) != whole.pixel(x + column * 650, y + row * 1050))
                        ++differences;
                }
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

// The scale bar's three lines and its text in the recording context.
class PrintedScaleBar : public PrintedPage {
protected:
    std::vector<std::string> BarLines(CPlRecordingDC& dc)
    {
        dc.ClearCalls();
        core->PaintPrintedPage(dc, 0, page);
        std::vector<std::string> lines;
        const std::vector<std::string>& calls = dc.Calls();
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].rfind("SelectPen(0,1,0x000000,255)", 0) == 0) {
                for (size_t j = i + 1; j < calls.size() && calls[j].rfind("Line(", 0) == 0; ++j)
                    lines.push_back(calls[j]);
            }
        }
        return lines;
    }
    std::string ScaleText(CPlRecordingDC& dc)
    {
        for (const std::string& call : dc.CallsNamed("DrawTextInRect"))
            return call.substr(15, call.find(',') - 15);
        return std::string();
    }
};

TEST_F(PrintedScaleBar, CoversWholeGridStepsOfAtLeastAnInch)
{
    page.DrawScale = true;
    page.GridSizeText = true;
    page.ScaleText = true;
    page.ResultScale = 24.996;
    struct Case {
        double gridSize;
        std::string text;
        int leftPx;
    };
    // 240 plan units make an inch at 2.5 pixels per unit. The bar ends on the grid line at
    // or left of the project's width 500 (origin at 300 pixels); grid 0 steps by 50.
    const Case cases[] = {
        {0.0, "250 cm; 1 : 25", 300 + 250 * 5 / 2 - 0},
        {50.0, "250 cm; 1 : 25", 300 + 250 * 5 / 2},
        {70.0, "280 cm; 1 : 25", 300 + (490 - 280) * 5 / 2},
        {300.0, "300 cm; 1 : 25", 300 + 0},
    };
    for (const Case& c : cases) {
        core->m_project.GridSize = c.gridSize;
        CPlRecordingDC dc;
        const std::vector<std::string> lines = BarLines(dc);
        ASSERT_EQ(lines.size(), 3u) << c.gridSize;
        // Baseline one text line below the plan (200 + 420 × 2.5 + 40 = 1290).
        const int right = c.gridSize == 70.0 ? 300 + 490 * 5 / 2 : c.gridSize == 300.0 ? 300 + 300 * 5 / 2 : 1550;
        EXPECT_EQ(lines[1], "Line(" + std::to_string(c.leftPx) + ",1260," + std::to_string(right) + ",1260)")
            << c.gridSize;
        EXPECT_EQ(lines[0], "Line(" + std::to_string(c.leftPx) + ",1250," + std::to_string(c.leftPx) + ",1270)");
        EXPECT_EQ(ScaleText(dc), c.text) << c.gridSize;
    }
}

TEST_F(PrintedScaleBar, WantedScaleNamesTheRatio)
{
    page.DrawScale = true;
    page.ScaleText = true;
    page.RequestedScale = 50;
    page.ResultScale = 24.996;
    CPlRecordingDC dc;
    BarLines(dc);
    EXPECT_EQ(ScaleText(dc), "1 : 50");
}

TEST_F(PrintedScaleBar, TitleAndNotesTakeTheirLinesBelowThePlan)
{
    page.Title = true;
    page.TitleText = u"Kitchen plan";
    page.VerticalOffset = 10;
    page.TitleLineHeight = 30;
    page.DrawScale = true;
    page.GridSizeText = true;
    page.Note1 = true;
    page.Note1Text = u"First note";
    page.Note2 = true;
    page.Note2Text = u"Second note";
    CPlRecordingDC dc;
    BarLines(dc);
    // Single line, no prefix, ellipsis; the title centred both ways, the notes left.
    const std::vector<std::string> texts = dc.CallsNamed("DrawTextInRect");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "DrawTextInRect(Kitchen plan,150,160,800,190,0x008825,0x000000,0)");
    EXPECT_EQ(texts[1].substr(0, 22), "DrawTextInRect(250 cm,");
    // The scale text ends half a line and two pixels below the baseline at 1290; then a line
    // lower the first note, one and a half lines after it the second.
    EXPECT_NE(texts[1].find(",1312,"), std::string::npos) << texts[1];
    EXPECT_EQ(texts[2], "DrawTextInRect(First note,150,1330,800,1370,0x008820,0x000000,0)");
    EXPECT_EQ(texts[3], "DrawTextInRect(Second note,150,1390,800,1430,0x008820,0x000000,0)");
}

}  // namespace
}  // namespace mirvale_test
