#include "app/plan_zoom.h"

#include <algorithm>
#include <cmath>

const double kPlZoomSteps[kPlZoomStepCount] = {0.025, 0.05, 0.07, 0.1,  0.15, 0.2,  0.25, 0.33, 0.5,
                                               0.75,  1.0,  1.3,  1.6,  2.0,  3.0,  4.0,  5.0,  6.5,
                                               8.0,   10.0, 13.0, 16.0, 20.0, 30.0, 40.0, 50.0};

namespace {

// Five decimals, so that a zoom set from a step compares equal to that step.
double Rounded(double value)
{
    return std::floor(value * 100000.0 + 0.5);
}

}  // namespace

bool NextZoomStep(double zoom, double baseZoom, bool zoomIn, double& next)
{
    const double current = Rounded(zoom);
    if (zoomIn) {
        for (double step : kPlZoomSteps) {
            if (Rounded(step * baseZoom) > current) {
                next = step * baseZoom;
                return true;
            }
        }
        return false;
    }
    for (int i = kPlZoomStepCount - 1; i >= 0; --i) {
        if (Rounded(kPlZoomSteps[i] * baseZoom) < current) {
            next = kPlZoomSteps[i] * baseZoom;
            return true;
        }
    }
    return false;
}

bool BestFitZoom(double extentX, double extentY, double zoom, double baseZoom, int availableWidth, int availableHeight,
                 double& fitted)
{
    const int64_t width = PlanPixels(extentX, baseZoom);
    const int64_t height = PlanPixels(extentY, baseZoom);
    if (width <= 0 || height <= 0)
        return false;
    const double factor = std::min(static_cast<double>(availableWidth) / static_cast<double>(width),
                                   static_cast<double>(availableHeight) / static_cast<double>(height));
    fitted = std::min(factor, std::max(zoom / baseZoom, 1.0)) * baseZoom;
    return true;
}

int WheelScrollPixels(int delta)
{
    return delta / 3;
}

int PanStep(double mouse, double anchor)
{
    return static_cast<int>((mouse - anchor) * 0.1);
}

int64_t PlanPixels(double length, double zoom)
{
    const double pixels = length * zoom;
    // A broken document must not make the conversion undefined.
    if (!(pixels > -9.0e18 && pixels < 9.0e18))
        return 0;
    return static_cast<int64_t>(pixels);
}

int64_t ScrollForZoom(int64_t scroll, int anchor, double newZoom, double oldZoom)
{
    if (oldZoom <= 0.0)
        return scroll;
    return PlanPixels(static_cast<double>(scroll + anchor), newZoom / oldZoom) - anchor;
}

int CenteringOffset(int viewSize, int64_t planSize)
{
    if (viewSize > planSize)
        return static_cast<int>((viewSize - planSize) / 2);
    return 0;
}

bool SelectionZoom(double left, double top, double right, double bottom, int clientWidth, int clientHeight,
                   double maxZoom, double& zoom, double& centreX, double& centreY)
{
    if (!(left < right) || !(top < bottom))
        return false;
    const double width = (right - left) * 1.5;
    const double height = (bottom - top) * 1.5;
    zoom = std::min({clientWidth / width, clientHeight / height, maxZoom});
    centreX = (left + right) / 2.0;
    centreY = (top + bottom) / 2.0;
    return true;
}

int64_t ScrollToCentre(double centre, double zoom, double origin, int clientSize)
{
    const double position = std::trunc(centre * zoom + origin - clientSize / 2);
    return position > 0.0 ? static_cast<int64_t>(position) : 0;
}
