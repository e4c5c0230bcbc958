#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace corvane::platform {

// Registration for remote notifications. No push service delivers to this desktop, so every
// registration ends in failedToRegister, after the call has returned, as a real one would.
class RemoteNotifications : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kUnavailable = "Remote notifications are not available on this system.";

    using QObject::QObject;

    void registerForRemoteNotifications();

Q_SIGNALS:
    void registered(const QByteArray& deviceToken);
    void failedToRegister(const QString& localizedDescription);
};

} // namespace corvane::platform
