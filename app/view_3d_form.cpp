#include "app/view_3d_form.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include "drawing/button_pictures.h"
#include "drawing/qt_text.h"
#include "app/window_helpers.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"
#include "output/explore_setup.h"
#include "foundation/help_contexts.h"

TForm3DView::TForm3DView(QWidget* parent) : QWidget(parent, Qt::Window)
{
    LogPrintf("TForm3DView\n");
    setObjectName(QStringLiteral("Form3DView"));
    setWindowTitle(QStringLiteral("Mirvale - 3D"));
    resize(722, 479);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar->setIconSize(QSize(32, 32));
    // Without the browser control there is nothing to capture.
    BtnCapture = ToolBar->addAction(QStringLiteral("Capture"));
    BtnCapture->setObjectName(QStringLiteral("BtnCapture"));
    BtnCapture->setIcon(ButtonPicture(EPlButtonPicture::Capture));
    BtnCapture->setEnabled(false);
    BtnExport = ToolBar->addAction(QStringLiteral("Export to Web Page"), this, [this] { BtnExportClick(); });
    BtnExport->setObjectName(QStringLiteral("BtnExport"));
    BtnExport->setIcon(ButtonPicture(EPlButtonPicture::WebPage));
    ToolBar->addSeparator();
    BtnRefresh = ToolBar->addAction(QStringLiteral("Refresh"), this, [this] { BtnRefreshClick(); });
    BtnRefresh->setObjectName(QStringLiteral("BtnRefresh"));
    BtnRefresh->setIcon(ButtonPicture(EPlButtonPicture::Refresh));
    ToolBar->addSeparator();
    BtnHelp = ToolBar->addAction(QStringLiteral("Help"), this, [this] { BtnHelpClick(); });
    BtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    BtnHelp->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar);
    layout->addStretch(1);

    const CPlOptions& options = *CPlOptions::GetInstance();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen != nullptr ? screen->size() : QSize(1920, 1080);
    SPlWindowBounds bounds;
    if (Parse3DViewSize(options.View3DFormSize, screenSize.width(), screenSize.height(), bounds))
        setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    StartMaximised = Parse3DViewMaximised(options.View3DFormOptions);
    if (StartMaximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    ScaleToolBarForDpi(ToolBar);
}

bool TForm3DView::IsAvailable()
{
    if (!m_creationTried)
        CreateControl();
    return m_control != nullptr;
}

void TForm3DView::CreateControl()
{
    // The outside browser control does not exist on this desktop: the attempt is
    // noted and no control is kept, as when it is not installed.
    m_creationTried = true;
    m_control = nullptr;
    m_controlName.Clear();
}

void TForm3DView::DestroyControl()
{
    delete m_control;
    m_control = nullptr;
}

void TForm3DView::LoadScene(const CPlStringW&)
{
    if (m_control == nullptr)
        CreateControl();
}

CPlStringA TForm3DView::SaveWindowState()
{
    const bool maximised = isMaximized();
    if (!maximised) {
        const QRect frame = geometry();
        CPlOptions::GetInstance()->View3DFormSize =
            Build3DViewSize({frame.left(), frame.top(), frame.width(), frame.height()});
    }
    return Build3DViewOptions(maximised);
}

void TForm3DView::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    setWindowTitle(QtText(texts.GetMessageText(48, u"3D") + u" @ Mirvale - " + m_controlName));
    CPlStringW text;
    const struct {
        int section;
        int item;
        QAction* action;
    } hints[] = {{texts.MessagesSection, 78, BtnRefresh},
                 {texts.MessagesSection, 4, BtnHelp},
                 {texts.MainMenuSection, 7, BtnCapture},
                 {texts.ExportHTMLDlgSection, 1, BtnExport}};
    for (const auto& row : hints)
        if (row.section >= 0 && texts.LookupText(row.section, row.item, text) && !text.empty())
            row.action->setToolTip(QtText(text.ReplaceAll(u"&", u"")));
}

void TForm3DView::showEvent(QShowEvent* event)
{
    Localize();
    if (m_control != nullptr)
        m_control->show();
    QWidget::showEvent(event);
}

void TForm3DView::hideEvent(QHideEvent* event)
{
    DestroyControl();
    QWidget::hideEvent(event);
}

void TForm3DView::BtnExportClick()
{
    if (exportWebPage)
        exportWebPage();
}

void TForm3DView::BtnRefreshClick()
{
    if (refresh)
        refresh();
}

void TForm3DView::BtnHelpClick()
{
    if (showHelp)
        showHelp(kPlTopicExplore3D);
}
