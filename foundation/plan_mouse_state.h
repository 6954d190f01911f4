#pragma once
// The plan view's mouse state and current measurement, which the application core owns
// and the default measuring switch of the platform services sets. The core installs
// itself as the holder; until then a built-in record keeps the two values.

// Mouse states the platform services set; the other values belong to the core.
constexpr int kPlMouseStateIdle = 0;
constexpr int kPlMouseStateMeasuring = 2;
// The measured length while no measurement exists.
constexpr double kPlNoMeasurement = -1.0;

class IPlPlanMouseState {
public:
    virtual int GetMouseState() = 0;
    virtual void SetMouseState(int state) = 0;
    virtual double GetMeasuredLength() = 0;
    virtual void SetMeasuredLength(double length) = 0;

protected:
    ~IPlPlanMouseState() = default;
};

// Installs the core's holder (not owned; it must outlive its use). Null goes back to the
// built-in record, which starts idle with no measurement.
void SetPlanMouseState(IPlPlanMouseState* holder);
// The installed holder, or the built-in record; never null. User-interface thread only.
IPlPlanMouseState* CurrentPlanMouseState();
