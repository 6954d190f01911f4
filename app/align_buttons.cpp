#include "app/align_buttons.h"

#include <iterator>

#include "app/main_window.h"

namespace {

using G = EPlAlignGroup;
using I = EPlAlignImage;
using A = EPlAction;

const SPlAlignButton kButtons[] = {
    {"TBAlignLeft", "Align Left", 1, I::AlignLeft, A::AlignLeft1, G::Align},
    {"TBAlignHCenter", "Align Horizontal Center", 2, I::AlignHCenter, A::AlignHorzCenters1, G::Align},
    {"TBAlignRight", "Align Right", 3, I::AlignRight, A::AlignRight1, G::Align},
    {"TBAlignTop", "Align Top", 4, I::AlignTop, A::AlignTop1, G::Align},
    {"TBAlignVCenter", "Align Vertical Center", 5, I::AlignVCenter, A::AlignVertCenters1, G::Align},
    {"TBAlignBottom", "Align Bottom", 6, I::AlignBottom, A::AlignBottom1, G::Align},
    {"TBDistrHoriz", "Distribute Horizontally", 7, I::DistributeHoriz, A::SpaceEquallyHoriz1, G::DistributeSnap},
    {"TBDistrVert", "Distribute Vertically", 8, I::DistributeVert, A::SpaceEquallyVert1, G::DistributeSnap},
    {"TBSnapHoriz", "Snap Horizontally", 9, I::SnapHoriz, A::SnapHorizontally1, G::DistributeSnap},
    {"TBSnapVert", "Snap Vertically", 10, I::SnapVert, A::SnapVertically1, G::DistributeSnap},
    {"TBAlignRespectRoom", "Relative to Room", 11, I::RelativeToRoom, A::AlignRespecttoRoom1, G::Respect},
    {"TBBringFront", "Bring to Front", 0, I::BringToFront, A::BringToFront1, G::Order},
    {"TBBringForward", "Bring Forward", 0, I::BringForward, A::BringForward1, G::Order},
    {"TBSendBackward", "Send Backward", 0, I::SendBackward, A::SendBackward1, G::Order},
    {"TBSendBack", "Send to Back", 0, I::SendToBack, A::SendToBack1, G::Order},
};

}  // namespace

std::span<const SPlAlignButton> AlignButtons()
{
    return kButtons;
}

QAction* MakeAlignButton(TForm1& window, QObject* owner, const SPlAlignButton& row)
{
    auto* action = new QAction(AlignImage(row.image), QString::fromLatin1(row.hint), owner);
    action->setObjectName(QString::fromLatin1(row.name));
    action->setToolTip(QString::fromLatin1(row.hint));
    action->setData(row.tag);
    const int tag = row.tag;
    const EPlAction item = row.menuItem;
    switch (row.group) {
    case G::Align:
        QObject::connect(action, &QAction::triggered, owner, [&window, tag] { window.AlignLeft1Click(tag); });
        break;
    case G::DistributeSnap:
        QObject::connect(action, &QAction::triggered, owner, [&window, tag] { window.SpaceEquallyVert1Click(tag); });
        break;
    case G::Respect:
        action->setCheckable(true);
        QObject::connect(action, &QAction::triggered, owner, [&window] { window.AlignRespecttoRoom1Click(); });
        break;
    case G::Order:
        // The object menu's items of the same commands.
        QObject::connect(action, &QAction::triggered, owner, [&window, item] { window.Action(item)->trigger(); });
        break;
    }
    return action;
}

void CopyAlignButtonStates(TForm1& window, const std::vector<QAction*>& buttons)
{
    const bool anySelected = window.Action(EPlAction::Deselect1)->isEnabled();
    for (size_t i = 0; i < buttons.size() && i < std::size(kButtons); ++i) {
        QAction* item = window.Action(kButtons[i].menuItem);
        if (item == nullptr)
            continue;
        switch (kButtons[i].group) {
        case G::Align:
        case G::DistributeSnap: buttons[i]->setEnabled(item->isEnabled()); break;
        case G::Respect: buttons[i]->setChecked(item->isChecked()); break;
        case G::Order: buttons[i]->setEnabled(anySelected); break;
        }
    }
}
