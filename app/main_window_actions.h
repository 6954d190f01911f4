#pragma once
// The actions, menus and tool bars of the main window, each listed once. An enumerator is
// the object's name, so that a command names a control by its enumerator (a misspelt one
// does not compile). The window fills its table of controls where it makes each of them,
// and start-up stops when one of the lists has a control that was never made, in every
// build: a missing control is a fault of the program, not of the user's files.
// A new control goes into its list; its enumerator is its object name.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QToolBar;

#define MIRVALE_MAIN_WINDOW_ACTIONS(X)                                                                                 \
    /* Project menu */                                                                                                 \
    X(ProjectNew1)                                                                                                     \
    X(ProjectOpen1)                                                                                                    \
    X(ProjectSave1)                                                                                                    \
    X(ProjectSaveAs1)                                                                                                  \
    X(ProjectProperties1)                                                                                              \
    X(MergeRooms1)                                                                                                     \
    X(Transformations1)                                                                                                \
    X(Attachments1)                                                                                                    \
    X(AddNewFloor1)                                                                                                    \
    X(SaveAsImage1)                                                                                                    \
    X(CopytoClipboard1)                                                                                                \
    X(HTMLPagewith3D1)                                                                                                 \
    X(PrepareProjectForTransport1)                                                                                     \
    X(ImportObjectListing1)                                                                                            \
    X(Print1)                                                                                                          \
    X(SendasMail1)                                                                                                     \
    X(Recent1)                                                                                                         \
    X(Recent2)                                                                                                         \
    X(Recent3)                                                                                                         \
    X(Recent4)                                                                                                         \
    X(Exit1)                                                                                                           \
    /* View menu */                                                                                                    \
    X(ZoomIn1)                                                                                                         \
    X(ZoomOut1)                                                                                                        \
    X(Zoom1001)                                                                                                        \
    X(BestFit1)                                                                                                        \
    X(ShowGrid1)                                                                                                       \
    X(ShowGridLabels1)                                                                                                 \
    X(ShowCaptions1)                                                                                                   \
    X(ShowCollisions1)                                                                                                 \
    X(DrawFloorTextures1)                                                                                              \
    X(ExploreIn3DDirect)                                                                                               \
    X(Explorein3D1)                                                                                                    \
    X(LayersWindow1)                                                                                                   \
    X(ShowLibraryWindow1)                                                                                              \
    X(LocalCoordinates1)                                                                                               \
    X(ShowObjectListing1)                                                                                              \
    X(ShowAlignmentPalette1)                                                                                           \
    /* Edit menu */                                                                                                    \
    X(Undo1)                                                                                                           \
    X(Redo1)                                                                                                           \
    X(Cut1)                                                                                                            \
    X(Copy1)                                                                                                           \
    X(Paste1)                                                                                                          \
    X(SelectAll1)                                                                                                      \
    X(Deselect1)                                                                                                       \
    X(EditSelectionfromSide1)                                                                                          \
    /* Objects menu and its alignment submenu */                                                                       \
    X(Group1)                                                                                                          \
    X(Ungroup1)                                                                                                        \
    X(Rotate90degright1)                                                                                               \
    X(Rotate90DegreesLeft1)                                                                                            \
    X(Rotate180Degrees1)                                                                                               \
    X(AlignLeft1)                                                                                                      \
    X(AlignHorzCenters1)                                                                                               \
    X(AlignRight1)                                                                                                     \
    X(AlignTop1)                                                                                                       \
    X(AlignVertCenters1)                                                                                               \
    X(AlignBottom1)                                                                                                    \
    X(SpaceEquallyHoriz1)                                                                                              \
    X(SpaceEquallyVert1)                                                                                               \
    X(SnapHorizontally1)                                                                                               \
    X(SnapVertically1)                                                                                                 \
    X(AlignRespecttoRoom1)                                                                                             \
    X(ShowAlignment1)                                                                                                  \
    X(AdditionalLibraries1)                                                                                            \
    X(BrowseUserLibrary1)                                                                                              \
    X(AddLabel1)                                                                                                       \
    X(AddDimensionLine1)                                                                                               \
    X(MoveCaptionstoNewLayer1)                                                                                         \
    X(RemoveAllObjects1)                                                                                               \
    X(ObjectListing1)                                                                                                  \
    X(DimensionAllWalls1)                                                                                              \
    X(RemoveAllDimensionLines1)                                                                                        \
    X(RemoveAllLabels1)                                                                                                \
    X(AddLine1)                                                                                                        \
    X(CopyObjectListingtoClipboard1)                                                                                   \
    /* Floor, Window, Configure and Help menus */                                                                      \
    X(GoUpOneFloor1)                                                                                                   \
    X(GoDownOneFloor1)                                                                                                 \
    X(EditWalls1)                                                                                                      \
    X(AddNewFloor2)                                                                                                    \
    X(RemoveFloor1)                                                                                                    \
    X(SwapwithHigherFloor1)                                                                                            \
    X(SwapwithLowerFloor1)                                                                                             \
    X(NewWindow1)                                                                                                      \
    X(Options1)                                                                                                        \
    X(Language1)                                                                                                       \
    X(ViewHelpFile1)                                                                                                   \
    X(Whatsnew1)                                                                                                       \
    X(VisitWebSite1)                                                                                                   \
    X(ViewLogFile1)                                                                                                    \
    X(CheckforNewVersion1)                                                                                             \
    X(HelpAbout1)                                                                                                      \
    /* The main tool bar */                                                                                            \
    X(ToolButtonNew)                                                                                                   \
    X(ToolButtonOpen)                                                                                                  \
    X(ToolButtonSave)                                                                                                  \
    X(ToolButtonPrint)                                                                                                 \
    X(ToolButtonUndo)                                                                                                  \
    X(ToolButtonRedo)                                                                                                  \
    X(ToolButtonRoom)                                                                                                  \
    X(ToolButtonLib)                                                                                                   \
    X(ToolButtonList)                                                                                                  \
    X(ToolButtonGroup)                                                                                                 \
    X(ToolButtonSideEdit)                                                                                              \
    X(ToolButtonMeas)                                                                                                  \
    X(ToolButtonCoord)                                                                                                 \
    X(ToolButtonZoomFit)                                                                                               \
    X(ToolButtonZoomIn)                                                                                                \
    X(ToolButtonZoomOut)                                                                                               \
    X(ToolButtonBkgScan)                                                                                               \
    X(ToolButtonCart)                                                                                                  \
    X(ToolButton3DDirect)                                                                                              \
    X(ToolButton3D)                                                                                                    \
    /* The plan's menu of an empty place */                                                                            \
    X(AddLabelHere1)                                                                                                   \
    X(DimensionthisWall1)                                                                                              \
    X(FloorColor1)                                                                                                     \
    X(RoomsintheProject1)                                                                                              \
    X(EditWalls2)                                                                                                      \
    X(ProjectProperties2)                                                                                              \
    /* The object menu */                                                                                              \
    X(Properties1)                                                                                                     \
    X(EditPolygon1)                                                                                                    \
    X(FollowtheLink1)                                                                                                  \
    X(Duplicate1)                                                                                                      \
    X(RemoveObject1)                                                                                                   \
    X(DimensionObject1)                                                                                                \
    X(Selectobjectswithsamecolor1)                                                                                     \
    X(Lock1)                                                                                                           \
    X(LockSize1)                                                                                                       \
    X(Unlock1)                                                                                                         \
    X(Group1Popup)                                                                                                     \
    X(Ungroup1Popup)                                                                                                   \
    X(BringToFront1)                                                                                                   \
    X(BringForward1)                                                                                                   \
    X(SendBackward1)                                                                                                   \
    X(SendToBack1)                                                                                                     \
    X(OrderbyZposition1)                                                                                               \
    X(Rotate90degright1Popup)                                                                                          \
    X(Rotate90DegreesLeft1Popup)                                                                                       \
    X(Rotate180Degrees1Popup)                                                                                          \
    /* The wall editor's tool bar and its picture menu */                                                              \
    X(ToolButtonWallAccept)                                                                                            \
    X(ToolButtonWallCancel)                                                                                            \
    X(ToolButtonWallPrint)                                                                                             \
    X(ToolButtonWallUndo)                                                                                              \
    X(ToolButtonWallRedo)                                                                                              \
    X(ToolButtonWallArrow)                                                                                             \
    X(ToolButtonWallNewWall)                                                                                           \
    X(ToolButtonWallNewPolyWall)                                                                                       \
    X(ToolButtonWallNewHole)                                                                                           \
    X(ToolButtonWallNewHoleCirc)                                                                                       \
    X(ToolButtonWallNewHolePoly)                                                                                       \
    X(ToolButtonWallTx)                                                                                                \
    X(ToolButtonWallNumEdit)                                                                                           \
    X(ToolButtonWallViewParts)                                                                                         \
    X(ToolButtonWallBkgScan)                                                                                           \
    X(ToolButtonWallCoord)                                                                                             \
    X(ToolButtonWallMeas)                                                                                              \
    X(ToolButtonWallZoomFit)                                                                                           \
    X(ToolButtonWallZoomIn)                                                                                            \
    X(ToolButtonWallZoomOut)                                                                                           \
    X(BkgScanShow1)                                                                                                    \
    X(BkgScanLoadImage1)                                                                                               \
    X(BkgScanCalibrate1)                                                                                               \
    X(BkgScanRemove1)                                                                                                  \
    /* The side editor's tool bar */                                                                                   \
    X(ToolButtonSideAccept)                                                                                            \
    X(ToolButtonSideCancel)                                                                                            \
    X(ToolButtonSideUndo)                                                                                              \
    X(ToolButtonSideRedo)                                                                                              \
    X(ToolButtonSideSelect)                                                                                            \
    X(ToolButtonSidePrint)                                                                                             \
    X(ToolButtonSideZoomFit)                                                                                           \
    X(ToolButtonSideZoomIn)                                                                                            \
    X(ToolButtonSideZoomOut)                                                                                           \
    X(ToolButtonSideMeas)                                                                                              \
    /* The tool bar of the polygon, page layout, attachments and viewpoints modes */                                   \
    X(ToolButtonPageLayoutAccept)                                                                                      \
    X(ToolButtonPageLayoutCancel)                                                                                      \
    X(ToolButtonPolyMirror)                                                                                            \
    X(ToolButtonPolyFlip)                                                                                              \
    X(ToolButtonPolySep2)                                                                                              \
    X(ToolButtonPolySep1)                                                                                              \
    X(ToolButtonPolyViewParts)                                                                                         \
    X(ToolButtonAttachAdd)                                                                                             \
    X(ToolButtonAttachRemove)                                                                                          \
    X(ToolButtonPageLayoutUndo)                                                                                        \
    X(ToolButtonPageLayoutRedo)                                                                                        \
    X(ToolButtonPageLayoutZoomFit)                                                                                     \
    X(ToolButtonPageLayoutZoomIn)                                                                                      \
    X(ToolButtonPageLayoutZoomOut)                                                                                     \
    /* The wall and polygon editors' menus, the one-item menu */                                                       \
    X(WallEditProperties1)                                                                                             \
    X(WallEditRemove1)                                                                                                 \
    X(WallEditAddControlPoint1)                                                                                        \
    X(WallEditDimWall1)                                                                                                \
    X(PolyEditPointProp1)                                                                                              \
    X(PolyEditRemovePoint1)                                                                                            \
    X(PolyEditStraight1)                                                                                               \
    X(PolyEditCurved1)                                                                                                 \
    X(GenericMenuItem1)                                                                                                \
    /* The library panel's menu */                                                                                     \
    X(LibObjProperties1)                                                                                               \
    X(LibRemoveObject1)                                                                                                \
    X(LibRenameObject1)                                                                                                \
    X(LibExportObject1)                                                                                                \
    X(LibSortbyName1)                                                                                                  \
    X(LibSortbyID1)                                                                                                    \
    X(LibSortbyType1)                                                                                                  \
    X(LibImportObject1)                                                                                                \
    X(BrowseUserLibrary2)

#define MIRVALE_MAIN_WINDOW_MENUS(X)                                                                                   \
    X(Project1)                                                                                                        \
    X(Import1)                                                                                                         \
    X(Export1)                                                                                                         \
    X(View1)                                                                                                           \
    X(Edit1)                                                                                                           \
    X(Objects1)                                                                                                        \
    X(AddObject1)                                                                                                      \
    X(Align1)                                                                                                          \
    X(Floor1)                                                                                                          \
    X(Window1)                                                                                                         \
    X(Plugins1)                                                                                                        \
    X(Configure1)                                                                                                      \
    X(Help1)                                                                                                           \
    X(NewObjectMenu1)                                                                                                  \
    X(ObjectMenu1)                                                                                                     \
    X(PlacetoLayer1)                                                                                                   \
    X(WallEditBkgScanPopup)                                                                                            \
    X(WallEditorPopup)                                                                                                 \
    X(PolygonEditorPopup)                                                                                              \
    X(PopupMenuGeneric1)                                                                                               \
    X(LibPopupMenu1)                                                                                                   \
    X(LibTransfertoPage1)

#define MIRVALE_MAIN_WINDOW_TOOL_BARS(X)                                                                               \
    X(ToolBar1)                                                                                                        \
    X(ToolBarWallEdit)                                                                                                 \
    X(ToolBarSideEdit)                                                                                                 \
    X(ToolBarPageLayout)

#define MIRVALE_CONTROL_ENUMERATOR(name) name,
enum class EPlAction { MIRVALE_MAIN_WINDOW_ACTIONS(MIRVALE_CONTROL_ENUMERATOR) };
enum class EPlMenu { MIRVALE_MAIN_WINDOW_MENUS(MIRVALE_CONTROL_ENUMERATOR) };
enum class EPlToolBar { MIRVALE_MAIN_WINDOW_TOOL_BARS(MIRVALE_CONTROL_ENUMERATOR) };
#undef MIRVALE_CONTROL_ENUMERATOR

#define MIRVALE_CONTROL_COUNT(name) +1
constexpr std::size_t kPlActionCount = 0 MIRVALE_MAIN_WINDOW_ACTIONS(MIRVALE_CONTROL_COUNT);
constexpr std::size_t kPlMenuCount = 0 MIRVALE_MAIN_WINDOW_MENUS(MIRVALE_CONTROL_COUNT);
constexpr std::size_t kPlToolBarCount = 0 MIRVALE_MAIN_WINDOW_TOOL_BARS(MIRVALE_CONTROL_COUNT);
#undef MIRVALE_CONTROL_COUNT

// The object names.
const char* ActionName(EPlAction action);
const char* MenuName(EPlMenu menu);
const char* ToolBarName(EPlToolBar bar);
// Every member of each list, in list order.
std::span<const EPlAction> AllActions();
std::span<const EPlMenu> AllMenus();
std::span<const EPlToolBar> AllToolBars();

// A menu caption or a hint that a table of texts names: a menu item or tool button, or a
// menu (whose caption is its menu action's text).
struct SPlControlRef {
    constexpr SPlControlRef(EPlAction a) : isMenu(false), action(a) { }
    constexpr SPlControlRef(EPlMenu m) : isMenu(true), menu(m) { }
    bool isMenu;
    union {
        EPlAction action;
        EPlMenu menu;
    };
};
const char* ControlName(SPlControlRef control);

// The window's controls by their enumerators. Each is entered once, where it is made,
// and takes its object name from its enumerator.
class CPlWindowControls {
public:
    QAction* Add(EPlAction action, QAction* made);
    QMenu* Add(EPlMenu menu, QMenu* made);
    QToolBar* Add(EPlToolBar bar, QToolBar* made);
    // Null while the control is not made yet.
    QAction* Get(EPlAction action) const { return m_actions[static_cast<std::size_t>(action)]; }
    QMenu* Get(EPlMenu menu) const { return m_menus[static_cast<std::size_t>(menu)]; }
    QToolBar* Get(EPlToolBar bar) const { return m_toolBars[static_cast<std::size_t>(bar)]; }
    // The item, or the menu's own action, of a table's row.
    QAction* Get(SPlControlRef control) const;
    // The names of the listed controls that were never made.
    std::vector<std::string> Missing() const;

private:
    std::array<QAction*, kPlActionCount> m_actions{};
    std::array<QMenu*, kPlMenuCount> m_menus{};
    std::array<QToolBar*, kPlToolBarCount> m_toolBars{};
};
