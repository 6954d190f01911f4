#pragma once
// Keeping a window on the screens there are: a placement stored by an earlier run may lie
// on a monitor that is gone. Every window that takes a stored placement fits it here, the
// main window and the windows of the libraries and dialogs alike.

#include <QList>
#include <QRect>

class QWidget;

// Where a form goes: the work area of the first monitor, in the screen's order, whose
// area holds the form's centre (right and bottom edges excluded) when there are several,
// else the screen's work area; the form shrinks to the area and moves into it.
QRect FitRectToWorkArea(const QRect& form, const QList<QRect>& monitorAreas, const QRect& screenArea);
// Fits the form's frame into the work area of its monitor.
void FitFormToWorkArea(QWidget* form);
