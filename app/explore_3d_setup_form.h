#pragma once
// "Explore in 3D - Setup": the tool window beside the viewpoints editing mode. It lists
// the project's viewpoints (add, remove, reorder, select, edit) and holds the options of
// exploring in 3D; once per run it finds out which outside VRML viewers there are.

#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "document/viewpoints.h"
#include "output/explore_setup.h"
#include "foundation/help_contexts.h"

// The help topic of the set-up window, which its Help button and F1 open.
constexpr int kPlExplore3DSetupHelpContext = kPlTopicExplore3DSetup;

class CPlAppCore;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// What the window asks of the viewpoints editor. Until the editor offers these, the
// window's own stand-ins change the project's viewpoint list directly.
struct SPl3DSetupViewpoints {
    std::function<void(int index)> select;
    std::function<void(const CPlViewpoint& viewpoint)> add;
    std::function<bool(int index)> remove;
    std::function<void(int index, bool up)> move;
    std::function<CPlStringW(int index)> listText;
};

class TForm3DSetup : public QWidget {
public:
    explicit TForm3DSetup(CPlAppCore& core, QWidget* parent = nullptr);

    void DetectViewers();
    // selection: -1 or more becomes the selected line, -2 keeps it.
    void RefreshViewpointList(int selection);
    void FormShow();
    void FormHide();
    void LsCoordsClick();
    void LsCoordsDblClick();
    void BtnItemAddClick();
    void BtnItemRemoveClick();
    void BtnItemUpClick();
    void BtnItemDownClick();
    void ChkAllFloorsClick();
    void CkhIncludeStdViewsClick();
    void BtnHelpClick();
    void Localize();
    // Docks the window into the right dock panel, or floats it when it is docked there.
    void ToggleDock(QDockWidget* panel);
    // The target of a row of the target list.
    int TargetOfRow(int row) const;
    const SPl3DViewerDetection& Detection() const { return m_detection; }

    SPl3DSetupViewpoints viewpoints;
    // Set by the main window: asks for a viewpoint's name (the shared rename dialog);
    // false when cancelled.
    std::function<bool(const CPlStringW& caption, CPlStringW& name)> askName;
    // Whether the in-window 3D view can create its control.
    std::function<bool()> inWindowAvailable;
    // Whether a program opens the file; xdg-mime's answer when empty.
    std::function<bool(const CPlStringW& file)> hasAssociatedProgram;
    std::function<void(int topic)> showHelp;

    QLabel* LbList;
    QListWidget* LsCoords;
    QToolButton* BtnItemAdd;
    QToolButton* BtnItemRemove;
    QToolButton* BtnItemUp;
    QToolButton* BtnItemDown;
    QGroupBox* BoxOptions;
    QLabel* LbOpenTarget;
    QComboBox* CbOpenTarget;
    QCheckBox* ChkAllFloors;
    QCheckBox* CkhIncludeStdViews;
    QCheckBox* ChkRotate3dViewDown;
    QLabel* LbAvatarHeight;
    QLineEdit* EdAvatarHeight;
    QLabel* LbAvatarUnit;
    QLabel* LbWallsTransp;
    QComboBox* CbWallsTransp;
    QLabel* LbZoom;
    QLineEdit* EdZoom;
    QLabel* LbZoomUnit;
    QPushButton* BtnHelp;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void InstallStandInViewpoints();

    CPlAppCore& m_core;
    SPl3DViewerDetection m_detection;
    std::vector<int> m_targetRows;
    int m_standInSelection = -1;
};

// The control sits in the main window's right dock panel.
bool IsDockedRight(const QWidget* control);

// Asks xdg-mime which program opens the file's type; true when there is one.
bool DesktopHasProgramFor(const CPlStringW& file);
// The argument vector of that program's desktop entry opening the url (localPath for
// programs that take files); empty when there is no such program.
std::vector<std::string> DesktopProgramCommand(const CPlStringW& file, const std::string& url,
                                               const std::string& localPath);
// The first line xdg-mime prints for the arguments, empty when it fails or takes longer
// than two seconds.
QString XdgMimeAnswer(const QStringList& arguments);
