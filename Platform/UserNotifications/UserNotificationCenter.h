#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace corvane::platform {

class OwnerSignals;

// Whether the person lets the application show notifications. The desktop's notification service
// asks nobody: it is authorized while it is there and denied while it is not, so notDetermined,
// provisional and ephemeral never come from it.
enum class AuthorizationStatus { notDetermined, denied, authorized, provisional, ephemeral };

// A notification to show at once. A request with the identifier of one still shown replaces it.
struct NotificationRequest {
    QString identifier;
    QString title;
    QString body;
    QVariantMap userInfo; // handed back with the person's response; never sent to the desktop

    bool operator==(const NotificationRequest&) const = default;
};

// The person clicked a notification of this application (or one of its actions).
struct NotificationResponse {
    QString requestIdentifier;
    QString actionIdentifier; // kDefaultAction for a click on the notification itself
    QVariantMap userInfo;     // as the request carried it

    bool operator==(const NotificationResponse&) const = default;
};

// Local notifications through the desktop's notification service (org.freedesktop.Notifications
// on the session bus) and the application badge through the launcher-entry signal that docks and
// task bars read. Without a bus or a service nothing is shown and nothing fails.
//
// Only the service's own signals count: they are taken from the current owner of its name, and only
// for notifications that this centre posted.
class UserNotificationCenter : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kInterface = "org.freedesktop.Notifications";
    static constexpr const char* kDefaultAction = "default";
    static constexpr const char* kLauncherPath = "/com/hollin/corvanevpn/LauncherEntry";
    static constexpr const char* kLauncherInterface = "com.canonical.Unity.LauncherEntry";

    // `applicationName` is shown by the service beside each notification; `desktopEntry` names the
    // application's desktop file without ".desktop" (the badge's owner). Tests name a service of
    // their own.
    UserNotificationCenter(QDBusConnection connection, QString applicationName, QString desktopEntry,
                           QString service = QString::fromLatin1(kService), QObject* parent = nullptr);
    ~UserNotificationCenter() override;

    // Authorized when the service answers, denied otherwise.
    QCoro::Task<AuthorizationStatus> authorizationStatus();
    // The desktop asks nobody: true exactly when the service is there.
    QCoro::Task<bool> requestAuthorization();
    // Shows the notification without waiting for the service's answer.
    void add(const NotificationRequest& request);
    // Shows the count on the application's launcher icon; 0 hides it.
    void setBadgeCount(qint64 count);

    // Notifications posted and still shown, by request identifier.
    qsizetype shownCount() const { return m_shown.size(); }

Q_SIGNALS:
    void responded(const corvane::platform::NotificationResponse& response);
    // The service took a notification in, or one was closed.
    void shownChanged();

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& action, const QDBusMessage& message);
    void onClosed(uint id, uint reason, const QDBusMessage& message);

private:
    struct Shown {
        QString identifier;
        QVariantMap userInfo;
    };

    void actionInvoked(uint id, const QString& action);
    void closed(uint id, uint reason);
    void remember(uint id, const NotificationRequest& request);
    void askForCapabilities();
    void notify(const NotificationRequest& request);

    QDBusConnection m_connection;
    QString m_applicationName;
    QString m_desktopEntry;
    QString m_service;
    std::unique_ptr<OwnerSignals> m_fromService;
    QHash<uint, Shown> m_shown;            // by the service's id
    QHash<QString, uint> m_idByIdentifier; // the id that a request with this identifier replaces
    // Whether the service's current owner reads markup in bodies; unknown until it said, and
    // requests wait for that.
    std::optional<bool> m_bodyMarkup;
    // Counts the owners the service's name has had, so that an answer from a gone one is not taken.
    int m_owners = 0;
    QList<NotificationRequest> m_waiting;
};

// The text as a notification body that the service shows as it reads: "&", "<" and ">" escaped
// for a service that reads markup in bodies, unchanged for one that doesn't.
QString notificationBody(const QString& text, bool serviceReadsMarkup);

} // namespace corvane::platform
