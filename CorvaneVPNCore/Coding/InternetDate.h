#pragma once

#include <QDateTime>
#include <QLatin1StringView>
#include <QString>

#include <optional>

namespace corvane::coding {

// RFC 3339 internet date-times ("2026-03-05T14:30:15Z", "2026-03-05T14:30:15.250+01:00").
namespace InternetDate {

// The instant a text names; seconds and a zone are required, a fraction of a second is optional
// (kept to the millisecond). Absent for any other text.
std::optional<QDateTime> parse(QStringView text);
std::optional<QDateTime> parse(QLatin1StringView text);
// Only the whole-second UTC form that format(date, false) writes ("2026-03-05T14:30:15Z").
std::optional<QDateTime> parseWholeSeconds(QStringView text);
std::optional<QDateTime> parseWholeSeconds(QLatin1StringView text);
// The instant in UTC with "Z", with milliseconds ("…:15.250Z") or whole seconds ("…:15Z").
QString format(const QDateTime& date, bool fractionalSeconds);

} // namespace InternetDate

// The service API's date coding: writes with fractional seconds, reads with or without them.
class FlexibleISO8601Transcoder {
public:
    QString encode(const QDateTime& date) const;
    // Throws DecodingError (corrupted data, "Expected an RFC 3339 date, got …") for other text.
    QDateTime decode(const QString& text) const;
};

} // namespace corvane::coding
