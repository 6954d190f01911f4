#pragma once
// The pictures of the alignment buttons, of the floating palette and of the docked bars
// alike, by their numbers in the align image list.

#include <QIcon>

enum class EPlAlignImage {
    AlignLeft = 0,
    AlignHCenter = 1,
    AlignRight = 2,
    AlignTop = 3,
    AlignVCenter = 4,
    AlignBottom = 5,
    DistributeHoriz = 6,
    DistributeVert = 7,
    SnapHoriz = 8,
    SnapVert = 9,
    RelativeToRoom = 10,
    BringForward = 11,
    BringToFront = 12,
    SendBackward = 13,
    SendToBack = 14,
};

QIcon AlignImage(EPlAlignImage image);
