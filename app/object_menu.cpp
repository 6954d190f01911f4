// The plan's context menu for an object: its commands, and which of them an object and
// the selection allow.

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/main_window.h"
#include "drawing/qt_text.h"
#include "core/application_core.h"
#include "core/editing_modes.h"
#include "core/special_editor.h"
#include "project/floor.h"
#include "foundation/localize.h"
#include "objects/part_types.h"

void TForm1::CreateObjectMenu()
{
    m_objectMenu = new QMenu(this);
    Register(EPlMenu::ObjectMenu1, m_objectMenu);
    QMenu* menu = m_objectMenu;
    AddCommand(menu, EPlAction::Properties1, QStringLiteral("Properties...         DblClick"),
               [this] { m_core->ShowProperties(nullptr); });
    AddCommand(menu, EPlAction::EditPolygon1, QStringLiteral("Edit Polygon Points"),
               [this] { m_core->SetPolygonEditorMode(true, false, m_core->m_currentPart, nullptr); });
    AddCommand(menu, EPlAction::FollowtheLink1, QStringLiteral("Follow the Link"), [this] { FollowtheLink1Click(); });
    AddCommand(menu, EPlAction::Duplicate1, QStringLiteral("Duplicate"), [this] { m_core->DuplicateSelection(); });
    AddCommand(menu, EPlAction::RemoveObject1, QStringLiteral("Remove Object"), [this] { m_core->RemoveSelected(); });
    AddCommand(menu, EPlAction::DimensionObject1, QStringLiteral("Dimension Object"),
               [this] { m_core->DimensionSelectedObjects(); });
    AddCommand(menu, EPlAction::Selectobjectswithsamecolor1, QStringLiteral("Objects with Same Color"),
               [this] { m_core->SelectSameColor(); });
    menu->addSeparator();
    // The tags of the lock commands are the lock states.
    AddCommand(menu, EPlAction::Lock1, QStringLiteral("Lock"), [this] { m_core->SetLock(1); });
    AddCommand(menu, EPlAction::LockSize1, QStringLiteral("Lock Size"), [this] { m_core->SetLock(2); });
    AddCommand(menu, EPlAction::Unlock1, QStringLiteral("Unlock"), [this] { m_core->SetLock(0); });
    AddCommand(menu, EPlAction::Group1Popup, QStringLiteral("Group"), [this] { Group1Click(); });
    AddCommand(menu, EPlAction::Ungroup1Popup, QStringLiteral("Ungroup"), [this] { Ungroup1Click(); });
    QMenu* layers = menu->addMenu(QStringLiteral("Place to Layer"));
    Register(EPlMenu::PlacetoLayer1, layers);
    menu->addSeparator();
    AddCommand(menu, EPlAction::BringToFront1, QStringLiteral("Bring to Front"), [this] { m_core->BringToFront(); });
    AddCommand(menu, EPlAction::BringForward1, QStringLiteral("Bring Forward"), [this] { m_core->BringForward(); });
    AddCommand(menu, EPlAction::SendBackward1, QStringLiteral("Send Backward"), [this] { m_core->SendBackward(); });
    AddCommand(menu, EPlAction::SendToBack1, QStringLiteral("Send to Back"), [this] { m_core->SendToBack(); });
    AddCommand(menu, EPlAction::OrderbyZposition1, QStringLiteral("Order by Z-position"),
               [this] { m_core->OrderByZPosition(true); });
    menu->addSeparator();
    AddCommand(menu, EPlAction::Rotate90degright1Popup, QStringLiteral("Rotate 90 Degrees Right"),
               [this] { Rotate90Click(1); });
    AddCommand(menu, EPlAction::Rotate90DegreesLeft1Popup, QStringLiteral("Rotate 90 Degrees Left"),
               [this] { Rotate90Click(3); });
    AddCommand(menu, EPlAction::Rotate180Degrees1Popup, QStringLiteral("Rotate 180 Degrees"),
               [this] { Rotate90Click(2); });
}

void TForm1::FillPlaceToLayerMenu()
{
    QMenu* layers = Menu(EPlMenu::PlacetoLayer1);
    layers->clear();
    for (QActionGroup* old : layers->findChildren<QActionGroup*>())
        delete old;
    auto* group = new QActionGroup(layers);
    const CPlViewLayers& viewLayers = m_core->CurrentFloor().ViewLayers;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    // The highest layer on top.
    for (int i = 0; i < viewLayers.GetCount(); ++i) {
        CPlStringW name = viewLayers.GetLayerName(i);
        if (name.IsEmpty())
            name = texts.GetMessageText(57, u"General Layer");
        auto* item = new QAction(QStringLiteral("&%1 ").arg(i) + QtText(name), layers);
        item->setCheckable(true);
        item->setData(i);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { m_core->PlaceToLayer(i); });
        const QList<QAction*> existing = layers->actions();
        layers->insertAction(existing.isEmpty() ? nullptr : existing.first(), item);
    }
}

void TForm1::PrepareObjectMenu(int objectIndex)
{
    const CPlPart& part = m_core->CurrentFloor().Parts[objectIndex];
    IPlSpecialEditor* editor = m_core->ActiveEditor();
    const bool sideMode = editor != nullptr && editor == m_core->m_sideEditor.get();
    const int n = m_core->SelectionCount();
    const bool complex = part.Type == EPlPartType::Complex;

    FillPlaceToLayerMenu();
    const QList<QAction*> layerItems = Menu(EPlMenu::PlacetoLayer1)->actions();
    const int checked = static_cast<int>(layerItems.size()) - 1 - part.Layer;
    if (checked >= 0 && checked < layerItems.size())
        layerItems[checked]->setChecked(true);

    Action(EPlAction::Lock1)->setVisible(part.Locked == 0);
    Action(EPlAction::LockSize1)->setVisible(part.Locked == 0);
    Action(EPlAction::Unlock1)->setVisible(part.Locked != 0);
    for (EPlAction rotate :
         {EPlAction::Rotate90degright1Popup, EPlAction::Rotate90DegreesLeft1Popup, EPlAction::Rotate180Degrees1Popup}) {
        Action(rotate)->setEnabled(part.Type != EPlPartType::Window);
        Action(rotate)->setVisible(!sideMode);
    }
    Action(EPlAction::OrderbyZposition1)->setEnabled(n > 1);
    Action(EPlAction::Duplicate1)->setEnabled(part.HasCapability(EPlCapability::NotPageArea) && !(sideMode && complex));
    Action(EPlAction::Ungroup1Popup)->setVisible(!sideMode && complex && n == 1);
    Action(EPlAction::Group1Popup)->setVisible(!sideMode && n > 1);
    Action(EPlAction::FollowtheLink1)->setVisible(n == 1 && !part.FileLink.IsEmpty());
    Action(EPlAction::Selectobjectswithsamecolor1)->setVisible(n == 1);
    Action(EPlAction::EditPolygon1)->setVisible(!sideMode && part.Type == EPlPartType::Polygon && n == 1);
}
