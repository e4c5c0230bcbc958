#pragma once

#include "Coding/RawValue.h"

#include "HTTP/HeaderFields.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

namespace corvane::api {

// The content types that the service's documented responses use.
enum class NamedContentType { json, pdf, applicationProblemJson };

} // namespace corvane::api

namespace corvane {
template <>
inline constexpr auto enumCases<api::NamedContentType> = std::to_array<EnumCase<api::NamedContentType>>({
    {api::NamedContentType::json, "application/json"},
    {api::NamedContentType::pdf, "application/pdf"},
    {api::NamedContentType::applicationProblemJson, "application/problem+json"},
});
} // namespace corvane

namespace corvane::api {

// An operation's acceptable content types: its named cases in declaration order, and `other`
// carrying any text. Values are equal when their raw values are, so `other("application/json")`
// equals `json()`.
template <NamedContentType... Named> class AcceptableContentType {
public:
    static AcceptableContentType json() requires(((Named == NamedContentType::json) || ...)) {
        return AcceptableContentType(NamedContentType::json);
    }
    static AcceptableContentType pdf() requires(((Named == NamedContentType::pdf) || ...)) {
        return AcceptableContentType(NamedContentType::pdf);
    }
    static AcceptableContentType
    applicationProblemJson() requires(((Named == NamedContentType::applicationProblemJson) || ...)) {
        return AcceptableContentType(NamedContentType::applicationProblemJson);
    }
    static AcceptableContentType other(QString text) { return AcceptableContentType(std::move(text)); }

    // The named case whose raw value is the lower-cased text, else `other` with the text as given.
    static AcceptableContentType fromRawValue(const QString& text) {
        const QString lowered = text.toLower();
        for (NamedContentType named : {Named...})
            if (corvane::rawValue(named) == lowered)
                return AcceptableContentType(named);
        return other(text);
    }

    // The named cases, in declaration order; never `other`.
    static QList<AcceptableContentType> allCases() { return {AcceptableContentType(Named)...}; }

    QString rawValue() const {
        if (const auto* named = std::get_if<NamedContentType>(&m_value))
            return corvane::rawValue(*named);
        return std::get<QString>(m_value);
    }
    // The case, absent for `other`.
    std::optional<NamedContentType> namedCase() const {
        if (const auto* named = std::get_if<NamedContentType>(&m_value))
            return *named;
        return std::nullopt;
    }

    friend bool operator==(const AcceptableContentType& a, const AcceptableContentType& b) {
        return a.rawValue() == b.rawValue();
    }
    friend size_t qHash(const AcceptableContentType& value, size_t seed = 0) {
        return qHash(value.rawValue(), seed);
    }

private:
    explicit AcceptableContentType(NamedContentType named) : m_value(named) {}
    explicit AcceptableContentType(QString text) : m_value(std::move(text)) {}

    std::variant<NamedContentType, QString> m_value;
};

// The three shapes that the service's operations have.
using JsonContentTypes =
    AcceptableContentType<NamedContentType::json, NamedContentType::applicationProblemJson>;
using ProblemOnlyContentTypes = AcceptableContentType<NamedContentType::applicationProblemJson>;
using PdfContentTypes =
    AcceptableContentType<NamedContentType::pdf, NamedContentType::applicationProblemJson>;

// A quality from 0 to 1 in thousandths.
class QualityValue {
public:
    constexpr QualityValue() = default;
    // Rounded to thousandths and held within 0 and 1.
    QualityValue(double value) : m_thousandths(quint16(std::lround(std::clamp(value, 0.0, 1.0) * 1000))) {}
    static constexpr QualityValue fromThousandths(quint16 thousandths) {
        QualityValue quality;
        quality.m_thousandths = std::min<quint16>(thousandths, 1000);
        return quality;
    }

    constexpr quint16 thousandths() const { return m_thousandths; }
    constexpr bool isDefault() const { return m_thousandths == 1000; }
    // With exactly three decimals: "0.500".
    QString text() const;

    friend constexpr bool operator==(QualityValue, QualityValue) = default;

private:
    quint16 m_thousandths = 1000;
};

template <typename ContentType> struct AcceptHeaderContentType {
    ContentType contentType;
    QualityValue quality = {};

    // The raw value, followed by "; q=" and the quality unless it is 1.
    QString text() const {
        const QString raw = contentType.rawValue();
        return quality.isDefault() ? raw : raw + QStringLiteral("; q=") + quality.text();
    }

    friend bool operator==(const AcceptHeaderContentType&, const AcceptHeaderContentType&) = default;
};

template <typename ContentType> using AcceptList = QList<AcceptHeaderContentType<ContentType>>;

// Every named case with quality 1, in declaration order: what the facade sends.
template <typename ContentType> AcceptList<ContentType> defaultAccept() {
    AcceptList<ContentType> list;
    for (const ContentType& contentType : ContentType::allCases())
        list.append({contentType, {}});
    return list;
}

// The value of the "Accept" header: the entries joined by ", ".
template <typename ContentType> QString acceptHeaderValue(const AcceptList<ContentType>& list) {
    QStringList entries;
    for (const auto& entry : list)
        entries.append(entry.text());
    return entries.join(QStringLiteral(", "));
}

// A "type/subtype; name=value …" text.
struct MediaType {
    QString type;
    QString subtype;
    QList<std::pair<QString, QString>> parameters;

    // Absent when the text isn't a type and a subtype separated by "/" with optional
    // parameters, each after ";" as a name, "=" and a value.
    static std::optional<MediaType> parse(QStringView text);
    // "*/*" or "type/*".
    bool isWildcard() const { return subtype == QLatin1String("*"); }
};

// Checks a response's "Content-Type" against the one content type documented for its status:
// missing, unreadable or a wildcard counts as the documented one; otherwise type and subtype
// must match without regard to case, parameters aside. Throws UnexpectedContentTypeError.
void checkContentType(const platform::http::HeaderFields& headerFields, const QString& expected);

} // namespace corvane::api
