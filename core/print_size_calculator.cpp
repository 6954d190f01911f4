#include "core/print_size_calculator.h"

#include <algorithm>
#include <cmath>

#include "document/length_units.h"
#include "project/project.h"
#include "foundation/number_text.h"
#include "foundation/options.h"

namespace {

bool g_printInGrey = false;

double Whole(double value, bool wholePixels)
{
    return wholePixels ? TruncateToInt(value) : value;
}

// Half of a length: integer division for whole pixels.
double Half(double value, bool wholePixels)
{
    return wholePixels ? TruncateToInt(value) / 2 : value / 2.0;
}

int PagesFor(double length, double pageContent)
{
    if (pageContent < 1.0)
        pageContent = 1.0;
    return std::max(TruncateToInt(std::ceil(length / pageContent)), 1);
}

}  // namespace

bool ComputePrintLayout(const SPlPrintLayoutInput& in, bool wholePixels, bool failFast, SPlPrintLayout& out)
{
    out.pagesAcross = 1;
    out.pagesDown = 1;

    double borderX = Whole(in.dpiX * in.pageBorder / 2.54, wholePixels);
    double borderY = Whole(in.dpiY * in.pageBorder / 2.54, wholePixels);
    // A border that leaves too little of the page falls back to the saved one.
    const int savedBorder = CPlOptions::GetInstance()->PageBorder;
    if (3.0 * borderX > in.pageWidth)
        borderX = Whole(in.dpiX * static_cast<double>(savedBorder) / 254.0, wholePixels);
    if (3.0 * borderY > in.pageHeight)
        borderY = Whole(in.dpiY * static_cast<double>(savedBorder) / 254.0, wholePixels);

    // The border counts from the paper's edge, the margins from the printable area's.
    out.marginLeft = std::max(borderX - in.offsetX, 0.0);
    out.marginTop = std::max(borderY - in.offsetY, 0.0);
    out.marginRight = std::max(borderX - in.unprintableRight, 0.0);
    out.marginBottom = std::max(borderY - in.unprintableBottom, 0.0);
    const double* lm = in.layoutMargins;
    if (in.layoutInUse && (lm[0] != 0.0 || lm[1] != 0.0 || lm[2] != 0.0 || lm[3] != 0.0)) {
        out.marginLeft = std::max(out.marginLeft, Whole(in.dpiX * lm[0] / 25.4 - in.offsetX, wholePixels));
        out.marginTop = std::max(out.marginTop, Whole(in.dpiY * lm[1] / 25.4 - in.offsetY, wholePixels));
        out.marginRight = std::max(out.marginRight, Whole(in.dpiX * lm[2] / 25.4 - in.unprintableRight, wholePixels));
        out.marginBottom =
            std::max(out.marginBottom, Whole(in.dpiY * lm[3] / 25.4 - in.unprintableBottom, wholePixels));
    }
    out.marginsX = out.marginLeft + out.marginRight;
    out.marginsY = out.marginTop + out.marginBottom;
    out.originX = TruncateToInt(out.marginLeft);
    out.originY = TruncateToInt(out.marginTop);
    out.verticalOffset = 0;
    if (in.title)
        out.originY += in.titleLineHeight + in.titleLineHeight / 2;

    const double h = in.noteLineHeight;
    double available = in.pageHeight - out.marginBottom - out.originY;
    if (in.drawScale || in.note1 || in.note2)
        available -= h;
    if (in.drawScale)
        available -= h;
    if (in.note1)
        available -= h;
    if (in.note2)
        available -= h;
    if (in.note1 && in.note2)
        available -= Half(h, wholePixels);

    out.multiPage = false;
    out.scale = 1.0;
    out.resultScale = 0.0;
    if (in.drawingWidth == 0.0 || in.drawingHeight == 0.0)
        return false;

    const double maximal = std::min((in.pageWidth - out.marginsX) / in.drawingWidth, available / in.drawingHeight);
    out.scale = maximal;
    out.drawingWidthPx = TruncateToInt(in.drawingWidth * out.scale + out.marginsX);
    out.drawingHeightPx = TruncateToInt(in.pageHeight);
    const double pxPerCm = in.dpiX / 2.54;
    out.resultScale = in.realWidthCm * pxPerCm / (in.drawingWidth * out.scale);

    bool fits = true;
    if (in.requestedScale > 0.0) {
        const double fitting = (in.realWidthCm / in.requestedScale) * pxPerCm / in.drawingWidth;
        if (fitting < maximal) {
            out.scale = fitting;
        } else if (!in.multiPage) {
            if (failFast)
                return false;
            fits = false;
        } else {
            out.multiPage = true;
            out.drawingWidthPx = TruncateToInt(in.drawingWidth * fitting);
            out.drawingHeightPx = TruncateToInt(in.drawingHeight * fitting + in.pageHeight - available - out.marginsY);
            out.pagesAcross = PagesFor(out.drawingWidthPx, in.pageWidth - out.marginsX);
            out.pagesDown = PagesFor(out.drawingHeightPx, in.pageHeight - out.marginsY);
            out.drawingWidthPx = TruncateToInt(out.drawingWidthPx + out.marginsX);
            out.scale = fitting;
        }
    }

    const int across = out.pagesAcross;
    const int down = out.pagesDown;
    out.totalWidth = TruncateToInt(in.pageWidth * across - (across - 1) * out.marginsX);
    out.totalHeight = TruncateToInt(in.pageHeight * down - (down - 1) * out.marginsY);
    if (in.centerHorz) {
        if (across == 1)
            out.originX =
                TruncateToInt(out.originX + Half(in.pageWidth - out.marginsX - in.drawingWidth * out.scale, false));
        else
            out.originX = TruncateToInt(out.originX + Half(out.totalWidth - out.drawingWidthPx, wholePixels));
        out.drawingWidthPx = out.totalWidth;
    }
    if (in.centerVert) {
        if (down == 1)
            out.verticalOffset = TruncateToInt(out.verticalOffset + (available - in.drawingHeight * out.scale) / 2.0);
        else
            out.verticalOffset = TruncateToInt(
                out.verticalOffset + Half(out.totalHeight - out.marginsY - out.drawingHeightPx, wholePixels));
    }
    out.originY += out.verticalOffset;
    return fits;
}

SPlPrintLayoutInput LayoutInput(const CPlPrintConfig& choices, const SPlPrintPage& page)
{
    SPlPrintLayoutInput in;
    in.pageWidth = page.width;
    in.pageHeight = page.height;
    in.dpiX = static_cast<int>(page.dpiX);
    in.dpiY = static_cast<int>(page.dpiY);
    in.offsetX = page.offsetX;
    in.offsetY = page.offsetY;
    in.unprintableRight = page.unprintableRight;
    in.unprintableBottom = page.unprintableBottom;
    in.title = choices.Title;
    in.note1 = choices.Note1;
    in.note2 = choices.Note2;
    in.drawScale = choices.DrawScale;
    in.multiPage = choices.MultiPage;
    in.centerHorz = choices.CenterHorz;
    in.centerVert = choices.CenterVert;
    return in;
}

SPlPageWindow PageWindow(int pageIndex, int pagesAcross, double pageWidth, double pageHeight, double marginsX,
                         double marginsY)
{
    SPlPageWindow window;
    const int across = std::max(pagesAcross, 1);
    window.column = pageIndex % across;
    window.row = pageIndex / across;
    window.shiftX = window.column * (pageWidth - marginsX);
    window.shiftY = window.row * (pageHeight - marginsY);
    return window;
}

CPlDRect PrintDrawingBounds(const CPlProject& project, bool printAreaInUse, const CPlDRect& area)
{
    if (printAreaInUse && area.left < area.right && area.top < area.bottom)
        return CPlDRect(area.left, area.top, area.right, area.bottom);
    const double left = -project.SpaceAround[0];
    const double top = -project.SpaceAround[1];
    return CPlDRect(left, top, left + project.GetExtentX(), top + project.GetExtentY());
}

CPlPrintConfig::CPlPrintConfig()
{
    const CPlOptions& options = *CPlOptions::GetInstance();
    Portrait = options.PaperOrientation == 0;
    DrawScale = options.PrintScale;
    BitmappedMethod = options.PrintMethod != 0;
    PageBorder = options.PageBorder / 100.0;
}

bool CPlPrintConfig::HasPrintArea() const
{
    return PrintAreaInUse && PrintArea.left < PrintArea.right && PrintArea.top < PrintArea.bottom;
}

void CPlPrintSizeCalculator::PrepareDrawing(const CPlProject& project)
{
    const CPlDRect bounds = GetDrawingBounds(project);
    DrawingWidth = bounds.right - bounds.left;
    DrawingHeight = bounds.bottom - bounds.top;
    if (!project.PrintTitleFont.IsEmpty())
        TitleFont.FromText(project.PrintTitleFont);
    if (!project.PrintNotesFont.IsEmpty())
        NoteFont.FromText(project.PrintNotesFont);
}

CPlDRect CPlPrintSizeCalculator::GetDrawingBounds(const CPlProject& project) const
{
    return PrintDrawingBounds(project, PrintAreaInUse, PrintArea);
}

bool CPlPrintSizeCalculator::PrintsPageLayout() const
{
    return PageLayoutInUse
        && (LayoutMargins[0] != 0.0 || LayoutMargins[1] != 0.0 || LayoutMargins[2] != 0.0 || LayoutMargins[3] != 0.0);
}

bool CPlPrintSizeCalculator::Calculate(const CPlProject& project)
{
    if (RequestedScale > 0.0 && RequestedScale < 0.01)
        RequestedScale = 0.01;
    if (TitleText.IsEmpty())
        Title = false;
    if (Note1Text.IsEmpty())
        Note1 = false;
    if (Note2Text.IsEmpty())
        Note2 = false;

    SPlPrintLayoutInput in = LayoutInput(*this,
                                         {PageWidth, PageHeight, static_cast<double>(DpiX), static_cast<double>(DpiY),
                                          OffsetX, OffsetY, UnprintableRight, UnprintableBottom});
    in.pageBorder = PageBorder;
    in.layoutInUse = PageLayoutInUse;
    std::copy(std::begin(LayoutMargins), std::end(LayoutMargins), in.layoutMargins);
    in.titleLineHeight = TitleLineHeight;
    in.noteLineHeight = NoteLineHeight;
    in.requestedScale = RequestedScale;
    in.drawingWidth = DrawingWidth;
    in.drawingHeight = DrawingHeight;
    const CPlDRect bounds = GetDrawingBounds(project);
    in.realWidthCm = (bounds.right - bounds.left) * UnitCentimetres(project.UnitIndex);

    SPlPrintLayout out;
    const bool result = ComputePrintLayout(in, false, false, out);
    Scale = out.scale;
    ResultScale = out.resultScale;
    MarginLeft = out.marginLeft;
    MarginTop = out.marginTop;
    MarginRight = out.marginRight;
    MarginBottom = out.marginBottom;
    MarginsX = out.marginsX;
    MarginsY = out.marginsY;
    OriginX = out.originX;
    OriginY = out.originY;
    VerticalOffset = out.verticalOffset;
    MultiPageOut = out.multiPage;
    PagesAcross = out.pagesAcross;
    PagesDown = out.pagesDown;
    DrawingWidthPx = out.drawingWidthPx;
    DrawingHeightPx = out.drawingHeightPx;
    TotalWidth = out.totalWidth;
    TotalHeight = out.totalHeight;
    return result;
}

void SetPrintInGrey(bool grey)
{
    g_printInGrey = grey;
}

bool PrintInGrey()
{
    return g_printInGrey;
}
