/*
 * Turns pairs of connection states into notices and posts them. message() picks the wording from
 * the old and new state and also keeps the time of the last drop, so it changes the notifier and
 * isn't a mere lookup. post() then hands a chosen message to the centre as a separate step.
 */
#include "ConnectionNotifier.h"

#include "NotificationCenter.h"
#include "PushPayload.h"

#include "Problems/FailureReason.h"
#include "UserNotifications/UserNotificationCenter.h"

namespace corvane {

ConnectionNotifier::ConnectionNotifier(IsAppActive isAppActive)
    : ConnectionNotifier(std::move(isAppActive), userNotificationCenter()) {}

// Keeps plain pointers to the centre and the clock, so both must outlive the notifier.
ConnectionNotifier::ConnectionNotifier(IsAppActive isAppActive, platform::UserNotificationCenter* center,
                                       Clock& clock)
    : m_isAppActive(std::move(isAppActive)), m_center(center), m_clock(&clock) {}

std::optional<ConnectionNotifier::Message> ConnectionNotifier::message(const ConnectionState& from,
                                                                       const ConnectionState& to,
                                                                       const std::optional<QString>& place) {
    using S = ConnectionState;
    const QString through = place ? QStringLiteral(" through ") + *place : QString();
    if (const auto* failed = to.as<S::Failed>()) {
        // A failure is announced only when a connection was up or being made; from any other state
        // it stays silent.
        if (from.is<S::Connecting>() || from.is<S::Connected>() || from.is<S::Reconnecting>())
            return Message{QStringLiteral("VPN not connected"), title(failed->reason)};
        return std::nullopt;
    }
    if (from.is<S::Connecting>() && to.is<S::Connected>()) {
        // Only this notice is held back while the application is active; failures, drops and
        // reconnections are returned regardless. An empty callback counts as not active.
        if (m_isAppActive && m_isAppActive())
            return std::nullopt;
        return Message{QStringLiteral("Connected"),
                       QStringLiteral("You're protected") + through + QLatin1Char('.')};
    }
    if (from.is<S::Connected>() && to.is<S::Reconnecting>()) {
        // The drop time is taken here and cleared once the connection is back, so droppedSince()
        // has a value throughout an ordinary reconnection.
        m_droppedSince = m_clock->now();
        return Message{QStringLiteral("Connection dropped"),
                       QStringLiteral("Reconnecting") + through +
                           QStringLiteral(". Your traffic waits until it's back.")};
    }
    if (from.is<S::Reconnecting>() && to.is<S::Connected>()) {
        m_droppedSince.reset();
        return Message{QStringLiteral("Reconnected"),
                       QStringLiteral("You're protected again") + through + QLatin1Char('.')};
    }
    return std::nullopt;
}

QCoro::Task<bool> ConnectionNotifier::requestAuthorization() {
    if (!m_center)
        co_return false;
    co_return co_await m_center->requestAuthorization();
}

void ConnectionNotifier::post(const Message& message) {
    // A click on the notice opens the connect page.
    const QVariantMap userInfo{{QString::fromLatin1(push::kLink), QString::fromLatin1(kLink)}};
    // The fixed identifier makes each notice take the place of the previous one.
    if (m_center)
        m_center->add({QString::fromLatin1(kRequestIdentifier), message.title, message.body, userInfo});
}

} // namespace corvane
