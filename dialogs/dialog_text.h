#pragma once
// Texts and numbers between the dialogs' Qt edits and the portable code: UTF-16 strings
// both ways, and lengths and plain numbers read from an edit with a fallback.

#include <QString>
#include <vector>

#include "drawing/qt_text.h"
#include "foundation/feet_inches.h"
#include "foundation/string_w.h"

class CPlLocalize;
class QLineEdit;
class QWidget;

// The edit's text as the length parser reads it.
class CPlLineEditText final : public IPlEditText {
public:
    explicit CPlLineEditText(const QLineEdit& edit) : m_edit(edit) { }
    CPlStringW GetEditText() const override;

private:
    const QLineEdit& m_edit;
};

// The length typed into the edit; def when it does not parse (also when empty).
double EditLength(const QLineEdit& edit, double def);
// The plain number typed into the edit in the user's notation; def when it does not
// parse (also when empty).
double EditDouble(const QLineEdit& edit, double def);
// Whether the edit holds a number the rules refuse: one beyond the range of a double or,
// as a length, one whose hundredths cannot be kept. Text that is no number at all is no
// refused number: it leaves the value as it was.
bool HoldsRefusedLength(const QLineEdit& edit);
bool HoldsRefusedNumber(const QLineEdit& edit);
// OK of a dialog: the first shown and enabled edit that holds a refused number gets the
// message for a bad number over the dialog, the focus and its text selected, and the
// answer is false (the dialog stays open); true when every entry is taken.
bool AcceptNumberEntries(QWidget& dialog, const std::vector<QLineEdit*>& lengths,
                         const std::vector<QLineEdit*>& numbers = {});
// The length in the given unit kind, as the length formatter writes it.
QString LengthText(double value, int kind);
// The platform's float-to-text: the general form with 15 significant digits.
QString FloatText(double value);
// The item's text, when the language has it, as the caption of a label, button, check
// box or group box, or as the title of a window; otherwise the control keeps its text.
void SetLocalText(const CPlLocalize& texts, int section, int item, QWidget* control);
