#pragma once
// The control point dialog: the position of one point where walls meet and the height
// of the walls there. Filled before each showing and read back after OK.

#include <QDialog>

#include "foundation/string_a.h"

class CPlPlanVertex;
class QLabel;
class QLineEdit;

class TFormWallVertex : public QDialog {
public:
    explicit TFormWallVertex(QWidget* parent);

    // A height below 0: the walls differ there, shown as the "differ." text.
    void LoadVertex(const CPlPlanVertex& vertex, const CPlStringA& unitText, double height);
    // A text that is not a length keeps the variable's value, so "differ." left as it is
    // hands back the height the dialog was given.
    void SaveVertex(CPlPlanVertex& vertex, double& height) const;
    void Relocalize();

    QLineEdit* EdFromX = nullptr;
    QLineEdit* EdFromY = nullptr;
    QLineEdit* EdFromZHeight = nullptr;
    QLabel* LbUnit2 = nullptr;

private:
    QLabel* m_lbFrom = nullptr;
    QLabel* m_lbFromZHeight = nullptr;
};
