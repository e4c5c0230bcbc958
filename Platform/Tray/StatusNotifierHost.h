#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

class QDBusServiceWatcher;

namespace corvane::platform {

// Whether the desktop shows status-notifier items: a StatusNotifierWatcher owns its name on the
// bus. Asked once without waiting, then followed as the watcher comes and goes.
class StatusNotifierHost : public QObject {
    Q_OBJECT
public:
    explicit StatusNotifierHost(QDBusConnection connection = QDBusConnection::sessionBus(),
                                QObject* parent = nullptr);

    // Unknown until the bus has answered; false without a bus.
    std::optional<bool> present() const { return m_present; }

Q_SIGNALS:
    void presentChanged(bool present);

private:
    void update(bool present);

    std::optional<bool> m_present;
    QDBusServiceWatcher* m_watcher = nullptr;
};

} // namespace corvane::platform
