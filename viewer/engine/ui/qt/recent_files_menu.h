// The recent-files list shown in a Qt menu: a separator and one numbered
// entry per URL, inserted just before a given action of the menu. The
// entries follow every change of the list; choosing one reports its URL.
#pragma once

#include "viewer/engine/ui/recent_files.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <string>

using TOnOpenRecent = std::function<void(const std::string& url)>;

// "&1. name" … "&9. name", "1&0. name", then "11. name" without an
// accelerator; an "&" of the name is doubled so that it shows.
std::string RecentItemCaption(const std::string& url, std::int32_t number);

class TMenuRecentItem : public QAction {
public:
    TMenuRecentItem(QObject* owner, const std::string& url, std::int32_t number);

    std::string URL;
    TOnOpenRecent OnOpenRecent;
};

class TZidariRecentFiles : public TRecentFiles {
public:
    explicit TZidariRecentFiles(TComponent* owner);
    ~TZidariRecentFiles() override;

    // The entries go before this action, into the menu that holds it.
    QPointer<QAction> NextMenuItem;
    TOnOpenRecent OnOpenRecent;
    // The separator of the last build; null when nothing was inserted.
    QPointer<QAction> FirstSeparator;

    void MenuCreate() override;
    void MenuDestroy() override;

private:
    QMenu* NextMenuItemParent() const;
};
