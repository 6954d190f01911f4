#include "dialogs/length_calculator.h"

#include <cmath>

#include "document/length_units.h"
#include "foundation/float_text.h"
#include "foundation/number_text.h"

namespace {

constexpr char16_t kYard = u'y';
constexpr char16_t kFoot = u'\'';
constexpr char16_t kInch = u'"';

// The yard, foot and inch entries of the unit table.
constexpr double kCmPerYard = 91.44;
constexpr double kCmPerFoot = 30.48;
constexpr double kCmPerInch = 2.54;

}  // namespace

void CPlLengthCalculator::Reset(int unitIndex)
{
    const CPlStringW errorText = ErrorText;
    *this = CPlLengthCalculator{};
    ErrorText = errorText;
    m_unit = unitIndex;
}

void CPlLengthCalculator::BeginEntryIfNew()
{
    if (!m_startNew)
        return;
    m_display = u"0";
    m_startNew = false;
    m_negative = false;
    m_failed = false;
}

void CPlLengthCalculator::Digit(int digit)
{
    if (m_hasInches || digit < 0 || digit > 9)
        return;
    const char16_t ch = static_cast<char16_t>(u'0' + digit);
    if (m_startNew) {
        m_display = CPlStringW(ch);
        m_startNew = false;
        m_negative = false;
        m_failed = false;
    } else {
        m_display += ch;
    }
}

void CPlLengthCalculator::Separator()
{
    if (m_hasSeparator)
        return;
    BeginEntryIfNew();
    m_display += CPlFormatSettings::Current().DecimalSeparator;
    m_hasSeparator = true;
}

void CPlLengthCalculator::YardMark()
{
    if (!CanYard())
        return;
    BeginEntryIfNew();
    m_display += kYard;
    m_hasYards = true;
}

void CPlLengthCalculator::FootMark()
{
    if (!CanFoot())
        return;
    BeginEntryIfNew();
    m_display += kFoot;
    m_hasFeet = true;
}

void CPlLengthCalculator::InchMark()
{
    if (!CanInch())
        return;
    BeginEntryIfNew();
    m_display += kInch;
    m_hasInches = true;
}

void CPlLengthCalculator::ToggleSign()
{
    if (m_failed)
        return;
    if (m_negative)
        m_display.erase(0, 1);
    else
        m_display.insert(m_display.begin(), u'-');
    m_negative = !m_negative;
}

void CPlLengthCalculator::DeleteLast()
{
    if (m_startNew || m_display.IsEmpty())
        return;
    const char16_t last = m_display.back();
    if (last == u'-')
        m_negative = false;
    else if (last == kYard)
        m_hasYards = false;
    else if (last == kFoot)
        m_hasFeet = false;
    else if (last == kInch)
        m_hasInches = false;
    else if (last == CPlFormatSettings::Current().DecimalSeparator)
        m_hasSeparator = false;
    m_display.pop_back();
}

bool CPlLengthCalculator::Operator(EOperator op)
{
    bool ok = true;
    if (!(m_startNew && m_pendingOp != kNone))
        ok = Evaluate();
    m_pendingOp = op;
    return ok;
}

bool CPlLengthCalculator::Equals()
{
    const bool ok = Evaluate();
    m_pendingOp = kNone;
    return ok;
}

double CPlLengthCalculator::OperandValue() const
{
    if (!m_hasYards && !m_hasFeet && !m_hasInches)
        return StrToDoubleDef(m_display, 0.0);
    CPlStringW rest = m_display;
    CPlStringW yards, feet, inches;
    int at = -1;
    if (m_hasYards && (at = rest.FindChar(kYard)) >= 0) {
        yards = rest.Left(at);
        rest = rest.Mid(at + 1);
    }
    if (m_hasFeet && (at = rest.FindChar(kFoot)) >= 0) {
        feet = rest.Left(at);
        rest = rest.Mid(at + 1);
    } else if (m_hasYards && !m_hasInches) {
        // A number after the yards without a mark counts as feet.
        feet = rest;
        rest.clear();
    }
    if (m_hasInches && (at = rest.FindChar(kInch)) >= 0)
        inches = rest.Left(at);
    else
        inches = rest;  // a number after the feet without a mark counts as inches
    const double cm = std::fabs(StrToDoubleDef(yards, 0.0)) * kCmPerYard
        + std::fabs(StrToDoubleDef(feet, 0.0)) * kCmPerFoot + std::fabs(StrToDoubleDef(inches, 0.0)) * kCmPerInch;
    const double value = cm / UnitCentimetres(m_unit);
    return m_negative ? -value : value;
}

bool CPlLengthCalculator::Evaluate()
{
    if (m_failed) {
        // The error is shown: nothing to take as an operand.
        m_startNew = true;
        return false;
    }
    const double value = OperandValue();
    if (m_pendingOp == kDivide && value == 0.0) {
        m_display = ErrorText;
        m_failed = true;
    } else {
        switch (m_pendingOp) {
        case kNone: m_accumulator = value; break;
        case kPlus: m_accumulator += value; break;
        case kMinus: m_accumulator -= value; break;
        case kMultiply: m_accumulator *= value; break;
        case kDivide: m_accumulator /= value; break;
        }
        m_accumulator = std::floor(m_accumulator * 10000000.0 + 0.5) * 0.0000001;
        m_display = FloatToGeneralText(m_accumulator, 15, CPlFormatSettings::Current());
    }
    m_startNew = true;
    m_negative = !m_failed && m_accumulator < 0.0;
    m_hasYards = m_hasFeet = m_hasInches = m_hasSeparator = false;
    return !m_failed;
}
