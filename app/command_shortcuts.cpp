// The menu items that carry commands, and their keys from the core's command table.

#include "app/command_shortcuts.h"

#include <QMenu>

#include "app/main_window.h"
#include "core/application_core.h"
#include "core/command_table.h"

namespace {

using A = EPlAction;

constexpr SPlMenuCommand kMenuCommands[] = {
    {A::ProjectNew1, kPlCmdStartNewProject},
    {A::ProjectOpen1, kPlCmdOpen},
    {A::ProjectSave1, kPlCmdSave},
    {A::ProjectSaveAs1, kPlCmdSaveAs},
    {A::Print1, kPlCmdPrint},
    {A::ProjectProperties1, kPlCmdProjectProperties},
    {A::ZoomIn1, kPlCmdZoomIn},
    {A::ZoomOut1, kPlCmdZoomOut},
    {A::Zoom1001, kPlCmdZoom100},
    {A::BestFit1, kPlCmdBestFit},
    {A::ExploreIn3DDirect, kPlCmdExploreIn3D},
    {A::Explorein3D1, kPlCmdExploreIn3DSetup},
    {A::LayersWindow1, kPlCmdShowLayersWindow},
    {A::ShowLibraryWindow1, kPlCmdShowLibraryWindow},
    {A::ShowObjectListing1, kPlCmdShowObjectListing},
    {A::ObjectListing1, kPlCmdShowObjectListing, true},
    {A::ShowAlignment1, kPlCmdShowAlignmentPalette},
    {A::ShowAlignmentPalette1, kPlCmdShowAlignmentPalette, true},
    {A::Undo1, kPlCmdUndo},
    {A::Redo1, kPlCmdRedo},
    {A::Cut1, kPlCmdCut},
    {A::Copy1, kPlCmdCopy},
    {A::Paste1, kPlCmdPaste},
    {A::SelectAll1, kPlCmdSelectAll},
    {A::Deselect1, kPlCmdDeselect},
    {A::EditSelectionfromSide1, kPlCmdEditFromSideMenu},
    {A::Group1, kPlCmdGroupCreateComplexObjectMenu},
    {A::Rotate90degright1, kPlCmdRotate90DegreesRight},
    {A::Rotate90DegreesLeft1, kPlCmdRotate90DegreesLeft},
    {A::AddLabel1, kPlCmdAddLabel},
    {A::AddDimensionLine1, kPlCmdAddDimensionLine},
    {A::AddLine1, kPlCmdAddLine},
    {A::GoUpOneFloor1, kPlCmdGoUpOneFloor},
    {A::GoDownOneFloor1, kPlCmdGoDownOneFloor},
    // The plan's context menu item, which every project offers; the Floor menu shows only
    // in a project of more than one floor.
    {A::EditWalls2, kPlCmdEditWalls},
    {A::EditWalls1, kPlCmdEditWalls, true},
    {A::ViewHelpFile1, kPlCmdViewHelpFile},
    {A::LocalCoordinates1, kPlCmdLocalCoordinatesMenu},
};

// Whether the item is in no menu that the window shows by itself: a context menu is part
// of no window until it opens.
bool OnlyInContextMenus(const QAction& item)
{
    for (QObject* place : item.associatedObjects()) {
        const auto* menu = qobject_cast<const QMenu*>(place);
        if (menu == nullptr || !menu->menuAction()->associatedObjects().isEmpty())
            return false;
    }
    return true;
}

// The standard keys of the platform that also run the command.
QKeySequence::StandardKey StandardKeyOf(EPlCommand command)
{
    switch (command) {
    case kPlCmdUndo: return QKeySequence::Undo;
    case kPlCmdRedo: return QKeySequence::Redo;
    case kPlCmdCut: return QKeySequence::Cut;
    case kPlCmdCopy: return QKeySequence::Copy;
    case kPlCmdPaste: return QKeySequence::Paste;
    default: return QKeySequence::UnknownKey;
    }
}

}  // namespace

std::span<const SPlMenuCommand> MenuCommands()
{
    return kMenuCommands;
}

QKeySequence CommandMenuShortcut(int modifiers, int key)
{
    int qtKey = 0;
    if (key >= kPlKeyF1 && key <= kPlKeyF12)
        qtKey = Qt::Key_F1 + (key - kPlKeyF1);
    else if ((modifiers & (kPlCtrlBit | kPlAltBit)) == 0)
        return {};
    else if (key == kPlKeyPgUp)
        qtKey = Qt::Key_PageUp;
    else if (key == kPlKeyPgDn)
        qtKey = Qt::Key_PageDown;
    else if (key > 32 && key < 127)
        qtKey = key;  // Qt's codes of the printable characters are their own (letters in capitals)
    if (qtKey == 0)
        return {};
    int held = 0;
    if (modifiers & kPlCtrlBit)
        held |= Qt::CTRL;
    if (modifiers & kPlShiftBit)
        held |= Qt::SHIFT;
    if (modifiers & kPlAltBit)
        held |= Qt::ALT;
    return QKeySequence(held | qtKey);
}

QList<QKeySequence> CommandMenuShortcuts(EPlCommand command)
{
    QList<QKeySequence> keys;
    const SPlCommandEntry* entry = FindCommandEntry(command);
    if (entry == nullptr)
        return keys;
    const QKeySequence key = CommandMenuShortcut(entry->modifiers, entry->key);
    if (key.isEmpty())
        return keys;
    keys.append(key);
    if (const QKeySequence::StandardKey standard = StandardKeyOf(command); standard != QKeySequence::UnknownKey)
        for (const QKeySequence& more : QKeySequence::keyBindings(standard))
            if (!keys.contains(more))
                keys.append(more);
    return keys;
}

void TForm1::ApplyCommandShortcuts()
{
    for (const SPlMenuCommand& row : MenuCommands()) {
        QAction* item = Action(row.action);
        item->setShortcuts(CommandMenuShortcuts(row.command));
        // A shortcut of a widget the window never focuses is shown but never taken.
        item->setShortcutContext(row.second ? Qt::WidgetShortcut : Qt::WindowShortcut);
        // The key of a context menu item works while its menu is closed.
        if (!row.second && OnlyInContextMenus(*item))
            addAction(item);
    }
}
