/*
 * Turns a click on a notification into a move inside the main window. The center's responded
 * signal reaches onResponse, which reduces the payload to text and passes a message to handleTap
 * or a link's destination to the model. In both cases the window is brought forward before the
 * model is told.
 */
#include "NotificationTaps.h"

#include "NotificationsModel.h"
#include "PushPayload.h"

#include "Links/Links.h"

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
    if (!m_model)
        return;
    if (payload.contains(QLatin1String(push::kMessageID))) {
        // Calling an empty std::function throws, so the window step is skipped when none was
        // given.
        if (m_showMainWindow)
            m_showMainWindow();
        m_model->handleTap(payload);
        return;
    }
    // The application's own notices have no message, only the page they are about.
    const auto destination = push::linkDestination(payload, Links::dashboard());
    // The outer optional is empty without a usable link, the inner one when the link was refused.
    if (!destination || !*destination)
        return;
    if (m_showMainWindow)
        m_showMainWindow();
    m_model->setPendingDestination(**destination);
}

} // namespace corvane
