#include "NotificationTaps.h"

#include "NotificationsModel.h"
#include "PushPayload.h"

#include "UserNotifications/UserNotificationCenter.h"

namespace corvane {

NotificationTaps::NotificationTaps(platform::UserNotificationCenter* center, NotificationsModel* model,
                                   std::function<void()> showMainWindow, QObject* parent)
    : QObject(parent), m_model(model), m_showMainWindow(std::move(showMainWindow)) {
    if (center)
        connect(center, &platform::UserNotificationCenter::responded, this, &NotificationTaps::onResponse);
    // The taps end with the model they feed.
    connect(model, &QObject::destroyed, this, [this] { m_model = nullptr; });
}

void NotificationTaps::onResponse(const platform::NotificationResponse& response) {
    const PushPayload payload = push::reduced(response.userInfo);
    if (!m_model || !payload.contains(QLatin1String(push::kMessageID)))
        return;
    if (m_showMainWindow)
        m_showMainWindow();
    m_model->handleTap(payload);
}

} // namespace corvane
