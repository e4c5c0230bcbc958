#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

namespace corvane::platform {

// Machine-wide notifications that carry only a name, between the application, the widget host
// and the tunnel extension. Carried as one D-Bus signal on the session bus and delivered to every
// observing process, the poster included. Without a session bus nothing is delivered.
class DarwinNotificationCenter : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kPath = "/com/hollin/corvanevpn/DarwinNotification";
    static constexpr const char* kInterface = "com.hollin.corvanevpn.DarwinNotification";
    static constexpr const char* kSignal = "Posted";

    static DarwinNotificationCenter& shared();

    explicit DarwinNotificationCenter(QDBusConnection connection, QObject* parent = nullptr);

    void post(const QString& name);
    // Calls `callback` on the context's thread for each posting of `name` until the context dies
    // or the connection is removed with QObject::disconnect.
    QMetaObject::Connection observe(const QString& name, const QObject* context,
                                    std::function<void()> callback);
    bool isAvailable() const { return m_available; }

Q_SIGNALS:
    void posted(const QString& name);

private Q_SLOTS:
    void onPosted(const QString& name);

private:
    QDBusConnection m_connection;
    bool m_available = false;
};

} // namespace corvane::platform
