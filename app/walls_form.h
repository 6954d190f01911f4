#pragma once
// The numerical wall editor ("Room Walls"): the walls of a floor as a list, the shown
// wall's ends typed or given by length and rotation, its alignment, thickness and
// heights, a preview of the floor's walls that also picks end points of other walls, and
// the floors above and below. It edits its own copy of a project.

#include <QDialog>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/wall_edits.h"
#include "project/project.h"
#include "foundation/d_point.h"

class CPlQtImageControl;
class CPlRotationDial;
class TForm1;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

// The preview picture; presses and moves go to the dialog in the picture's pixels.
class CPlWallsPreview : public QWidget {
public:
    explicit CPlWallsPreview(QWidget* parent);
    ~CPlWallsPreview() override;

    CPlQtImageControl& Picture() { return *m_picture; }
    std::function<void(int x, int y)> pressed;
    std::function<void(int x, int y)> moved;
    std::function<void()> resized;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<CPlQtImageControl> m_picture;
};

class TFormWalls : public QDialog {
public:
    // The core's project rounds the ends given by length and rotation.
    explicit TFormWalls(TForm1& window);
    ~TFormWalls() override;

    // Before each showing: collinear walls merged, units, floor buttons, the current
    // floor's new-wall entry.
    void FormShow();
    void Relocalize();

    void ShowFloor();
    void FillWallList();
    // Loads the wall (the number of walls: the new-wall entry) into the edits.
    void ShowWall(int index);
    // The edits into the shown wall (appended for the new-wall entry); false, with the
    // error box, when they do not make a wall.
    [[nodiscard]] bool StoreWall();
    // Asks about an edited wall first; false when the user stays on the shown wall.
    bool SelectWall(int index);
    void LsWallsClick(int index);
    void BtnSaveClick();
    void BtnRemoveClick();
    void BtnSameHeightClick();
    // The points changed: length and rotation follow.
    void EdFromXChange();
    // Length or rotation typed: the end point follows.
    void EdRotationChange();
    void UpdateRotationDial();
    void DrawPreview(int highlighted);
    // The wall end of the current floor nearest to the point; false without walls.
    bool FindNearestEndPoint(double x, double y, CPlDPoint& found) const;
    // In preview pixels.
    void ImgPreviewMouseDown(int x, int y);
    void ImgPreviewMouseMove(int x, int y);
    void TntFormResize();
    void UpdatePickerCaption();
    // tag: 1 x, 2 y, 3 both.
    void BtnPickXClick(int tag);
    void BtnPickXKeyPress(int key);
    // tag: 1 up, 2 down.
    void BtnFloorUpClick(int tag);
    void BtnOKClick();
    void BtnCancelClick();
    // The help page at the dialog's topic.
    void BtnHelpClick();
    // An edit took or lost the keyboard focus.
    void EdFromXEnter(QLineEdit* edit);
    void EdFromXExit();
    // Esc and Cancel: while picking, picking ends instead.
    void reject() override;

    CPlProject WorkProject;
    int CurrentWall = 0;
    bool WallEdited = false;
    bool WallsChanged = false;
    int PickMode = 0;
    bool PickForFrom = true;
    QPoint PickPoint{-1, -1};
    double PreviewScale = 1.0;
    QPoint PreviewOffset{10, 10};

    QListWidget* LsWalls = nullptr;
    QToolButton* BtnFloorUp = nullptr;
    QToolButton* BtnFloorDown = nullptr;
    QGroupBox* BoxCoord = nullptr;
    QPushButton* BtnPickX = nullptr;
    QPushButton* BtnPickY = nullptr;
    QPushButton* BtnPickXY = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* EdFromX = nullptr;
    QLineEdit* EdFromY = nullptr;
    QLineEdit* EdToX = nullptr;
    QLineEdit* EdToY = nullptr;
    QLineEdit* EdLength = nullptr;
    QLineEdit* EdRotation = nullptr;
    CPlRotationDial* ImgRot = nullptr;
    QRadioButton* Radio[3] = {};
    QLineEdit* EdThick = nullptr;
    QLineEdit* EdFromZHeight = nullptr;
    QLineEdit* EdToZHeight = nullptr;
    QToolButton* BtnSameHeight = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnRemove = nullptr;
    CPlWallsPreview* ImgPreview = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnHelp = nullptr;
    QAbstractButton* BtnCalc = nullptr;

private:
    CPlFloor& Floor() const;
    int WallCount() const;
    // The list row without running the click handler.
    void SelectListRow(int row);
    // The question about an edited wall: false when the user stays on it.
    bool LeaveEditedWall();
    // A preview pixel in whole plan units.
    QPoint PreviewToPlan(int x, int y) const;
    void EndPicking();

    TForm1& m_window;
    std::unique_ptr<CPlWallEdits> m_wallEdits;
    SPlWallEditsGroup m_group;
    QLineEdit* m_focused = nullptr;
    QLabel* m_lbWallsList = nullptr;
    QLabel* m_lbPreview = nullptr;
};
