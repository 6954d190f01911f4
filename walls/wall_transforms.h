#pragma once
// Moving, scaling, rotating and mirroring walls and floor openings about the plan origin
// (the operations themselves are members of CPlWall and CPlHoleInFloor). Wall coordinates
// and sizes are rounded to hundredths; opening positions to the precision of the current
// project, which the application core supplies through the interface below.

// What the opening transforms need of the current project.
class IPlPositionRounding {
public:
    // Rounds a coordinate pair by the project's rule for the kind (4: a position).
    virtual void RoundPoint(double& x, double& y, int kind) = 0;

protected:
    // The installed object outlives every use and is never deleted through the interface.
    ~IPlPositionRounding() = default;
};

// Installs the rounding of the current project (null: none, as in tests and tools).
void SetPositionRounding(IPlPositionRounding* rounding);
IPlPositionRounding* CurrentPositionRounding();

// Rounds a position by the installed rule; without one, by the rule a new project gets
// from the settings.
void RoundPlanPosition(double& x, double& y);
