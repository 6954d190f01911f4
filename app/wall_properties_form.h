#pragma once
// The wall properties dialog: the ends of one wall, typed or given by length and
// rotation, its alignment, thickness, heights and plan styles.

#include <QDialog>

#include "foundation/string_a.h"

class TForm1;
class CPlRotationDial;
class CPlWall;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class TFormWallProp : public QDialog {
public:
    // The core's project rounds the end points given by length and rotation.
    explicit TFormWallProp(TForm1& window);

    void LoadWall(const CPlWall& wall, const CPlStringA& unitText);
    // False, with the error box, when a point or the thickness is missing; the record
    // then stays as it was.
    bool SaveWall(CPlWall& wall);
    // The points changed: length and rotation follow.
    void EdFromXChange();
    // Length or rotation typed: the end point follows.
    void EdRotationChange();

    QLineEdit* EdFromX = nullptr;
    QLineEdit* EdFromY = nullptr;
    QLineEdit* EdToX = nullptr;
    QLineEdit* EdToY = nullptr;
    QLineEdit* EdLength = nullptr;
    QLineEdit* EdRotation = nullptr;
    QLineEdit* EdThick = nullptr;
    QLineEdit* EdFromZHeight = nullptr;
    QLineEdit* EdToZHeight = nullptr;
    QRadioButton* Radio[3] = {};
    QComboBox* CbLineStyle = nullptr;
    QComboBox* CbFillStyle = nullptr;
    CPlRotationDial* ImgRot = nullptr;
    uint32_t SampleColour = 0;

private:
    // While the program fills the edits, their change handlers do nothing.
    bool m_muted = false;
    TForm1& m_window;
    QLabel* m_units[4] = {};
};
