#pragma once
// "Transformations": one whole-project transformation per showing: convert the length
// unit, shift, scale, rotate by a quarter turn, flip or mirror. The application core does
// the work (one undo step each); every "Do it" button closes the dialog with result 1,
// Close with 2. The shift, scale and rotation texts survive between showings.

#include <QDialog>

#include <functional>

class CPlAppCore;
class CPlImageBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The multiple of 90 nearest to the angle truncated to whole degrees (halves upward),
// as 0, 90, 180 or 270.
int QuarterTurn(double angle);
// The dial's angle for a pointer at (dx, dy) from the dial's centre: 0 up, clockwise,
// truncated to whole degrees and negative on the left half.
int DialPointerAngle(int dx, int dy);

class TFormTransform : public QDialog {
public:
    explicit TFormTransform(CPlAppCore& core, QWidget* parent = nullptr);

    void Localize();
    void FormShow();
    void BtnConvertClick();
    void BtnShiftClick();
    void BtnScaleClick();
    void BtnRotateClick();
    // vertical: Flip (top to bottom), else Mirror (left to right).
    void BtnFlipClick(bool vertical);
    void EdRotationChange();
    void EdRotationExit();
    // Only while the left button is held (buttons bit 1).
    void ImgPreviewMouseMove(int x, int y, int buttons);
    void UpdateRotationPreview();

    std::function<void(int context)> showHelp;

    QGroupBox* BoxConvert;
    QLabel* LbFrom;
    QLabel* LbTo;
    QComboBox* CbUnitFrom;
    QComboBox* CbUnitTo;
    QPushButton* BtnConvert;
    QGroupBox* BoxShift;
    QLineEdit* EdSx;
    QLineEdit* EdSy;
    QPushButton* BtnShift;
    QGroupBox* BoxScale;
    QLineEdit* EdScale;
    QPushButton* BtnScale;
    QGroupBox* BoxRotation;
    QLineEdit* EdRotation;
    CPlImageBox* ImgPreview;
    QPushButton* BtnRotate;
    QGroupBox* BoxFlip;
    // The pictures of what Flip and Mirror do, beside their buttons.
    QLabel* Image1;
    QLabel* Image2;
    QPushButton* BtnFlip;
    QPushButton* BtnMirror;
    QPushButton* BtnClose;
    QPushButton* BtnHelp;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CPlAppCore& m_core;
    int m_section = -1;
};
