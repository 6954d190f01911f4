#pragma once
// The cursor kinds that the portable code asks the plan view for, and the cursor each
// one stands for. The main window loads its own cursors 7 to 11 at start-up.

enum class EPlCursor {
    None,  // hidden
    Default,
    Arrow,
    Cross,
    SizeAll,  // four-way move
    SizeNS,  // vertical resize
    SizeWE,  // horizontal resize
    SizeNESW,  // diagonal resize, north-east to south-west
    SizeNWSE,  // diagonal resize, north-west to south-east
    Own7,  // the main window's own cursors
    Own8,
    Own9,
    Own10,
    Own11,
};

// Kinds 0 to 8 are the system's cursors in the order above, 9 to 11 the main window's
// cursors 9 to 11, 12 and 13 its cursors 7 and 8; any other kind the default cursor.
EPlCursor PlanCursorForKind(int kind);

// The plan view's current cursor, so that a cursor is set only when it changes.
class CPlPlanCursor {
public:
    // True when the kind gives another cursor than the current one, which it becomes.
    bool Set(int kind);
    EPlCursor Current() const { return m_current; }

private:
    EPlCursor m_current = EPlCursor::Default;
};
