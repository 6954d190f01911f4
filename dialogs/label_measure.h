#pragma once
// The size of a label's text, as the label dialog measures it: the caption in the label's
// font at the point size the dialog shows (the stored size times the base zoom, whole
// points), lines aligned by the label's alignment.

class CPlPart;

// Width and Height (plan units) from the caption; nothing for an empty caption.
void MeasureLabel(CPlPart& label, double baseZoom);
