// The main window's four tool bars, each button with the command id it carries (its
// hint is that command's text with the shortcut), its picture and its handler.

#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <functional>
#include <optional>
#include <vector>

#include "app/main_window.h"
#include "app/plan_view.h"
#include "app/tool_icons.h"
#include "app/window_helpers.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "drawing/qt_text.h"
#include "foundation/options.h"

namespace {

// A button of a bar: a separator where the command is 0, an unnamed one for a row
// without a name. No handler: the command runs through the core (ToolButtonGenericClick).
struct SToolButton {
    std::optional<EPlAction> name;
    int command = 0;
    std::function<void()> handler = {};
};
constexpr std::nullopt_t kSeparator = std::nullopt;

}  // namespace

QAction* TForm1::AddToolButton(QToolBar* bar, EPlAction name, int command, std::function<void()> handler)
{
    if (command == 0)
        return Register(name, bar->addSeparator());
    QAction* button = Register(name, new QAction(QtText(m_core->GetCommandText(command, false)), bar));
    button->setData(command);
    button->setToolTip(QtText(m_core->GetCommandText(command, true)));
    button->setIcon(ToolIcon(command));
    bar->addAction(button);
    if (handler)
        QObject::connect(button, &QAction::triggered, this, std::move(handler));
    else
        QObject::connect(button, &QAction::triggered, this, [this, button] { ToolButtonGenericClick(button); });
    return button;
}

void TForm1::CreateToolBars()
{
    PrepareToolIconTheme();
    using A = EPlAction;
    const auto print = [this] { Print1Click(); };
    const auto measure = [this] { m_core->ExecuteCommand(kPlCmdAddDimensionLine); };
    const auto zoomFit = [this] { m_planView->BestFit(); };
    const auto zoomIn = [this] { m_planView->ZoomIn(); };
    const auto zoomOut = [this] { m_planView->ZoomOut(); };
    const auto coordinates = [this] { ToolButtonCoordClick(); };
    const auto showObjects = [this] { ToolButtonWallViewPartsClick(); };
    const struct {
        EPlToolBar bar;
        std::vector<SToolButton> buttons;
    } bars[] = {
        {EPlToolBar::ToolBar1,
         {{A::ToolButtonNew, kPlCmdStartNewProject, [this] { ProjectNew1Click(); }},
          {A::ToolButtonOpen, kPlCmdOpen, [this] { ProjectOpen1Click(); }},
          // As a button the save has told the user of a failure; nothing else follows.
          {A::ToolButtonSave, kPlCmdSave, [this] { static_cast<void>(SaveProject()); }},
          {A::ToolButtonPrint, kPlCmdPrint, print},
          {kSeparator},
          {A::ToolButtonUndo, kPlCmdUndo},
          {A::ToolButtonRedo, kPlCmdRedo},
          {kSeparator},
          {A::ToolButtonRoom, kPlCmdProjectProperties, [this] { ProjectProperties1Click(); }},
          {A::ToolButtonLib, kPlCmdShowLibraryWindow,
           [this] { ShowLibraryPanel(!CPlOptions::GetInstance()->ShowLibTab); }},
          {A::ToolButtonList, kPlCmdShowObjectListing, [this] { ShowObjectListing1Click(); }},
          {kSeparator},
          {A::ToolButtonGroup, kPlCmdGroupCreateComplexObject,
           [this] {
               if (m_groupButtonUngroups)
                   Ungroup1Click();
               else
                   Group1Click();
           }},
          {A::ToolButtonSideEdit, kPlCmdEditFromSide, [this] { EditSelectionfromSide1Click(); }},
          {A::ToolButtonMeas, kPlCmdNewMeasurement, measure},
          {A::ToolButtonCoord, kPlCmdLocalCoordinates, coordinates},
          {kSeparator},
          {A::ToolButtonZoomFit, kPlCmdBestFit, zoomFit},
          {A::ToolButtonZoomIn, kPlCmdZoomIn, zoomIn},
          {A::ToolButtonZoomOut, kPlCmdZoomOut, zoomOut},
          {kSeparator},
          {A::ToolButtonBkgScan, kPlCmdBuildOnImageWithFloorPlan},
          {A::ToolButtonCart, kPlCmdShoppingCart, [this] { ShoppingCart1Click(); }},
          {A::ToolButton3DDirect, kPlCmdExploreIn3D, [this] { ToolButton3DDirectClick(); }},
          {A::ToolButton3D, kPlCmdExploreIn3DSetup, [this] { Explorein3D1Click(); }}}},
        {EPlToolBar::ToolBarWallEdit,
         {{A::ToolButtonWallAccept, kPlCmdAcceptChangesAndClose},
          {A::ToolButtonWallCancel, kPlCmdDiscardChangesAndClose},
          {A::ToolButtonWallPrint, kPlCmdPrint, print},
          {A::ToolButtonWallUndo, kPlCmdUndo},
          {A::ToolButtonWallRedo, kPlCmdRedo},
          {kSeparator},
          {A::ToolButtonWallArrow, kPlCmdSelectionTool},
          {A::ToolButtonWallNewWall, kPlCmdNewWall},
          {A::ToolButtonWallNewPolyWall, kPlCmdNewWallPolygon},
          {A::ToolButtonWallNewHole, kPlCmdNewFloorOpening},
          {A::ToolButtonWallNewHoleCirc, kPlCmdNewEllipticalFloorOpening},
          {A::ToolButtonWallNewHolePoly, kPlCmdNewPolygonalFloorOpening},
          {kSeparator},
          {A::ToolButtonWallTx, kPlCmdTransformations, [this] { Transformations1Click(); }},
          {A::ToolButtonWallNumEdit, kPlCmdNumericalEditor},
          {A::ToolButtonWallViewParts, kPlCmdShowObjects, showObjects},
          {A::ToolButtonWallBkgScan, kPlCmdBuildOnImageWithFloorPlan},
          {A::ToolButtonWallCoord, kPlCmdLocalCoordinates, coordinates},
          {A::ToolButtonWallMeas, kPlCmdNewMeasurement, measure},
          {kSeparator},
          {A::ToolButtonWallZoomFit, kPlCmdBestFit, zoomFit},
          {A::ToolButtonWallZoomIn, kPlCmdZoomIn, zoomIn},
          {A::ToolButtonWallZoomOut, kPlCmdZoomOut, zoomOut}}},
        {EPlToolBar::ToolBarSideEdit,
         {{A::ToolButtonSideAccept, kPlCmdAcceptChangesAndClose},
          {A::ToolButtonSideCancel, kPlCmdDiscardChangesAndClose},
          {A::ToolButtonSideSelect, kPlCmdSelectTheSide, [this] { ToolButtonSideSelectClick(); }},
          {A::ToolButtonSidePrint, kPlCmdPrint, print},
          {A::ToolButtonSideUndo, kPlCmdUndo},
          {A::ToolButtonSideRedo, kPlCmdRedo},
          {kSeparator},
          {A::ToolButtonSideZoomFit, kPlCmdBestFit, zoomFit},
          {A::ToolButtonSideZoomIn, kPlCmdZoomIn, zoomIn},
          {A::ToolButtonSideZoomOut, kPlCmdZoomOut, zoomOut},
          {A::ToolButtonSideMeas, kPlCmdNewMeasurement, measure}}},
        {EPlToolBar::ToolBarPageLayout,
         {{A::ToolButtonPageLayoutAccept, kPlCmdAcceptChangesAndClose},
          {A::ToolButtonPageLayoutCancel, kPlCmdDiscardChangesAndClose},
          {A::ToolButtonPolySep1, 0},
          {A::ToolButtonPolyMirror, kPlCmdMirror},
          {A::ToolButtonPolyFlip, kPlCmdFlip},
          {A::ToolButtonPolySep2, 0},
          {A::ToolButtonPolyViewParts, kPlCmdShowObjects, showObjects},
          {A::ToolButtonAttachAdd, kPlCmdAddAttachment},
          {A::ToolButtonAttachRemove, kPlCmdRemoveAttachment},
          {A::ToolButtonPageLayoutUndo, kPlCmdUndo},
          {A::ToolButtonPageLayoutRedo, kPlCmdRedo},
          {kSeparator},
          {A::ToolButtonPageLayoutZoomFit, kPlCmdBestFit, zoomFit},
          {A::ToolButtonPageLayoutZoomIn, kPlCmdZoomIn, zoomIn},
          {A::ToolButtonPageLayoutZoomOut, kPlCmdZoomOut, zoomOut}}},
    };
    for (const auto& [which, buttons] : bars) {
        QToolBar* bar = Register(which, addToolBar(QString::fromLatin1(ToolBarName(which))));
        bar->setIconSize(QSize(24, 24));
        for (const SToolButton& button : buttons) {
            if (button.name)
                AddToolButton(bar, *button.name, button.command, button.handler);
            else
                bar->addSeparator();
        }
        // Only normal editing shows its bar from the start; each mode shows its own.
        bar->setVisible(which == EPlToolBar::ToolBar1);
    }
    m_toolBar = ToolBar(EPlToolBar::ToolBar1);

    // The states the buttons start in; the measuring buttons are held down while measuring.
    for (EPlAction checkable : {A::ToolButtonLib, A::ToolButtonList, A::ToolButtonCoord, A::ToolButtonWallCoord,
                                A::ToolButtonBkgScan, A::ToolButtonWallViewParts, A::ToolButtonPolyViewParts,
                                A::ToolButtonMeas, A::ToolButtonWallMeas, A::ToolButtonSideMeas})
        Action(checkable)->setCheckable(true);
    auto* tools = new QActionGroup(ToolBar(EPlToolBar::ToolBarWallEdit));
    for (EPlAction tool : {A::ToolButtonWallArrow, A::ToolButtonWallNewWall, A::ToolButtonWallNewPolyWall,
                           A::ToolButtonWallNewHole, A::ToolButtonWallNewHoleCirc, A::ToolButtonWallNewHolePoly}) {
        Action(tool)->setCheckable(true);
        tools->addAction(Action(tool));
    }
    // The main bar's picture button is there only while a picture is loaded, the cart only
    // with catalogue textures; the polygon and attachment buttons only in their modes.
    for (EPlAction hidden : {A::ToolButtonBkgScan, A::ToolButtonCart, A::ToolButtonPolySep1, A::ToolButtonPolyMirror,
                             A::ToolButtonPolyFlip, A::ToolButtonPolySep2, A::ToolButtonPolyViewParts,
                             A::ToolButtonAttachAdd, A::ToolButtonAttachRemove})
        Action(hidden)->setVisible(false);
    Action(A::ToolButtonAttachRemove)->setEnabled(false);
}

void TForm1::SetGroupButtonRole(bool ungroups)
{
    m_groupButtonUngroups = ungroups;
    Action(EPlAction::ToolButtonGroup)
        ->setIcon(ShownToolIcon(ToolBar(EPlToolBar::ToolBar1), ToolIcon(kPlCmdGroupCreateComplexObject, ungroups)));
}

void TForm1::ScaleToolBarsForDpi()
{
    for (EPlToolBar which : AllToolBars())
        ScaleToolBarForDpi(ToolBar(which));
}

bool TForm1::MakeDisabledToolImages()
{
    // Made at the size the bars show, so after they were scaled; all or none, so that the
    // buttons of a bar look alike.
    std::vector<std::pair<QAction*, QIcon>> made;
    for (EPlToolBar which : {EPlToolBar::ToolBar1, EPlToolBar::ToolBarWallEdit, EPlToolBar::ToolBarSideEdit}) {
        QToolBar* bar = ToolBar(which);
        for (QAction* button : bar->actions()) {
            if (button->isSeparator())
                continue;
            std::optional<QIcon> icon = WithDisabledImages(button->icon(), bar->iconSize(), bar->devicePixelRatioF());
            if (!icon)
                return false;
            made.emplace_back(button, *icon);
        }
    }
    for (auto& [button, icon] : made)
        button->setIcon(icon);
    m_disabledToolImages = true;
    return true;
}

QIcon TForm1::ShownToolIcon(QToolBar* bar, const QIcon& icon) const
{
    if (!m_disabledToolImages)
        return icon;
    return WithDisabledImages(icon, bar->iconSize(), bar->devicePixelRatioF()).value_or(icon);
}
