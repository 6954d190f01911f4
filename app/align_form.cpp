#include "app/align_form.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

#include "app/main_window.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"

namespace {

struct SButton {
    const char* name;
    const char* hint;
    int tag;
    EPlAction menuItem;  // the main window's item whose state the button copies
};

const SButton kButtons[] = {
    {"TBAlignLeft", "Align Left", 1, EPlAction::AlignLeft1},
    {"TBAlignHCenter", "Align Horizontal Center", 2, EPlAction::AlignHorzCenters1},
    {"TBAlignRight", "Align Right", 3, EPlAction::AlignRight1},
    {"TBAlignTop", "Align Top", 4, EPlAction::AlignTop1},
    {"TBAlignVCenter", "Align Vertical Center", 5, EPlAction::AlignVertCenters1},
    {"TBAlignBottom", "Align Bottom", 6, EPlAction::AlignBottom1},
    {"TBDistrHoriz", "Distribute Horizontally", 7, EPlAction::SpaceEquallyHoriz1},
    {"TBDistrVert", "Distribute Vertically", 8, EPlAction::SpaceEquallyVert1},
    {"TBSnapHoriz", "Snap Horizontally", 9, EPlAction::SnapHorizontally1},
    {"TBSnapVert", "Snap Vertically", 10, EPlAction::SnapVertically1},
};

// The drawing-order buttons run the object menu's items of the same commands.
struct SOrderButton {
    const char* name;
    EPlAction twin;
};

const SOrderButton kOrderButtons[] = {
    {"TBBringFront", EPlAction::BringToFront1},
    {"TBBringForward", EPlAction::BringForward1},
    {"TBSendBackward", EPlAction::SendBackward1},
    {"TBSendBack", EPlAction::SendToBack1},
};

constexpr int kDesignLeft = 300;
constexpr int kDesignTop = 246;
constexpr int kDesignWidth = 390;
constexpr int kDesignHeight = 23;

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
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    for (int i = 0; i < 10; ++i) {
        const SButton& button = kButtons[i];
        AddButton(bar, button.name, button.hint, button.tag);
        if (i == 5 || i == 9)
            bar->addSeparator();
    }
    QAction* respect = AddButton(bar, "TBAlignRespectRoom", "Relative to Room", 11);
    respect->setCheckable(true);
    bar->addSeparator();
    for (const SOrderButton& order : kOrderButtons) {
        const EPlAction twin = order.twin;
        QObject::connect(AddButton(bar, order.name, "", 0), &QAction::triggered, this,
                         [this, twin] { m_window.Action(twin)->trigger(); });
    }
    auto* dockBar = new QToolBar(this);
    layout->addWidget(dockBar);
    AddButton(dockBar, "BtnDock", "", 0);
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

QAction* TFormAlign::AddButton(QToolBar* bar, const char* name, const char* hint, int tag)
{
    QAction* action = bar->addAction(QString::fromLatin1(hint));
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(QString::fromLatin1(hint));
    action->setData(tag);
    if (tag >= 1 && tag <= 6)
        QObject::connect(action, &QAction::triggered, this, [this, tag] { m_window.AlignLeft1Click(tag); });
    else if (tag >= 7 && tag <= 10)
        QObject::connect(action, &QAction::triggered, this, [this, tag] { m_window.SpaceEquallyVert1Click(tag); });
    else if (tag == 11)
        QObject::connect(action, &QAction::triggered, this, [this] { m_window.AlignRespecttoRoom1Click(); });
    else if (std::string_view(name) == "BtnDock")
        QObject::connect(action, &QAction::triggered, this, [this] {
            // The docked bars come with the library panel; until then the palette stays.
            hide();
            m_window.ShowAlignment1Click();
        });
    return action;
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
    for (const SButton& button : kButtons) {
        if (QAction* item = m_window.Action(button.menuItem))
            Button(button.name)->setEnabled(item->isEnabled());
    }
    if (QAction* respect = m_window.Action(EPlAction::AlignRespecttoRoom1))
        Button("TBAlignRespectRoom")->setChecked(respect->isChecked());
    const bool anySelected = m_window.Action(EPlAction::Deselect1)->isEnabled();
    for (const SOrderButton& order : kOrderButtons)
        Button(order.name)->setEnabled(anySelected);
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
        button->setToolTip(text);
        button->setText(text);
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
    if (QAction* item = m_window.Action(EPlAction::ShowAlignment1))
        item->setChecked(true);
    UpdateButtons();
}

void TFormAlign::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (QAction* item = m_window.Action(EPlAction::ShowAlignment1))
        item->setChecked(false);
}
