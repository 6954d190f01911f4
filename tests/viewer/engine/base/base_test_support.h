// Helpers the engine's base tests share.
#pragma once

#include <string>

// The message of the E that the action throws; "(no exception)" when it throws none.
template <class E, class F> std::string MessageOf(F action)
{
    try {
        action();
    } catch (const E& e) {
        return e.Message();
    }
    return "(no exception)";
}
