#pragma once
// The label properties dialog: position, alignment, rotation, font, text and
// background colours and the text of one label or of several selected labels, and the
// measuring that gives a label its size. The core fills it, shows it modally and, after
// OK, applies it through the platform services; the rooms manager uses the filling and
// the measuring to make area labels without showing it.

#include <QDialog>
#include <QFont>

#include <functional>

class CPlAppCore;
class CPlFloor;
class CPlImageBox;
class CPlPart;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFormTextProps : public QDialog {
public:
    explicit TFormTextProps(CPlAppCore& core, QWidget* parent = nullptr);
    ~TFormTextProps() override;

    void LoadFromPart(const CPlPart& part);
    void ApplyToPart(CPlPart& part, bool multi);
    void LoadFromSelection(CPlFloor& floor);
    void ApplyToSelection(CPlFloor& floor);
    // Width and Height from the caption, in the label's own font (the memo font for a
    // label without one); nothing for an empty caption.
    void MeasureLabel(CPlPart& part);
    void Localize();
    // The modal result: 1 OK, 2 Cancel.
    int ShowModal();

    // The font dialog, replaceable by tests: font and colour in and out, true on OK.
    std::function<bool(QFont& font, uint32_t& colour)> chooseFont;
    // Asks the program's help for the dialog's topic; the Help button's click.
    std::function<void(int context)> showHelp;

    // ---- Handlers
    void FormShow();
    void FormClose();
    void ImgTextColorClick(CPlImageBox* sender);
    void BtnFontClick();
    void ImgRotMouseMove(int x, int y, bool leftDown, bool shift);
    void EdRotationChange();
    void PaintSwatches();

    bool FontChanged = false;

    QLabel* LbPos;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* EdPosX;
    QLineEdit* EdPosY;
    QLabel* LbLocal;
    QLabel* LbAlign;
    QComboBox* CbAlign;
    QLabel* LbRotation;
    QLineEdit* EdRotation;
    QLabel* Label15;
    CPlImageBox* ImgRot;
    QPushButton* BtnFont;
    QGroupBox* GroupBoxColors;
    QCheckBox* ChkTextColor;
    CPlImageBox* ImgTextColor;
    QCheckBox* ChkFill;
    CPlImageBox* ImgFill;
    QLabel* LbText;
    QPlainTextEdit* MmText;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    QPushButton* BtnHelp;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double BaseZoom() const;

    CPlAppCore& m_core;
};
