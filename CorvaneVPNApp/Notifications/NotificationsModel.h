/*
 * Declares the notification model as a QObject that is set up with two hooks and then driven by
 * start, reload and signOut. start and reload return tasks a caller can await; the rest are plain
 * calls.
 */
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace corvane::platform {
class Defaults;
}

namespace corvane {

class CorvaneVPNAPI;
using platform::Defaults;

class NotificationsModel : public QObject {
    Q_OBJECT
public:
    NotificationsModel(CorvaneVPNAPI* api, const QString& logSubsystem, Defaults* defaults,
                       QObject* parent = nullptr);
    void setOnCheckPlacement(std::function<QCoro::Task<void>()> hook);
    void setRegisterForRemoteNotifications(std::function<void()> hook);
    QCoro::Task<void> start(std::optional<QString> deviceID);
    void signOut();
    QCoro::Task<void> reload();
};

} // namespace corvane
