#pragma once
// Objects seen from one side of the plan: the conversions between plan values and the
// values an object has in a side view (an elevation looked at from the top, left,
// bottom or right edge of the plan, the height upright and growing downwards from the
// top of the view). In the side view an object is drawn turned by 180 degrees about its
// (PosX, PosY) point: PosX is its right-hand end as the viewer sees it, PosY the line of
// its bottom, Width its extent along the view and Height its 3D height; PosZ and ZHeight
// hold its position and extent in depth, SavedRotation its plan Rotation.

class CPlPart;

// The sides of a side view.
constexpr int kPlSideTop = 0;
constexpr int kPlSideLeft = 1;
constexpr int kPlSideBottom = 2;
constexpr int kPlSideRight = 3;

// The angle brought into [0, 360).
double NormaliseSideAngle(double angle);
// trunc(normalised angle + 0.05): 89.96 and 90.9 count as 90, 359.96 as 360.
int SideAngleQuarter(double angle);
// Whether the angle counts as a whole quarter turn (its quarter a multiple of 90).
bool IsQuarterTurn(double angle);

// Plan values to side values. planWidth and planHeight are the plan's size, refHeight the
// height of the floor line below the top of the view. Lines and measurement lines only
// trade their plan y and elevation.
void PartPlanToSide(CPlPart& part, double planWidth, double planHeight, double refHeight, int side);
// The exact inverse of PartPlanToSide with the same arguments. A turn made in the side
// view becomes the tilt when the view looks at the object's face 1 or 3 and is dropped
// otherwise.
void PartSideToPlan(CPlPart& part, double planWidth, double planHeight, double refHeight, int side);
// The members of a complex object re-expressed for drawing it from the side: members not
// at a quarter turn are left out, the others converted in the complex object's frame and
// ordered far ones first. A complex object without size keeps its members' sizes.
void ComplexPartToSide(CPlPart& complex, int side);
