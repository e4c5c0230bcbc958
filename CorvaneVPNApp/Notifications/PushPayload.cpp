/*
 * Reads the few text entries the application acts on out of a notification's user info. reduced
 * comes first, and the other payload functions look up their keys in its result, so a value of
 * another type looks to them like a missing entry.
 */
#include "PushPayload.h"

#include "Bundle/Bundle.h"

namespace corvane::push {

PushPayload reduced(const QVariantMap& userInfo) {
    PushPayload payload;
    for (auto it = userInfo.constBegin(); it != userInfo.constEnd(); ++it)
        if (it.value().typeId() == QMetaType::QString)
            payload.insert(it.key(), it.value().toString());
    return payload;
}

bool isCheckPlacement(const PushPayload& payload) {
    const auto action = payload.constFind(QLatin1String(kAction));
    return action != payload.constEnd() && *action == QLatin1String(kCheckPlacement);
}

std::optional<std::optional<NotificationDestination>> linkDestination(const PushPayload& payload,
                                                                      const QUrl& dashboard) {
    const auto link = payload.constFind(QLatin1String(kLink));
    if (link == payload.constEnd() || link->isEmpty())
        return std::nullopt;
    // Strict parsing refuses a malformed link instead of repairing it, so it counts as no link at
    // all.
    if (!QUrl(*link, QUrl::StrictMode).isValid())
        return std::nullopt;
    return NotificationDestination::fromLink(*link, dashboard);
}

bool apnsIsSandbox(const platform::Bundle& bundle) {
    return bundle.string(QStringLiteral("CorvaneVPNAPNSEnvironment")) == QStringLiteral("development");
}

} // namespace corvane::push
