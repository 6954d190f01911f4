#pragma once
// The control point dialog: the position of one point where walls meet and the height
// of the walls there. Filled before each showing and read back after OK.

#include <QDialog>

#include "foundation/string_a.h"

class CPlPlanVertex;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TForm1;

class TFormWallVertex : public QDialog {
public:
    // The window's core tells whether the point is a polygon's, which has no height.
    explicit TFormWallVertex(TForm1& window);

    // A height below 0: the walls differ there, shown as the "differ." text. A point of
    // the polygon editor shows no height and keeps the height edit as it was.
    void LoadVertex(const CPlPlanVertex& vertex, const CPlStringA& unitText, double height);
    // A text that is not a length keeps the variable's value, so "differ." left as it is
    // hands back the height the dialog was given.
    void SaveVertex(CPlPlanVertex& vertex, double& height) const;
    void Relocalize();

    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* EdFromX = nullptr;
    QLineEdit* EdFromY = nullptr;
    QLineEdit* EdFromZHeight = nullptr;
    QLabel* LbUnit2 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QAbstractButton* BtnCalc = nullptr;

protected:
    // The user starts at the point's x.
    void showEvent(QShowEvent* event) override;

private:
    TForm1& m_window;
    QLabel* m_lbFrom = nullptr;
    QLabel* m_lbFromZHeight = nullptr;
};
