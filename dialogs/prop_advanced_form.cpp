#include "dialogs/prop_advanced_form.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "drawing/button_pictures.h"
#include "dialogs/dialog_text.h"
#include "dialogs/form_controls.h"
#include "dialogs/thumb_select_form.h"
#include "foundation/app_helper.h"
#include "foundation/file_refs.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/number_text.h"
#include "foundation/help_contexts.h"

namespace {

constexpr int kPropAdvancedHelpContext = kPlTopicObjectProperties;

QToolButton* MakeDots(QWidget* parent, const char* name, int x, int y)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QStringLiteral("..."));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setGeometry(x, y, 23, 21);
    return button;
}

}  // namespace

TFormPropAdvanced::TFormPropAdvanced(TFormThumbSelect& picker, QWidget* parent) : QDialog(parent), m_picker(picker)
{
    setObjectName(QStringLiteral("FormPropAdvanced"));
    setProperty("HelpContext", kPropAdvancedHelpContext);
    setWindowTitle(QStringLiteral("3D Object Properties - Advanced"));
    setFixedSize(417, 221);
    LbRotation3D = MakeLabel(this, "LbRotation3D", "Rotation 3D (0-90):", 8, 12);
    EdRotation3D = MakeEdit(this, "EdRotation3D", 120, 8, 60);
    LbEmission = MakeLabel(this, "LbEmission", "Emission (0-255):", 200, 12);
    EdEmission = MakeEdit(this, "EdEmission", 320, 8, 60);
    LbSoundClip = MakeLabel(this, "LbSoundClip", "Sound clip:", 8, 40);
    EdSoundClip = MakeEdit(this, "EdSoundClip", 120, 36, 260);
    BtnSoundClip = MakeDots(this, "BtnSoundClip", 384, 36);
    BoxShape3D = new QGroupBox(QStringLiteral("Shape"), this);
    BoxShape3D->setObjectName(QStringLiteral("BoxShape3D"));
    BoxShape3D->setGeometry(4, 64, 409, 118);
    LbLib3DImg = MakeLabel(BoxShape3D, "LbLib3DImg", "Thumbnail:", 8, 24);
    EdLib3DImg = MakeEdit(BoxShape3D, "EdLib3DImg", 116, 20, 170);
    BtnLib3DImg = MakeDots(BoxShape3D, "BtnLib3DImg", 288, 20);
    EdLib3DImgIdx = MakeEdit(BoxShape3D, "EdLib3DImgIdx", 316, 20, 40);
    BtnLib3DImgIdx = MakeDots(BoxShape3D, "BtnLib3DImgIdx", 358, 20);
    BtnLib3DImgReset = MakeDots(BoxShape3D, "BtnLib3DImgReset", 382, 20);
    ShowPicture(BtnLib3DImgReset, LayerImage(EPlLayerImage::Remove));
    LbWrlProto = MakeLabel(BoxShape3D, "LbWrlProto", "VRML prototype:", 8, 52);
    EdWrlProto = MakeEdit(BoxShape3D, "EdWrlProto", 116, 48, 170);
    BtnWrlProtoOpen = MakeDots(BoxShape3D, "BtnWrlProtoOpen", 288, 48);
    MakeLabel(BoxShape3D, "Label1", "#", 316, 52);
    EdWrlProtoName = MakeEdit(BoxShape3D, "EdWrlProtoName", 328, 48, 74);
    LbWrlProtoSize = MakeLabel(BoxShape3D, "LbWrlProtoSize", "Size:", 8, 84);
    EdWrlWidth = MakeEdit(BoxShape3D, "EdWrlWidth", 116, 80, 60);
    MakeLabel(BoxShape3D, "TntLabel4", "x", 180, 84);
    EdWrlHeight = MakeEdit(BoxShape3D, "EdWrlHeight", 192, 80, 60);
    MakeLabel(BoxShape3D, "TntLabel2", "x", 256, 84);
    EdWrlZHeight = MakeEdit(BoxShape3D, "EdWrlZHeight", 268, 80, 60);
    MakeLabel(BoxShape3D, "TntLabel3", "m", 332, 84);
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setGeometry(170, 190, 75, 25);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(252, 190, 75, 25);
    BtnHelp = new QPushButton(QStringLiteral("Help"), this);
    BtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    BtnHelp->setGeometry(334, 190, 75, 25);
    BtnHelp->setAutoDefault(false);
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp(kPropAdvancedHelpContext);
    });

    MarkNumberFields({EdRotation3D, EdEmission, EdLib3DImgIdx, EdWrlWidth, EdWrlHeight, EdWrlZHeight},
                     EPlNumberField::Number);
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (AcceptNumberEntries(*this))
            done(1);
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(BtnSoundClip, &QToolButton::clicked, this, [this] { BtnSoundClipClick(); });
    connect(BtnWrlProtoOpen, &QToolButton::clicked, this, [this] { BtnWrlProtoOpenClick(); });
    connect(BtnLib3DImg, &QToolButton::clicked, this, [this] { BtnLib3DImgClick(); });
    connect(BtnLib3DImgIdx, &QToolButton::clicked, this, [this] { BtnLib3DImgIdxClick(); });
    connect(BtnLib3DImgReset, &QToolButton::clicked, this, [this] { BtnLib3DImgResetClick(); });
    LogPrintf("TFormPropAdvanced\n");
}

QLineEdit* TFormPropAdvanced::Edit(int index) const
{
    QLineEdit* const edits[kEditCount] = {EdRotation3D, EdEmission,     EdSoundClip, EdLib3DImg,  EdLib3DImgIdx,
                                          EdWrlProto,   EdWrlProtoName, EdWrlWidth,  EdWrlHeight, EdWrlZHeight};
    return index >= 0 && index < kEditCount ? edits[index] : nullptr;
}

void TFormPropAdvanced::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FitToTexts(this);
}

void TFormPropAdvanced::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const QString threeD = QtText(texts.GetMessageText(48, u"3D"));
    const int section = texts.FindSection("ObjectAdvancedPropertiesDlg");
    if (section < 0)
        return;
    const auto apply = [&](QWidget* widget, int item) {
        CPlStringW text;
        if (texts.LookupText(section, item, text) && !text.IsEmpty())
            widget->setProperty(widget->property("title").isValid() ? "title" : "text", QtText(text));
    };
    setWindowTitle(threeD + QStringLiteral(" ") + QtText(texts.GetText(section, 1, u"Object Properties - Advanced")));
    apply(LbEmission, 10);
    apply(BoxShape3D, 12);
    CPlStringW picker;
    if (texts.LookupText(section, 13, picker) && !picker.IsEmpty())
        m_picker.setWindowTitle(QtText(picker));
    apply(LbWrlProto, 14);
    apply(LbSoundClip, 15);
    LbLib3DImg->setText(m_picker.windowTitle() + QStringLiteral(":"));
    LbRotation3D->setText(QtText(texts.GetText(texts.TransformDlgSection, 7, u"Rotation")) + QStringLiteral(" ")
                          + threeD + QStringLiteral(":"));
    LbWrlProtoSize->setText(QtText(texts.GetText(texts.ObjectPropertiesDlgSection, 17, u"Size")) + QStringLiteral(":"));
    BtnOK->setText(QtText(texts.GetMessageText(1, u"OK")));
    BtnCancel->setText(QtText(texts.GetMessageText(2, u"Cancel")));
    BtnHelp->setText(QtText(texts.GetMessageText(4, u"Help")));
    ImageDialogTitle = QtText(texts.GetText(section, 8, u"Select Image"));
    ImageDialogFilter = QtText(texts.GetText(section, 9, u"Images"))
        + QStringLiteral(" (*.bmp *.png *.jpg *.jpe *.jpeg *.tif *.tiff *.gif)");
}

QString TFormPropAdvanced::ChooseFile(const QString& title, const QString& filter, const QString& start)
{
    if (chooseFile)
        return chooseFile(title, filter, start);
    return QFileDialog::getOpenFileName(this, title, start, filter);
}

void TFormPropAdvanced::PickInto(QLineEdit* edit, const QString& filter)
{
    const QString chosen = ChooseFile(ImageDialogTitle, filter);
    if (chosen.isEmpty())
        return;
    edit->setText(QtText(MakeStoredPath(PlText(chosen), BaseFolder)));
}

void TFormPropAdvanced::BtnSoundClipClick()
{
    PickInto(EdSoundClip, QStringLiteral("WAV, OGG files (*.wav *.ogg)"));
}

void TFormPropAdvanced::BtnWrlProtoOpenClick()
{
    PickInto(EdWrlProto, QStringLiteral("VRML files (*.wrl)"));
}

void TFormPropAdvanced::BtnLib3DImgClick()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    PickInto(EdLib3DImg,
             QtText(texts.GetText(texts.ObjectAdvancedPropertiesDlgSection, 9, u"Images"))
                 + QStringLiteral(" (*.png)"));
}

void TFormPropAdvanced::BtnLib3DImgIdxClick()
{
    const CPlStringW path = ResolveStoredPath(PlText(EdLib3DImg->text()).BackslashesToSlashes(), BaseFolder);
    const int index = IntegerOrDefault(EditDouble(*EdLib3DImgIdx, -1.0), -1);
    if (!m_picker.LoadStrip(path, index)) {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        CurrentAppHelper()->ShowMessageBox(texts.GetMessageText(28, u"Cannot open file") + u" " + path,
                                           texts.GetMessageText(34, u"Error"), kPlMsgIconError, this);
        return;
    }
    if (m_picker.exec() == 1)
        EdLib3DImgIdx->setText(QString::number(m_picker.Selection()));
}

void TFormPropAdvanced::BtnLib3DImgResetClick()
{
    EdLib3DImg->clear();
    EdLib3DImgIdx->setText(QStringLiteral("-1"));
}
