#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>

namespace corvane::test {

// Runs the event loop until `done` holds, checking whenever the sender emits the signal; false when
// it still does not hold after the time-out (generous: it only bounds a test that already failed).
template <typename Sender, typename Signal>
bool waitUntil(Sender* sender, Signal signal, const std::function<bool()>& done, int timeoutMs = 10000) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(sender, signal, &loop, [&] {
        if (done())
            loop.quit();
    });
    timer.start(timeoutMs);
    loop.exec();
    return done();
}

} // namespace corvane::test
