#pragma once

// A notification centre of the application talking to a fake desktop notification service on the
// private session bus.

#include "UserNotifications/UserNotificationCenter.h"

#include "FakeNotificationService.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

namespace corvane::notificationstest {

class NotificationCenterFixture : public ::testing::Test {
protected:
    test::FakeNotificationService service;
    platform::UserNotificationCenter center{QDBusConnection::sessionBus(), QStringLiteral("CorvaneVPN"),
                                            QStringLiteral("com.hollin.corvanevpn"), service.serviceName()};

    // Waits until the centre has taken in the service's answers for `count` notifications.
    bool waitUntilShown(qsizetype count, int timeoutMs = 10000) {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&center, &platform::UserNotificationCenter::shownChanged, &loop, &QEventLoop::quit);
        deadline.start(timeoutMs);
        while (center.shownCount() < count && deadline.isActive())
            loop.exec();
        return center.shownCount() >= count;
    }
};

} // namespace corvane::notificationstest
