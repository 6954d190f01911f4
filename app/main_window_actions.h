#pragma once
// The actions of the main window that its commands reach by name, listed once. The
// enumeration and the object names both come from the one list below, so that a command
// names an action by its enumerator (a misspelt one does not compile) and a test checks
// that the window carries every name of the list (a removed or renamed action fails it).
// A new action that commands reach goes into the list; its enumerator is its object name.

#include <span>

#define MIRVALE_MAIN_WINDOW_ACTIONS(X) \
    X(AddNewFloor1) \
    X(AddNewFloor2) \
    X(AlignBottom1) \
    X(AlignHorzCenters1) \
    X(AlignLeft1) \
    X(AlignRespecttoRoom1) \
    X(AlignRight1) \
    X(AlignTop1) \
    X(AlignVertCenters1) \
    X(BkgScanCalibrate1) \
    X(BkgScanRemove1) \
    X(BkgScanShow1) \
    X(Copy1) \
    X(Cut1) \
    X(Deselect1) \
    X(DimensionthisWall1) \
    X(Duplicate1) \
    X(EditPolygon1) \
    X(EditWalls2) \
    X(Exit1) \
    X(FloorColor1) \
    X(FollowtheLink1) \
    X(GoDownOneFloor1) \
    X(GoUpOneFloor1) \
    X(Group1Popup) \
    X(HelpAbout1) \
    X(LayersWindow1) \
    X(Lock1) \
    X(LockSize1) \
    X(OrderbyZposition1) \
    X(Paste1) \
    X(PolyEditCurved1) \
    X(PolyEditPointProp1) \
    X(PolyEditRemovePoint1) \
    X(PolyEditStraight1) \
    X(Redo1) \
    X(RemoveFloor1) \
    X(RoomsintheProject1) \
    X(Rotate180Degrees1Popup) \
    X(Rotate90DegreesLeft1Popup) \
    X(Rotate90degright1Popup) \
    X(SelectAll1) \
    X(Selectobjectswithsamecolor1) \
    X(ShowAlignment1) \
    X(ShowLibraryWindow1) \
    X(ShowObjectListing1) \
    X(SnapHorizontally1) \
    X(SnapVertically1) \
    X(SpaceEquallyHoriz1) \
    X(SpaceEquallyVert1) \
    X(SwapwithHigherFloor1) \
    X(SwapwithLowerFloor1) \
    X(ToolButtonAttachAdd) \
    X(ToolButtonAttachRemove) \
    X(ToolButtonBkgScan) \
    X(ToolButtonCart) \
    X(ToolButtonCoord) \
    X(ToolButtonGroup) \
    X(ToolButtonList) \
    X(ToolButtonPageLayoutRedo) \
    X(ToolButtonPageLayoutUndo) \
    X(ToolButtonPolyFlip) \
    X(ToolButtonPolyMirror) \
    X(ToolButtonPolySep1) \
    X(ToolButtonPolyViewParts) \
    X(ToolButtonRedo) \
    X(ToolButtonUndo) \
    X(ToolButtonWallArrow) \
    X(ToolButtonWallBkgScan) \
    X(ToolButtonWallNewHole) \
    X(ToolButtonWallNewHoleCirc) \
    X(ToolButtonWallNewHolePoly) \
    X(ToolButtonWallNewPolyWall) \
    X(ToolButtonWallNewWall) \
    X(ToolButtonWallViewParts) \
    X(Undo1) \
    X(Ungroup1Popup) \
    X(Unlock1)



enum class EPlAction {
#define MIRVALE_ACTION_ENUMERATOR(name) name,
    MIRVALE_MAIN_WINDOW_ACTIONS(MIRVALE_ACTION_ENUMERATOR)
#undef MIRVALE_ACTION_ENUMERATOR
};

// The object name of the action.
const char* ActionName(EPlAction action);
// Every action of the list, in list order.
std::span<const EPlAction> AllActions();
