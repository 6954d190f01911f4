#include "dialogs/dialog_text.h"

#include <QLineEdit>

#include "foundation/float_text.h"

CPlStringW CPlLineEditText::GetEditText() const
{
    return Pl16(m_edit.text());
}

double EditLength(const QLineEdit& edit, double def)
{
    return GetEditLength(CPlLineEditText(edit), def);
}

double EditDouble(const QLineEdit& edit, double def)
{
    double value = 0.0;
    if (!TextToFloat(Pl16(edit.text()), CPlFormatSettings::Current(), value))
        return def;
    return value;
}

QString FloatText(double value)
{
    return Qt16(FloatToGeneralText(value, 15, CPlFormatSettings::Current()));
}
