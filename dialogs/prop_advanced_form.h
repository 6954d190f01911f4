#pragma once
// The advanced (3D) page of the object properties dialog: tilt of the basic shapes,
// emission, sound clip, thumbnail strip cell and VRML prototype. A passive page: the
// object dialog writes its edits, shows it modally (restoring the edits on Cancel) and
// reads them back on its own OK. Its own code only offers the file and cell pickers, a
// reset and the language texts.

#include <QDialog>

#include <functional>

#include "foundation/string_w.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFormThumbSelect;

class TFormPropAdvanced : public QDialog {
public:
    explicit TFormPropAdvanced(TFormThumbSelect& picker, QWidget* parent = nullptr);

    void Localize();

    // The ten edits in a fixed order, so that the opener can keep and restore them.
    static constexpr int kEditCount = 10;
    QLineEdit* Edit(int index) const;

    // ---- Handlers
    void BtnLib3DImgClick();
    void BtnLib3DImgIdxClick();
    void BtnLib3DImgResetClick();
    void BtnWrlProtoOpenClick();
    void BtnSoundClipClick();

    // The folder against which stored file references are made relative.
    CPlStringW BaseFolder;
    // Asks for an existing file (title, filter, the file it starts at: its folder and
    // name, or empty); an empty text when none was chosen. The desktop's open dialog when
    // empty.
    std::function<QString(const QString& title, const QString& filter, const QString& start)> chooseFile;
    // Asks the program's help for the dialog's topic; the Help button's click.
    std::function<void(int context)> showHelp;

    QLabel* LbRotation3D;
    QLineEdit* EdRotation3D;
    QLabel* LbEmission;
    QLineEdit* EdEmission;
    QLabel* LbSoundClip;
    QLineEdit* EdSoundClip;
    QToolButton* BtnSoundClip;
    QGroupBox* BoxShape3D;
    QLabel* LbLib3DImg;
    QLineEdit* EdLib3DImg;
    QToolButton* BtnLib3DImg;
    QLineEdit* EdLib3DImgIdx;
    QToolButton* BtnLib3DImgIdx;
    QToolButton* BtnLib3DImgReset;
    QLabel* LbWrlProto;
    QLineEdit* EdWrlProto;
    QToolButton* BtnWrlProtoOpen;
    QLineEdit* EdWrlProtoName;
    QLabel* LbWrlProtoSize;
    QLineEdit* EdWrlWidth;
    QLineEdit* EdWrlHeight;
    QLineEdit* EdWrlZHeight;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    QPushButton* BtnHelp;
    // The image dialog's title and filter, borrowed by the object dialog.
    QString ImageDialogTitle = QStringLiteral("Select Image");
    QString ImageDialogFilter = QStringLiteral("Images (*.bmp *.png *.jpg *.jpe *.jpeg *.tif *.tiff *.gif)");

    // Runs the desktop's (or the test's) open dialog; empty when cancelled.
    QString ChooseFile(const QString& title, const QString& filter, const QString& start = QString());

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PickInto(QLineEdit* edit, const QString& filter);

    TFormThumbSelect& m_picker;
};
