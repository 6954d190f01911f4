#include "dialogs/dialog_text.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "foundation/app_helper.h"
#include "foundation/float_text.h"
#include "foundation/localize.h"

CPlStringW CPlLineEditText::GetEditText() const
{
    return PlText(m_edit.text());
}

double EditLength(const QLineEdit& edit, double def)
{
    return GetEditLength(CPlLineEditText(edit), def);
}

double EditDouble(const QLineEdit& edit, double def)
{
    double value = 0.0;
    if (!TextToFloat(PlText(edit.text()), CPlFormatSettings::Current(), value))
        return def;
    return value;
}

QString LengthText(double value, int kind)
{
    return QtText(FormatLength(value, kind, false));
}

QString FloatText(double value)
{
    return QtText(FloatToGeneralText(value, 15, CPlFormatSettings::Current()));
}

void SetLocalText(const CPlLocalize& texts, int section, int item, QWidget* control)
{
    CPlStringW text;
    if (control == nullptr || !texts.LookupText(section, item, text) || text.IsEmpty())
        return;
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(QtText(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(QtText(text));
    else if (auto* box = qobject_cast<QGroupBox*>(control))
        box->setTitle(QtText(text));
    else if (control->isWindow())
        control->setWindowTitle(QtText(text));
}
