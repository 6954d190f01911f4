#include "app/wall_scan_calibrate_form.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "app/main_window.h"
#include "dialogs/dialog_text.h"
#include "dialogs/form_controls.h"
#include "drawing/qt_text.h"
#include "core/application_core.h"
#include "editors/wall_editor.h"
#include "foundation/localize.h"
#include "foundation/number_text.h"

namespace {

CPlWallEditor* ActiveWallEditor(TForm1& window)
{
    CPlAppCore& core = window.Core();
    if (!core.m_wallEditor || !core.m_wallEditor->IsActive())
        return nullptr;
    return dynamic_cast<CPlWallEditor*>(core.m_wallEditor.get());
}

}  // namespace

TFormWallScanCalibrate::TFormWallScanCalibrate(TForm1& window) : QDialog(&window), m_window(window)
{
    setObjectName(QStringLiteral("FormWallScanCalibrate"));
    setWindowTitle(QStringLiteral("Set Image Size and Position"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    auto* grid = new QGridLayout(this);
    m_lbScaleCal = new QLabel(QStringLiteral("Adjust length of the scale object to match any dimension shown in the "
                                             "loaded image, and enter the real length below:"));
    m_lbScaleCal->setWordWrap(true);
    EdScaleLen = new QLineEdit;
    EdScaleLen->setObjectName(QStringLiteral("EdScaleLen"));
    LbScaleLenUnit = new QLabel(QStringLiteral("cm"));
    m_btnScaleSet = new QPushButton(QStringLiteral("Set"));
    auto* bevel = new QFrame;
    bevel->setFrameShape(QFrame::HLine);
    m_lbMoveImage = new QLabel(QStringLiteral("Move the image to the correct position."));
    m_lbMoveImage->setWordWrap(true);
    m_btnOK = new QPushButton(QStringLiteral("Close"));
    grid->addWidget(m_lbScaleCal, 0, 0, 1, 3);
    grid->addWidget(EdScaleLen, 1, 0);
    grid->addWidget(LbScaleLenUnit, 1, 1);
    grid->addWidget(m_btnScaleSet, 1, 2);
    grid->addWidget(bevel, 2, 0, 1, 3);
    grid->addWidget(m_lbMoveImage, 3, 0, 1, 2);
    grid->addWidget(m_btnOK, 3, 2);
    resize(381, 129);
    connect(m_btnScaleSet, &QPushButton::clicked, this, [this] { BtnScaleSetClick(); });
    // Enter in the length sets it, as the Set button beside it does.
    m_btnScaleSet->setDefault(true);
    MarkNumberFields({EdScaleLen}, EPlNumberField::Number);
    connect(m_btnOK, &QPushButton::clicked, this, [this] { hide(); });
}

void TFormWallScanCalibrate::ShowFor(const QString& unitText)
{
    EdScaleLen->clear();
    LbScaleLenUnit->setText(unitText);
    show();
}

void TFormWallScanCalibrate::Relocalize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.FindSection("WallPropertiesDlg");
    if (section < 0)
        return;
    setWindowTitle(QtText(texts.GetText(texts.MainMenuSection, 91, PlText(windowTitle()))));
    m_lbScaleCal->setText(QtText(texts.GetText(section, 11, PlText(m_lbScaleCal->text()))));
    m_lbMoveImage->setText(QtText(texts.GetText(section, 12, PlText(m_lbMoveImage->text()))));
    m_btnOK->setText(QtText(texts.GetMessageText(3, u"Close")));
    m_btnScaleSet->setText(QtText(texts.GetMessageText(140, u"Set")));
}

void TFormWallScanCalibrate::BtnScaleSetClick()
{
    if (!AcceptNumberEntries(*this))
        return;
    const QString text = EdScaleLen->text();
    bool ok = false;
    const double length = StrToDoubleDef(PlText(text), 0.0, &ok);
    if (!ok || !(length > 0.0))
        return;
    if (CPlWallEditor* editor = ActiveWallEditor(m_window))
        editor->SetImageScaleLength(length);
}

void TFormWallScanCalibrate::EnableWallTools(bool enable)
{
    auto* bar = m_window.ToolBar(EPlToolBar::ToolBarWallEdit);
    if (bar == nullptr)
        return;
    for (QAction* action : bar->actions()) {
        const QString name = action->objectName();
        if (name == QLatin1String("ToolButtonWallZoomIn") || name == QLatin1String("ToolButtonWallZoomOut")
            || name == QLatin1String("ToolButtonWallZoomFit"))
            continue;
        action->setEnabled(enable);
    }
}

void TFormWallScanCalibrate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (ActiveWallEditor(m_window) != nullptr)
        EnableWallTools(false);
    FitToTexts(this);
}

void TFormWallScanCalibrate::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (CPlWallEditor* editor = ActiveWallEditor(m_window)) {
        EnableWallTools(true);
        editor->EndImageCalibration();
    }
}
