#include "app/align_form.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

#include "app/align_buttons.h"
#include "app/align_dock.h"
#include "app/library_panel.h"
#include "app/main_window.h"
#include "drawing/button_pictures.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"

namespace {

constexpr int kDesignLeft = 300;
constexpr int kDesignTop = 246;
constexpr int kDesignWidth = 390;
constexpr int kDesignHeight = 23;
constexpr QSize kPaletteButtonSize(23, 22);
constexpr QSize kPaletteDockButtonSize(17, 16);

QString WithoutAmpersands(const CPlStringW& text)
{
    return QString::fromStdU16String(text).remove(QLatin1Char('&'));
}

}  // namespace

TFormAlign::TFormAlign(TForm1& window) : QWidget(&window, Qt::Tool | Qt::WindowStaysOnTopHint), m_window(window)
{
    setObjectName(QStringLiteral("FormAlign"));
    setWindowTitle(QStringLiteral("Align or Distribute"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    layout->addWidget(bar);
    EPlAlignGroup group = EPlAlignGroup::Align;
    for (const SPlAlignButton& row : AlignButtons()) {
        if (row.group != group)
            bar->addSeparator();
        group = row.group;
        m_buttons.push_back(AddButton(bar, MakeAlignButton(m_window, this, row), kPaletteButtonSize));
    }
    auto* dockBar = new QToolBar(this);
    dockBar->setObjectName(QStringLiteral("ToolBar2"));
    layout->addWidget(dockBar);
    layout->addStretch();
    auto* dock = new QAction(LayerImage(EPlLayerImage::Dock), QString(), this);
    dock->setObjectName(QStringLiteral("BtnDock"));
    QObject::connect(dock, &QAction::triggered, this, [this] { BtnDockClick(); });
    AddButton(dockBar, dock, kPaletteDockButtonSize);
    resize(kDesignWidth, kDesignHeight);

    const CPlOptions& options = *CPlOptions::GetInstance();
    int x = kDesignLeft;
    int y = kDesignTop;
    if (options.AlignPaletteX != -1) {
        // A stored position off the screen is brought fully onto it.
        const QRect screen = QGuiApplication::primaryScreen() != nullptr ? QGuiApplication::primaryScreen()->geometry()
                                                                         : QRect(0, 0, 1024, 768);
        x = std::max(options.AlignPaletteX, 0);
        y = std::max(options.AlignPaletteY, 0);
        if (x + width() > screen.width())
            x = screen.width() - width();
        if (y + height() > screen.height())
            y = screen.height() - height();
    }
    move(x, y);
    LogPrintf("TFormAlign\n");
}

QAction* TFormAlign::AddButton(QToolBar* bar, QAction* button, QSize size)
{
    bar->setIconSize(QSize(16, 16));
    // Buttons side by side as designed, so that the palette holds all of them.
    bar->layout()->setSpacing(0);
    bar->layout()->setContentsMargins(0, 0, 0, 0);
    bar->addAction(button);
    // The designed size, whatever the style would give: the palette holds them all.
    bar->widgetForAction(button)->setFixedSize(size);
    return button;
}

void TFormAlign::BtnDockClick()
{
    hide();
    CPlOptions::GetInstance()->AlignPaletteDock = true;
    m_window.ShowAlignment1Click();
}

QAction* TFormAlign::Button(const char* name) const
{
    // A name that names no button is a fault of the program: it stops, saying which.
    QAction* button = findChild<QAction*>(QString::fromLatin1(name));
    if (button == nullptr)
        qFatal("The alignment palette has no button named %s", name);
    return button;
}

void TFormAlign::UpdateButtons()
{
    CopyAlignButtonStates(m_window, m_buttons);
}

void TFormAlign::Relocalize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int menu = texts.FindSection("MainMenu");
    if (menu < 0)
        return;
    const auto hint = [&](const char* name, int section, int item, const char16_t* english, const char16_t* suffix) {
        QAction* button = Button(name);
        const QString text = WithoutAmpersands(texts.GetText(section, item, english)) + QString::fromUtf16(suffix);
        const CPlLibraryPanel* panel = m_window.LibraryPanel();
        QAction* twin = panel != nullptr ? panel->AlignDock->Button(button->objectName()) : nullptr;
        for (QAction* shown : {button, twin})
            if (shown != nullptr) {
                shown->setToolTip(text);
                shown->setText(text);
            }
    };
    setWindowTitle(WithoutAmpersands(texts.GetText(menu, 48, u"Align or Distribute")));
    hint("TBAlignHCenter", menu, 50, u"Align Horizontal Center", u"");
    hint("TBAlignVCenter", menu, 53, u"Align Vertical Center", u"");
    hint("TBDistrHoriz", menu, 55, u"Distribute Horizontally", u"");
    hint("TBDistrVert", menu, 56, u"Distribute Vertically", u"");
    hint("TBAlignRespectRoom", menu, 57, u"Relative to Room", u"");
    hint("TBSnapHoriz", menu, 79, u"Snap Horizontally", u"");
    hint("TBSnapVert", menu, 80, u"Snap Vertically", u"");
    hint("TBAlignLeft", menu, 49, u"Align Left", u" (Alt+left)");
    hint("TBAlignRight", menu, 51, u"Align Right", u" (Alt+right)");
    hint("TBAlignTop", menu, 52, u"Align Top", u" (Alt+up)");
    hint("TBAlignBottom", menu, 54, u"Align Bottom", u" (Alt+down)");
    const int popup = texts.FindSection("ObjectPopupMenu");
    hint("TBBringFront", popup, 3, u"Bring to Front", u"");
    hint("TBSendBack", popup, 4, u"Send to Back", u"");
    hint("TBBringForward", popup, 16, u"Bring Forward", u"");
    hint("TBSendBackward", popup, 17, u"Send Backward", u"");
}

void TFormAlign::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    for (EPlAction item : {EPlAction::ShowAlignment1, EPlAction::ShowAlignmentPalette1})
        if (QAction* menuItem = m_window.Action(item))
            menuItem->setChecked(true);
    UpdateButtons();
}

void TFormAlign::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    for (EPlAction item : {EPlAction::ShowAlignment1, EPlAction::ShowAlignmentPalette1})
        if (QAction* menuItem = m_window.Action(item))
            menuItem->setChecked(false);
}
