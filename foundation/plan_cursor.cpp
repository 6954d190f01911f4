#include "foundation/plan_cursor.h"

EPlCursor PlanCursorForKind(int kind)
{
    switch (kind) {
    case 0: return EPlCursor::None;
    case 1: return EPlCursor::Default;
    case 2: return EPlCursor::Arrow;
    case 3: return EPlCursor::Cross;
    case 4: return EPlCursor::SizeAll;
    case 5: return EPlCursor::SizeNS;
    case 6: return EPlCursor::SizeWE;
    case 7: return EPlCursor::SizeNESW;
    case 8: return EPlCursor::SizeNWSE;
    case 9: return EPlCursor::Own9;
    case 10: return EPlCursor::Own10;
    case 11: return EPlCursor::Own11;
    case 12: return EPlCursor::Own7;
    case 13: return EPlCursor::Own8;
    default: return EPlCursor::Default;
    }
}

bool CPlPlanCursor::Set(int kind)
{
    EPlCursor cursor = PlanCursorForKind(kind);
    if (cursor == m_current)
        return false;
    m_current = cursor;
    return true;
}
