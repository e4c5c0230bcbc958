/*
 * Converts between RFC 3339 text and UTC instants. The public overloads for UTF-16 and Latin-1
 * text share one template parser, which checks the fixed positions, then the fraction and the
 * zone, then the ranges, and only then computes milliseconds since 1970. Unusable text travels as
 * an empty optional up to the transcoder's decode(), which turns it into an exception.
 */
#include "Coding/InternetDate.h"

#include "Coding/CodingErrors.h"

namespace corvane::coding {

namespace {

template <typename View> char16_t at(View text, qsizetype i) {
    return char16_t(text[i].unicode());
}

// Accepts exactly count ASCII digits and writes out only on success, so a caller must test the
// result before using the number.
template <typename View> bool digits(View text, qsizetype from, qsizetype count, int& out) {
    if (from + count > text.size())
        return false;
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = at(text, i);
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    out = value;
    return true;
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar from year 1 on (QDate's), by the
// count of whole 400-year eras and the day within one.
qint64 daysSinceEpoch(int year, int month, int day) {
    // Years start in March here, which puts a leap day at the very end of its year; January and
    // February count to the year before.
    const int y = month <= 2 ? year - 1 : year;
    // The parser admits years from 1 on, so y is never negative and plain division rounds down.
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    // Gives 0 for 1 March and (153 + 2) / 5 = 31 for 1 April.
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days. For 1970-01-01 era is 4 and dayOfEra 135080, so 584388 + 135080 -
    // 719468 = 0.
    return qint64(era) * 146097 + dayOfEra - 719468;
}

// yyyy-MM-ddTHH:mm:ss[.f+](Z|±hh:mm). The instant is counted out rather than made through a date, a time
// and an offset and converted to UTC: the same instant, at a fraction of the cost.
template <typename View> std::optional<QDateTime> parseText(View text) {
    int year, month, day, hour, minute, second;
    // The length test must come first because at() needs an index inside the text; 20 is the 19
    // fixed characters plus "Z".
    if (text.size() < 20 || !digits(text, 0, 4, year) || at(text, 4) != u'-' || !digits(text, 5, 2, month) ||
        at(text, 7) != u'-' || !digits(text, 8, 2, day) || (at(text, 10) != u'T' && at(text, 10) != u't') ||
        !digits(text, 11, 2, hour) || at(text, 13) != u':' || !digits(text, 14, 2, minute) ||
        at(text, 16) != u':' || !digits(text, 17, 2, second))
        return std::nullopt;

    qsizetype i = 19;
    int millis = 0;
    if (i < text.size() && at(text, i) == u'.') {
        ++i;
        const qsizetype start = i;
        // Worth of the next digit in milliseconds: ".25" adds 200 and 50. From the fourth digit on
        // it is 0, so further digits are cut off, not rounded.
        int scale = 100;
        while (i < text.size() && at(text, i) >= u'0' && at(text, i) <= u'9') {
            millis += (at(text, i) - u'0') * scale;
            scale /= 10;
            ++i;
        }
        if (i == start)
            return std::nullopt;
    }

    int offsetSeconds = 0;
    if (i < text.size() && (at(text, i) == u'Z' || at(text, i) == u'z')) {
        ++i;
    } else if (i < text.size() && (at(text, i) == u'+' || at(text, i) == u'-')) {
        int oh, om;
        // digits() checks its own bounds but at() does not, hence the separate test of i + 3.
        if (!digits(text, i + 1, 2, oh) || i + 3 >= text.size() || at(text, i + 3) != u':' ||
            !digits(text, i + 4, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        // "+01:00" gives 3600, subtracted later because that local time is ahead of UTC.
        offsetSeconds = (oh * 3600 + om * 60) * (at(text, i) == u'-' ? -1 : 1);
        i += 6;
    } else {
        return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;

    // The dates and times QDate and QTime take: no year 0, no leap second.
    static constexpr int daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be proved in range before it indexes daysInMonth.
    if (year < 1 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth[month - 1] + (month == 2 && isLeapYear(year)) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    const qint64 seconds =
        daysSinceEpoch(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + millis, Qt::UTC);
}

template <typename View> std::optional<QDateTime> parseWholeSecondsText(View text) {
    // The fixed length leaves no room for a fraction or an offset, and the two letters are tested
    // because parseText() also takes them in lower case.
    if (text.size() != 20 || at(text, 10) != u'T' || at(text, 19) != u'Z')
        return std::nullopt;
    return parseText(text);
}

} // namespace

std::optional<QDateTime> InternetDate::parse(QStringView text) {
    return parseText(text);
}

std::optional<QDateTime> InternetDate::parse(QLatin1StringView text) {
    return parseText(text);
}

std::optional<QDateTime> InternetDate::parseWholeSeconds(QStringView text) {
    return parseWholeSecondsText(text);
}

std::optional<QDateTime> InternetDate::parseWholeSeconds(QLatin1StringView text) {
    return parseWholeSecondsText(text);
}

QString InternetDate::format(const QDateTime& date, bool fractionalSeconds) {
    // The quoted Z in the patterns is literal text, so the date has to be in UTC before it is
    // formatted.
    const QDateTime utc = date.toUTC();
    return utc.toString(fractionalSeconds ? QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")
                                          : QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

QString FlexibleISO8601Transcoder::encode(const QDateTime& date) const {
    return InternetDate::format(date, true);
}

QDateTime FlexibleISO8601Transcoder::decode(const QString& text) const {
    if (auto date = InternetDate::parse(text))
        return *date;
    throw DecodingError(DecodingError::Kind::dataCorrupted, {},
                        QStringLiteral("Expected an RFC 3339 date, got ") + text);
}

} // namespace corvane::coding
