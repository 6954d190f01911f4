#pragma once
// "Export to Web Page": the values of a web-page export, remembered between exports as
// the "~" string "ExportHTMLOptions", the output folder checked before OK; and the
// generation of the page folder from them.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "output/web_export.h"

class CPlAppCore;
class CPlImageBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormExportHTML : public QDialog {
public:
    explicit TFormExportHTML(CPlAppCore& core, QWidget* parent = nullptr);

    void FormShow();
    void BtnResetDefaultsClick();
    // False while the dialog stays open.
    bool BtnOKClick();
    void BtnBrowseClick();
    void BtnHelpClick();
    void ImgBgColorClick(int tag);
    void EdBgColorChange(int tag);
    void Ed2DWidthChange();
    void Ed2DHeightChange();
    void ChkInclude2DClick();
    void ChkInclude3DClick();
    void Localize();
    void SyncColorEdits();
    // Default picture size texts from the plan's extents; sets the aspect ratio.
    void GetDefault2DSize(CPlStringW& width, CPlStringW& height);
    void ApplySettingsText(const CPlStringW& text);
    CPlStringW BuildSettingsText() const;
    SPlWebExportSettings Settings() const;
    // Writes the output files; with openAfter the page is opened once written. Files
    // that could not be written are reported by name.
    SPlWebExportResult GeneratePage(bool openAfter);

    // Set by the main window.
    std::function<std::unique_ptr<QImage>(double zoom)> renderPlan;
    std::function<double()> imageZoom;
    std::function<CPlStringW(const CPlStringW& title, const CPlStringW& start)> chooseFolder;
    std::function<void(int topic)> showHelp;

    double AspectRatio = 1.0;
    bool Updating = false;

    QGroupBox* BoxContent;
    QLabel* LbTitle;
    QLineEdit* EdTitle;
    QLabel* LbSubtitle;
    QLineEdit* EdSubtitle;
    QCheckBox* ChkInclude2D;
    QLabel* Lb2DWidth;
    QLineEdit* Ed2DWidth;
    QLabel* Lb2DHeight;
    QLineEdit* Ed2DHeight;
    QLabel* Lb2DLabel;
    QLineEdit* Ed2DLabel;
    QCheckBox* ChkInclude3D;
    QLabel* Lb3DWarning;
    QComboBox* Cb3DWarning;
    QLabel* Lb3DWidth;
    QLineEdit* Ed3DWidth;
    QLabel* Lb3DHeight;
    QLineEdit* Ed3DHeight;
    QLabel* Lb3DLabel;
    QLineEdit* Ed3DLabel;
    QGroupBox* BoxFont;
    QLabel* LbFont;
    QComboBox* CbFont;
    QLabel* LbFontSize;
    QComboBox* CbFontSize;
    std::array<QLabel*, 5> LbColors;
    std::array<CPlImageBox*, 5> ImgColors;  // background, text, links, visited, active
    std::array<QLineEdit*, 5> EdColors;
    QGroupBox* BoxOutput;
    QLabel* LbOutputFolder;
    QLineEdit* EdOutputFolder;
    QPushButton* BtnBrowse;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    QPushButton* BtnHelp;
    QPushButton* BtnResetDefaults;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetSwatch(int tag, uint32_t colour);
    // The other edit of the picture size after one was edited, in the plan's aspect.
    void KeepAspect(QLineEdit* edited, QLineEdit* other, bool widthEdited);
    void Enable3DWarningItems();

    CPlAppCore& m_core;
    int m_section = -1;
};
