#pragma once

#include "ServiceConnection.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace corvane::test {

// A desktop notification service (the org.freedesktop.Notifications interface) on the session bus,
// under a name of its own so that test processes sharing the bus never meet. Records what it was
// asked to show, answers like a real service, and clicks and closes notifications on request.
// It also records the launcher-entry badge updates that one sender posts.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notification {
        uint id = 0;
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };
    struct Badge {
        QString appUri;
        qint64 count = 0;
        bool visible = false;
    };

    FakeNotificationService();
    // A service under the given name, as a daemon that takes over the desktop's name is.
    explicit FakeNotificationService(const QString& name);
    ~FakeNotificationService() override;

    QString serviceName() const { return m_name; }
    // What GetCapabilities answers ("actions" and "body" unless set).
    void setCapabilities(QStringList capabilities) { m_capabilities = std::move(capabilities); }
    const QList<Notification>& notifications() const { return m_notifications; }
    const QList<Badge>& badges() const { return m_badges; }
    // Notifications still shown, by id.
    QList<uint> shown() const { return m_shown; }

    // Waits until at least `count` notifications were asked for; false after the time-out.
    bool waitForNotifications(qsizetype count, int timeoutMs = 10000);
    // Records the badge updates that the bus client `sender` (a unique name) posts from now on.
    void watchBadges(const QString& sender);
    bool waitForBadges(qsizetype count, int timeoutMs = 10000);

    // The person clicks the notification (or one of its actions).
    void invokeAction(uint id, const QString& action);
    // The person closes the notification.
    void closeByUser(uint id);
    // Emits ActionInvoked from another bus client than the service: a forgery.
    static void forgeAction(QDBusConnection from, uint id, const QString& action);

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    QStringList GetCapabilities();
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);
    void CloseNotification(uint id);

Q_SIGNALS:
    void notified();
    void badgeUpdated();

private Q_SLOTS:
    void onBadge(const QString& appUri, const QVariantMap& properties);

private:
    FakeNotificationService(int instance, QString name);

    bool waitFor(const std::function<bool()>& done, const char* signal, int timeoutMs);
    void emitSignal(const QString& name, const QVariantList& arguments);

    ServiceConnection m_connection;
    QString m_name;
    uint m_nextId = 1;
    QStringList m_capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    QList<Notification> m_notifications;
    QList<uint> m_shown;
    QList<Badge> m_badges;
};

} // namespace corvane::test
