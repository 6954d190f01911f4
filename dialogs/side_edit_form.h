#pragma once
// The small modal chooser of the side from which the selection is edited: four buttons
// in a cross, each at the edge of the plan it stands for (top, left, bottom, right). The
// caller sets the side already being edited (-1 none), whose button is disabled, shows
// the dialog and reads the chosen side after OK.

#include <functional>

#include <QDialog>
#include "foundation/help_contexts.h"

class QGroupBox;
class QPushButton;
class QToolButton;

// Modal results of ShowModal.
constexpr int kPlSideEditOk = 1;
constexpr int kPlSideEditCancel = 2;

// The form's help context.
constexpr int kPlSideEditHelpContext = kPlTopicSideEditor;

class TFormSideEdit : public QDialog {
public:
    explicit TFormSideEdit(QWidget* parent = nullptr);

    // The caption and the two push buttons from the language file; a missing item keeps
    // the control's text.
    void Localize();
    // kPlSideEditOk or kPlSideEditCancel (also Esc and the close box).
    int ShowModal();
    // Enables the four side buttons but the one of the current side.
    void FormShow();
    // A side button: its tag becomes the chosen side and the dialog closes with OK.
    void BtnTopClick(QToolButton* button);
    void BtnHelpClick();

    // The side picked by the last click (0 top, 1 left, 2 bottom, 3 right); kept when the
    // dialog is cancelled.
    int ChosenSide = 0;
    // Set by the caller before showing: the side being edited, or -1.
    int CurrentSide = -1;
    // Opens a help topic by its context; none: the Help button does nothing.
    std::function<void(int context)> HelpRequested;

    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnHelp = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QToolButton* BtnTop = nullptr;
    QToolButton* BtnLeft = nullptr;
    QToolButton* BtnBottom = nullptr;
    QToolButton* BtnRight = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
