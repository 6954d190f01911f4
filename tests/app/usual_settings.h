#pragma once
// The settings of a program that ran before, for the window tests and the benchmarks: a
// start with them asks nothing (no first-run steps, no language or country question, no
// drawing-speed test, versions checked today), in a window that keeps its size.

#include <QDate>

#include "foundation/options.h"

namespace apptest {

// Today's day number as the program counts days (since 30 December 1899).
inline int TodayDayNumber()
{
    return static_cast<int>(QDate::currentDate().toJulianDay() - QDate(1899, 12, 30).toJulianDay());
}

inline CPlOptions UsualSettings()
{
    CPlOptions settings;
    settings.Language = 0x409;
    settings.Country = u"US";
    settings.LastVersion = 740;
    settings.AutoCheckNewVersionLast = TodayDayNumber();
    // The window keeps the size it is given, so that the tests know where the plan lies;
    // the tests of the window's own sizing turn it on.
    settings.Autosize = false;
    return settings;
}

}  // namespace apptest
