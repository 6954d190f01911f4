#include "foundation/tri_rect.h"

#include <algorithm>

namespace {

// The height of the piece's top line at x.
double TopAt(const CPlDTriRect& piece, double x)
{
    return piece.topLeft + (piece.topRight - piece.topLeft) * (x - piece.left) / (piece.right - piece.left);
}

}  // namespace

bool DTriRectIsEmpty(const CPlDTriRect& piece)
{
    return !(piece.left < piece.right && (piece.bottom < piece.topLeft || piece.bottom < piece.topRight));
}

bool DTriRectIntersect(CPlDTriRect& out, const CPlDTriRect& piece, const CPlDTriRect& opening)
{
    out.left = std::max(piece.left, opening.left);
    out.bottom = std::max(piece.bottom, opening.bottom);
    out.right = std::min(piece.right, opening.right);
    if (piece.right > piece.left) {
        out.topLeft = std::min(opening.topLeft, TopAt(piece, out.left));
        out.topRight = std::min(opening.topLeft, TopAt(piece, out.right));
    } else {
        out.topLeft = std::min(opening.topLeft, piece.topLeft);
        out.topRight = std::min(opening.topLeft, piece.topRight);
    }
    return !DTriRectIsEmpty(out);
}

void DTriRectSplitAtX(const CPlDTriRect& piece, double x1, double x2, CPlDTriRect& left, CPlDTriRect& middle,
                      CPlDTriRect& right)
{
    if (piece.left == piece.right) {
        left = middle = right = CPlDTriRect();
        return;
    }
    const double top1 = TopAt(piece, x1);
    const double top2 = TopAt(piece, x2);
    left = {piece.left, piece.bottom, x1, piece.topLeft, top1};
    middle = {x1, piece.bottom, x2, top1, top2};
    right = {x2, piece.bottom, piece.right, top2, piece.topRight};
}

void DTriRectSplitAtHeights(const CPlDTriRect& piece, double sill, double head, CPlDTriRect& belowFirst,
                            CPlDTriRect& belowSecond, CPlDTriRect& above)
{
    const double tl = piece.topLeft;
    const double tr = piece.topRight;
    belowSecond = CPlDTriRect();
    if (tl == tr) {
        belowFirst = {piece.left, piece.bottom, piece.right, sill, sill};
        above = {piece.left, head, piece.right, tl, tl};
        return;
    }
    const double width = piece.right - piece.left;
    if (sill < tl && sill < tr) {
        belowFirst = {piece.left, piece.bottom, piece.right, sill, sill};
    } else if (sill > tl && sill > tr) {
        // The whole piece lies below the sill.
        belowFirst = piece;
        above = CPlDTriRect();
        return;
    } else {
        const double xs = piece.left + width * (sill - tl) / (tr - tl);
        belowFirst = {piece.left, piece.bottom, xs, sill, sill};
        belowSecond = {xs, piece.bottom, piece.right, sill, sill};
        if (tl < tr)
            belowFirst.topLeft = tl;
        else
            belowSecond.topRight = tr;
    }
    if (head > tl && head > tr) {
        above = CPlDTriRect();
        return;
    }
    above = {piece.left, head, piece.right, tl, tr};
    if (!(head < tl && head < tr)) {
        const double xe = piece.left + width * (head - tl) / (tr - tl);
        if (tl < tr) {
            above.left = xe;
            above.topLeft = head;
        } else {
            above.right = xe;
            above.topRight = head;
        }
    }
}
