#pragma once
// "Project Properties": the settings of the whole project (size and margins, unit, zoom
// at 100 %, grid, 3D ground and sky, caption fonts, precision) and the wall and room
// defaults of the current floor. It works on a copy of the project that its caller
// fills before showing it and takes back afterwards; a second copy keeps the project as
// it was before the user left into the wall editor, so that Cancel can undo that too.
// Its results are EPlRoomFormResult.

#include <QDialog>

#include <functional>

#include "document/appearance.h"
#include "project/built_floor_plan.h"
#include "project/project.h"
#include "drawing/font.h"
#include "foundation/string_w.h"

class CPlAppCore;
class CPlFloorPlan;
class CPlImageBox;
class CPlLocalize;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFormRoomMng;

// What the dialog closed with, as QDialog::done and exec carry it.
enum EPlRoomFormResult : int {
    kPlRoomFormOK = 1,
    kPlRoomFormCancel = 2,
    kPlRoomFormEditWalls = 6,  // edit the walls: the caller starts the wall editor
};

class TFormRoom : public QDialog {
public:
    explicit TFormRoom(CPlAppCore& core, QWidget* parent = nullptr);
    ~TFormRoom() override;

    void Localize();
    // Fills every control from WorkProject.
    void FormShow();
    void BtnOKClick();
    // False when the user chose to stay in the dialog.
    bool BtnCancelClick();
    // Esc and the window's frame close as Cancel does.
    void reject() override;
    void BtnWallsClick();
    void BtnRoomsClick();
    void BtnColorClick(CPlImageBox* image);
    void BtnFontClick();
    void BtnPrintFontClick();
    void BtnSameBorderClick();
    void EdUnitTextChange();
    void ChkSubUnitMovesClick();
    // The size, walls and rooms of the current floor into WorkProject; false when the
    // user kept the walls against a new size (the size then follows the walls, the rest
    // of the step applies all the same).
    bool ApplyWallsAndRooms();
    void ApplyAll();
    void PaintSwatch(CPlImageBox* image);
    void UpdateUnitLabels();
    void UpdateFontLabels();

    // Replaceable by the main window and tests: the message boxes (text, caption, flags:
    // the platform services' answer codes), the font dialog, the rooms manager and how a
    // nested dialog is run, the help page.
    std::function<int(const CPlStringW& text, const CPlStringW& caption, int flags)> messageBox;
    std::function<bool(CPlFont& font)> chooseFont;
    std::function<TFormRoomMng*()> roomManager;
    std::function<int(QDialog*)> runModal;
    std::function<void(int context)> showHelp;

    int LangSection = -1;
    int CommonWallFillStyle = 0;
    int WallFillStyle = 0;
    CPlAppearance FloorAppearance;
    CPlAppearance WallAppearance;
    CPlAppearance ExtWallAppearance;
    CPlAppearance GroundAppearance;
    CPlFont EditedCaptionFont;
    CPlFont EditedPrintFont;
    CPlProject WorkProject;
    CPlProject BackupProject;
    // The floor plan of WorkProject's current floor as its opener left it, or null:
    // FormShow then builds one. Held only while the dialog is shown.
    const CPlFloorPlan* WorkPlan = nullptr;
    // The plan of WorkProject's current floor that applying the walls and rooms builds, or
    // copies from the plan its opener offers; the opener takes it over while the walls
    // stay as they were, and lets it go.
    CPlBuiltFloorPlan AppliedPlan;
    bool WallsModified = false;
    // Set by the opener when the walls' first side assignment left them unsorted: applying
    // sorts them first and links them by their plan, as the assignment would have.
    bool SortWallsOnApply = false;

    QGroupBox* BoxProject;
    QGroupBox* BoxWalls;
    QGroupBox* BoxRooms;
    QGroupBox* BorderGroup;
    QGroupBox* GridGroup;
    QLabel* LbWidth;
    QLabel* LbHeight;
    QLabel* LbUnitText;
    QLabel* LbLeft;
    QLabel* LbTop;
    QLabel* LbRight;
    QLabel* LbBottom;
    QLabel* LbGridSize;
    QLabel* LbGridSize2;
    QLabel* LbGridColor;
    QLabel* LbBaseZoom;
    QLabel* LbUnitOne;
    QLabel* LbPx;
    QLabel* LbGroundColor;
    QLabel* LbSkyColor;
    QLabel* LbDecPlaces;
    QLabel* LbInchesPlaces;
    QLabel* LbCaptionFont;
    QLabel* LbCaptionPrintFont;
    QLabel* LbThick;
    QLabel* LbWallZHeight;
    QLabel* LbWallColor;
    QLabel* LbWallColor3D;
    QLabel* LbExtWallColor;
    QLabel* LbBackColor;
    QLabel* LbFloorThickness;
    QLabel* LbUnit[7];
    QLineEdit* EdWidth;
    QLineEdit* EdHeight;
    QLineEdit* EdBorderLeft;
    QLineEdit* EdBorderTop;
    QLineEdit* EdBorderRight;
    QLineEdit* EdBorderBottom;
    QLineEdit* EdGridSize;
    QLineEdit* EdGroundPosZ;
    QLineEdit* EdBaseZoom;
    QLineEdit* EdThick;
    QLineEdit* EdWallZHeight;
    QLineEdit* EdFloorThickness;
    QComboBox* CbUnitText;
    QComboBox* CbDecPlaces;
    QComboBox* CbInchesPlaces;
    QCheckBox* ChkSubUnitMoves;
    QCheckBox* ChkWallContour;
    CPlImageBox* ImgGridColor;
    CPlImageBox* ImgGroundColor;
    CPlImageBox* ImgSkyColor;
    CPlImageBox* ImgWallColor;
    CPlImageBox* ImgWallContour;
    CPlImageBox* ImgColor;
    CPlImageBox* ImgWallColor3D;
    CPlImageBox* ImgExtWallColor;
    QPushButton* BtnFont;
    QPushButton* BtnPrintFont;
    QPushButton* BtnWalls;
    QPushButton* BtnRooms;
    QToolButton* BtnSameBorder;
    QAbstractButton* BtnCalc;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    QPushButton* BtnHelp;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // False, with the message over the dialog, while an edit holds a refused number.
    bool AcceptEntries();
    int Ask(const CPlStringW& text, int flags);
    bool ChooseFontOf(CPlFont& font);
    CPlStringW Text(int item, const char16_t* def) const;

    CPlAppCore& m_core;
    CPlLocalize& m_texts;
};
