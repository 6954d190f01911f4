#pragma once
// Pieces of wall surface in the frame of one wall: vertical sides, a horizontal bottom
// and a straight (possibly sloped) top. Cutting doors and windows out of a wall splits a
// piece into such pieces; triangles are pieces whose top meets the bottom at one side.

// Five values in this order; left and right are the smaller and the larger position.
struct CPlDTriRect {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double topLeft = 0.0;
    double topRight = 0.0;
};

// A piece covers some surface: left < right and the bottom below the top at one side.
bool DTriRectIsEmpty(const CPlDTriRect& piece);

// The part of the piece inside the opening, whose first four values are start, bottom,
// end and top (its top counts as flat). False when nothing of the piece is inside.
bool DTriRectIntersect(CPlDTriRect& out, const CPlDTriRect& piece, const CPlDTriRect& opening);

// The piece cut at x1 <= x2 (inside it) into the part left of x1, the part between and
// the part right of x2, the tops interpolated on the piece's top line. A piece without
// width gives three zero pieces.
void DTriRectSplitAtX(const CPlDTriRect& piece, double x1, double x2, CPlDTriRect& left, CPlDTriRect& middle,
                      CPlDTriRect& right);

// What of the piece lies below the sill (one or two parts: a sloped top may cross the
// sill) and above the head; parts that do not exist come back empty.
void DTriRectSplitAtHeights(const CPlDTriRect& piece, double sill, double head, CPlDTriRect& belowFirst,
                            CPlDTriRect& belowSecond, CPlDTriRect& above);
