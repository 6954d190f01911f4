#pragma once
// "New Project Wizard": what kind of project to start (one room shaped by the new room
// dialog, or an apartment of a given size) and its length unit. The wizard changes no
// project while it is open; the New command applies it to the freshly reset project.

#include <QDialog>
#include <functional>

#include "dialogs/form_controls.h"

class CPlProject;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFormNewRoom;

// Bits of the result kind.
constexpr int kPlWizardOneRoom = 1;
constexpr int kPlWizardOpenWallEditor = 2;

class TWizNewProject : public QDialog, public IPlFormStates {
public:
    TWizNewProject(TFormNewRoom& newRoom, QWidget* parent = nullptr);

    // Its two pages.
    int FormStateCount() const override { return 2; }
    void ShowFormState(int state) override { ShowPage(state); }

    void Localize();
    void ShowPage(int page);
    // The unit whose list name the unit box shows; cm when none.
    int GetSelectedUnit() const;
    // The unit (and the DefaultUnit setting), and for an apartment its size and walls.
    void ApplyToProject(CPlProject& project);
    void BtnNextClick();
    void BtnBackClick();

    int Page() const { return m_page; }
    int ResultKind() const { return m_resultKind; }
    // Runs the new room dialog modally (a test may answer for it).
    std::function<int(QDialog*)> runDialog;

    // The program's icon beside the page's name.
    QLabel* ImgIcon;
    QLabel* LbMainCaption;
    QRadioButton* Rd1OneRoom;
    QRadioButton* Rd1Apartment;
    QLabel* Lb1UnitText;
    QComboBox* Cb1UnitText;
    QLabel* Lb2ProjectSize;
    QLabel* Lb2Width;
    QLineEdit* Ed2Width;
    QLabel* Lb2Unit1;
    QLabel* Lb2Height;
    QLineEdit* Ed2Height;
    QLabel* Lb2Unit2;
    QCheckBox* Chk2OpenWallEdit;
    QPushButton* BtnCancel;
    QPushButton* BtnBack;
    QPushButton* BtnNext;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFormNewRoom& m_newRoom;
    int m_page = 0;
    int m_resultKind = 0;
};
