#include "Coding/InternetDate.h"

#include "Coding/CodingErrors.h"

namespace corvane::coding {

namespace {

bool digits(QStringView text, qsizetype from, qsizetype count, int& out) {
    if (from + count > text.size())
        return false;
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    out = value;
    return true;
}

} // namespace

std::optional<QDateTime> InternetDate::parse(QStringView text) {
    // yyyy-MM-ddTHH:mm:ss[.f+](Z|±hh:mm)
    int year, month, day, hour, minute, second;
    if (text.size() < 20 || !digits(text, 0, 4, year) || text[4] != QLatin1Char('-') ||
        !digits(text, 5, 2, month) || text[7] != QLatin1Char('-') || !digits(text, 8, 2, day) ||
        (text[10] != QLatin1Char('T') && text[10] != QLatin1Char('t')) || !digits(text, 11, 2, hour) ||
        text[13] != QLatin1Char(':') || !digits(text, 14, 2, minute) || text[16] != QLatin1Char(':') ||
        !digits(text, 17, 2, second))
        return std::nullopt;

    qsizetype i = 19;
    int millis = 0;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        const qsizetype start = i;
        int scale = 100;
        while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
            millis += (text[i].unicode() - '0') * scale;
            scale /= 10;
            ++i;
        }
        if (i == start)
            return std::nullopt;
    }

    int offsetSeconds = 0;
    if (i < text.size() && (text[i] == QLatin1Char('Z') || text[i] == QLatin1Char('z'))) {
        ++i;
    } else if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        int oh, om;
        if (!digits(text, i + 1, 2, oh) || i + 3 >= text.size() || text[i + 3] != QLatin1Char(':') ||
            !digits(text, i + 4, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        offsetSeconds = (oh * 3600 + om * 60) * (text[i] == QLatin1Char('-') ? -1 : 1);
        i += 6;
    } else {
        return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;

    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millis);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds).toUTC();
}

std::optional<QDateTime> InternetDate::parseWholeSeconds(QStringView text) {
    if (text.size() != 20 || text[10] != QLatin1Char('T') || text[19] != QLatin1Char('Z'))
        return std::nullopt;
    return parse(text);
}

QString InternetDate::format(const QDateTime& date, bool fractionalSeconds) {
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
