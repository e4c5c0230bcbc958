#pragma once

#include "DarwinNotifications/DarwinNotificationCenter.h"

#include <QSignalSpy>

namespace corvane::test {

// Waits until the center's subscription is confirmed by the bus, so that what another process
// posts from now on reaches it; false after the time-out.
inline bool listening(platform::DarwinNotificationCenter& center, int timeoutMs = 30000) {
    if (center.isListening())
        return true;
    QSignalSpy confirmed(&center, &platform::DarwinNotificationCenter::listening);
    return center.isListening() || confirmed.wait(timeoutMs);
}

} // namespace corvane::test
