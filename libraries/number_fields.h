#pragma once
// The rule every form's OK follows for its number fields: a number beyond what the field
// can hold keeps the form open with the message, whatever form it is. It lives below the
// forms of every layer (the libraries' windows and the dialogs) so that all of them share
// it.

#include <initializer_list>

class QLineEdit;
class QWidget;

// Whether the edit holds a number the rules refuse: one beyond the range of a double or,
// as a length, one whose hundredths cannot be kept, also where the length reader takes
// only the leading whole number ("99999999 cm"). Text that is no number at all is no
// refused number: it leaves the value as it was.
bool HoldsRefusedLength(const QLineEdit& edit);
bool HoldsRefusedNumber(const QLineEdit& edit);

// What a form's edit holds, for the rule of its OK: a length, whose hundredths the
// project keeps, or a plain number. The form marks its number fields where it makes them
// (the length edits wired to the calculator are marked by the wiring); Text marks a
// field whose text may look like a number but is none (a colour's hexadecimal code).
enum class EPlNumberField { None, Length, Number, Text };
void MarkNumberFields(std::initializer_list<QLineEdit*> edits, EPlNumberField kind);
EPlNumberField NumberFieldOf(const QLineEdit& edit);

// The rule of every form's OK: the first shown and enabled number field of the form (in
// the order the form made them) that holds a refused number gets the message for a bad
// number over the form, the focus and its text selected, and the answer is false (the
// form stays open); true when every entry is taken. A form whose groups each have a
// button of their own checks the fields within that group.
[[nodiscard]] bool AcceptNumberEntries(QWidget& form, QWidget* within = nullptr);
