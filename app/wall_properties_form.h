#pragma once
// The wall properties dialog: the ends of one wall, typed or given by length and
// rotation, its alignment, thickness, heights and plan styles.

#include <QDialog>
#include <memory>

#include "foundation/string_a.h"

class TForm1;
class CPlRotationDial;
class CPlWall;
class CPlWallEdits;
class QComboBox;
class QDialogButtonBox;
class QPainter;
class QRect;
class QLabel;
class QLineEdit;
class QRadioButton;

class TFormWallProp : public QDialog {
public:
    // The core's project rounds the end points given by length and rotation.
    explicit TFormWallProp(TForm1& window);
    ~TFormWallProp() override;

    void LoadWall(const CPlWall& wall, const CPlStringA& unitText);
    // False, with the error box, when a point or the thickness is missing; the record
    // then stays as it was.
    [[nodiscard]] bool SaveWall(CPlWall& wall);
    // The points changed: length and rotation follow.
    void EdFromXChange();
    // Length or rotation typed: the end point follows.
    void EdRotationChange();
    // The samples of the two style lists, in the item's rectangle: the background (the
    // selection colour when selected), then the style in SampleColour.
    void CbLineStyleDrawItem(QPainter& painter, int index, const QRect& rect, bool selected);
    void CbFillStyleDrawItem(QPainter& painter, int index, const QRect& rect, bool selected);
    // The texts of the current language; none change when it has no section of this
    // dialog.
    void Relocalize();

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
    std::unique_ptr<CPlWallEdits> m_wallEdits;
    QLabel* m_units[4] = {};
    QLabel* m_lbFrom = nullptr;
    QLabel* m_lbTo = nullptr;
    QLabel* m_lbLength = nullptr;
    QLabel* m_lbRotation = nullptr;
    QLabel* m_lbAlign = nullptr;
    QLabel* m_lbThickness = nullptr;
    QLabel* m_lbFromZHeight = nullptr;
    QLabel* m_lbToZHeight = nullptr;
    QLabel* m_lbLineStyle = nullptr;
    QLabel* m_lbFillStyle = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
