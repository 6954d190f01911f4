#pragma once
// The length calculator window: a tool window that stays on top, works in the unit of
// the open project and, opened for a length edit, writes its result into that edit. It
// shares with the feet convertor the edit it works for and the modal loop that lets the
// user switch between the two tools (length_entry.h).

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <utility>
#include <vector>

#include "dialogs/length_calculator.h"

class QLabel;
class QLineEdit;
class QToolButton;

class TFormCalc : public QDialog {
public:
    explicit TFormCalc(QWidget* parent = nullptr);

    void Localize();

    // ---- Handlers
    void FormShow();
    void Btn1Click(int digit);
    void BtnPlusClick(CPlLengthCalculator::EOperator op);
    void BtnEqClick();
    void BtnUnaryClick();
    void BtnDotClick();
    void BtnYardClick();
    void BtnFootClick();
    void BtnInchClick();
    void BtnDelClick();
    void BtnCopyClick();
    void BtnFeetConvertClick();

    const CPlLengthCalculator& Engine() const { return m_calc; }

    // Shared by both tools and the length-entry helpers.
    // Cleared by itself when the edit goes with its dialog.
    QPointer<QLineEdit> Target;
    bool ModalMode = false;
    bool Reopen = false;

    QLabel* ImgDisplay;
    QToolButton* BtnYard;
    QToolButton* BtnFoot;
    QToolButton* BtnInch;
    QToolButton* BtnDot;
    QToolButton* BtnCopy;
    QToolButton* BtnFeetConvert;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateButtons();
    void MoveBelowTarget();
    void ScaleToCaptions();

    CPlLengthCalculator m_calc;
    // The pad as it is designed: its size and its controls' places, which a font too large
    // for the keys' captions scales as a whole.
    QSize m_designedSize;
    std::vector<std::pair<QWidget*, QRect>> m_designedPlaces;
};

// Moves a tool window so that its top-left corner sits at the point, inside the screen.
void PlaceToolWindow(QWidget& window, QPoint topLeft);
