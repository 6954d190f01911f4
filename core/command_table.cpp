#include "core/command_table.h"

#include <algorithm>
#include <iterator>

#include "core/application_core.h"

namespace {

// Sorted by id.
constexpr SPlCommandEntry kCommands[] = {
    {kPlCmdStartNewProject, u"Start New Project", &CPlLocalize::MessagesSection, 134, true, kPlCtrlBit, u'N'},
    {kPlCmdOpen, u"Open", &CPlLocalize::ToolbarSection, 2, true, kPlCtrlBit, u'O'},
    {kPlCmdSave, u"Save", &CPlLocalize::ToolbarSection, 3, false, kPlCtrlBit, u'S'},
    {kPlCmdSaveAs, u"Save As...", &CPlLocalize::MainMenuSection, 6, false, 0, kPlKeyF1 + 11},
    {kPlCmdPrint, u"Print", &CPlLocalize::ToolbarSection, 25, true, kPlCtrlBit, u'P'},
    {kPlCmdRecentFile, u"Recent File", &CPlLocalize::MainMenuSection, 21, false, 0, 0},
    {kPlCmdAttachments, u"Attachments", &CPlLocalize::MainMenuSection, 94, false, 0, 0},
    {kPlCmdAcceptChangesAndClose, u"Accept Changes and Close", &CPlLocalize::ToolbarSection, 19, false, kPlCtrlBit,
     kPlKeyEnter},
    {kPlCmdDiscardChangesAndClose, u"Discard Changes and Close", &CPlLocalize::ToolbarSection, 20, false, 0, kPlKeyEsc},
    {kPlCmdSelectTheSide, u"Select the side", &CPlLocalize::MessagesSection, 103, false, 0, 0},
    {kPlCmdUndo, u"Undo", &CPlLocalize::ToolbarSection, 13, false, kPlCtrlBit, u'Z'},
    {kPlCmdRedo, u"Redo", &CPlLocalize::ToolbarSection, 16, false, kPlCtrlBit, u'Y'},
    {kPlCmdProjectProperties, u"Project Properties", &CPlLocalize::ToolbarSection, 14, true, kPlCtrlBit, u'Q'},
    {kPlCmdEditWalls, u"Edit Walls", &CPlLocalize::MessagesSection, 135, false, 0, kPlKeyF1 + 7},
    {kPlCmdRoomsInTheProject, u"Rooms in the Project", &CPlLocalize::RoomMngDlgSection, 1, true, 0, kPlKeyF1 + 6},
    {kPlCmdAddObject, u"Add Object", &CPlLocalize::MainMenuSection, 10, false, 0, 0},
    {kPlCmdGroupCreateComplexObject, u"Group / Create Complex Object", &CPlLocalize::ToolbarSection, 27, false,
     kPlCtrlBit, u'G'},
    {kPlCmdEditFromSide, u"Edit from Side", &CPlLocalize::ToolbarSection, 26, true, kPlCtrlBit, u'K'},
    {kPlCmdNewMeasurement, u"New Measurement", &CPlLocalize::ToolbarSection, 15, false, 0, u'M'},
    {kPlCmdSelectMoreObjects, u"Select More Objects", &CPlLocalize::ToolbarSection, 35, false, 0, 0},
    {kPlCmdBestFit, u"Best Fit", &CPlLocalize::MainMenuSection, 32, false, 0, u'*'},
    {kPlCmdZoom100, u"Zoom 100%", &CPlLocalize::ToolbarSection, 6, false, 0, u'/'},
    {kPlCmdZoomIn, u"Zoom In", &CPlLocalize::ToolbarSection, 7, false, 0, u'+'},
    {kPlCmdZoomOut, u"Zoom Out", &CPlLocalize::ToolbarSection, 8, false, 0, u'-'},
    {kPlCmdZoomToSelectedObjects, u"Zoom to Selected Objects", &CPlLocalize::MainMenuSection, 96, false, kPlCtrlBit,
     u'+'},
    {kPlCmdLayers, u"Layers", &CPlLocalize::LayersWindowSection, 1, false, 0, 0},
    {kPlCmdExport, u"Export", &CPlLocalize::MainMenuSection, 24, false, 0, 0},
    {kPlCmdMoreFunctions, u"More Functions", &CPlLocalize::ToolbarSection, 36, false, 0, 0},
    {kPlCmdSelectionTool, u"Selection Tool", &CPlLocalize::ToolbarSection, 21, false, 0, u'A'},
    {kPlCmdNewWall, u"New Wall", &CPlLocalize::ToolbarSection, 22, false, 0, u'W'},
    {kPlCmdNewWallPolygon, u"New Wall Polygon", &CPlLocalize::ToolbarSection, 23, false, 0, u'E'},
    {kPlCmdNewFloorOpening, u"New Floor Opening", &CPlLocalize::ToolbarSection, 28, false, 0, 0},
    {kPlCmdNewEllipticalFloorOpening, u"New Elliptical Floor Opening", &CPlLocalize::ToolbarSection, 29, false, 0, 0},
    {kPlCmdNewPolygonalFloorOpening, u"New Polygonal Floor Opening", &CPlLocalize::ToolbarSection, 32, false, 0, 0},
    {kPlCmdTransformations, u"Transformations", &CPlLocalize::TransformDlgSection, 1, true, 0, 0},
    {kPlCmdNumericalEditor, u"Numerical Editor", &CPlLocalize::ToolbarSection, 24, false, 0, 0},
    {kPlCmdMirror, u"Mirror", &CPlLocalize::TransformDlgSection, 10, false, 0, 0},
    {kPlCmdFlip, u"Flip", &CPlLocalize::TransformDlgSection, 11, false, 0, 0},
    {kPlCmdAddAttachment, u"Add Attachment", &CPlLocalize::ToolbarSection, 33, false, 0, 0},
    {kPlCmdRemoveAttachment, u"Remove", &CPlLocalize::LayersWindowSection, 4, false, 0, 0},
    {kPlCmdBuildOnImageWithFloorPlan, u"Build on Image with Floor Plan", &CPlLocalize::ToolbarSection, 31, false, 0, 0},
    {kPlCmdShowObjects, u"Show Objects", &CPlLocalize::ToolbarSection, 30, false, 0, 0},
    {kPlCmdShowLibraryWindow, u"Show Library Window", &CPlLocalize::MainMenuSection, 72, false, kPlCtrlBit, u'B'},
    {kPlCmdShowObjectListing, u"Show Object Listing", &CPlLocalize::MainMenuSection, 63, false, 0, kPlKeyF1 + 8},
    {kPlCmdLocalCoordinates, u"Local Coordinates", &CPlLocalize::ToolbarSection, 17, false, 0, u'L'},
    {kPlCmdShowLayersWindow, u"Show Layers Window", &CPlLocalize::MainMenuSection, 39, false, kPlCtrlBit, u'I'},
    {kPlCmdShowAlignmentPalette, u"Show Alignment Palette", &CPlLocalize::MainMenuSection, 62, false, 0, kPlKeyF1 + 10},
    {kPlCmdShoppingCart, u"Shopping Cart", &CPlLocalize::ToolbarSection, 34, false, 0, 0},
    {kPlCmdExploreIn3D, u"Explore in 3D", &CPlLocalize::ToolbarSection, 18, false, 0, kPlKeyF1 + 4},
    {kPlCmdExploreIn3DSetup, u"Explore in 3D - Setup", &CPlLocalize::Explore3DDlgSection, 1, true, kPlCtrlBit, u'W'},
    {kPlCmdOptions, u"Options", &CPlLocalize::OptionsDlgSection, 1, true, 0, 0},
    {kPlCmdAddNewFloor, u"Add New Floor", &CPlLocalize::MainMenuSection, 83, false, 0, 0},
    {kPlCmdRemoveFloor, u"Remove Floor...", &CPlLocalize::MainMenuSection, 84, false, 0, 0},
    {kPlCmdSwapWithHigherFloor, u"Swap with Higher Floor", &CPlLocalize::MainMenuSection, 87, false, 0, 0},
    {kPlCmdSwapWithLowerFloor, u"Swap with Lower Floor", &CPlLocalize::MainMenuSection, 88, false, 0, 0},
    {kPlCmdGoUpOneFloor, u"Go Up One Floor", &CPlLocalize::MainMenuSection, 85, false, kPlCtrlBit, kPlKeyPgUp},
    {kPlCmdGoDownOneFloor, u"Go Down One Floor", &CPlLocalize::MainMenuSection, 86, false, kPlCtrlBit, kPlKeyPgDn},
    {kPlCmdNewWindow, u"New Window", &CPlLocalize::MainMenuSection, 61, false, 0, 0},
    {kPlCmdObjectListing, u"Object Listing", &CPlLocalize::PartsListDlgSection, 1, true, 0, 0},
    {kPlCmdSaveAsImage, u"Save as Image...", &CPlLocalize::MainMenuSection, 7, false, 0, 0},
    {kPlCmdCopyToClipboard, u"Copy to Clipboard", &CPlLocalize::MainMenuSection, 25, false, 0, 0},
    {kPlCmdCopyObjectListingToClipboard, u"Copy Object Listing to Clipboard...", &CPlLocalize::MainMenuSection, 30,
     false, 0, 0},
    {kPlCmdWebPageWith3D, u"Web Page with 3D...", &CPlLocalize::MainMenuSection, 67, false, 0, 0},
    {kPlCmdSendAsEMail, u"Send as E-mail...", &CPlLocalize::MainMenuSection, 65, false, 0, 0},
    {kPlCmdMergeProjects, u"Merge Projects...", &CPlLocalize::MainMenuSection, 58, false, 0, 0},
    {kPlCmdCut, u"Cut", &CPlLocalize::MainMenuSection, 43, false, kPlCtrlBit, u'X'},
    {kPlCmdCopy, u"Copy", &CPlLocalize::MainMenuSection, 44, false, kPlCtrlBit, u'C'},
    {kPlCmdPaste, u"Paste", &CPlLocalize::MainMenuSection, 45, false, kPlCtrlBit, u'V'},
    {kPlCmdSelectAll, u"Select All", &CPlLocalize::MainMenuSection, 46, false, kPlCtrlBit, u'A'},
    {kPlCmdDeselect, u"Deselect", &CPlLocalize::MainMenuSection, 47, false, kPlCtrlBit, u'D'},
    {kPlCmdAddLabel, u"Add Label...", &CPlLocalize::MainMenuSection, 34, false, kPlCtrlBit, u'E'},
    {kPlCmdAddLine, u"Add Line", &CPlLocalize::MainMenuSection, 78, false, kPlCtrlBit, u'H'},
    {kPlCmdAddDimensionLine, u"Add Dimension Line", &CPlLocalize::MainMenuSection, 68, false, kPlCtrlBit, u'M'},
    {kPlCmdDimensionAllWalls, u"Dimension All Walls", &CPlLocalize::MainMenuSection, 69, false, 0, 0},
    {kPlCmdMoveLabelsToNewLayer, u"Move Labels to New Layer", &CPlLocalize::MainMenuSection, 66, false, 0, 0},
    {kPlCmdRemoveAllObjects, u"Remove All Objects", &CPlLocalize::MainMenuSection, 11, false, 0, 0},
    {kPlCmdRemoveAllLabels, u"Remove All Labels", &CPlLocalize::MainMenuSection, 70, false, 0, 0},
    {kPlCmdRemoveAllDimensionLines, u"Remove All Dimension Lines", &CPlLocalize::MainMenuSection, 71, false, 0, 0},
    {kPlCmdBrowseUserLibrary, u"Browse &User Library...", &CPlLocalize::MainMenuSection, 13, false, 0, 0},
    {kPlCmdDrawFloorTextures, u"Draw Floor Textures", &CPlLocalize::MainMenuSection, 95, false, 0, 0},
    {kPlCmdShowGrid, u"Show Grid", &CPlLocalize::MainMenuSection, 27, false, 0, 0},
    {kPlCmdShowGridLabels, u"Show Grid Labels", &CPlLocalize::MainMenuSection, 64, false, 0, 0},
    {kPlCmdShowCaptions, u"Show Captions", &CPlLocalize::MainMenuSection, 29, false, 0, 0},
    {kPlCmdLanguage, u"Language...", &CPlLocalize::MainMenuSection, 20, false, 0, 0},
    {kPlCmdAdditionalLibraries, u"Additional Libraries...", &CPlLocalize::MainMenuSection, 77, false, 0, 0},
    {kPlCmdViewHelpFile, u"View Help File...", &CPlLocalize::MainMenuSection, 22, false, 0, kPlKeyF1 + 0},
    {kPlCmdWhatsNew, u"What's New", &CPlLocalize::MainMenuSection, 41, false, 0, 0},
    {kPlCmdVisitWebSite, u"Visit Web Site", &CPlLocalize::MainMenuSection, 40, false, 0, 0},
    {kPlCmdCheckForNewVersion, u"Check for New Version", &CPlLocalize::MainMenuSection, 81, false, 0, 0},
    {kPlCmdAbout, u"About...", &CPlLocalize::MainMenuSection, 18, false, 0, 0},
    {kPlCmdExit, u"Exit", &CPlLocalize::MainMenuSection, 8, false, 0, 0},
    {kPlCmdRemove, u"Remove", &CPlLocalize::LayersWindowSection, 4, false, 0, kPlKeyDel},
    {kPlCmdGroupCreateComplexObjectMenu, u"Group / Create Complex Object", &CPlLocalize::ToolbarSection, 27, false,
     kPlCtrlBit, u'G'},
    {kPlCmdUngroup, u"Ungroup", &CPlLocalize::ObjectPopupMenuSection, 13, false, 0, 0},
    {kPlCmdEditFromSideMenu, u"Edit from Side", &CPlLocalize::ToolbarSection, 26, true, kPlCtrlBit, u'K'},
    {kPlCmdRelocate, u"Relocate", &CPlLocalize::ObjectPopupMenuSection, 21, false, 0, 0},
    {kPlCmdProperties, u"Properties", &CPlLocalize::ObjectPopupMenuSection, 1, true, kPlAltBit, kPlKeyEnter,
     kPlKeyF1 + 3},
    {kPlCmdLock, u"Lock", &CPlLocalize::ObjectPopupMenuSection, 10, false, 0, 0},
    {kPlCmdLockSize, u"Lock Size", &CPlLocalize::ObjectPopupMenuSection, 20, false, 0, 0},
    {kPlCmdUnlock, u"Unlock", &CPlLocalize::ObjectPopupMenuSection, 11, false, 0, 0},
    {kPlCmdCopyObjectMenu, u"Copy", &CPlLocalize::MainMenuSection, 44, false, 0, 0},
    {kPlCmdDuplicateObject, u"Duplicate Object", &CPlLocalize::ObjectPopupMenuSection, 5, false, kPlShiftBit, u'D'},
    {kPlCmdAlignOrDistribute, u"Align or Distribute", &CPlLocalize::MainMenuSection, 48, false, 0, 0},
    {kPlCmdPlaceToLayer, u"Place to Layer", &CPlLocalize::ObjectPopupMenuSection, 8, false, 0, 0},
    {kPlCmdEditPolygonPoints, u"Edit Polygon Points", &CPlLocalize::ObjectPopupMenuSection, 18, false, 0, 0},
    {kPlCmdStraightSegment, u"Straight Segment", &CPlLocalize::WallPropertiesDlgSection, 9, false, 0, 0},
    {kPlCmdCurvedSegment, u"Curved Segment", &CPlLocalize::WallPropertiesDlgSection, 10, false, 0, 0},
    {kPlCmdAddControlPoint, u"Add Control Point", &CPlLocalize::WallPropertiesDlgSection, 6, false, 0, 0},
    {kPlCmdDimensionThisWall, u"Dimension This Wall", &CPlLocalize::NewObjectPopupMenuSection, 3, false, 0, 0},
    {kPlCmdDimensionObject, u"Dimension Object", &CPlLocalize::ObjectPopupMenuSection, 19, false, 0, 0},
    {kPlCmdSelectImage, u"Select Image", &CPlLocalize::ObjectAdvancedPropertiesDlgSection, 8, false, 0, 0},
    {kPlCmdFollowTheLink, u"Follow the Link", &CPlLocalize::MessagesSection, 76, false, 0, 0},
    {kPlCmdRotate90DegreesLeft, u"Rotate 90 Degrees Left", &CPlLocalize::ObjectPopupMenuSection, 7, false, kPlCtrlBit,
     u'L'},
    {kPlCmdRotate90DegreesRight, u"Rotate 90 Degrees Right", &CPlLocalize::ObjectPopupMenuSection, 6, false, kPlCtrlBit,
     u'R'},
    {kPlCmdRotate180Degrees, u"Rotate 180 Degrees", &CPlLocalize::ObjectPopupMenuSection, 9, false, 0, 0},
    {kPlCmdObjectsWithSameColor, u"Objects with Same Color", &CPlLocalize::ObjectPopupMenuSection, 15, false, 0, 0},
    {kPlCmdAddLabelHere, u"Add Label Here...", &CPlLocalize::NewObjectPopupMenuSection, 2, false, 0, 0},
    {kPlCmdFloorColor, u"Floor color:", &CPlLocalize::RoomPropertiesDlgSection, 4, true, 0, 0},
    {kPlCmdBringForwardInList, u"Bring Forward", &CPlLocalize::ObjectPopupMenuSection, 16, false, 0, 0},
    {kPlCmdSendBackwardInList, u"Send Backward", &CPlLocalize::ObjectPopupMenuSection, 17, false, 0, 0},
    {kPlCmdAlignOrDistributeRelativeToRoom, u"Align or Distribute", &CPlLocalize::MainMenuSection, 57, false, 0, 0},
    {kPlCmdAlignLeft, u"Align Left", &CPlLocalize::MainMenuSection, 49, false, kPlAltBit, kPlKeyLeft},
    {kPlCmdAlignHorizontalCenter, u"Align Horizontal Center", &CPlLocalize::MainMenuSection, 50, false, 0, 0},
    {kPlCmdAlignRight, u"Align Right", &CPlLocalize::MainMenuSection, 51, false, kPlAltBit, kPlKeyRight},
    {kPlCmdAlignTop, u"Align Top", &CPlLocalize::MainMenuSection, 52, false, kPlAltBit, kPlKeyUp},
    {kPlCmdAlignVerticalCenter, u"Align Vertical Center", &CPlLocalize::MainMenuSection, 53, false, 0, 0},
    {kPlCmdAlignBottom, u"Align Bottom", &CPlLocalize::MainMenuSection, 54, false, kPlAltBit, kPlKeyDown},
    {kPlCmdDistributeHorizontally, u"Distribute Horizontally", &CPlLocalize::MainMenuSection, 55, false, 0, 0},
    {kPlCmdDistributeVertically, u"Distribute Vertically", &CPlLocalize::MainMenuSection, 56, false, 0, 0},
    {kPlCmdSnapHorizontally, u"Snap Horizontally", &CPlLocalize::MainMenuSection, 79, false, 0, 0},
    {kPlCmdSnapVertically, u"Snap Vertically", &CPlLocalize::MainMenuSection, 80, false, 0, 0},
    {kPlCmdBringToFront, u"Bring to Front", &CPlLocalize::ObjectPopupMenuSection, 3, false, 0, 0},
    {kPlCmdBringForward, u"Bring Forward", &CPlLocalize::ObjectPopupMenuSection, 16, false, 0, 0},
    {kPlCmdSendBackward, u"Send Backward", &CPlLocalize::ObjectPopupMenuSection, 17, false, 0, 0},
    {kPlCmdSendToBack, u"Send to Back", &CPlLocalize::ObjectPopupMenuSection, 4, false, 0, 0},
    {kPlCmdOrderByZPosition, u"Order by Z-position", &CPlLocalize::ObjectPopupMenuSection, 14, false, 0, 0},
    {kPlCmdLocalCoordinatesMenu, u"&Local Coordinates...", &CPlLocalize::MainMenuSection, 38, false, kPlCtrlBit, u'T'},
};

}  // namespace

const SPlCommandEntry* FindCommandEntry(int id)
{
    const auto* found = std::lower_bound(std::begin(kCommands), std::end(kCommands), id,
                                         [](const SPlCommandEntry& entry, int wanted) { return entry.id < wanted; });
    return found != std::end(kCommands) && found->id == id ? found : nullptr;
}

std::span<const SPlCommandEntry> CommandEntries()
{
    return kCommands;
}

char16_t CommandCharacter(EPlCommand id)
{
    const SPlCommandEntry* entry = FindCommandEntry(id);
    if (entry == nullptr || entry->key <= 0 || entry->key >= 0x1000)
        return 0;
    const auto key = static_cast<char16_t>(entry->key);
    return key >= u'A' && key <= u'Z' ? static_cast<char16_t>(key - u'A' + u'a') : key;
}

bool IsCommandKey(EPlCommand id, int key, int modifiers)
{
    const SPlCommandEntry* entry = FindCommandEntry(id);
    if (entry == nullptr || key == 0)
        return false;
    return (entry->key == key && (modifiers & entry->modifiers) == entry->modifiers)
        || (entry->secondKey == key && modifiers == 0);
}
