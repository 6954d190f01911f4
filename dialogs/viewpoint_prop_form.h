#pragma once
// The properties of one 3D viewpoint of the viewpoints mode: its name, its height (typed
// or on top of the object under it), how the visitor moves from it and, with several
// floors, its floor. The caller fills Viewpoint, shows the dialog and, after OK, reads
// Viewpoint back; Cancel leaves it as it was filled.

#include <QDialog>

#include "document/viewpoints.h"

class CPlProject;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Modal results of ShowModal.
constexpr int kPlViewpointPropOk = 1;
constexpr int kPlViewpointPropCancel = 2;

class TFormViewpointProp : public QDialog {
public:
    explicit TFormViewpointProp(QWidget* parent = nullptr);

    // The texts of "Explore3DDlg", "ObjectPropertiesDlg", "ObjectPopupMenu" and "Messages".
    void Localize();
    // kPlViewpointPropOk or kPlViewpointPropCancel (also for the close box).
    int ShowModal();
    // Fills the controls from Viewpoint and the project.
    void FormShow();
    // Writes the controls into Viewpoint.
    void BtnOKClick();
    // The height edit follows "Automatic".
    void ChkAutoZClick();

    // The viewpoint being edited.
    CPlViewpoint Viewpoint;
    // The project of the viewpoint (its unit, floors and objects); null: the core's.
    CPlProject* Project = nullptr;

    QGroupBox* GroupBox1 = nullptr;
    QLabel* LbCaption = nullptr;
    QLineEdit* EdCaption = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* EdPosZ = nullptr;
    QLabel* LbUnit2 = nullptr;
    QCheckBox* ChkAutoZ = nullptr;
    QToolButton* BtnNavWalk = nullptr;
    QToolButton* BtnNavFly = nullptr;
    QToolButton* BtnNavExamine = nullptr;
    QLabel* LbFloor = nullptr;
    QLineEdit* EdFloor = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CPlProject& TheProject() const;
};
