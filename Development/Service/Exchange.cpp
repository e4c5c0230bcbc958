/*
 * Names the problem type for an HTTP status and builds the JSON reply that reports a problem to
 * the client.
 */
#include "Exchange.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace corvane::development {

QString problemTypeFor(int status) {
    switch (status) {
    case 400:
        return QStringLiteral("validation_error");
    case 401:
        return QStringLiteral("unauthorized");
    case 402:
        return QStringLiteral("plan_expired");
    case 403:
        return QStringLiteral("forbidden");
    case 404:
        return QStringLiteral("not_found");
    case 409:
        return QStringLiteral("conflict");
    case 429:
        return QStringLiteral("rate_limited");
    case 501:
        return QStringLiteral("not_implemented");
    case 503:
        return QStringLiteral("service_busy");
    // Any status not listed, such as 500 or 422, ends up here.
    default:
        return QStringLiteral("internal_error");
    }
}

// The type is taken as given and not compared with the status.
Reply problemReply(int status, const QString& type, const QString& title) {
    const QJsonObject body{
        {QStringLiteral("type"), type}, {QStringLiteral("title"), title}, {QStringLiteral("status"), status}};
    // The same status goes into the body and onto the reply, so the two agree.
    return {status, "application/problem+json", QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

} // namespace corvane::development
