#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace corvane::test {

// A session bus of our own that activates nothing, so that no service appears on it by itself.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const QString& address() const { return m_address; }
    QString directory() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};

// Whether this process is the child that runInChild started.
bool inChildOnBus();

// Runs the current test again in a child process whose session bus is the given one, and expects it
// to pass: for what a process connects to once for its life.
void runInChildOnBus(const QString& busAddress);

} // namespace corvane::test
