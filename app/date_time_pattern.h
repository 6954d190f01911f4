#pragma once
// The date and time pattern language the portable code asks in (a label's date is "ddddd",
// its time "t"), written out with the names, formats and separators of a Qt locale.

#include <QDateTime>
#include <QLocale>
#include <QString>

// Specifiers, case ignored:
//   c       the short date, then a space and the long time unless it is exactly midnight
//   d, dd   the day without, with a leading zero; ddd, dddd the short, long day name;
//           ddddd the short date, dddddd the long date
//   m, mm   the month without, with a leading zero (the minute right after an h);
//           mmm, mmmm the short, long month name
//   yy      the year in two digits; yyyy in four
//   h, hh   the hour without, with a leading zero; on the 12-hour clock when am/pm, a/p
//           or ampm follows later in the pattern
//   n, nn   the minute; s, ss the second; z, zzz the millisecond
//   t, tt   the short, long time
//   am/pm, a/p   "am"/"pm", "a"/"p" in the pattern's own letter case; ampm the locale's texts
//   /, :    the locale's date, time separator
//   "..." and '...' stand as they are, as does any other character.
QString FormatDateTimePattern(const QString& pattern, const QDateTime& when, const QLocale& locale);
