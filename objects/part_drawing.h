#pragma once
// Small rules shared by the drawing of placed objects in the plan and the side view.

#include <cstdint>

#include "drawing/drawing_context.h"
#include "objects/part.h"
#include "objects/part_types.h"

// A colour whose high byte is 0xEF draws nothing.
inline bool IsHollowColor(uint32_t colour)
{
    return (colour >> 24) == kPlNoColorByte;
}

// Where only a plain colour counts: the high bytes 0x00 and 0x10.
inline bool IsSetColor(uint32_t colour)
{
    const uint32_t high = colour >> 24;
    return high == 0x00 || high == 0x10;
}

// The outline's pen style: none for a hollow line colour and for labels, else by
// LineStyle (dotted lines are dashed on paper).
inline int PlanOutlinePenStyle(const CPlPart& part, bool printing)
{
    if (IsHollowColor(part.LineColor) || part.Type == EPlPartType::Label)
        return kPlPenNull;
    switch (part.LineStyle) {
    case 1: return printing ? kPlPenDash : kPlPenDot;
    case 2: return kPlPenDashDot;
    default: return kPlPenSolid;
    }
}
