#pragma once
// The one-time drawing-speed test with which the program start decides whether
// anti-aliasing stays on.

// Below this many ellipses per second the plan view is drawn without anti-aliasing.
constexpr int kPlMinAntialiasEllipsesPerSecond = 80000;

// Ellipses per second that the GDI+ back end draws on a 500 × 500 offscreen bitmap,
// measured for at least 500 ms.
int MeasureGdiPlusSpeed();

// The same loop on either back end for the given time; the benchmarks compare both.
int MeasureEllipseSpeed(bool gdiPlus, unsigned milliseconds);
