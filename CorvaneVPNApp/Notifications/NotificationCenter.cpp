/*
 * Creates the notification centre on the first call and returns the same pointer afterwards. The
 * outcome of that first call is kept even when it is null, so a session bus that appears later is
 * not noticed.
 */
#include "NotificationCenter.h"

#include "Bundle/Bundle.h"
#include "UserNotifications/UserNotificationCenter.h"

#include <QDBusConnection>

namespace corvane {

platform::UserNotificationCenter* userNotificationCenter() {
    static platform::UserNotificationCenter* const center = []() -> platform::UserNotificationCenter* {
        const auto identifier = platform::Bundle::main().bundleIdentifier();
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (!identifier || identifier->isEmpty() || !bus.isConnected())
            return nullptr;
        // Lives as long as the process, as the system's centre does.
        return new platform::UserNotificationCenter(bus, QStringLiteral("CorvaneVPN"), *identifier);
    }();
    return center;
}

} // namespace corvane
