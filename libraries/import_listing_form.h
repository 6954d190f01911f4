#pragma once
// The "Import" dialog of object listings: the listing file, its separator, headings and
// unit, a preview of one line with the attribute each column fills, and the target (the
// project or the user library).

#include <QDialog>

#include <functional>
#include <vector>

#include "libraries/dialog_texts.h"
#include "libraries/listing_import.h"

class CPlAppCore;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFormImportListing : public QDialog {
public:
    explicit TFormImportListing(CPlAppCore& core, QWidget* parent = nullptr);

    // Every text the dialog looks up; the first entries are the attribute list's pieces.
    static const std::vector<SPlDialogText>& TextTable();
    void Localize();

    void FormShow();
    void BtnOpenSourceClick();
    void RefreshPreview();
    void ChkHeadingClick();
    void LsImportSelectItem(QTreeWidgetItem* item, bool selected);
    void CbMappingChange();

    // The import settings as the controls hold them.
    SPlListingSettings Settings() const;
    [[nodiscard]] bool ImportListing(CPlProject* project, CPlUserLibrary* library);
    bool ToProject() const;

    // The chosen listing, empty when cancelled; the real file dialog when empty.
    std::function<CPlStringW()> chooseFile;
    // Asks the program's help for the dialog's topic; the Help button's click.
    std::function<void(int context)> showHelp;

    QLineEdit* EdSource = nullptr;
    QToolButton* BtnOpenSource = nullptr;
    QLabel* LbSource = nullptr;
    QLabel* LbSeparators = nullptr;
    QLineEdit* EdSeparators = nullptr;
    QLabel* LbSep2 = nullptr;
    QCheckBox* ChkHeading = nullptr;
    QLabel* LbUnitName = nullptr;
    QComboBox* CbUnit = nullptr;
    QLabel* LbMapping = nullptr;
    QTreeWidget* LsImport = nullptr;
    QComboBox* CbMapping = nullptr;
    QGroupBox* BoxOutput = nullptr;
    QRadioButton* OutputProject = nullptr;
    QRadioButton* OutputLibrary = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnHelp = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillMapping();

    CPlAppCore& m_core;
    CPlStringW m_sampleLine1;
    CPlStringW m_sampleLine2;
    bool m_updating = true;
    QString m_openTitle;
    QString m_filter;
};

// The main window's "Object Listing..." command after the dialog closed with OK: into the
// project as one undo step, or into the user library, which is saved. True when objects
// were imported.
bool ApplyListingImport(TFormImportListing& form, CPlAppCore& core);
// The dialog shown modally, then the import.
bool RunListingImportDialog(TFormImportListing& form, CPlAppCore& core);
