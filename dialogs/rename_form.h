#pragma once
// The program's one-line name prompt, shared by every place that asks for a name. A
// caller may give it a caption of its own for one showing, fills EdText and reads it
// back after OK; the dialog neither checks nor trims the text.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Modal results of ShowModal.
constexpr int kPlRenameOk = 1;
constexpr int kPlRenameCancel = 2;

class TFormRename : public QDialog {
public:
    explicit TFormRename(QWidget* parent = nullptr);

    // The texts of "RenameDlg" and the two buttons; nothing without that section.
    void Localize();
    // kPlRenameOk or kPlRenameCancel (also for the close box).
    int ShowModal();
    // Focus on the name with all of it selected, so typing replaces it.
    void FormShow();

    QLabel* LbPrompt = nullptr;
    QLineEdit* EdText = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
