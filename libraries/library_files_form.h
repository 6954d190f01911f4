#pragma once
// The "Additional Object Libraries" dialog: the ordered list of library files outside the
// program folder that start-up loads after the program's own, and a copy of the user
// library saved under a name the user chooses.

#include <QDialog>

#include <functional>
#include <vector>

#include "libraries/dialog_texts.h"

class CPlAppCore;
class QAction;
class QLabel;
class QListWidget;
class QPushButton;

class TFormLibraryFiles : public QDialog {
public:
    explicit TFormLibraryFiles(CPlAppCore& core, QWidget* parent = nullptr);

    // Every text the dialog looks up.
    static const std::vector<SPlDialogText>& TextTable();
    void Localize();

    // The handlers; FormShow runs on every showing.
    void FormShow();
    void BtnAddClick();
    void BtnRemoveClick();
    void BtnMoveUpClick();
    void BtnMoveDownClick();
    void BtnOKClick();
    void BtnSaveUserLibClick();
    void UpdateButtons();

    bool IsModified() const { return m_modified; }
    // The chosen file ("/" separators), empty when cancelled; save: the save dialog. The
    // real file dialogs when empty.
    std::function<CPlStringW(bool save)> chooseFile;
    // Asks the program's help for the dialog's topic; the Help button's click.
    std::function<void(int context)> showHelp;

    QListWidget* LsFiles = nullptr;
    QAction* BtnAdd = nullptr;
    QAction* BtnRemove = nullptr;
    QAction* BtnMoveUp = nullptr;
    QAction* BtnMoveDown = nullptr;
    QLabel* LbWarning = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnHelp = nullptr;
    QPushButton* BtnSaveUserLib = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CPlStringW ChooseFile(bool save);
    void ShowError(const CPlStringW& text);
    void Exchange(int row, int other);

    CPlAppCore& m_core;
    bool m_modified = false;
    QString m_openTitle;
    QString m_saveTitle;
    QString m_filter;
};

// Command 90: the dialog, then, after OK with changes, every library loaded again. True
// when the libraries were reloaded.
bool RunLibraryFilesDialog(TFormLibraryFiles& form, CPlAppCore& core);
