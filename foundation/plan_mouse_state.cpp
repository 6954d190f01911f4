#include "foundation/plan_mouse_state.h"

namespace {

class CPlPlanMouseRecord final : public IPlPlanMouseState {
public:
    int GetMouseState() override { return m_state; }
    void SetMouseState(int state) override { m_state = state; }
    double GetMeasuredLength() override { return m_length; }
    void SetMeasuredLength(double length) override { m_length = length; }

private:
    int m_state = kPlMouseStateIdle;
    double m_length = kPlNoMeasurement;
};

IPlPlanMouseState* g_holder = nullptr;

}  // namespace

void SetPlanMouseState(IPlPlanMouseState* holder)
{
    g_holder = holder;
}

IPlPlanMouseState* CurrentPlanMouseState()
{
    if (g_holder != nullptr)
        return g_holder;
    static CPlPlanMouseRecord record;
    return &record;
}
