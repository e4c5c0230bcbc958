#pragma once

#include "Connection/ConnectionState.h"
#include "Support/Clock.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace corvane::platform {
class UserNotificationCenter;
}

namespace corvane {

// Decides which changes of the connection the person hears about while the application is not in
// front, words them, and posts them as the one "connection" notification. Also remembers whether
// notification permission was asked for in this run, so that it is asked at most once.
class ConnectionNotifier {
public:
    using IsAppActive = std::function<bool()>;

    static constexpr const char* kRequestIdentifier = "connection";
    // Where a click on the notice leads.
    static constexpr const char* kLink = "corvanevpn://connect";

    // Posts through userNotificationCenter().
    explicit ConnectionNotifier(IsAppActive isAppActive);
    // Posts through `center` (none: nothing is asked or posted) and reads the time from `clock`.
    ConnectionNotifier(IsAppActive isAppActive, platform::UserNotificationCenter* center,
                       Clock& clock = systemClock());

    struct Message {
        QString title;
        QString body;
        bool operator==(const Message&) const = default;
    };

    // The notice for a change from one state to another, naming the place when one is given;
    // nothing for a change the person needn't hear about. Records when the connection dropped.
    std::optional<Message> message(const ConnectionState& from, const ConnectionState& to,
                                   const std::optional<QString>& place = std::nullopt);
    // Asks for alert and sound permission; false without a centre or when refused.
    QCoro::Task<bool> requestAuthorization();
    // Shows the notice at once, replacing the one shown before; nothing without a centre.
    void post(const Message& message);

    bool asked() const { return m_asked; }
    void setAsked(bool asked) { m_asked = asked; }
    std::optional<QDateTime> droppedSince() const { return m_droppedSince; }
    platform::UserNotificationCenter* center() const { return m_center; }

private:
    IsAppActive m_isAppActive;
    platform::UserNotificationCenter* m_center;
    Clock* m_clock;
    bool m_asked = false;
    std::optional<QDateTime> m_droppedSince;
};

} // namespace corvane
