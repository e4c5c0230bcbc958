#pragma once

#include "Screens/Main/MainPage.h"
#include "Views/Account/AccountPageTab.h"

#include "Notifications/NotificationDestination.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace corvane {

// The main window's own selection beside the model's screen.
struct MainSelection {
    bool inviting = false;
    AccountTab accountTab = AccountTab::overview;
    Screen screen = Screen::connect;

    MainPage page() const { return inviting ? MainPage::invite() : MainPage::screen(screen); }
    bool operator==(const MainSelection&) const = default;
};

// A sidebar click: the invite page leaves the screen as it is; coming to the account page from
// elsewhere opens its overview, choosing it again keeps the tab.
MainSelection selectPage(MainSelection now, const MainPage& page);

// What a pending destination changes; a web link changes nothing of the selection and is opened.
struct DestinationEffect {
    MainSelection selection;
    std::optional<QUrl> web;
    bool operator==(const DestinationEffect&) const = default;
};
DestinationEffect openDestination(MainSelection now, const NotificationDestination& destination);

} // namespace corvane
