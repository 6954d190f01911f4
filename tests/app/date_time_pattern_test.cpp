// The date and time pattern language of the labels' date and time, in the user's locale.

#include <gtest/gtest.h>

#include "app/date_time_pattern.h"

namespace {

// A Wednesday afternoon, with seconds and milliseconds of one digit.
const QDateTime kAfternoon(QDate(2026, 3, 4), QTime(17, 5, 9, 7));

TEST(DateTimePattern, SpecifiersInTheLocalesOwnWords)
{
    const struct {
        const char* locale;
        const char16_t* pattern;
        const char16_t* text;
    } rows[] = {
        // The label's date and time: the locale's short date and short time.
        {"de_DE", u"ddddd", u"04.03.26"},
        {"de_DE", u"t", u"17:05"},
        {"en_US", u"ddddd", u"3/4/26"},
        {"en_US", u"t", u"5:05 PM"},
        {"de_DE", u"tt", u"17:05:09"},
        {"de_DE", u"dddddd", u"Mittwoch, 4. März 2026"},
        {"de_DE", u"c", u"04.03.26 17:05:09"},
        // Numbers with and without leading zeros; the separators are the locale's.
        {"de_DE", u"d/m/yy", u"4.3.26"},
        {"en_US", u"dd/mm/yyyy", u"04/03/2026"},
        {"de_DE", u"yyyy-mm-dd hh:nn:ss.zzz", u"2026-03-04 17:05:09.007"},
        {"de_DE", u"h:n:s z", u"17:5:9 7"},
        {"de_DE", u"YYYY MMMM DDDD", u"2026 März Mittwoch"},
        // An m right after an h (spaces and separators between) is the minute.
        {"de_DE", u"hh:mm", u"17:05"},
        {"de_DE", u"h mm", u"17 05"},
        {"de_DE", u"mm hh", u"03 17"},
        // Names of days and months.
        {"en_US", u"ddd, mmm d", u"Wed, Mar 4"},
        {"en_US", u"dddd d mmmm", u"Wednesday 4 March"},
        // The 12-hour clock when an am/pm specifier follows, in the pattern's letter case.
        {"en_US", u"h:nn am/pm", u"5:05 pm"},
        {"en_US", u"hh:nn AM/PM", u"05:05 PM"},
        {"en_US", u"h A/P", u"5 P"},
        {"en_US", u"h ampm", u"5 PM"},
        {"en_US", u"am/pm h", u"pm 17"},
        // Quoted text and other characters stand as they are; so does an unclosed quote.
        {"de_DE", u"'hh' \"mm\" hh", u"hh mm 17"},
        {"de_DE", u"'Uhr: hh", u"Uhr: hh"},
        {"de_DE", u"x q-#", u"x q-#"},
        {"de_DE", u"", u""},
    };
    for (const auto& row : rows) {
        const QString text = FormatDateTimePattern(QString::fromUtf16(row.pattern), kAfternoon,
                                                   QLocale(QString::fromLatin1(row.locale)));
        EXPECT_EQ(text.toStdString(), QString::fromUtf16(row.text).toStdString())
            << row.locale << " \"" << QString::fromUtf16(row.pattern).toStdString() << "\"";
    }
}

TEST(DateTimePattern, MidnightLeavesTheTimeOutOfTheWholeDate)
{
    const QLocale german(QStringLiteral("de_DE"));
    const QDate day(2026, 3, 4);
    EXPECT_EQ(FormatDateTimePattern(QStringLiteral("c"), QDateTime(day, QTime(0, 0)), german),
              QStringLiteral("04.03.26"));
    EXPECT_EQ(FormatDateTimePattern(QStringLiteral("c"), QDateTime(day, QTime(0, 0, 1)), german),
              QStringLiteral("04.03.26 00:00:01"));
    EXPECT_EQ(FormatDateTimePattern(QStringLiteral("h am/pm"), QDateTime(day, QTime(0, 30)), german),
              QStringLiteral("12 am"));
}

}  // namespace
