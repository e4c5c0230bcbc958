#pragma once

#include "Coding/Json.h"

#include <QHash>
#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace corvane {

// A failed call to the service API, as its problem document ("application/problem+json"): `type`
// is a short code word such as "plan_expired", not an address. Thrown and caught as an error.
struct APIProblem : std::exception {
    APIProblem(QString type, QString title, qint64 status, std::optional<QString> detail = std::nullopt,
               std::optional<QString> instance = std::nullopt,
               std::optional<QHash<QString, QString>> errors = std::nullopt,
               std::optional<qint64> estimatedSeconds = std::nullopt,
               std::optional<QString> link = std::nullopt);

    QString type;
    QString title;
    qint64 status;
    std::optional<QString> detail;
    std::optional<QString> instance;
    // Messages by field name.
    std::optional<QHash<QString, QString>> errors;
    // How long the condition is expected to last, in seconds.
    std::optional<qint64> estimatedSeconds;
    std::optional<QString> link;

    // Code words are compared exactly, case included.
    bool isUnauthorized() const { return status == 401 || type == QLatin1String("unauthorized"); }
    bool isLocationStarting() const { return type == QLatin1String("location_starting"); }
    bool isStepUpRequired() const { return type == QLatin1String("step_up_required"); }
    bool isAdFilterNotIncluded() const { return type == QLatin1String("ad_filter_not_included"); }
    bool isRateLimited() const { return status == 429 || type == QLatin1String("rate_limited"); }

    bool operator==(const APIProblem& other) const;
    // Names the type only; the status may be overwritten after construction.
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    std::string m_what;
};

size_t qHash(const APIProblem& problem, size_t seed = 0);

} // namespace corvane

// "type", "title" and "status" are required; "errors" is read by readProblemErrors.
template <> struct corvane::coding::JsonCoder<corvane::APIProblem> {
    static corvane::APIProblem decode(const QJsonValue& value, const DecodeContext& context);
    static QJsonValue encode(const corvane::APIProblem& value, const EncodeContext& context);
};
