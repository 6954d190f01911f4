#pragma once
// The length label of an outline edge while it is drawn or dragged: the edge's length
// rounded to 0.01, 20 pixels off its middle on the outer side, none under 5 pixels.

class CPlDC;
class CPlDPolygon;

void PaintEdgeLength(CPlDC& dc, const CPlDPolygon& polygon, int i, double zoom, int ox, int oy);
