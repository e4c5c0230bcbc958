#pragma once

// A notification centre of the application talking to a fake desktop notification service on the
// private session bus.

#include "UserNotifications/UserNotificationCenter.h"

#include "FakeNotificationService.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

namespace corvane::notificationstest {

class NotificationCenterFixture : public ::testing::Test {
protected:
    test::FakeNotificationService service;
    platform::UserNotificationCenter center{QDBusConnection::sessionBus(), QStringLiteral("CorvaneVPN"),
                                            QStringLiteral("com.hollin.corvanevpn"), service.serviceName()};

    // Waits until the centre has taken in the service's answers for `count` notifications.
    bool waitUntilShown(qsizetype count, int timeoutMs = 10000) {
        return test::waitUntil(
            &center, &platform::UserNotificationCenter::shownChanged,
            [&] { return center.shownCount() >= count; }, timeoutMs);
    }
};

} // namespace corvane::notificationstest
