#include "viewer/engine/ui/qt/recent_files_menu.h"

#include "viewer/engine/base/urls.h"
#include "viewer/engine/ui/window_glue.h"

std::string RecentItemCaption(const std::string& url, std::int32_t number)
{
    std::string prefix;
    if (number <= 9) {
        prefix.push_back('&');
        prefix += std::to_string(number);
    } else if (number == 10) {
        prefix = "1&0";
    } else {
        prefix = std::to_string(number);
    }
    return prefix + ". " + DoubleAmpersands(URICaption(url));
}

TMenuRecentItem::TMenuRecentItem(QObject* owner, const std::string& url, std::int32_t number)
    : QAction(QString::fromStdString(RecentItemCaption(url, number)), owner), URL(url)
{
    connect(this, &QAction::triggered, this, [this] {
        if (OnOpenRecent)
            OnOpenRecent(URL);
    });
}

TZidariRecentFiles::TZidariRecentFiles(TComponent* owner) : TRecentFiles(owner) { }

TZidariRecentFiles::~TZidariRecentFiles() = default;

QMenu* TZidariRecentFiles::NextMenuItemParent() const
{
    if (!NextMenuItem)
        return nullptr;
    for (QObject* object : NextMenuItem->associatedObjects())
        if (QMenu* menu = qobject_cast<QMenu*>(object))
            return menu;
    return nullptr;
}

void TZidariRecentFiles::MenuCreate()
{
    QMenu* parent = NextMenuItemParent();
    if (!parent || URLs.Count() == 0)
        return;
    QAction* separator = new QAction(parent);
    separator->setSeparator(true);
    parent->insertAction(NextMenuItem, separator);
    FirstSeparator = separator;
    for (std::int32_t i = 0; i < URLs.Count(); ++i) {
        TMenuRecentItem* item = new TMenuRecentItem(parent, URLs[i], i + 1);
        item->OnOpenRecent = OnOpenRecent;
        parent->insertAction(NextMenuItem, item);
    }
}

void TZidariRecentFiles::MenuDestroy()
{
    QMenu* parent = NextMenuItemParent();
    if (parent && FirstSeparator && parent->actions().contains(FirstSeparator.data())) {
        const QList<QAction*> actions = parent->actions();
        qsizetype p = actions.indexOf(FirstSeparator.data());
        FirstSeparator = nullptr;
        // Up to the action the entries stand before; never past the menu's end.
        for (; p < actions.size() && actions[p] != NextMenuItem.data(); ++p) {
            parent->removeAction(actions[p]);
            if (actions[p]->parent() == parent)
                delete actions[p];
        }
    }
    TRecentFiles::MenuDestroy();
}
