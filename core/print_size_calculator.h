#pragma once
// The configuration of one print job as the print dialog and the size calculation leave
// it: what to print, the plan's rectangle and scale, the sheet grid and the device
// geometry of a sheet. Lengths without a unit are device pixels.

#include "drawing/font.h"
#include "foundation/d_rect.h"
#include "foundation/string_w.h"

class CPlPrintSizeCalculator {
public:
    bool MultiPage = false;
    bool InColor = true;
    bool CropMarks = false;
    bool ScaleBar = false;
    bool GridLengthText = false;  // the bar's length in the project's unit
    bool RatioText = false;  // "1 : n"
    bool Title = false;
    bool Note1 = false;
    bool Note2 = false;
    bool CustomLayout = false;
    bool PrintArea = false;  // the plan rectangle is the floor's print area

    CPlStringW TitleText;
    CPlStringW Note1Text;
    CPlStringW Note2Text;

    double WantedScale = 0.0;  // 0: none asked for
    double ComputedScale = 0.0;
    // The printable plan rectangle in plan units (left, top, right, bottom).
    CPlDRect PlanRect;
    int Resolution = 600;  // pixels per inch
    int PrintableWidth = 0;  // the plan's width on paper at sheet zoom 1
    double SheetZoom = 1.0;

    int Columns = 1;
    int Rows = 1;
    // A sheet's printable area runs from (MarginLeft, MarginTop) to (SheetWidth,
    // SheetHeight); neighbouring sheets continue where it ends.
    int SheetWidth = 0;
    int SheetHeight = 0;
    int MarginLeft = 0;
    int MarginTop = 0;
    // The plan's top-left corner and the title's top on the whole printout.
    int PlanLeft = 0;
    int PlanTop = 0;
    int TitleTop = 0;
    int LineHeight = 0;
    int TitleHeight = 0;
    CPlFont TitleFont;
    CPlFont NotesFont;

    // Millimetres; all zero when there is none.
    CPlDRect CustomLayoutRect;
    int UnprintableLeft = 0;
    int UnprintableTop = 0;
};

// Whether the running print job is in black and white. The job sets it; every sheet's
// drawing context is made in grey while it is on.
void SetPrintInGrey(bool grey);
bool PrintInGrey();
