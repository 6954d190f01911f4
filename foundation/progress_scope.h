#pragma once
// Progress of long work, shown through the platform services. The outermost scope begins
// the indication and ends it; a scope made inside another covers a share of the outer
// one's range, so that the steps of one piece of work (unpacking a package, reading its
// project text, preparing the plan) fill one bar. Only on the user-interface thread.

#include <cstdint>

#include "foundation/string_w.h"

class CPlProgressScope {
public:
    // The whole of the work, with what it does; inside another scope, the rest of its range.
    explicit CPlProgressScope(const CPlStringW& text);
    // The share from .. to (0 to 1) of the current scope's range; outside every scope it
    // shows nothing.
    CPlProgressScope(double from, double to);
    ~CPlProgressScope();

    CPlProgressScope(const CPlProgressScope&) = delete;
    CPlProgressScope& operator=(const CPlProgressScope&) = delete;

    // The share of this scope's work done (0 to 1). Only steps of a few thousandths of the
    // bar reach the platform services.
    void Report(double done);
    // Reports done of total units to the innermost scope, if there is one (the readers of
    // long files call it as they go).
    static void ReportCurrent(uint64_t done, uint64_t total);

private:
    void Enter();

    CPlProgressScope* m_outer = nullptr;
    double m_from = 0.0;
    double m_to = 1.0;
    bool m_outermost = false;
    bool m_idle = false;
};
