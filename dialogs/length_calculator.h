#pragma once
// The arithmetic of the length calculator: a pocket calculator that works left to right,
// without precedence, in the unit of the open project, and reads entries with yard, foot
// and inch marks ("5'6" is 5 feet 6 inches, "2y1" 2 yards 1 foot). Results are plain
// numbers in the project unit, rounded to seven decimals.

#include "foundation/string_w.h"

class CPlLengthCalculator {
public:
    enum EOperator { kNone = 0, kPlus = 1, kMinus = 2, kMultiply = 3, kDivide = 4 };

    // A fresh calculator for lengths in the unit (index into the project's unit table).
    void Reset(int unitIndex);

    void Digit(int digit);
    void Separator();
    void YardMark();
    void FootMark();
    void InchMark();
    void ToggleSign();
    void DeleteLast();
    // Evaluates the entry unless an operator is pending on a shown result, then makes the
    // operator pending; false when that evaluation failed.
    bool Operator(EOperator op);
    // Evaluates and clears the pending operator; false for a division by zero, which
    // leaves the running result and shows the error text instead.
    bool Equals();

    // The text to show in the display.
    const CPlStringW& Display() const { return m_display; }
    double Accumulator() const { return m_accumulator; }
    EOperator PendingOp() const { return m_pendingOp; }
    // The display shows a result (or an error).
    bool StartNew() const { return m_startNew; }
    // The display shows the error of a division by zero: nothing may be transferred.
    bool Failed() const { return m_failed; }

    bool CanYard() const { return !m_hasYards && !m_hasFeet && !m_hasInches; }
    bool CanFoot() const { return !m_hasFeet && !m_hasInches; }
    bool CanInch() const { return !m_hasInches; }
    bool CanSeparate() const { return !m_hasSeparator; }

    // The text shown after a division by zero.
    CPlStringW ErrorText = u"Error";

private:
    bool Evaluate();
    double OperandValue() const;
    void BeginEntryIfNew();

    CPlStringW m_display = u"0";
    double m_accumulator = 0.0;
    bool m_startNew = true;
    EOperator m_pendingOp = kNone;
    bool m_negative = false;
    bool m_hasYards = false;
    bool m_hasFeet = false;
    bool m_hasInches = false;
    bool m_hasSeparator = false;
    bool m_failed = false;
    int m_unit = 1;
};
