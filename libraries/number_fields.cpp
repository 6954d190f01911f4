#include "libraries/number_fields.h"

#include <QLineEdit>
#include <QVariant>
#include <QWidget>

#include "drawing/qt_text.h"
#include "foundation/app_helper.h"
#include "foundation/feet_inches.h"
#include "foundation/float_text.h"
#include "foundation/localize.h"

bool HoldsRefusedNumber(const QLineEdit& edit)
{
    double value = 0.0;
    bool tooLarge = false;
    return !TextToFloat(PlText(edit.text()), CPlFormatSettings::Current(), value, &tooLarge) && tooLarge;
}

bool HoldsRefusedLength(const QLineEdit& edit)
{
    const CPlStringW text = PlText(edit.text());
    if (IsLengthOutOfRange(text))
        return true;
    double value = 0.0;
    if (!TextToFloat(text, CPlFormatSettings::Current(), value))
        return false;
    bool taken = false;
    ParseLength(text, 0.0, &taken);
    return !taken;
}

namespace {

constexpr const char* kNumberFieldProperty = "mirvaleNumberField";

}  // namespace

void MarkNumberFields(std::initializer_list<QLineEdit*> edits, EPlNumberField kind)
{
    for (QLineEdit* edit : edits)
        if (edit != nullptr)
            edit->setProperty(kNumberFieldProperty, static_cast<int>(kind));
}

EPlNumberField NumberFieldOf(const QLineEdit& edit)
{
    return static_cast<EPlNumberField>(edit.property(kNumberFieldProperty).toInt());
}

bool AcceptNumberEntries(QWidget& form, QWidget* within)
{
    QLineEdit* refused = nullptr;
    for (QLineEdit* edit : (within != nullptr ? within : &form)->findChildren<QLineEdit*>()) {
        if (!edit->isVisibleTo(&form) || !edit->isEnabled())
            continue;
        const EPlNumberField kind = NumberFieldOf(*edit);
        if ((kind == EPlNumberField::Length && HoldsRefusedLength(*edit))
            || (kind == EPlNumberField::Number && HoldsRefusedNumber(*edit))) {
            refused = edit;
            break;
        }
    }
    if (refused == nullptr)
        return true;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CurrentAppHelper()->ShowMessageBox(u"\"" + PlText(refused->text().trimmed()) + u"\" is not a valid number.",
                                       texts.GetMessageText(34, u"Error"), kPlMsgOk | kPlMsgIconError, &form);
    refused->setFocus();
    refused->selectAll();
    return false;
}
