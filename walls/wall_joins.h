#pragma once
// How walls that share an end point meet: each long face of a wall is cut at its ends
// where it crosses the faces of its neighbours, which gives the wall's six-point outline
// (a mitre at an L corner, the right cut at each side of a Y or a cross, no joint line
// where a wall simply continues another of the same profile).
//
// A face position is a parameter t: on the left face 0 at corner P0 (start side) and 1 at
// P1 (end side); on the right face 0 at P3 (end side) and 1 at P2 (start side).

#include <vector>

class CPlWall;

// The two long faces of a wall, seen along its direction from start to end.
enum EPlWallFace {
    kPlWallLeftFace = 0,
    kPlWallRightFace = 1,
};

// The four face ends, the entries of the join fields of a wall.
constexpr int kPlJoinLeftStart = 0;  // left face at the start, P0 when not cut
constexpr int kPlJoinLeftEnd = 1;  // left face at the end, P1
constexpr int kPlJoinRightEnd = 2;  // right face at the end, P3
constexpr int kPlJoinRightStart = 3;  // right face at the start, P2

// Resets the joins of the first count walls, joins every pair that shares an end point
// (lower index first) and builds every outline; the pairs are found through the walls'
// sorted end points. Returns the number of pairs joined.
int UpdateWallJoins(std::vector<CPlWall>& walls, int count);
