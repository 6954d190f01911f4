#pragma once
// "Merge Projects": a second project file combined with a working copy of the open
// project. The user loads the file, places it beside or over the current content with
// ten alignment buttons or typed shifts, and merges it into the existing floors or as
// new floors; a preview shows the walls of both current floors as they will lie. The
// caller copies the document into WorkProject, shows the dialog and, after OK, takes
// WorkProject back as one undo step.

#include <QDialog>

#include <functional>

#include "project/project.h"
#include "foundation/string_w.h"

class CPlAppCore;
class CPlImageBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QAbstractButton;
class QToolButton;

// Merges source into target, both already in the same unit and placed. newFloors: each
// source floor is appended whole. Otherwise floor i goes into floor i when both have as
// many floors, else the current floor into the current floor: the source's layers are
// appended, its walls (with their appearances found or added in the target's list) and
// floor openings, its objects (on the appended layers, complex objects renumbered above
// the target's, wall references following the appended walls) and its room
// definitions. The target's plan area then ends at the content's far corner.
void MergeProjectInto(CPlProject& target, const CPlProject& source, bool newFloors);

class TFormMerge : public QDialog {
public:
    explicit TFormMerge(CPlAppCore& core, QWidget* parent = nullptr);

    void Localize();
    void FormShow();
    void BtnBrowseClick();
    // Loads the project to merge from the path ("/" separators); false (reported, nothing
    // loaded) when it cannot be read.
    [[nodiscard]] bool LoadMergeProject(const CPlStringW& path);
    void BtnAlign1Click(int tag);
    void EdSxCChange();
    void ChkNewFloorClick();
    void BtnOKClick();
    void BtnCancelClick();
    void UpdateFields();
    void ReadShifts();
    void UpdatePreview();

    // The project file chosen in the main window's open dialog (starting in the folder),
    // empty when cancelled; the message box (text, caption, flags); the help page.
    std::function<CPlStringW(const CPlStringW& folder)> chooseFile;
    std::function<int(const CPlStringW& text, const CPlStringW& caption, int flags)> messageBox;
    std::function<void(int context)> showHelp;

    CPlProject WorkProject;
    CPlProject MergeProject;
    bool Loaded = false;
    int MarginX = 10;
    int MarginY = 10;
    double ShiftCurX = 0;
    double ShiftCurY = 0;
    double ShiftMrgX = 0;
    double ShiftMrgY = 0;
    bool Updating = false;
    bool AutoPlaced = false;

    QGroupBox* GroupBox1;
    QLabel* LbWidthC;
    QLabel* LbHeightC;
    QLabel* LbWallThickC;
    QLabel* LbTransC;
    QLineEdit* EdSxC;
    QLineEdit* EdSyC;
    QGroupBox* GroupBox2;
    QLabel* LbFileW;
    QPushButton* BtnBrowse;
    QLabel* LbWidthW;
    QLabel* LbHeightW;
    QLabel* LbWallThickW;
    QLabel* LbTransW;
    QLineEdit* EdSxW;
    QLineEdit* EdSyW;
    QCheckBox* ChkNewFloor;
    QLabel* LbPreview;
    CPlImageBox* ImgPreview;
    QToolButton* BtnAlign[10];
    QAbstractButton* BtnCalc;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    QPushButton* BtnHelp;

protected:
    void showEvent(QShowEvent* event) override;
};
