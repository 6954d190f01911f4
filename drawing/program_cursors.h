#pragma once
// The program's own pointers, drawn as its tool pictures are, by their numbers in the
// screen's cursor table: the colour dropper, the pointer that seeks a point of the plan,
// the locked-object and rotate pointers, and the crosshair with its two selection forms.

#include <QCursor>

#include "foundation/plan_cursor.h"

enum class EPlProgramCursor {
    Dropper = 5,
    Seek = 6,
    Locked = 7,
    Rotate = 8,
    Cross = 9,
    CrossSel = 10,
    CrossSelPlus = 11,
};

inline constexpr EPlProgramCursor kPlProgramCursors[] = {
    EPlProgramCursor::Dropper, EPlProgramCursor::Seek,     EPlProgramCursor::Locked,      EPlProgramCursor::Rotate,
    EPlProgramCursor::Cross,   EPlProgramCursor::CrossSel, EPlProgramCursor::CrossSelPlus};

// Made once and kept: the same cursor for every widget that shows it.
const QCursor& ProgramCursor(EPlProgramCursor cursor);

// The pointer the plan shows for the cursor the core asks for: the system's shapes, and
// the program's own for its cursors 7 to 11.
QCursor PlanCursorShape(EPlCursor cursor);
