#pragma once
// Texts and numbers between the dialogs' Qt edits and the portable code: UTF-16 strings
// both ways, and lengths and plain numbers read from an edit with a fallback.

#include <QString>
#include <initializer_list>
#include <vector>

#include "drawing/qt_text.h"
#include "foundation/feet_inches.h"
#include "foundation/string_w.h"
#include "libraries/number_fields.h"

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
// The length in the given unit kind, as the length formatter writes it.
QString LengthText(double value, int kind);
// The platform's float-to-text: the general form with 15 significant digits.
QString FloatText(double value);
// The item's text, when the language has it, as the caption of a label, button, check
// box or group box, or as the title of a window; otherwise the control keeps its text.
void SetLocalText(const CPlLocalize& texts, int section, int item, QWidget* control);
