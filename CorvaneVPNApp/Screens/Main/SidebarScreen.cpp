/*
 * Feeds the sidebar from the model, its notifications and the page the window shows. A change in
 * either followed object, or setPage with a different page, leads to update(), which rebuilds the
 * rows and the card together.
 */
#include "Screens/Main/SidebarScreen.h"

#include "Model/AppModel.h"
#include "Notifications/NotificationsModel.h"

namespace corvane {

SidebarScreen::SidebarScreen(AppModel& model, QObject* parent) : ScreenModel(parent), m_model(model) {
    follow(&model);
    follow(&model.notifications());
    updateNow();
}

void SidebarScreen::setPage(const MainPage& page) {
    if (m_page == page)
        return;
    m_page = page;
    updateNow();
}

void SidebarScreen::update() {
    m_rows = sidebarScreenRows(m_page, m_model.notifications().unread());
    m_inviteRow = sidebarInviteRow(m_page);
    const std::optional<Device> device = m_model.thisDevice();
    // The platform's deviceName is a callable that may be unset, so it is tested before the call;
    // the fallback is then an empty name.
    m_card = accountCard({
        .thisDeviceName = device ? std::optional<QString>(device->name) : std::nullopt,
        .platformName = m_model.platform().deviceName ? m_model.platform().deviceName() : QString(),
        .accessActive = m_model.accessActive(),
        .used = m_model.devices().used,
        .limit = m_model.devices().limit,
        .lapsed = m_model.lapsedSubscription().has_value(),
    });
}

} // namespace corvane
