#pragma once
// The wall properties dialog: the ends of one wall, typed or given by length and
// rotation, its alignment, thickness, heights and plan styles.

#include <QDialog>
#include <memory>

#include "app/wall_edits.h"
#include "foundation/string_a.h"

class TForm1;
class CPlRotationDial;
class CPlWall;
class QAbstractButton;
class QComboBox;
class QGroupBox;
class QPainter;
class QPushButton;
class QRect;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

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
    // The end's height becomes the start's, as typed.
    void BtnSameHeightClick();
    // The help page at the dialog's topic.
    void BtnHelpClick();
    // The samples of the two style lists, in the item's rectangle: the background (the
    // selection colour when selected), then the style in SampleColour.
    void CbLineStyleDrawItem(QPainter& painter, int index, const QRect& rect, bool selected);
    void CbFillStyleDrawItem(QPainter& painter, int index, const QRect& rect, bool selected);
    // The texts of the current language; none change when it has no section of this
    // dialog.
    void Relocalize();

    QGroupBox* GroupBox1 = nullptr;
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
    QToolButton* BtnSameHeight = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnHelp = nullptr;
    QAbstractButton* BtnCalc = nullptr;
    uint32_t SampleColour = 0;

protected:
    // The user starts at the start point.
    void showEvent(QShowEvent* event) override;

private:
    TForm1& m_window;
    std::unique_ptr<CPlWallEdits> m_wallEdits;
    SPlWallEditsGroup m_group;
    QLabel* m_lbLineStyle = nullptr;
    QLabel* m_lbFillStyle = nullptr;
};
