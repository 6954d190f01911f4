#include "app/date_time_pattern.h"

#include <algorithm>

namespace {

// The first character of a Qt format that is neither a field letter, a quote nor a space:
// the separator the locale writes between the fields.
QChar FieldSeparatorOf(const QString& format, QChar fallback)
{
    for (QChar c : format) {
        if (!c.isLetter() && c != u'\'' && !c.isSpace())
            return c;
    }
    return fallback;
}

// The locale's long time without the time zone that Qt's long format adds.
QString LongTimeFormatOf(const QLocale& locale)
{
    QString format;
    bool quoted = false;
    for (QChar c : locale.timeFormat(QLocale::LongFormat)) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        format += c;
    }
    return format.trimmed();
}

QString ZeroPadded(int value, qsizetype digits)
{
    return QString::number(value).rightJustified(digits, u'0');
}

bool WordAt(const QString& pattern, qsizetype at, QLatin1String word)
{
    return QStringView(pattern).mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Whether am/pm, a/p or ampm follows outside quotes: the hours before it count to 12.
bool TwelveHourClockFrom(const QString& pattern, qsizetype from)
{
    QChar quote;
    for (qsizetype i = from; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (WordAt(pattern, i, QLatin1String("am/pm")) || WordAt(pattern, i, QLatin1String("a/p"))
                   || WordAt(pattern, i, QLatin1String("ampm"))) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString FormatDateTimePattern(const QString& pattern, const QDateTime& when, const QLocale& locale)
{
    const QDate date = when.date();
    const QTime time = when.time();
    const bool morning = time.hour() < 12;
    QString out;
    QChar lastField;  // in capitals: an m right after an h is the minute
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype close = pattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            out += QStringView(pattern).mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == u'/' || c == u':') {
            out += c == u'/' ? FieldSeparatorOf(locale.dateFormat(QLocale::ShortFormat), u'/')
                             : FieldSeparatorOf(locale.timeFormat(QLocale::ShortFormat), u':');
            ++i;
            continue;
        }
        if (c.unicode() > 0x7F || !c.isLetter()) {
            out += c;
            ++i;
            continue;
        }
        QChar field = c.toUpper();
        if (field == u'A') {
            lastField = field;
            if (WordAt(pattern, i, QLatin1String("am/pm"))) {
                out += pattern.mid(morning ? i : i + 3, 2);
                i += 5;
            } else if (WordAt(pattern, i, QLatin1String("a/p"))) {
                out += pattern.mid(morning ? i : i + 2, 1);
                i += 3;
            } else if (WordAt(pattern, i, QLatin1String("ampm"))) {
                out += morning ? locale.amText() : locale.pmText();
                i += 4;
            } else {
                out += c;
                ++i;
            }
            continue;
        }
        if (field == u'C') {
            lastField = field;
            out += locale.toString(date, QLocale::ShortFormat);
            if (time != QTime(0, 0))
                out += u' ' + locale.toString(time, LongTimeFormatOf(locale));
            ++i;
            continue;
        }
        qsizetype count = 1;
        while (i + count < pattern.size() && pattern[i + count].toUpper() == field)
            ++count;
        if (field == u'M' && lastField == u'H')
            field = u'N';
        lastField = field;
        const qsizetype twoAtMost = std::min<qsizetype>(count, 2);
        switch (field.unicode()) {
        case u'D':
            if (count <= 2)
                out += ZeroPadded(date.day(), count);
            else if (count <= 4)
                out += locale.dayName(date.dayOfWeek(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            else
                out += locale.toString(date, count == 5 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case u'M':
            if (count <= 2)
                out += ZeroPadded(date.month(), count);
            else
                out += locale.monthName(date.month(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case u'Y': out += count <= 2 ? ZeroPadded(date.year() % 100, 2) : ZeroPadded(date.year(), 4); break;
        case u'H': {
            int hour = time.hour();
            if (TwelveHourClockFrom(pattern, i + count))
                hour = hour % 12 == 0 ? 12 : hour % 12;
            out += ZeroPadded(hour, twoAtMost);
            break;
        }
        case u'N': out += ZeroPadded(time.minute(), twoAtMost); break;
        case u'S': out += ZeroPadded(time.second(), twoAtMost); break;
        case u'Z': out += ZeroPadded(time.msec(), count < 3 ? 1 : 3); break;
        case u'T':
            out += count == 1 ? locale.toString(time, QLocale::ShortFormat)
                              : locale.toString(time, LongTimeFormatOf(locale));
            break;
        default: out += QStringView(pattern).mid(i, count); break;
        }
        i += count;
    }
    return out;
}
