#pragma once
// The options dialog: the program settings of the settings object, read each time it is
// shown and written back only on OK: the defaults of new objects, floors and projects
// (colours, fill styles, line ends, caption fonts, floor appearance, unit) and the
// behaviour switches (start-up, window, editing, calculator, autosave, version check,
// drawing quality, export).

#include <QDialog>

#include <functional>
#include <vector>

#include "document/appearance.h"
#include "drawing/font.h"

class CPlAppCore;
class CPlImageBox;
class CPlLocalize;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// An interval setting (autosave minutes, version-check days) from its edit: typed is the
// number read from the edit (the current interval when unreadable), cut towards zero and
// made non-negative, the stored interval's minutes when that does not fit an int; ticked
// gives it (1 for 0), unticked its negative, so the magnitude survives switching the
// feature off and on.
int StoredInterval(double typed, int stored, bool ticked);
// The magnitude of a stored interval (the largest int for the lowest).
int IntervalMinutes(int stored);

// Where a texture chosen for the default floor goes: the favourites folder of the user
// texture library under its own file name, or a free name beside a different file of
// that name. Returns the texture's new path; the path as it was when it cannot be copied.
CPlStringW CopyTextureToFavorites(const CPlStringW& texture);

class TFormOptions : public QDialog {
public:
    explicit TFormOptions(CPlAppCore& core, QWidget* parent = nullptr);

    // The texts of "OptionsDlg" and of the sections it borrows; nothing without it.
    void Localize();
    // 1 after OK, 2 otherwise.
    int ShowModal();
    // Fills the dialog from the settings.
    void FormShow();
    // Writes the dialog into the settings.
    void BtnOKClick();
    // The colour chooser of one of the five swatches.
    void ImgColorClick(CPlImageBox* image);
    void BtnFontClick();
    void BtnPrintFontClick();
    void ChkAutoSaveClick();
    void ChkCheckVersionClick();
    void PaintSwatch(CPlImageBox* image);
    void UpdateFontLabels();

    // Chooses a font in place of the font dialog (a test sets it); true after OK.
    std::function<bool(CPlFont& font)> chooseFont;
    // Opens the help page at a help context; the main window sets it.
    std::function<void(int context)> showHelp;

    int LangSection = -1;
    CPlFont EditedCaptionFont;
    CPlFont EditedPrintFont;
    int FillStyle = 0;
    int WallFillStyle = 0;
    CPlAppearance FloorAppearance;

    QGroupBox* GroupBoxColors = nullptr;
    QGroupBox* GroupBoxGeneral = nullptr;
    QGroupBox* GroupBoxAppearance = nullptr;
    QGroupBox* GroupBoxExport = nullptr;
    QLabel* LbLine = nullptr;
    QLabel* LbFill = nullptr;
    QLabel* LbCaption = nullptr;
    QLabel* LbLineEnds = nullptr;
    QLabel* LbFloorColor = nullptr;
    QLabel* LbWallColor = nullptr;
    QLabel* LbDefUnit = nullptr;
    QLabel* LbCaptionFont = nullptr;
    QLabel* LbCaptionPrintFont = nullptr;
    QLabel* LbMin = nullptr;
    QLabel* LbDays = nullptr;
    CPlImageBox* ImgColor = nullptr;
    CPlImageBox* ImgFill = nullptr;
    CPlImageBox* ImgTextColor = nullptr;
    CPlImageBox* ImgFloorColor = nullptr;
    CPlImageBox* ImgWallColor = nullptr;
    QComboBox* CbLineEnds = nullptr;
    QComboBox* CbDefUnit = nullptr;
    QPushButton* BtnFont = nullptr;
    QPushButton* BtnPrintFont = nullptr;
    QCheckBox* ChkConvertFeet = nullptr;
    QCheckBox* ChkAutoOpenLast = nullptr;
    QCheckBox* ChkAutosize = nullptr;
    QCheckBox* ChkOpenBestFit = nullptr;
    QCheckBox* ChkNewProjectWizard = nullptr;
    QCheckBox* ChkMoveNonSelected = nullptr;
    QCheckBox* ChkMeasLineRotated = nullptr;
    QCheckBox* ChkShowUserLibCaptions = nullptr;
    QCheckBox* ChkUseCalculator = nullptr;
    QCheckBox* ChkAutoSave = nullptr;
    QLineEdit* EdAutoSave = nullptr;
    QCheckBox* ChkCheckVersion = nullptr;
    QLineEdit* EdCheckVersion = nullptr;
    QCheckBox* ChkAntiAlias = nullptr;
    QCheckBox* ChkBackground = nullptr;
    QCheckBox* ChkExport100 = nullptr;
    QCheckBox* ChkExpAddText = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnHelp = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The switch check boxes and the settings they stand for.
    struct SSwitch {
        QCheckBox* box;
        bool* setting;
    };
    std::vector<SSwitch> Switches() const;
    // The line-end preview of one item of CbLineEnds.
    void DrawLineEndItems();
    bool ChooseFont(CPlFont& font);

    CPlAppCore& m_core;
    CPlLocalize& m_texts;
};
