#pragma once
// The length-entry helpers that tie the calculator and the feet convertor to every
// dialog with length edits: the shared calculator button beside the focused edit, the
// letter C that opens the calculator, the remembered tool opened modally (writing into
// the edit) or modelessly (results to the clipboard), and hiding both when a dialog
// closes. Both tools exist once for the whole run.

#include <QPoint>

#include <initializer_list>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QObject;
class QWidget;
class TFormCalc;
class TFormFeetConv;

TFormCalc& CalculatorForm();
TFormFeetConv& FeetConvertorForm();

// OnEnter of a length edit: with UseIntegratedCalc the button moves to the edit's right
// end and the edit becomes the tools' target.
void AttachCalcButton(QLineEdit* edit, QAbstractButton* button);
// OnExit of a length edit: the button hides when the edit was the target.
void DetachCalcButton(QLineEdit* sender, QAbstractButton* button);
// OnKeyPress of a length edit: true (the key is swallowed) when C or c was typed into the
// target, after the calculator ran modally.
bool CalcEditKeyPress(QLineEdit* sender, char16_t key);
void ShowCalculator();
void ShowCalculatorModal();
void HideCalculators();
// Where the user left the tool used last ("FeetConvX", "FeetConvY", which place both);
// nothing while neither was ever shown.
std::optional<QPoint> CalculatorPlace();

// Wires a dialog's length edits to the helpers (enter, exit and the C key), with the
// dialog's calculator button.
void WireLengthEdit(QLineEdit* edit, QAbstractButton* button);
// Gives a dialog its calculator button (hidden while UseIntegratedCalc is on, else left
// where the dialog places it) wired to the length edits, and hides both tools when the
// dialog closes.
QAbstractButton* WireLengthEdits(QWidget* dialog, std::initializer_list<QLineEdit*> edits);
