#pragma once
// The "Export Options" dialog asked before every copy of the objects listing: which
// sizes and coordinates are written, rotation and headings, and the three separators.
// Its choices persist during the run and are stored in ListExportOptions after "Copy to
// clipboard".

#include <QDialog>
#include <initializer_list>

#include "output/list_export_text.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormListExport : public QDialog {
public:
    explicit TFormListExport(QWidget* parent = nullptr);

    void Localize();
    // Applies the stored option string, then runs modally; true after "Copy to clipboard".
    bool ShowModal();
    void FormShow();
    void BtnExportClick();

    void ApplyOptionsText(const CPlStringA& text);
    CPlStringA BuildOptionsText() const;
    // The present choices.
    SPlListExportOptions Options() const;

    void ChkSizeAllClick();
    void ChkPosAllClick();
    void ChkSizeWClick();
    void ChkPosXClick();
    void RbSizeSepTabClick();
    void RbSizeSepXClick();
    void RbPosSepTabClick();
    void RbPosSepCommaClick();
    void RbColSepTabClick();
    void RbSizeSepCustomClick();
    void RbPosSepCustomClick();
    void RbColSepCustomClick();

    QCheckBox* ChkColHeadings = nullptr;
    QLabel* LbColSep = nullptr;
    QRadioButton* RbColSepTab = nullptr;
    QRadioButton* RbColSepCustom = nullptr;
    QLineEdit* EdColSepCustom = nullptr;
    QGroupBox* BoxSize = nullptr;
    QCheckBox* ChkSizeW = nullptr;
    QCheckBox* ChkSizeL = nullptr;
    QCheckBox* ChkSizeH = nullptr;
    QCheckBox* ChkSizeAll = nullptr;
    QLabel* LbSizeSep = nullptr;
    QRadioButton* RbSizeSepTab = nullptr;
    QRadioButton* RbSizeSepX = nullptr;
    QRadioButton* RbSizeSepCustom = nullptr;
    QLineEdit* EdSizeSepCustom = nullptr;
    QGroupBox* BoxPositions = nullptr;
    QCheckBox* ChkPosX = nullptr;
    QCheckBox* ChkPosY = nullptr;
    QCheckBox* ChkPosZ = nullptr;
    QCheckBox* ChkPosAll = nullptr;
    QLabel* LbPosSep = nullptr;
    QRadioButton* RbPosSepTab = nullptr;
    QRadioButton* RbPosSepComma = nullptr;
    QRadioButton* RbPosSepCustom = nullptr;
    QLineEdit* EdPosSepCustom = nullptr;
    QCheckBox* ChkRotation = nullptr;
    QPushButton* BtnExport = nullptr;
    QPushButton* BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The boxes and flags of the options into the check boxes.
    void SetChecks(const SPlListExportOptions& options);
    void SelectSeparatorButtons();
    // "Select All" sets its group's boxes; the boxes set "Select All" when all are ticked.
    void SetGroupBoxes(QCheckBox* all, std::initializer_list<QCheckBox*> boxes);
    void FollowGroupBoxes(QCheckBox* all, std::initializer_list<QCheckBox*> boxes);
    // A custom edit's text becomes the separator and its radio button is chosen.
    void TakeCustomSeparator(QLineEdit* edit, QRadioButton* button, CPlStringA& separator);

    // The separators in the ANSI code page ("x", ", " and a Tab at first).
    CPlStringA m_sizeSeparator = "x";
    CPlStringA m_positionSeparator = ", ";
    CPlStringA m_columnSeparator = "\t";
    // Set while a handler sets other controls and while an option string is applied.
    bool m_updating = false;
};
