#pragma once
// The pictures of the tool buttons of the layers window and the dialogs: the layer image
// list the main window hands to them (by its image numbers), and the few pictures of
// single dialog buttons, all drawn in the manner of the main window's tool bars.

#include <QIcon>

// The images of the layer image list by number.
enum class EPlLayerImage {
    Add = 0,
    Remove = 1,
    Rename = 2,
    MergeAll = 3,
    MergeVisible = 4,
    MoveUp = 5,
    MoveDown = 6,
    ShowIn3D = 7,
    Undock = 8,
    Dock = 9,
    Fold = 10,
    Unfold = 11,
    Opacity = 13,
    Link = 14,
    Marker = 15,
};

QIcon LayerImage(EPlLayerImage image);

// Pictures of dialog buttons that the layer image list does not hold.
enum class EPlButtonPicture {
    Calculator,  // the length calculator beside length edits
    FollowLink,  // opens an object's link
    CopyToAll,  // copies one value into its neighbours
    RemoveTexture,  // drops a texture
    ColorFromTexture,  // takes a texture's average colour
    Undo,  // puts a stored value back
    GroupByType,  // groups a list's rows by their kind
    Columns,  // chooses a list's columns
    Save,  // saves a picture
    Walk,  // the viewer's ways of moving: walking,
    Fly,  // flying,
    Examine,  // turning the scene round to examine it
    Capture,  // takes the view as a picture
    WebPage,  // writes a web page
    Refresh,  // draws the view again
    Flip,  // turns the project over from top to bottom
    Mirror,  // turns it over from left to right
};

QIcon ButtonPicture(EPlButtonPicture picture);

// The merged project's placement against the current one, by the button's tag: 1 to 5
// left of it, left edges, centred, right edges, right of it; 6 to 10 the same from above.
QIcon MergePlacementPicture(int tag);

// The picture of the desktop's icon theme by its standard name when the theme has one,
// else the drawn one.
QIcon ThemedOr(const char* themeName, const QIcon& drawn);
