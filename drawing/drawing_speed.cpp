#include "drawing/drawing_speed.h"

#include <cstdint>

#include "drawing/drawing_context.h"
#include "platform/monotonic_clock.h"

int MeasureEllipseSpeed(bool gdiPlus, unsigned milliseconds)
{
    // A 500 × 500 memory bitmap that the context makes and releases itself.
    CPlDC* context = CPlDC::Create(nullptr, gdiPlus, false);
    context->CreateOffscreen(500, 500);

    const uint32_t start = platform::MillisecondsSinceBoot();
    uint32_t now = start;
    int64_t count = 0;
    // Unsigned difference: correct across the clock's wrap-around.
    while (now - start < milliseconds) {
        context->PushPen(0, 0, 0x000000, 255);
        context->PushBrush(0, 0xFFFFFF, 0, 255);
        context->Ellipse(10, 10, 450, 450);
        context->PopBrush();
        context->PopPen();
        ++count;
        now = platform::MillisecondsSinceBoot();
    }

    delete context;
    if (now == start)
        return 0;
    return static_cast<int>(static_cast<double>(count) * 1000.0 / static_cast<double>(now - start));
}

int MeasureGdiPlusSpeed()
{
    return MeasureEllipseSpeed(true, 500);
}
