#pragma once
// The window beside the plan while a background plan image is calibrated: the real
// length of the distance the scale object covers, and a Close button. It does not
// block the plan: the user stretches the scale object and drags the image meanwhile.
// Hiding it by any means ends the calibration.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TForm1;

class TFormWallScanCalibrate : public QDialog {
public:
    explicit TFormWallScanCalibrate(TForm1& window);

    // Empties the length and shows the project's unit; does not wait.
    void ShowFor(const QString& unitText);
    void Relocalize();
    // Applies a typed length above 0; anything else is ignored.
    void BtnScaleSetClick();

    QLineEdit* EdScaleLen = nullptr;
    QLabel* LbScaleLenUnit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The wall editor's tool bar buttons but the zoom ones.
    void EnableWallTools(bool enable);

    TForm1& m_window;
    QLabel* m_lbScaleCal = nullptr;
    QLabel* m_lbMoveImage = nullptr;
    QPushButton* m_btnScaleSet = nullptr;
    QPushButton* m_btnOK = nullptr;
};
