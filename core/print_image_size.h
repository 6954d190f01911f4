#pragma once
// The print dialog's size calculation: the plan as an image of whole pixels on the
// printer's page. It reads the printer lazily (through a reader the window layer gives,
// so that the printer's metrics come in as a plain record) and serves the preview, the
// largest possible scale, the check of a requested scale and the bitmapped print.

#include "core/page_layout_mode.h"
#include "core/print_size_calculator.h"
#include "drawing/font.h"
#include "foundation/d_rect.h"
#include "foundation/string_w.h"

class CPlProject;

// What the printer reports, in printer pixels.
struct SPlPrinterMetrics {
    int pageWidth = 0;
    int pageHeight = 0;
    int dpiX = 0;
    int dpiY = 0;
    int offsetX = 0;
    int offsetY = 0;
    int physicalWidth = 0;
    int physicalHeight = 0;
    // The metrics came without the printer's own settings; offsets and physical sizes
    // are then those of portrait paper.
    bool withoutDeviceMode = false;
    bool landscape = false;
};

class IPlPrinterReader {
public:
    virtual ~IPlPrinterReader() = default;
    virtual bool HasPrinter() = 0;
    // The printable area's size; either 0 when the printer knows no page.
    virtual void PageSize(int& width, int& height) = 0;
    // False when the printer gives no device to measure.
    [[nodiscard]] virtual bool ReadMetrics(SPlPrinterMetrics& metrics) = 0;
    // The height of "(Wj" in the font on the printer.
    virtual int LineHeight(const CPlFont& font, int dpiY) = 0;
};

class CPrintSizeCalculator {
public:
    int ImageWidth = 0;
    int ImageHeight = 0;
    double PageBorder = 0.0;  // cm
    double RequestedScale = -1.0;  // -1 maximize
    CPlDRect PageAreaRect;  // mm from the paper's top-left corner
    double LayoutMargins[4] = {0.0, 0.0, 0.0, 0.0};  // mm; all 0 without a layout
    CPlDRect PrintArea;  // plan units
    bool PrintAreaInUse = false;
    // The printer was read and its fonts measured (until ReleaseFonts).
    bool FontsCreated = false;
    int PageWidth = 0;
    int PageHeight = 0;
    int DpiX = 0;
    int DpiY = 0;
    int OffsetX = 0;
    int OffsetY = 0;
    int UnprintableRight = 0;
    int UnprintableBottom = 0;
    int TitleLineHeight = 0;
    int NoteLineHeight = 0;
    // Device scale (device px per image px) and the rest of the layout.
    SPlPrintLayout Layout;

    void Reset();
    void ReleaseFonts();
    // The choices are the dialog's check boxes; layoutChecked its header/footer box.
    // False after a reported printer problem, for a drawing without size, or at once
    // when a requested scale does not fit on one page without multi-page.
    bool Calculate(IPlPrinterReader& printer, const CPlPrintConfig& choices, bool layoutChecked,
                   const CPlProject& project, const CPlFont& titleFont, const CPlFont& noteFont);
    // Image size of the plan (or the print area) at the plan-image zoom.
    void ComputeImageSize(const CPlProject& project, double zoom);
    CPlDRect GetDrawingBounds(const CPlProject& project) const;
    // The layout's page area reaches beyond the printable area.
    bool LayoutExceedsPage() const;
    // The page as the page layout editor gets it.
    SPlPageMetrics PageMetrics() const;
};

// The margins of a header/footer layout file and its page area, both in mm; false (both
// left as they were) for no file or a layout without page area.
[[nodiscard]] bool ReadPageLayoutMargins(const CPlStringW& layoutFile, double margins[4], CPlDRect& pageArea);
