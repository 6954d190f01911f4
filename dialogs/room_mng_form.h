#pragma once
// "Rooms in the Project": the rooms of each floor of a working copy of a project, their
// names, floor and wall appearances, single wall sides in an unrolled side view, their
// figures, area labels and the statistics text. The caller copies a project in, shows
// the dialog and copies the working project back only after OK.

#include <QDialog>
#include <QImage>
#include <functional>
#include <vector>

#include "project/project.h"
#include "foundation/polygon.h"
#include "walls/floor_plan.h"

class CPlAppCore;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class TFormRoomMng : public QDialog {
public:
    explicit TFormRoomMng(CPlAppCore& core, QWidget* parent = nullptr);

    void Localize();
    // Shows the working project's current floor: its rooms listed, the initial room
    // selected (the first one when out of range), which is then reset to 0.
    void RefreshFloor();
    void LsRoomsClick();
    void EdNameChange();
    // The selected room's and the floor's figures in the chosen unit, then the preview.
    void CbUnitChange();
    void ImgFloorColorClick(bool wallSwatch);
    void ImgPreviewMouseDown(int x, int y);
    void ImgPreviewSideMouseMove(int x, int y);
    void ImgPreviewSideMouseDown();
    void ImgPreviewSideMouseLeave();
    void BtnSideViewSaveClick();
    // The side view on white into the file, in the format its extension names; false
    // when it could not be written.
    [[nodiscard]] bool SaveSideView(const QString& path);
    // tag 0 one floor up, 1 down.
    void BtnFloorUpClick(int tag);
    void BtnInsertAreaClick();
    void BtnExportAreasClick();
    void BtnOKClick();
    void DrawPlanPreview();
    void DrawSideView(bool white);

    // The caller's side: the copy edited, the room to select at the next showing.
    CPlProject WorkingProject;
    CPlFloorPlan FloorPlan;
    int InitialRoomIndex = 0;

    int SelectedRoom() const { return m_selectedRoom; }
    int HoveredWall() const { return m_hoveredWall; }
    const QImage& PreviewImage() const { return m_preview; }
    const QImage& SideImage() const { return m_side; }
    const std::vector<CPlDPolygon>& WallOutlines() const { return m_wallOutlines; }
    // The unit index of the statistics.
    int StatisticsUnit() const;

    // Replaceable for tests and by the main window: the save-as dialog (empty: cancelled),
    // the picture writer, the message box of the area labels.
    std::function<QString(const QString& folder)> chooseSideViewFile;
    std::function<bool(const QImage& image, const QString& path)> writeImage;
    std::function<void(const QString& caption, const QString& text)> showInformation;
    // Asks the program's help for the dialog's topic; the Help button's click.
    std::function<void(int context)> showHelp;

    QLabel* LbRoomsList;
    QListWidget* LsRooms;
    QToolButton* BtnFloorUp;
    QToolButton* BtnFloorDown;
    QPushButton* BtnInsertArea;
    QPushButton* BtnExportAreas;
    QGroupBox* BoxRoom;
    QLabel* LbName;
    QLineEdit* EdName;
    QLabel* LbFloorColor;
    QLabel* ImgFloorColor;
    QLabel* LbWallColor;
    QLabel* ImgWallColor;
    QGroupBox* BoxStat;
    QLabel* LbStatUnit;
    QComboBox* CbUnit;
    QLabel* LbDims;
    QLabel* LbDimsVal;
    QLabel* LbPerimeter;
    QLabel* LbPerimeterVal;
    QLabel* LbArea;
    QLabel* LbAreaVal;
    QLabel* LbProjectArea;
    QLabel* LbProjectAreaVal;
    QLabel* LbOuterArea;
    QLabel* LbOuterAreaVal;
    QLabel* ImgPreview;
    QLabel* LbClickWallHint;
    QLabel* ImgPreviewSide;
    QToolButton* BtnSideViewSave;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    QPushButton* BtnHelp;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // Floor and wall appearances of the rooms and their definitions into the shown floor.
    void StoreShownFloor();
    void PaintSwatches();
    // The hovered wall's run in the selected room, -1 for none.
    int HoveredRun() const;
    CPlFloorRegion* Room();

    CPlAppCore& m_core;
    QImage m_preview;
    QImage m_side;
    double m_previewScale = 1.0;
    int m_previewOffset[2] = {10, 10};
    int m_selectedRoom = -1;
    int m_hoveredWall = -1;
    std::vector<CPlDPolygon> m_wallOutlines;
    bool m_busy = false;
};
