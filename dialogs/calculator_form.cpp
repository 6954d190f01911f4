#include "dialogs/calculator_form.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "dialogs/dialog_text.h"
#include "dialogs/feet_conv_form.h"
#include "dialogs/form_controls.h"
#include "dialogs/length_entry.h"
#include "document/length_units.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "foundation/options.h"

namespace {

int ProjectUnit()
{
    const int unit = CurrentLengthUnitProvider()->GetLengthUnit();
    return unit >= 0 && unit < kPlUnitCount ? unit : kPlUnitCm;
}

QToolButton* MakeButton(QWidget* parent, const char* name, const QString& text, const char* colour, int x, int y,
                        int width = 23)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);  // the keys are their captions
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    if (colour != nullptr)
        button->setStyleSheet(QStringLiteral("color: %1").arg(QString::fromLatin1(colour)));
    button->setGeometry(x, y, width, 22);
    return button;
}

// The desktop's grey text, the colour of the calculator's frames.
QColor GreyText(const QPalette& palette)
{
    return palette.color(QPalette::Disabled, QPalette::WindowText);
}

// The display: the window colour inside a grey one-pixel frame, the text kept 3 pixels
// from the right edge and, when too wide, cut off on the left.
class CCalcDisplay final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        painter.setPen(GreyText(palette()));
        painter.drawRect(0, 0, width() - 1, height() - 1);
        painter.setPen(palette().color(QPalette::Text));
        const QFontMetrics metrics(font());
        const int right = width() - 3;
        const int x = right - metrics.horizontalAdvance(text());
        const int y = (height() - metrics.height()) / 2;
        painter.setClipRect(QRect(1, 1, width() - 2, height() - 2));
        painter.drawText(x, y + metrics.ascent(), text());
    }
};

// Keys that a user presses with Shift still mean what their key says: the top row's
// keys are the digits and the comma and full-stop keys the separator. X and Wayland
// number the keys alike, whatever the keyboard's layout.
constexpr int kFirstDigitRowKey = 10;  // "1"; the row runs to "0" at 19
constexpr int kCommaKey = 59;
constexpr int kFullStopKey = 60;

bool KeyCodesOfTheKeyboard()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

}  // namespace

void PlaceToolWindow(QWidget& window, QPoint topLeft)
{
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QApplication::primaryScreen();
    const QSize area = screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
    int x = std::max(0, topLeft.x());
    int y = std::max(0, topLeft.y());
    if (x + window.width() > area.width())
        x = area.width() - window.width();
    if (y + window.height() > area.height())
        y = area.height() - window.height();
    window.move(x, y);
}

TFormCalc::TFormCalc(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormCalc"));
    setFixedSize(115, 207);
    ImgDisplay = new CCalcDisplay(QStringLiteral("0"), this);
    ImgDisplay->setObjectName(QStringLiteral("ImgDisplay"));
    ImgDisplay->setGeometry(7, 4, 101, 22);

    BtnYard = MakeButton(this, "BtnYard", QStringLiteral("yd"), "fuchsia", 8, 32);
    BtnFoot = MakeButton(this, "BtnFoot", QStringLiteral("ft '"), "fuchsia", 32, 32);
    BtnInch = MakeButton(this, "BtnInch", QStringLiteral("in \""), "fuchsia", 56, 32);
    auto* del = MakeButton(this, "BtnDel", QStringLiteral("Del"), "red", 84, 32);
    connect(BtnYard, &QToolButton::clicked, this, [this] { BtnYardClick(); });
    connect(BtnFoot, &QToolButton::clicked, this, [this] { BtnFootClick(); });
    connect(BtnInch, &QToolButton::clicked, this, [this] { BtnInchClick(); });
    connect(del, &QToolButton::clicked, this, [this] { BtnDelClick(); });

    static const int kDigitRows[3] = {58, 81, 104};
    for (int digit = 1; digit <= 9; ++digit) {
        const int row = 2 - (digit - 1) / 3;
        const int column = (digit - 1) % 3;
        const QByteArray name = "Btn" + QByteArray::number(digit);
        auto* button =
            MakeButton(this, name.constData(), QString::number(digit), "blue", 8 + 24 * column, kDigitRows[row]);
        connect(button, &QToolButton::clicked, this, [this, digit] { Btn1Click(digit); });
    }
    auto* zero = MakeButton(this, "Btn0", QStringLiteral("0"), "blue", 8, 127);
    connect(zero, &QToolButton::clicked, this, [this] { Btn1Click(0); });
    auto* unary = MakeButton(this, "BtnUnary", QStringLiteral("+/-"), "blue", 32, 127);
    connect(unary, &QToolButton::clicked, this, [this] { BtnUnaryClick(); });
    BtnDot = MakeButton(this, "BtnDot", QStringLiteral(","), "blue", 56, 127);
    connect(BtnDot, &QToolButton::clicked, this, [this] { BtnDotClick(); });

    const struct {
        const char* name;
        const char* text;
        CPlLengthCalculator::EOperator op;
        int y;
    } operators[] = {{"BtnDiv", "/", CPlLengthCalculator::kDivide, 58},
                     {"BtnMult", "*", CPlLengthCalculator::kMultiply, 81},
                     {"BtnMinus", "-", CPlLengthCalculator::kMinus, 104},
                     {"BtnPlus", "+", CPlLengthCalculator::kPlus, 127}};
    for (const auto& entry : operators) {
        auto* button = MakeButton(this, entry.name, QString::fromLatin1(entry.text), "red", 84, entry.y);
        const CPlLengthCalculator::EOperator op = entry.op;
        connect(button, &QToolButton::clicked, this, [this, op] { BtnPlusClick(op); });
    }
    auto* equals = MakeButton(this, "BtnEq", QStringLiteral("="), "red", 8, 153);
    connect(equals, &QToolButton::clicked, this, [this] { BtnEqClick(); });
    BtnCopy = MakeButton(this, "BtnCopy", QStringLiteral("Copy"), "red", 32, 153, 75);
    connect(BtnCopy, &QToolButton::clicked, this, [this] { BtnCopyClick(); });
    BtnFeetConvert = MakeButton(this, "BtnFeetConvert", QStringLiteral(" Feet Convertor"), nullptr, 8, 181, 99);
    connect(BtnFeetConvert, &QToolButton::clicked, this, [this] { BtnFeetConvertClick(); });

    m_designedSize = size();
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        m_designedPlaces.emplace_back(control, control->geometry());
    const CPlOptions& options = *CPlOptions::GetInstance();
    if (options.FeetConvX != -1)
        PlaceToolWindow(*this, QPoint(options.FeetConvX, options.FeetConvY));
    m_calc.Reset(kPlUnitCm);
}

void TFormCalc::ScaleToCaptions()
{
    double factor = 1;
    // The display cuts a long number off on its left by design; only the keys count.
    for (const auto& [control, place] : m_designedPlaces) {
        if (qobject_cast<QToolButton*>(control) == nullptr)
            continue;
        const QSize need = TextNeed(control);
        factor = std::max({factor, static_cast<double>(need.width()) / place.width(),
                           static_cast<double>(need.height()) / place.height()});
    }
    const auto scaled = [factor](int length) { return static_cast<int>(std::ceil(length * factor)); };
    for (const auto& [control, place] : m_designedPlaces)
        control->setGeometry(scaled(place.x()), scaled(place.y()), scaled(place.width()), scaled(place.height()));
    setFixedSize(scaled(m_designedSize.width()), scaled(m_designedSize.height()));
}

void TFormCalc::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.FindSection("FeetConvertorDlg");
    if (section < 0)
        return;
    BtnFeetConvert->setText(QtText(texts.GetText(section, 1, PlText(BtnFeetConvert->text()))));
    BtnCopy->setText(QtText(texts.GetText(section, 6, PlText(BtnCopy->text()))));
}

void TFormCalc::FormShow()
{
    CPlOptions::GetInstance()->CalcNotFeetConv = true;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int unit = ProjectUnit();
    setWindowTitle(QtText(texts.GetMessageText(60, u"Calculator")) + QStringLiteral(" [")
                   + QString::fromLatin1(UnitLongNames[unit]) + QStringLiteral("]"));
    m_calc.ErrorText = texts.GetMessageText(34, u"Error");
    m_calc.Reset(unit);
    MoveBelowTarget();
    UpdateButtons();
}

void TFormCalc::MoveBelowTarget()
{
    if (Target == nullptr)
        return;
    const QWidget* parent = Target->parentWidget();
    const QPoint corner(Target->x(), Target->y() + Target->height());
    PlaceToolWindow(*this, parent != nullptr ? parent->mapToGlobal(corner) : corner);
}

void TFormCalc::UpdateButtons()
{
    BtnYard->setEnabled(m_calc.CanYard());
    BtnFoot->setEnabled(m_calc.CanFoot());
    BtnInch->setEnabled(m_calc.CanInch());
    BtnDot->setEnabled(m_calc.CanSeparate());
    ImgDisplay->setText(QtText(m_calc.Display()));
}

void TFormCalc::Btn1Click(int digit)
{
    m_calc.Digit(digit);
    UpdateButtons();
}

void TFormCalc::BtnPlusClick(CPlLengthCalculator::EOperator op)
{
    m_calc.Operator(op);
    UpdateButtons();
}

void TFormCalc::BtnEqClick()
{
    m_calc.Equals();
    UpdateButtons();
}

void TFormCalc::BtnUnaryClick()
{
    m_calc.ToggleSign();
    UpdateButtons();
}

void TFormCalc::BtnDotClick()
{
    m_calc.Separator();
    UpdateButtons();
}

void TFormCalc::BtnYardClick()
{
    m_calc.YardMark();
    UpdateButtons();
}

void TFormCalc::BtnFootClick()
{
    m_calc.FootMark();
    UpdateButtons();
}

void TFormCalc::BtnInchClick()
{
    m_calc.InchMark();
    UpdateButtons();
}

void TFormCalc::BtnDelClick()
{
    m_calc.DeleteLast();
    UpdateButtons();
}

void TFormCalc::BtnCopyClick()
{
    const bool ok = m_calc.Equals();
    UpdateButtons();
    // A failed division shows its error and leaves the edit as it was.
    if (!ok)
        return;
    const QString text = QtText(m_calc.Display());
    if (Target != nullptr) {
        Target->setText(text);
        Target->selectAll();
    } else {
        QApplication::clipboard()->setText(text);
    }
    hide();
}

void TFormCalc::BtnFeetConvertClick()
{
    TFormFeetConv& other = FeetConvertorForm();
    other.move(pos());
    if (ModalMode) {
        Reopen = true;
        CPlOptions::GetInstance()->CalcNotFeetConv = false;
    } else {
        other.show();
    }
    hide();
}

void TFormCalc::showEvent(QShowEvent* event)
{
    ScaleToCaptions();
    FormShow();
    QDialog::showEvent(event);
}

void TFormCalc::hideEvent(QHideEvent* event)
{
    // Hiding ends a modal showing with OK.
    setResult(QDialog::Accepted);
    QDialog::hideEvent(event);
}

void TFormCalc::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The flat buttons get their border this way.
    QPainter painter(this);
    painter.setPen(GreyText(palette()));
    painter.setBrush(Qt::NoBrush);
    for (const QToolButton* button : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (button->isVisible())
            painter.drawRect(button->x() - 1, button->y() - 1, button->width() + 1, button->height() + 1);
}

void TFormCalc::keyPressEvent(QKeyEvent* event)
{
    const bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
    const int key = event->key();
    if (!keypad && KeyCodesOfTheKeyboard()) {
        const int code = static_cast<int>(event->nativeScanCode());
        if (code >= kFirstDigitRowKey && code < kFirstDigitRowKey + 10) {
            Btn1Click((code - kFirstDigitRowKey + 1) % 10);
            return;
        }
        if (code == kCommaKey || code == kFullStopKey) {
            BtnDotClick();
            return;
        }
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        Btn1Click(key - Qt::Key_0);
        return;
    }
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Clear: BtnDelClick(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The first Enter evaluates, the second transfers and closes.
        if (m_calc.PendingOp() == CPlLengthCalculator::kNone && m_calc.StartNew())
            BtnCopyClick();
        else
            BtnEqClick();
        break;
    case Qt::Key_Escape: hide(); break;
    case Qt::Key_F: BtnFootClick(); break;
    case Qt::Key_I: BtnInchClick(); break;
    case Qt::Key_Y: BtnYardClick(); break;
    case Qt::Key_Asterisk:
        if (keypad)
            BtnPlusClick(CPlLengthCalculator::kMultiply);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: BtnPlusClick(CPlLengthCalculator::kPlus); break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: BtnPlusClick(CPlLengthCalculator::kMinus); break;
    case Qt::Key_Period:
    case Qt::Key_Comma: BtnDotClick(); break;
    case Qt::Key_Slash:
        if (keypad)
            BtnPlusClick(CPlLengthCalculator::kDivide);
        break;
    case Qt::Key_F9: BtnUnaryClick(); break;
    case Qt::Key_Apostrophe: BtnFootClick(); break;
    case Qt::Key_QuoteDbl: BtnInchClick(); break;
    default: QDialog::keyPressEvent(event); return;
    }
    event->accept();
}
