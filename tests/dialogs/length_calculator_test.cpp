// The length calculator's arithmetic, its window's keys and the feet convertor.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>

#include "dialogs/calculator_form.h"
#include "dialogs/dialog_text.h"
#include "dialogs/feet_conv_form.h"
#include "dialogs/length_calculator.h"
#include "dialogs/length_entry.h"
#include "document/length_units.h"
#include "foundation/code_page.h"
#include "foundation/feet_inches.h"
#include "foundation/options.h"

namespace {

class FixedUnit final : public IPlLengthUnitProvider {
public:
    int GetLengthUnit() override { return unit; }
    int GetInchesPrecision() override { return 3; }
    int unit = kPlUnitCm;
};

// Presses the keys of a calculator (one character per key): digits, y ' " for the
// marks, + - * / for the operators, = for equals, . for the separator, ~ for the sign,
// < for delete.
void Press(CPlLengthCalculator& calc, const std::string& keys)
{
    for (const char key : keys) {
        switch (key) {
        case 'y': calc.YardMark(); break;
        case '\'': calc.FootMark(); break;
        case '"': calc.InchMark(); break;
        case '+': calc.Operator(CPlLengthCalculator::kPlus); break;
        case '-': calc.Operator(CPlLengthCalculator::kMinus); break;
        case '*': calc.Operator(CPlLengthCalculator::kMultiply); break;
        case '/': calc.Operator(CPlLengthCalculator::kDivide); break;
        case '=': calc.Equals(); break;
        case '.': calc.Separator(); break;
        case '~': calc.ToggleSign(); break;
        case '<': calc.DeleteLast(); break;
        default: calc.Digit(key - '0'); break;
        }
    }
}

std::string Shown(const CPlLengthCalculator& calc)
{
    return std::string(WideToUtf8(calc.Display()).CStr());
}

struct SCalcCase {
    int unit;
    const char* keys;
    const char* display;
};

class LengthCalculator : public ::testing::TestWithParam<SCalcCase> {
protected:
    void SetUp() override { CPlFormatSettings::SetOverride(CPlFormatSettings{}); }
    void TearDown() override { CPlFormatSettings::ClearOverride(); }
};

TEST_P(LengthCalculator, ShowsTheResultInTheProjectUnit)
{
    const SCalcCase& row = GetParam();
    CPlLengthCalculator calc;
    calc.Reset(row.unit);
    Press(calc, row.keys);
    EXPECT_EQ(Shown(calc), row.display) << row.keys;
}

INSTANTIATE_TEST_SUITE_P(Entries, LengthCalculator,
                         ::testing::Values(SCalcCase{kPlUnitCm, "5'6=", "167.64"}, SCalcCase{kPlUnitInch, "5'6=", "66"},
                                           SCalcCase{kPlUnitM, "5'6=", "1.6764"},
                                           SCalcCase{kPlUnitCm, "2y1=", "213.36"},
                                           SCalcCase{kPlUnitCm, "6\"=", "15.24"}, SCalcCase{kPlUnitCm, "2+3*4=", "20"},
                                           SCalcCase{kPlUnitCm, "1/3=", "0.3333333"},
                                           SCalcCase{kPlUnitCm, "5++3=", "8"}, SCalcCase{kPlUnitCm, "5+=", "10"},
                                           SCalcCase{kPlUnitCm, "6\"7=", "15.24"}, SCalcCase{kPlUnitCm, "2=~+1=", "-1"},
                                           SCalcCase{kPlUnitCm, "2=3", "3"}, SCalcCase{kPlUnitCm, "1.5.5=", "1.55"},
                                           SCalcCase{kPlUnitCm, "2=<", "2"}, SCalcCase{kPlUnitCm, "12<=", "1"},
                                           SCalcCase{kPlUnitCm, "0.000001*1=", "1E-6"}));

TEST(LengthCalculatorMarks, KeepTheirOrderAndDeleteReenablesThem)
{
    CPlLengthCalculator calc;
    calc.Reset(kPlUnitCm);
    Press(calc, "2y");
    EXPECT_FALSE(calc.CanYard());
    Press(calc, "<");
    EXPECT_TRUE(calc.CanYard());
    Press(calc, "'");
    EXPECT_FALSE(calc.CanYard());
    Press(calc, "y");
    EXPECT_EQ(Shown(calc), "2'");
}

TEST(LengthCalculatorDivision, ByZeroShowsTheErrorAndKeepsTheResult)
{
    CPlLengthCalculator calc;
    calc.Reset(kPlUnitCm);
    Press(calc, "7/0");
    EXPECT_FALSE(calc.Equals());
    EXPECT_TRUE(calc.Failed());
    EXPECT_EQ(Shown(calc), "Error");
    EXPECT_DOUBLE_EQ(calc.Accumulator(), 7.0);
    // A new entry starts over.
    Press(calc, "4+1=");
    EXPECT_FALSE(calc.Failed());
    EXPECT_EQ(Shown(calc), "5");
}

class CalculatorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        CPlFormatSettings::SetOverride(CPlFormatSettings{});
        SetLengthUnitProvider(&m_unit);
        m_saved = *CPlOptions::GetInstance();
        CPlOptions::GetInstance()->CalcNotFeetConv = true;
        CalculatorForm().Target = &target;
    }
    void TearDown() override
    {
        HideCalculators();
        CalculatorForm().Target = nullptr;
        SetLengthUnitProvider(nullptr);
        *CPlOptions::GetInstance() = m_saved;
        CPlFormatSettings::ClearOverride();
    }
    // Runs the remembered tool modally while the script types into it.
    void RunModal(const std::function<void()>& script)
    {
        QTimer::singleShot(0, [script] { script(); });
        ShowCalculatorModal();
    }
    static void Keys(QWidget& window, const char* keys)
    {
        for (const char* key = keys; *key != 0; ++key)
            QTest::keyClick(&window, *key);
    }

    FixedUnit m_unit;
    CPlOptions m_saved;
    QLineEdit target;
};

TEST_F(CalculatorWindow, FirstEnterEvaluatesSecondTransfersAndCloses)
{
    target.setText(QStringLiteral("old"));
    TFormCalc& calc = CalculatorForm();
    RunModal([&] {
        EXPECT_EQ(calc.windowTitle(), QStringLiteral("Calculator [cm]"));
        Keys(calc, "5'6");
        QTest::keyClick(&calc, Qt::Key_Return);
        EXPECT_EQ(calc.ImgDisplay->text(), QStringLiteral("167.64"));
        EXPECT_EQ(target.text(), QStringLiteral("old"));
        EXPECT_TRUE(calc.isVisible());
        QTest::keyClick(&calc, Qt::Key_Return);
    });
    EXPECT_FALSE(calc.isVisible());
    EXPECT_EQ(target.text(), QStringLiteral("167.64"));
    EXPECT_EQ(target.selectedText(), QStringLiteral("167.64"));
}

TEST_F(CalculatorWindow, EscapeWritesNothing)
{
    target.setText(QStringLiteral("old"));
    TFormCalc& calc = CalculatorForm();
    RunModal([&] {
        Keys(calc, "42");
        QTest::keyClick(&calc, Qt::Key_Escape);
    });
    EXPECT_FALSE(calc.isVisible());
    EXPECT_EQ(target.text(), QStringLiteral("old"));
}

TEST_F(CalculatorWindow, DivisionByZeroTransfersNothing)
{
    target.setText(QStringLiteral("old"));
    TFormCalc& calc = CalculatorForm();
    RunModal([&] {
        Keys(calc, "8");
        QTest::keyClick(&calc, Qt::Key_Slash, Qt::KeypadModifier);
        Keys(calc, "0");
        QTest::keyClick(&calc, Qt::Key_Return);
        QTest::keyClick(&calc, Qt::Key_Return);
        EXPECT_TRUE(calc.isVisible());
        EXPECT_EQ(calc.ImgDisplay->text(), QStringLiteral("Error"));
        QTest::keyClick(&calc, Qt::Key_Escape);
    });
    EXPECT_EQ(target.text(), QStringLiteral("old"));
}

TEST_F(CalculatorWindow, SwitchingToTheConvertorKeepsTheTargetAndIsRemembered)
{
    m_unit.unit = kPlUnitFt;
    TFormFeetConv& conv = FeetConvertorForm();
    RunModal([&] {
        CalculatorForm().BtnFeetConvertClick();
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(conv.isVisible());
            EXPECT_EQ(conv.CbUnitTo->currentIndex(), kPlUnitFt);
            conv.EdYards->setText(QStringLiteral("1"));
            conv.EdFeet->clear();
            conv.EdInches->clear();
            EXPECT_EQ(conv.EdResult->text(), QStringLiteral("3"));
            conv.BtnCopyClick();
        });
    });
    EXPECT_FALSE(conv.isVisible());
    EXPECT_EQ(target.text(), QStringLiteral("3"));
    EXPECT_FALSE(CPlOptions::GetInstance()->CalcNotFeetConv);
}

TEST_F(CalculatorWindow, TypingCInAWiredLengthEditRunsTheCalculatorForIt)
{
    CalculatorForm().Target = nullptr;
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    QAbstractButton* button = WireLengthEdits(&dialog, {edit});
    EXPECT_FALSE(button->isVisibleTo(&dialog));
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &focusIn);
    EXPECT_EQ(CalculatorForm().Target, edit);
    EXPECT_TRUE(button->isVisibleTo(&dialog));
    TFormCalc& calc = CalculatorForm();
    QTimer::singleShot(0, [&] {
        Keys(calc, "2+3");
        QTest::keyClick(&calc, Qt::Key_Return);
        QTest::keyClick(&calc, Qt::Key_Return);
    });
    QTest::keyClick(edit, 'c');
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &focusOut);
    EXPECT_EQ(CalculatorForm().Target, nullptr);
    EXPECT_FALSE(button->isVisibleTo(&dialog));
    // Without the integrated calculator the letter is typed.
    CPlOptions::GetInstance()->UseIntegratedCalc = false;
    QApplication::sendEvent(edit, &focusIn);
    QTest::keyClick(edit, 'c');
    EXPECT_EQ(edit->text(), QStringLiteral("c"));
}

TEST(FeetConvertor, ConvertsIntoTheChosenUnitAndAllowsNegatives)
{
    CPlFormatSettings::SetOverride(CPlFormatSettings{});
    TFormFeetConv& conv = FeetConvertorForm();
    conv.EdYards->clear();
    conv.EdFeet->setText(QStringLiteral("1"));
    conv.EdInches->clear();
    conv.CbUnitTo->setCurrentIndex(kPlUnitInch);
    EXPECT_EQ(conv.EdResult->text(), QStringLiteral("12"));
    conv.EdFeet->setText(QStringLiteral("-2"));
    conv.CbUnitTo->setCurrentIndex(kPlUnitCm);
    EXPECT_EQ(conv.EdResult->text(), QStringLiteral("-60.96"));
    conv.EdFeet->setText(QStringLiteral("abc"));
    EXPECT_EQ(conv.EdResult->text(), QStringLiteral("0"));
    CPlFormatSettings::ClearOverride();
}

}  // namespace
