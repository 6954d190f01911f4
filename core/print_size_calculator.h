#pragma once
// Where the plan goes on paper: the choices of one print job (CPlPrintConfig) and the
// calculation in plan units with real-valued margins that the vector job and the page
// painter use (CPlPrintSizeCalculator). The printable areas of all pages laid side by
// side, minus the margins they overlap by, form one virtual canvas; each page shows one
// window of it. Lengths without a unit are printer pixels, relative to the top-left of
// the printable area.

#include "drawing/font.h"
#include "foundation/d_rect.h"
#include "foundation/string_w.h"

class CPlProject;

// The inputs the two calculators share (the dialog's works in whole pixels of the plan
// image, this one in plan units).
struct SPlPrintLayoutInput {
    double pageWidth = 0.0;
    double pageHeight = 0.0;
    int dpiX = 0;
    int dpiY = 0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double unprintableRight = 0.0;
    double unprintableBottom = 0.0;
    double pageBorder = 0.0;  // cm
    bool layoutInUse = false;
    double layoutMargins[4] = {0.0, 0.0, 0.0, 0.0};  // mm: left, top, right, bottom
    int titleLineHeight = 0;
    int noteLineHeight = 0;
    bool title = false;
    bool note1 = false;
    bool note2 = false;
    bool drawScale = false;
    bool multiPage = false;
    bool centerHorz = false;
    bool centerVert = false;
    double requestedScale = -1.0;
    double drawingWidth = 0.0;
    double drawingHeight = 0.0;
    double realWidthCm = 0.0;  // the drawing bounds' width in centimetres
};

struct SPlPrintLayout {
    double scale = 1.0;  // device px per drawing unit
    double resultScale = 0.0;  // N of 1 : N
    double marginLeft = 0.0;
    double marginTop = 0.0;
    double marginRight = 0.0;
    double marginBottom = 0.0;
    double marginsX = 0.0;
    double marginsY = 0.0;
    int originX = 0;
    int originY = 0;
    int verticalOffset = 0;
    bool multiPage = false;
    int pagesAcross = 1;
    int pagesDown = 1;
    int drawingWidthPx = 0;
    int drawingHeightPx = 0;
    int totalWidth = 0;
    int totalHeight = 0;
};

// The one calculation of both calculators. wholePixels: borders and margins truncated,
// halves by integer division (the dialog's); failFast: a requested scale that does not
// fit on one page ends at once, else the rest is laid out at the largest scale. False
// for a drawing without size or a request that does not fit without multi-page.
bool ComputePrintLayout(const SPlPrintLayoutInput& in, bool wholePixels, bool failFast, SPlPrintLayout& out);

// Where the page of a 0-based index shows the canvas: its column and row, and the shift
// of the canvas to the left and up, one page's content per step so that neighbouring
// pages neither gap nor overlap.
struct SPlPageWindow {
    int column = 0;
    int row = 0;
    double shiftX = 0.0;
    double shiftY = 0.0;
};
SPlPageWindow PageWindow(int pageIndex, int pagesAcross, double pageWidth, double pageHeight, double marginsX,
                         double marginsY);

class CPlPrintConfig {
public:
    // The defaults from the settings.
    CPlPrintConfig();

    bool Portrait = true;
    bool MultiPage = false;
    bool PrintInColor = true;
    bool CropMarks = true;
    bool DrawScale = true;
    bool BitmappedMethod = false;
    double PageBorder = 1.5;  // cm
    double RequestedScale = -1.0;  // N of 1 : N; -1 maximize
    bool CenterHorz = true;
    bool CenterVert = true;
    bool GridSizeText = true;
    bool ScaleText = true;
    bool Title = true;
    bool Note1 = false;
    bool Note2 = false;
    CPlStringW TitleText;
    CPlStringW Note1Text;
    CPlStringW Note2Text;
    bool PrintAreaInUse = false;
    CPlDRect PrintArea;  // plan units

    // The print area when it is in use and not empty.
    bool HasPrintArea() const;
};

class CPlPrintSizeCalculator : public CPlPrintConfig {
public:
    double DrawingWidth = 0.0;  // plan units
    double DrawingHeight = 0.0;
    CPlDRect PageAreaRect;  // mm from the paper's top-left corner
    double LayoutMargins[4] = {0.0, 0.0, 0.0, 0.0};  // mm
    bool PageLayoutInUse = false;
    double PageWidth = 0.0;
    double PageHeight = 0.0;
    int DpiX = 0;
    int DpiY = 0;
    double OffsetX = 0.0;
    double OffsetY = 0.0;
    double UnprintableRight = 0.0;
    double UnprintableBottom = 0.0;
    double Scale = 0.0;  // device px per plan unit
    double ResultScale = 0.0;
    double MarginLeft = 0.0;
    double MarginTop = 0.0;
    double MarginRight = 0.0;
    double MarginBottom = 0.0;
    double MarginsX = 0.0;
    double MarginsY = 0.0;
    int TitleLineHeight = 0;
    int NoteLineHeight = 0;
    int OriginX = 0;
    int OriginY = 0;
    int VerticalOffset = 0;
    bool MultiPageOut = false;
    int PagesAcross = 1;
    int PagesDown = 1;
    int DrawingWidthPx = 0;
    int DrawingHeightPx = 0;
    int TotalWidth = 0;
    int TotalHeight = 0;
    CPlFont TitleFont;
    CPlFont NoteFont;

    // Drawing size from the print area or the project's extents; fonts from the project.
    void PrepareDrawing(const CPlProject& project);
    bool Calculate(const CPlProject& project);
    CPlDRect GetDrawingBounds(const CPlProject& project) const;
    // A layout margin is not 0 and the layout is in use: the header and footer print.
    bool PrintsPageLayout() const;
};

// The printer's page and the choices as the layout's input; the rest is the caller's.
struct SPlPrintPage {
    double width;
    double height;
    double dpiX;
    double dpiY;
    double offsetX;
    double offsetY;
    double unprintableRight;
    double unprintableBottom;
};
SPlPrintLayoutInput LayoutInput(const CPlPrintConfig& choices, const SPlPrintPage& page);

// The drawing bounds of a print: the print area when given and not empty, else the
// project's drawing rectangle.
CPlDRect PrintDrawingBounds(const CPlProject& project, bool printAreaInUse, const CPlDRect& area);

// Whether the running print job is in black and white. The job sets it; every sheet's
// drawing context is made in grey while it is on.
void SetPrintInGrey(bool grey);
bool PrintInGrey();
