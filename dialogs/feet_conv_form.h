#pragma once
// The feet convertor: yards, feet and inches converted into any of the eight length
// units. Its inputs keep their contents for the whole run.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormFeetConv : public QDialog {
public:
    explicit TFormFeetConv(QWidget* parent = nullptr);

    void Localize();

    void FormShow();
    void EdYardsChange();
    void BtnCopyClick();
    void BtnFeetConvertClick();

    QLabel* LbYards;
    QLineEdit* EdYards;
    QLabel* LbFeet;
    QLineEdit* EdFeet;
    QLabel* LbInches;
    QLineEdit* EdInches;
    QLabel* LbResult;
    QLineEdit* EdResult;
    QComboBox* CbUnitTo;
    QPushButton* BtnCopy;
    QToolButton* BtnFeetConvert;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
