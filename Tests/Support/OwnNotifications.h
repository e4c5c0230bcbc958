#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QStringList>

namespace corvane::test {

// The Darwin notifications that this process itself posted, as they come back from the session
// bus. Other test programs share the bus and post the same names, and Qt may deliver a process's
// own postings out of order, so a test waits for the posting it expects instead of relying on
// an order.
class OwnNotifications : public QObject {
    Q_OBJECT
public:
    // Listening once constructed.
    OwnNotifications();

    // Waits until a posting of `name` by this process has come back and consumes it; false
    // after the time-out.
    bool waitFor(const QString& name, int timeoutMs = 30000);
    // Postings of `name` by this process that came back and were not consumed.
    qsizetype count(const QString& name) const { return m_names.count(name); }

Q_SIGNALS:
    void arrived();

private Q_SLOTS:
    void onPosted(const QDBusMessage& message);

private:
    QStringList m_names;
};

} // namespace corvane::test
