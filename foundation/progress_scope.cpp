#include "foundation/progress_scope.h"

#include <algorithm>

#include "foundation/app_helper.h"

namespace {

CPlProgressScope* g_innermost = nullptr;
// The share of the bar last passed on, and the step below which nothing is passed on.
double g_shown = 0.0;
constexpr double kStep = 0.002;

}  // namespace

CPlProgressScope::CPlProgressScope(const CPlStringW& text)
{
    if (g_innermost != nullptr) {
        m_from = g_innermost->m_from;
        m_to = g_innermost->m_to;
    }
    Enter();
    if (m_outermost) {
        g_shown = 0.0;
        CurrentAppHelper()->BeginProgress(text);
    }
}

CPlProgressScope::CPlProgressScope(double from, double to)
{
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, from, 1.0);
    // Without an outer scope nobody asked for progress: the scope is idle.
    if (g_innermost == nullptr) {
        m_idle = true;
        return;
    }
    const double span = g_innermost->m_to - g_innermost->m_from;
    m_from = g_innermost->m_from + from * span;
    m_to = g_innermost->m_from + to * span;
    Enter();
}

void CPlProgressScope::Enter()
{
    m_outer = g_innermost;
    m_outermost = m_outer == nullptr;
    g_innermost = this;
}

CPlProgressScope::~CPlProgressScope()
{
    if (m_idle)
        return;
    Report(1.0);
    g_innermost = m_outer;
    if (m_outermost)
        CurrentAppHelper()->EndProgress();
}

void CPlProgressScope::Report(double done)
{
    if (m_idle)
        return;
    if (!(done >= 0.0))
        done = 0.0;
    const double bar = m_from + std::min(done, 1.0) * (m_to - m_from);
    // The bar never runs back, and small steps wait for the next larger one.
    if (bar < g_shown + kStep && !(bar >= 1.0 && g_shown < 1.0))
        return;
    g_shown = bar;
    CurrentAppHelper()->ShowProgress(bar);
}

void CPlProgressScope::ReportCurrent(uint64_t done, uint64_t total)
{
    if (g_innermost != nullptr && total > 0)
        g_innermost->Report(static_cast<double>(done) / static_cast<double>(total));
}
