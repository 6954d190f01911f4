#pragma once
// The arithmetic of the plan view's zoom and scrolling: the zoom steps, the best fit,
// the wheel, the panning step and the pixel extent of the plan. Plain functions, so the
// rules can be checked without a window.

#include <cstdint>

#include "document/length_units.h"

// The zoom steps as factors of the project's 100 % zoom, smallest first.
constexpr int kPlZoomStepCount = 26;
extern const double kPlZoomSteps[kPlZoomStepCount];

// The largest zoom the view accepts is kPlMaxZoom.

// The next step beyond the zoom in that direction, compared after rounding both to five
// decimals; false when there is none (at or beyond the last step).
bool NextZoomStep(double zoom, double baseZoom, bool zoomIn, double& next);

// The zoom of a best fit: the plan's extent (plan units) at the 100 % zoom into the
// available pixels, never above the larger of the current factor and 100 %. False when
// the extent gives no pixel at 100 %.
bool BestFitZoom(double extentX, double extentY, double zoom, double baseZoom, int availableWidth, int availableHeight,
                 double& fitted);

// Pixels one wheel event scrolls: a third of the delta, rounded toward zero (one notch of
// 120 scrolls 40 pixels).
int WheelScrollPixels(int delta);

// One panning step on an axis: a tenth of the distance from the anchor, truncated.
int PanStep(double mouse, double anchor);

// A plan length in pixels at the zoom, truncated toward zero. 64 bits: at the largest
// zoom a large plan exceeds the 32-bit range.
int64_t PlanPixels(double length, double zoom);

// The scroll position that keeps the anchor (view pixels) over the same plan point when
// the zoom changes.
int64_t ScrollForZoom(int64_t scroll, int anchor, double newZoom, double oldZoom);

// The centring offset of a plan narrower than the view (0 when it fills the view).
int CenteringOffset(int viewSize, int64_t planSize);

// The zoom that shows the selection's bounds (plan units) grown by a quarter of their
// width on the left and right and of their height at the top and bottom, fitted into
// the client area and at most maxZoom; centre gets the grown bounds' middle. False for
// empty bounds (left not less than right, or top not less than bottom).
bool SelectionZoom(double left, double top, double right, double bottom, int clientWidth, int clientHeight,
                   double maxZoom, double& zoom, double& centreX, double& centreY);

// The scroll position that puts the plan point (plan units) in the middle of the client
// size: truncated, the half client size in whole pixels, never below 0.
int64_t ScrollToCentre(double centre, double zoom, double origin, int clientSize);
