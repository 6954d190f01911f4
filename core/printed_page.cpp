// A printed sheet of the current floor: the part of the plan that falls on it, the
// title, the scale bar with its text, two notes and the crop marks between sheets.

#include <algorithm>
#include <cmath>

#include "core/application_core.h"
#include "core/print_size_calculator.h"
#include "document/length_units.h"
#include "foundation/number_text.h"
#include "project/floor.h"
#include "drawing/drawing_context.h"
#include "foundation/code_page.h"
#include "foundation/feet_inches.h"
#include "foundation/options.h"
#include "objects/part_types.h"

namespace {

void DrawLine(CPlDC& dc, const CPlIntRect& box, const CPlStringW& text, uint32_t format)
{
    CPlIntRect rect = box;
    dc.DrawTextInRect(text.CStr(), rect, format | kPlDtSingleLine | kPlDtNoPrefix | kPlDtEndEllipsis, kPlBlack, false);
}

// Lines through whole pixels include their last one: a mark reaches the same length to
// either side of its corner.
void DrawMark(CPlDC& dc, int x1, int y1, int x2, int y2)
{
    dc.Line(x1, y1, x2 + (x2 > x1 ? 1 : 0), y2 + (y2 > y1 ? 1 : 0));
}

}  // namespace

void CPlAppCore::PaintPrintedPage(CPlDC& dc, int sheet, const CPlPrintSizeCalculator& page)
{
    m_printing = true;
    // Every sheet of a black-and-white job is grey, also one whose context was made
    // before the job said so.
    SetPrintInGrey(!page.PrintInColor);
    const int oldColorMode = dc.GetColorMode();
    if (PrintInGrey())
        dc.SetColorMode(kPlColorModeGrey);
    dc.PushFont(page.NoteFont);

    CPlFloor& floor = CurrentFloor();
    const CPlDRect bounds = page.GetDrawingBounds(m_project);
    const double r = page.Scale;
    const int planWidth = IntegerOrDefault((bounds.right - bounds.left) * r, 0);
    const int planHeight = IntegerOrDefault((bounds.bottom - bounds.top) * r, 0);

    // The scale bar covers whole grid steps, at least an inch.
    const int unitsPerInch = r > 0.0 ? IntegerOrDefault(page.DpiX / r, 0) : 0;
    int grid = IntegerOrDefault(m_project.GridSize, 0);
    if (grid < 1)
        grid = 50;
    const int barUnits = std::max((unitsPerInch + grid - 1) / grid, 1) * grid;

    CPlStringW scaleText;
    if (page.GridSizeText) {
        scaleText.Format(u"%d ", barUnits);
        scaleText += Utf8ToWide(m_project.UnitName);
    }
    if (page.ScaleText) {
        if (!scaleText.IsEmpty())
            scaleText += u"; ";
        const double scale =
            page.RequestedScale > 0.0 ? page.RequestedScale : std::round(page.ResultScale * 100.0) * 0.01;
        scaleText += u"1 : " + FormatLength(scale, 4, false);
    }
    // 5 mm across each way, in the printer's resolution along the mark.
    const int cropAcross = static_cast<int>(page.DpiX * 0.19685);
    const int cropDown = static_cast<int>(page.DpiY * 0.19685);

    if (page.PrintsPageLayout()) {
        // Layout coordinates count from the paper's edge, at true size.
        CPlProject layout;
        if (layout.Load(CPlOptions::GetInstance()->PrintCustomLayoutFile)) {
            const double zoom = page.DpiX * UnitCentimetres(layout.UnitIndex) / 2.54;
            for (CPlPart& part : layout.GetCurrentFloor()->Parts) {
                if (part.Present && part.Type != EPlPartType::PageArea)
                    part.Draw(dc, static_cast<int>(-page.OffsetX), static_cast<int>(-page.OffsetY), zoom, 0, 0, 1.0);
            }
        }
        layout.DeleteTempFolder();
    }

    const int columns = std::max(page.PagesAcross, 1);
    const int rows = std::max(page.PagesDown, 1);
    const SPlPageWindow window =
        PageWindow(sheet, columns, page.PageWidth, page.PageHeight, page.MarginsX, page.MarginsY);
    const int column = window.column;
    const int row = window.row;
    const int shiftX = static_cast<int>(window.shiftX);
    const int shiftY = static_cast<int>(window.shiftY);
    CPlIntRect sheetRect;
    IntRectSet(sheetRect, static_cast<int>(page.MarginLeft), static_cast<int>(page.MarginTop),
               static_cast<int>(page.PageWidth - page.MarginRight),
               static_cast<int>(page.PageHeight - page.MarginBottom));
    dc.SetClipRect(&sheetRect);

    // Title and notes span the canvas between the side margins.
    const int textLeft = static_cast<int>(page.MarginLeft) - shiftX;
    const int textRight = static_cast<int>(page.DrawingWidthPx - page.MarginRight) - shiftX;
    if (page.Title) {
        dc.PushFont(page.TitleFont);
        const int top = static_cast<int>(page.MarginTop) + page.VerticalOffset - shiftY;
        CPlIntRect box;
        IntRectSet(box, textLeft, top, textRight, top + page.TitleLineHeight);
        DrawLine(dc, box, page.TitleText, kPlDtCenter | kPlDtVCenter);
        dc.PopFont();
    }

    // Wall outlines do not depend on the zoom: once current, they serve paper and screen.
    floor.RoomWalls.UpdateJoins();
    dc.PushFont(m_project.CaptionPrintFont);
    dc.SetBkMode(kPlBkTransparent);
    const int planLeft = page.OriginX - shiftX;
    const int planTop = page.OriginY - shiftY;
    const int originX = static_cast<int>(planLeft - bounds.left * r);
    const int originY = static_cast<int>(planTop - bounds.top * r);
    if (page.HasPrintArea()) {
        CPlIntRect area;
        IntRectSet(area, std::max(planLeft, sheetRect.left), std::max(planTop, sheetRect.top),
                   std::min(planLeft + planWidth, sheetRect.right), std::min(planTop + planHeight, sheetRect.bottom));
        dc.SetClipRect(&area);
    }
    PaintPlanBackground(dc, planWidth, planHeight, r, originX, originY, planLeft, planTop, 0);
    PaintObjects(dc, planWidth, planHeight, r, originX, originY, planLeft, planTop, kPlPaintCaptions, true);
    PaintGridLabels(dc, r, originX, originY);
    dc.SetClipRect(nullptr);
    dc.PopFont();

    dc.SetClipRect(&sheetRect);
    const int h = page.NoteLineHeight;
    int lineTop = static_cast<int>(planTop + page.DrawingHeight * r) + h;
    if (page.DrawScale) {
        const double rightUnits = std::floor(std::min(m_project.Width, bounds.right) / grid) * grid;
        const int right = static_cast<int>(originX + rightUnits * r + 0.5);
        const int left = static_cast<int>(originX + (rightUnits - barUnits) * r + 0.5);
        const int baseline = lineTop;
        dc.SelectPen(kPlPenSolid, 1, dc.MapColor(kPlBlack), 255);
        dc.Line(left, baseline - h, left, baseline - h / 2);
        dc.Line(left, baseline - 3 * h / 4, right, baseline - 3 * h / 4);
        dc.Line(right, baseline - h, right, baseline - h / 2);
        // Centred on the bar, the text's bottom edge half a line and two pixels below.
        CPlIntRect box;
        const int textBottom = baseline + h / 2 + 2;
        const int halfWidth = static_cast<int>(page.PageWidth);
        IntRectSet(box, left - halfWidth, textBottom - h, right + halfWidth, textBottom);
        DrawLine(dc, box, scaleText, kPlDtCenter);
        lineTop += h;
    }
    if (page.Note1) {
        CPlIntRect box;
        IntRectSet(box, textLeft, lineTop, textRight, lineTop + h);
        DrawLine(dc, box, page.Note1Text, kPlDtLeft);
        lineTop += h * 3 / 2;
    }
    if (page.Note2) {
        CPlIntRect box;
        IntRectSet(box, textLeft, lineTop, textRight, lineTop + h);
        DrawLine(dc, box, page.Note2Text, kPlDtLeft);
    }
    // The marks reach into the margins, where the sheets are cut.
    dc.SetClipRect(nullptr);

    if (page.CropMarks) {
        dc.SelectPen(kPlPenSolid, 1, dc.MapColor(kPlBlack), 255);
        const int l = sheetRect.left;
        const int t = sheetRect.top;
        const int rr = sheetRect.right;
        const int b = sheetRect.bottom;
        const int cx = cropAcross;
        const int cy = cropDown;
        if (row > 0) {
            DrawMark(dc, l - cx, t, l + cx, t);
            DrawMark(dc, rr - cx, t, rr + cx, t);
        }
        if (row < rows - 1) {
            DrawMark(dc, l - cx, b, l + cx, b);
            DrawMark(dc, rr - cx, b, rr + cx, b);
        }
        if (column > 0) {
            DrawMark(dc, l, t - cy, l, t + cy);
            DrawMark(dc, l, b - cy, l, b + cy);
        }
        if (column < columns - 1) {
            DrawMark(dc, rr, t - cy, rr, t + cy);
            DrawMark(dc, rr, b - cy, rr, b + cy);
        }
    }

    dc.PopFont();
    dc.SetColorMode(oldColorMode);
    m_printing = false;
}
