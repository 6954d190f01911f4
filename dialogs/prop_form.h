#pragma once
// The object properties dialog: caption, size, position, rotation, colours and
// appearances, door and window options, link, ID, price, appearance variant and door
// handle of a placed object, with a live preview and, through the advanced page, the
// 3D-only properties. It works on a private copy of the object (the edit part) and never
// changes the document itself: its callers fill it, show it modally and, after OK, ask
// it to write its controls back. The same form carries the user-library browser on its
// right side (prop_library.cpp) and is shown alone as that browser in mode 0.

#include <QDialog>

#include <functional>
#include <memory>

#include "document/appearance.h"
#include "project/user_library.h"
#include "objects/part.h"

class CPlAppCore;
class CPlFloor;
class CPlImageBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TFormPropAdvanced;
class TFormThumbSelect;

// Modes of the dialog.
constexpr int kPlPropBrowseLibrary = 0;
constexpr int kPlPropPlanObjects = 1;
constexpr int kPlPropLibraryObject = 2;

// Change marks of the variant pickers.
constexpr int kPlChoiceUnchanged = 1;
constexpr int kPlChoiceChosen = 2;
constexpr int kPlChoiceDiffers = 3;

// The rotation dial's angle for the pointer at (x, y) of a width × height dial: 0 up,
// growing clockwise, 0 to 359; with snap to the nearest multiple of 45 (22 rounds down,
// 23 up).
int DialAngle(int x, int y, int width, int height, bool snap);

class TFormProp : public QDialog {
public:
    TFormProp(CPlAppCore& core, TFormPropAdvanced& advanced, TFormThumbSelect& picker, QWidget* parent = nullptr);
    ~TFormProp() override;

    // ---- What the callers use
    void SetMode(int mode);
    int Mode() const { return m_mode; }
    void LoadFromPart(const CPlPart& part, bool keepPosition);
    // multi: applied to each of several objects, skipping the rows that still show "?".
    void SaveToPart(CPlPart& part, bool multi);
    void ClearFields();
    // Several objects at once: filled from the representative and marked where the other
    // selected objects of the floor differ; applied to every selected object.
    void LoadFromSelection(CPlFloor& floor, const CPlPart& representative);
    void SaveToSelection(CPlFloor& floor);
    void MergeSubType(int value);
    void MergeHandleType(int value);
    int SubTypeMark() const { return m_subTypeMark; }
    int HandleTypeMark() const { return m_handleTypeMark; }
    void Localize();
    bool LibraryChanged = false;

    // ---- Type rules, preview and controls
    void UpdateControlsForType();
    void RefreshPreview();
    void PaintSwatch(CPlImageBox* image);
    void PaintRotationDial();
    void LoadPictureForTexture();
    void ShowExtendedInfo(bool show);

    // ---- Handlers
    void FormShow();
    void FormClose();
    void EdCaptionChange();
    void EdRotationExit();
    void BtnCalcClick();
    void BtnColorClick(CPlImageBox* sender);
    void ImgRotMouseDown(int x, int y, bool shift);
    void ImgRotMouseMove(int x, int y, bool leftDown, bool shift);
    void ImgRotMouseUp();
    void BtnSubTypeClick();
    void BtnDoorHandleTypeClick();
    void BtnSelectImageClick();
    void BtnAdvancedClick();
    void BtnLinkDefClick();
    void BtnLinkRunClick();
    void BtnLinkShowClick();

    // ---- User library browser (prop_library.cpp)
    void LoadLibraryFromCore();
    void FillObjectList();
    void BtnCatalogueClick();
    void CatListChange();
    void BtnLoadClick();
    void BtnSaveClick();
    // The popup of the object list at the pointer (list pixels).
    void CatListMouseDown(const QPoint& at);
    // The Delete key removes the selected objects, as the list's menu does.
    void CatListKeyDown(int key);
    void TransferToPageClick(int page);
    void RemoveObject1Click();
    void Rename1Click();
    void CbUserLibPageChange();
    void BtnPageAddClick();
    void BtnPageRemoveClick();
    void BtnPageRenameClick();
    void BtnPageMoveDownClick(bool up);
    void BtnLibImportClick();
    void BtnLibExportClick();
    void BtnSaveUserLibClick();
    // The library index of each listed object, in list order.
    std::vector<int> ListedObjects() const;
    // Selects the listed objects of these library indexes (and no others).
    void SelectObjects(const std::vector<int>& indexes);

    // The dialogs the browser asks, replaceable (the desktop's when empty). askText: a
    // one-line prompt (caption, text in and out), true on OK. chooseImportFiles: the
    // object files to import. chooseExportFile: the file for one object (initial name
    // in). chooseFolder: the folder for several objects. chooseLibraryCopy: the target
    // of the library copy. Each gives an empty answer when cancelled.
    std::function<bool(const QString& caption, QString& text)> askText;
    std::function<QStringList()> chooseImportFiles;
    std::function<QString(const QString& initial)> chooseExportFile;
    // Asks the program's help for the dialog's topic; the Help button's click.
    std::function<void(int context)> showHelp;
    std::function<QString()> chooseFolder;
    std::function<QString()> chooseLibraryCopy;
    // The link target for BtnLinkDef (initial file in), empty when cancelled.
    std::function<QString(const QString& initial)> chooseLinkTarget;

    // ---- State
    CPlPart EditPart;
    CPlStringW BaseFolder;
    CPlAppearance FillAppearance;
    CPlAppearance FrontAppearance;
    int SubTypeChoice = 0;
    int HandleTypeChoice = 0;
    bool Updating = false;
    bool DialDragging = false;
    bool PartReplaced = false;
    bool ExtInfoShown = true;
    int SectionIndex = -1;
    CPlUserLibrary Library;
    bool LibraryLoaded = false;
    int LastPage = 0;

    // ---- Controls
    QLabel* LbCaption;
    QLineEdit* EdCaption;
    QLabel* LbWidth;
    QLineEdit* EdWidth;
    QLabel* LbUnit1;
    QLabel* LbHeight;
    QLineEdit* EdHeight;
    QLabel* LbUnit2;
    QLabel* LbPos;
    QLineEdit* EdPosX;
    QLabel* LbUnitX;
    QLineEdit* EdPosY;
    QLabel* LbUnitY;
    QLabel* LbRotation;
    QLineEdit* EdRotation;
    CPlImageBox* ImgRot;
    QGroupBox* GroupBox3D;
    QLabel* LbPos2;
    QLabel* LbPosZ;
    QLineEdit* EdPosZ;
    QLabel* LbUnit5;
    QLabel* LbHeight2;
    QLineEdit* EdZHeight;
    QLabel* LbUnit6;
    CPlImageBox* ImgPreview;
    QToolButton* BtnCalc;
    QPushButton* BtnCatalogue;
    QLabel* LbSubType;
    QToolButton* BtnSubType;
    QPushButton* BtnSelectImage;
    QCheckBox* ChkSnap;
    QCheckBox* ChkOpened;
    QCheckBox* ChkDoorframe;
    QGroupBox* GroupBoxColors;
    QCheckBox* ChkLine;
    CPlImageBox* ImgColor;
    QCheckBox* ChkFill;
    CPlImageBox* ImgFill;
    QCheckBox* ChkTextColor;
    CPlImageBox* ImgTextColor;
    QCheckBox* ChkFrontColor;
    CPlImageBox* ImgFrontColor;
    QLabel* LbLineEnds;
    QComboBox* CbLineEnds;
    QLabel* LbDoorHandleType;
    QToolButton* BtnDoorHandleType;
    QComboBox* CbLineStyle;
    QComboBox* CbFillStyle;
    QToolButton* BtnLinkShow;
    QLabel* LbFileLink;
    QLineEdit* EdFileLink;
    QToolButton* BtnLinkDef;
    QToolButton* BtnLinkRun;
    QLabel* LbID;
    QLineEdit* EdID;
    QLabel* LbPrice;
    QLineEdit* EdPrice;
    QPushButton* BtnAdvanced;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    // The user library.
    QGroupBox* GroupBoxCatalogue;
    QLabel* LbPage;
    QComboBox* CbUserLibPage;
    QToolButton* BtnPageAdd;
    QToolButton* BtnPageRemove;
    QToolButton* BtnPageRename;
    QToolButton* BtnPageMoveUp;
    QToolButton* BtnPageMoveDown;
    QTreeWidget* CatList;
    QPushButton* BtnLoad;
    QPushButton* BtnSave;
    QPushButton* BtnLibImport;
    QPushButton* BtnLibExport;
    QPushButton* BtnSaveUserLib;
    QPushButton* BtnHelp;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    void BuildLibraryControls();
    void WireHandlers();
    // The variant label text: item + ": n/count".
    QString VariantLabel(int item, const char16_t* def, int choice, int count) const;
    CPlStringW Text(int item, const char16_t* def) const;
    bool SideEditorActive() const;
    // The floor the dialog's objects belong to.
    double WallThickness() const;
    // Centimetres per unit of the project.
    double UnitFactor() const;
    // The library object of the list item, null for none.
    int ItemObject(int row) const;
    int CurrentPage() const;
    void FillPageCombo();
    void SaveLibrary();
    bool AskText(const QString& caption, QString& text);
    int FindByCaptionIgnoringCase(const CPlStringW& name) const;
    void SelectByCaption(const CPlStringW& caption);
    void PickVariant(int kind);

    CPlAppCore& m_core;
    TFormPropAdvanced& m_advanced;
    TFormThumbSelect& m_picker;
    int m_mode = kPlPropPlanObjects;
    int m_subTypeMark = kPlChoiceUnchanged;
    int m_handleTypeMark = kPlChoiceUnchanged;
    // The height the form grows by with the extended rows; 0 until measured.
    int m_extendedRowsHeight = 0;
    QMenu* m_popup = nullptr;
};
