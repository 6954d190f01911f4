#include "viewer/engine/base/input_shortcuts.h"

#include <algorithm>
#include <map>

namespace {

TInputShortcutList& AllList()
{
    static TInputShortcutList list;
    return list;
}

std::map<std::int32_t, TInputShortcutList>& GroupLists()
{
    static std::map<std::int32_t, TInputShortcutList> lists;
    return lists;
}

void Erase(TInputShortcutList& list, TInputShortcut* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

TInputShortcut::TInputShortcut(TComponent* owner, const std::string& caption, const std::string& name,
                               std::int32_t group)
    : TComponent(owner), Caption(caption), Group(group)
{
    SetName(name);
    if (group != 0) {
        IndexInAll = static_cast<std::int32_t>(AllList().size());
        AllList().push_back(this);
        GroupLists()[group].push_back(this);
    }
}

TInputShortcut::~TInputShortcut()
{
    if (Group == 0) return;
    Erase(AllList(), this);
    Erase(GroupLists()[Group], this);
}

const TInputShortcutList& AllShortcuts() { return AllList(); }

const TInputShortcutList& GroupShortcuts(std::int32_t group)
{
    static const TInputShortcutList empty;
    const auto found = GroupLists().find(group);
    return found == GroupLists().end() ? empty : found->second;
}
