#include "dialogs/length_entry.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "dialogs/form_controls.h"
#include "drawing/button_pictures.h"
#include "dialogs/calculator_form.h"
#include "dialogs/dialog_text.h"
#include "dialogs/feet_conv_form.h"
#include "foundation/options.h"

namespace {

// Made on first use and kept for the whole run, as the other dialogs are.
TFormCalc* g_calculator = nullptr;
TFormFeetConv* g_feetConvertor = nullptr;

}  // namespace

TFormCalc& CalculatorForm()
{
    if (g_calculator == nullptr) {
        g_calculator = new TFormCalc();
        g_calculator->Localize();
    }
    return *g_calculator;
}

TFormFeetConv& FeetConvertorForm()
{
    if (g_feetConvertor == nullptr) {
        g_feetConvertor = new TFormFeetConv();
        g_feetConvertor->Localize();
    }
    return *g_feetConvertor;
}

std::optional<QPoint> CalculatorPlace()
{
    QWidget* const last = CPlOptions::GetInstance()->CalcNotFeetConv ? static_cast<QWidget*>(g_calculator)
                                                                     : static_cast<QWidget*>(g_feetConvertor);
    // A tool never shown stands where no user put it.
    if (last == nullptr || !last->testAttribute(Qt::WA_WState_ExplicitShowHide))
        return std::nullopt;
    return last->pos();
}

void AttachCalcButton(QLineEdit* edit, QAbstractButton* button)
{
    if (!CPlOptions::GetInstance()->UseIntegratedCalc || edit == nullptr || button == nullptr)
        return;
    // In the edit's right end, where it covers none of the controls beside the edit.
    if (button->parentWidget() != edit)
        button->setParent(edit);
    const int side = edit->height();
    button->setGeometry(edit->width() - side, 0, side, side);
    edit->setTextMargins(0, 0, side, 0);
    button->raise();
    button->setVisible(true);
    CalculatorForm().Target = edit;
}

void DetachCalcButton(QLineEdit* sender, QAbstractButton* button)
{
    TFormCalc& calc = CalculatorForm();
    if (!CPlOptions::GetInstance()->UseIntegratedCalc || sender != calc.Target)
        return;
    if (button != nullptr)
        button->setVisible(false);
    if (sender != nullptr)
        sender->setTextMargins(0, 0, 0, 0);
    calc.Target = nullptr;
}

bool CalcEditKeyPress(QLineEdit* sender, char16_t key)
{
    if ((key != u'C' && key != u'c') || sender == nullptr || sender != CalculatorForm().Target)
        return false;
    ShowCalculatorModal();
    return true;
}

void ShowCalculator()
{
    CalculatorForm().ModalMode = false;
    if (CPlOptions::GetInstance()->CalcNotFeetConv)
        CalculatorForm().show();
    else
        FeetConvertorForm().show();
}

void ShowCalculatorModal()
{
    TFormCalc& calc = CalculatorForm();
    calc.ModalMode = true;
    calc.Reopen = true;
    while (calc.Reopen) {
        calc.Reopen = false;
        if (CPlOptions::GetInstance()->CalcNotFeetConv)
            calc.exec();
        else
            FeetConvertorForm().exec();
    }
}

void HideCalculators()
{
    if (FeetConvertorForm().isVisible())
        FeetConvertorForm().hide();
    if (CalculatorForm().isVisible())
        CalculatorForm().hide();
}

namespace {

// Routes a length edit's focus changes and the C key to the helpers. Losing the focus
// to one of the tools does not count as leaving the edit.
class CLengthEditFilter final : public QObject {
public:
    CLengthEditFilter(QLineEdit* edit, QAbstractButton* button) : QObject(edit), m_edit(edit), m_button(button) { }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // While the edit is destroyed it is a QLineEdit no more (its focus goes as its
        // QWidget part ends): nothing of it may be touched then.
        if (watched != m_edit || qobject_cast<QLineEdit*>(watched) == nullptr)
            return false;
        if (event->type() == QEvent::FocusIn) {
            AttachCalcButton(m_edit, m_button);
        } else if (event->type() == QEvent::Resize && m_button != nullptr && m_button->parentWidget() == m_edit) {
            // The layout may widen the edit once the button's margin is in its text (or
            // the user resizes the dialog): the button stays at the right end.
            const int side = m_edit->height();
            m_button->setGeometry(m_edit->width() - side, 0, side, side);
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                DetachCalcButton(m_edit, m_button);
        } else if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.size() == 1 && CalcEditKeyPress(m_edit, text.at(0).unicode()))
                return true;
        }
        return false;
    }

private:
    QLineEdit* m_edit;
    QAbstractButton* m_button;
};

}  // namespace

void WireLengthEdit(QLineEdit* edit, QAbstractButton* button)
{
    MarkNumberFields({edit}, EPlNumberField::Length);
    edit->installEventFilter(new CLengthEditFilter(edit, button));
}

namespace {

// Hides both tools when the dialog it watches closes.
class CDialogCloseFilter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            HideCalculators();
        return false;
    }
};

}  // namespace

QAbstractButton* WireLengthEdits(QWidget* dialog, std::initializer_list<QLineEdit*> edits)
{
    auto* button = new QToolButton(dialog);
    button->setObjectName(QStringLiteral("BtnCalc"));
    button->setText(QStringLiteral("Feet Convertor"));
    ShowPicture(button, ButtonPicture(EPlButtonPicture::Calculator));
    button->setFocusPolicy(Qt::NoFocus);
    button->resize(23, 22);
    QObject::connect(button, &QToolButton::clicked, button, [] {
        if (CPlOptions::GetInstance()->UseIntegratedCalc)
            ShowCalculatorModal();
        else
            ShowCalculator();
    });
    if (CPlOptions::GetInstance()->UseIntegratedCalc)
        button->hide();
    for (QLineEdit* edit : edits) {
        if (edit != nullptr)
            WireLengthEdit(edit, button);
    }
    dialog->installEventFilter(new CDialogCloseFilter(dialog));
    return button;
}
