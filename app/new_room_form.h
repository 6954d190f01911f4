#pragma once
// "New Room": a project of one room shaped from the thirteen outlines of the catalogue,
// its sides typed as lengths, named and coloured. The dialog shapes a working project of
// its own behind the hidden wall editor, which copies it into the core after every change
// so that the main window's plan shows the room; Finish keeps it, Cancel and "< Back"
// bring back the project shown before.

#include <QDialog>
#include <array>

#include "document/appearance.h"
#include "project/project.h"
#include "editors/room_shapes.h"
#include "walls/floor_plan.h"

class CPlAppCore;
class CPlWallEditor;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The result of "< Back".
constexpr int kPlNewRoomBack = 7;

class TFormNewRoom : public QDialog {
public:
    explicit TFormNewRoom(CPlAppCore& core, QWidget* parent = nullptr);

    void Localize();
    // The working floor's parameter lines into the edits; skip names a letter to leave
    // as typed (-1 none).
    void UpdateParameterEdits(int skip);
    // The name and appearances into the working room, the working project over the target.
    void ApplyToProject(CPlProject& target);

    void CbShapeChange();
    // Draws catalogue outline k into the rectangle of the painter.
    void CbShapeDrawItem(QPainter& painter, int k, const QRect& rect);
    void EditAChange(int letter);
    void ImgFloorColorClick(bool wallSwatch);
    void BtnOKClick();
    void BtnCancelClick();
    void BtnBackClick();

    // Set by the caller before showing.
    bool WizardMode = false;
    int UnitIndex = 1;

    const TPlNewRoomShapes& Shapes() const { return m_shapes; }
    CPlProject WorkingProject;
    CPlFloorPlan WorkingPlan;
    CPlAppearance FloorAppearance;
    CPlAppearance WallAppearance;

    QLabel* LbShape;
    QComboBox* CbShape;
    std::array<QLabel*, 6> LbLetters;
    std::array<QLineEdit*, 6> Edits;
    std::array<QLabel*, 6> LbUnits;
    QLabel* LbName;
    QLineEdit* EdName;
    QLabel* LbFloorColor;
    QLabel* ImgFloorColor;
    QLabel* LbWallColor;
    QLabel* ImgWallColor;
    QPushButton* BtnOK;
    QPushButton* BtnBack;
    QPushButton* BtnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    // A form hidden otherwise than through done() leaves no wall editing on its own
    // working project behind, which goes with the form.
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    CPlWallEditor* Editor() const;
    // The working floor from the catalogue shape in the unit, the room's name and
    // appearances in it, and the letters' typed lengths applied in letter order. False,
    // leaving the floor as rebuilt so far, when a length makes walls cross or collapse.
    bool RebuildWorkingFloor();
    void StoreRoomData();
    void PaintSwatches();

    CPlAppCore& m_core;
    TPlNewRoomShapes m_shapes;
    // The length typed for each letter, 0 while none is.
    std::array<double, 6> m_typed{};
    bool m_busy = true;
};
