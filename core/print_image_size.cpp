#include "core/print_image_size.h"

#include <algorithm>

#include "document/length_units.h"
#include "project/floor.h"
#include "project/project.h"
#include "foundation/app_helper.h"
#include "foundation/number_text.h"
#include "objects/part_types.h"

namespace {

bool ReportPrinterProblem(const char16_t* text)
{
    CurrentAppHelper()->ShowMessageBox(text, u"Print", kPlMsgOk | kPlMsgIconError, nullptr);
    return false;
}

}  // namespace

void CPrintSizeCalculator::Reset()
{
    *this = CPrintSizeCalculator();
}

void CPrintSizeCalculator::ReleaseFonts()
{
    FontsCreated = false;
}

bool CPrintSizeCalculator::Calculate(IPlPrinterReader& printer, const CPlPrintConfig& choices, bool layoutChecked,
                                     const CPlProject& project, const CPlFont& titleFont, const CPlFont& noteFont)
{
    if (!FontsCreated) {
        if (!printer.HasPrinter())
            return ReportPrinterProblem(u"Printer is NULL");
        int width = 0;
        int height = 0;
        printer.PageSize(width, height);
        if (width == 0 || height == 0)
            return ReportPrinterProblem(u"Page size is null");
        SPlPrinterMetrics metrics;
        if (!printer.ReadMetrics(metrics))
            return ReportPrinterProblem(u"Print DC is NULL. Please report this error.");
        if (metrics.withoutDeviceMode && metrics.landscape) {
            std::swap(metrics.offsetX, metrics.offsetY);
            std::swap(metrics.physicalWidth, metrics.physicalHeight);
        }
        PageWidth = width;
        PageHeight = height;
        DpiX = metrics.dpiX;
        DpiY = metrics.dpiY;
        OffsetX = metrics.offsetX;
        OffsetY = metrics.offsetY;
        UnprintableRight = metrics.physicalWidth - (PageWidth + OffsetX);
        UnprintableBottom = metrics.physicalHeight - (PageHeight + OffsetY);
        TitleLineHeight = printer.LineHeight(titleFont, DpiY);
        NoteLineHeight = printer.LineHeight(noteFont, DpiY);
        FontsCreated = true;
    }

    if (RequestedScale > 0.0 && RequestedScale < 0.01)
        RequestedScale = 0.01;
    SPlPrintLayoutInput in =
        LayoutInput(choices,
                    {double(PageWidth), double(PageHeight), double(DpiX), double(DpiY), double(OffsetX),
                     double(OffsetY), double(UnprintableRight), double(UnprintableBottom)});
    in.pageBorder = PageBorder;
    in.layoutInUse = layoutChecked;
    std::copy(std::begin(LayoutMargins), std::end(LayoutMargins), in.layoutMargins);
    in.titleLineHeight = TitleLineHeight;
    in.noteLineHeight = NoteLineHeight;
    in.requestedScale = RequestedScale;
    in.drawingWidth = ImageWidth;
    in.drawingHeight = ImageHeight;
    const CPlDRect bounds = GetDrawingBounds(project);
    in.realWidthCm = (bounds.right - bounds.left) * UnitCentimetres(project.UnitIndex);
    return ComputePrintLayout(in, true, true, Layout);
}

void CPrintSizeCalculator::ComputeImageSize(const CPlProject& project, double zoom)
{
    const CPlDRect& a = PrintArea;
    if (PrintAreaInUse && a.left < a.right && a.top < a.bottom) {
        ImageWidth = TruncateToInt(zoom * (a.right - a.left));
        ImageHeight = TruncateToInt(zoom * (a.bottom - a.top));
    } else {
        ImageWidth = TruncateToInt(project.GetExtentX() * zoom);
        ImageHeight = TruncateToInt(project.GetExtentY() * zoom);
    }
}

CPlDRect CPrintSizeCalculator::GetDrawingBounds(const CPlProject& project) const
{
    return PrintDrawingBounds(project, PrintAreaInUse, PrintArea);
}

bool CPrintSizeCalculator::LayoutExceedsPage() const
{
    return PageWidth < DpiX * PageAreaRect.right / 25.4 - OffsetX
        || PageHeight < DpiY * PageAreaRect.bottom / 25.4 - OffsetY;
}

SPlPageMetrics CPrintSizeCalculator::PageMetrics() const
{
    return {PageWidth, PageHeight, DpiX, DpiY, OffsetX, OffsetY, UnprintableRight, UnprintableBottom};
}

bool ReadPageLayoutMargins(const CPlStringW& layoutFile, double margins[4], CPlDRect& pageArea)
{
    if (layoutFile.IsEmpty())
        return false;
    CPlProject layout;
    if (!layout.Load(layoutFile)) {
        layout.DeleteTempFolder();
        return false;
    }
    const CPlPart* area = nullptr;
    if (const CPlFloor* floor = layout.GetCurrentFloor()) {
        for (const CPlPart& part : floor->Parts) {
            if (part.Present && part.Type == EPlPartType::PageArea) {
                area = &part;
                break;
            }
        }
    }
    if (area != nullptr) {
        const double k = UnitCentimetres(layout.UnitIndex) / 0.1;
        margins[0] = k * area->PosX;
        margins[1] = k * area->PosY;
        margins[2] = k * (layout.Width - area->PosX - area->Width);
        margins[3] = k * (layout.Height - area->PosY - area->Height);
        pageArea =
            CPlDRect(k * area->PosX, k * area->PosY, k * (area->PosX + area->Width), k * (area->PosY + area->Height));
    }
    layout.DeleteTempFolder();
    return area != nullptr;
}
