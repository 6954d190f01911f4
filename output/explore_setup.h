#pragma once
// What the 3D setup window decides without its controls: which outside VRML viewers the
// machine has, the rows of the target list and the target each stands for, the options
// read back from their edits, and the placement of the in-window 3D view.

#include <functional>
#include <vector>

#include "foundation/string_a.h"
#include "foundation/string_w.h"

class CPlProject;

// Targets of "Open3DViewMode".
constexpr int kPl3DTargetOwnViewer = 0;
constexpr int kPl3DTargetPlugin = 1;
constexpr int kPl3DTargetBrowser = 2;

// Set once per run by the first detection. No registry here: the two named viewers
// count as absent, and an outside viewer is one the desktop associates with VRML files.
struct SPl3DViewerDetection {
    bool detected = false;
    bool cortona = false;
    bool bsContact = false;
    bool inWindow = false;
    bool outside = false;
};

// The first call fills the record (inWindowAvailable: the in-window view could create
// its control; hasAssociatedProgram: a program opens the file); later calls do nothing.
void Detect3DViewers(SPl3DViewerDetection& detection, const std::function<bool()>& inWindowAvailable,
                     const std::function<bool(const CPlStringW& file)>& hasAssociatedProgram,
                     const CPlStringW& libraryFile);

// The target list: the rows' targets, the plug-in row only when a viewer can take it.
std::vector<int> Build3DTargetRows(const SPl3DViewerDetection& detection);
// The row that shows a stored target: negative targets show the first row, a target
// without a row of its own the last.
int Row3DTarget(const std::vector<int>& rows, int target);

// The zoom edit's value: the truncated number, the stored zoom when it is not one.
int Read3DZoom(const CPlStringW& text, int stored);
// The eye height edit's value: the number (the stored height when it is not one), at
// least 1.
double Read3DEyeHeight(const CPlStringW& text, double stored);

// ---- In-window 3D view placement

struct SPlWindowBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
// Bounds from a "View3DFormSize" text ("%d~%d~%d~%d~", used when longer than 9
// characters) kept on the screen; false when the text gives none: four numbers that fit
// an int, a width and height neither below zero nor beyond the screen.
bool Parse3DViewSize(const CPlStringA& text, int screenWidth, int screenHeight, SPlWindowBounds& bounds);
// "View3DFormOptions" ("0~%d~", read when longer than 2 characters): true when the
// window starts maximised.
bool Parse3DViewMaximised(const CPlStringA& text);
CPlStringA Build3DViewSize(const SPlWindowBounds& bounds);
CPlStringA Build3DViewOptions(bool maximised);
