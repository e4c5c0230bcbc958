#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

namespace corvane::platform {

// Machine-wide notifications that carry only a name, between the application, the widget host
// and the tunnel extension. Carried as one D-Bus signal on the session bus and delivered to every
// observing process, the poster included. Without a session bus nothing is delivered.
//
// Threading: made and used on the main thread, which never waits for the bus: the center starts
// listening at once and confirms it with one asynchronous round trip (isListening(), listening()).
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
    // The bus has taken the subscription: from now on every posting, from any process, reaches
    // this center. Only another process's posting made before this may be missed.
    bool isListening() const { return m_listening; }
    // Calls `callback` on the context's thread once the center listens: at once when it already
    // does, never without a bus.
    void whenListening(const QObject* context, std::function<void()> callback);

Q_SIGNALS:
    void posted(const QString& name);
    // Emitted once, when the bus answered the round trip after the subscription (or failed it:
    // the subscription was sent all the same).
    void listening();

private Q_SLOTS:
    void onPosted(const QString& name);
    void onPingAnswered();
    void onPingFailed();

private:
    QDBusConnection m_connection;
    bool m_available = false;
    bool m_listening = false;
};

} // namespace corvane::platform
