#pragma once
// The values behind the wall, floor opening and numerical wall dialogs, shared by all
// three: the rotation dial, a wall's length and rotation, and a wall record made from
// the typed texts. Rotations are degrees clockwise from straight up (towards smaller y).

#include "foundation/d_point.h"
#include "foundation/string_w.h"

class CPlWall;

// The dial's angle for a mouse position relative to its centre, whole degrees in
// [0, 360); 0 at the centre. With Shift the nearest multiple of 45.
int DialAngle(int x, int y, bool shift);

// Length and rotation of the wall from a to b, each rounded to hundredths; rotation 0
// for equal points.
void WallLengthAndRotation(const CPlDPoint& a, const CPlDPoint& b, double& length, double& rotation);

// The end of a wall of that length and rotation from start; the rotation counts in whole
// degrees, cut toward zero. Not rounded to the project's precision.
CPlDPoint WallEndFromLength(const CPlDPoint& start, double length, double rotation);

// The texts of the wall dialog.
struct SPlWallDialogTexts {
    CPlStringW fromX, fromY, toX, toY;
    CPlStringW thickness, fromHeight, toHeight;
    int alignment = 0;
    int lineStyle = 0;
    int fillStyle = 0;
};

// Fills the wall when both points are given and differ, the thickness is a length above
// 0 and the start height is given; an end height that is not a length takes the start
// height; heights are stored without sign. False leaves the wall as it was.
bool MakeWallFromDialog(const SPlWallDialogTexts& texts, CPlWall& wall);
