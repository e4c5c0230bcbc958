#pragma once

#include <QObject>

#include <functional>

namespace corvane::platform {
class UserNotificationCenter;
struct NotificationResponse;
} // namespace corvane::platform

namespace corvane {

class NotificationsModel;

// Takes the person's clicks on the application's notifications to the notification model: a click
// whose payload carries a "messageId" brings the main window forward and then goes to
// NotificationsModel::handleTap with the payload's text entries. A click on one of the
// application's own notices, which carry a "link" and no message, brings the main window forward
// at the link's destination. Any other click is ignored.
class NotificationTaps : public QObject {
    Q_OBJECT
public:
    NotificationTaps(platform::UserNotificationCenter* center, NotificationsModel* model,
                     std::function<void()> showMainWindow, QObject* parent = nullptr);

private:
    void onResponse(const platform::NotificationResponse& response);

    NotificationsModel* m_model;
    std::function<void()> m_showMainWindow;
};

} // namespace corvane
