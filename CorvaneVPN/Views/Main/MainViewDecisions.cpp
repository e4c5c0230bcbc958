/*
 * Works out the next selection as plain values. Both functions take the current one by copy,
 * change the parts concerned and return the result, touching no widget or model. MainView applies
 * what they return.
 */
#include "Views/Main/MainViewDecisions.h"

#include "Support/Overloaded.h"

namespace corvane {

MainSelection selectPage(MainSelection now, const MainPage& page) {
    if (page.isInvite()) {
        // Screen and account tab stay as they were beneath the invite page.
        now.inviting = true;
        return now;
    }
    const Screen screen = *page.screenValue();
    now.inviting = false;
    // Arriving from another screen starts on the overview, while choosing the account when it is
    // already the screen keeps its tab. With screen user and tab security under the invite page,
    // choosing user lands on security again.
    if (screen == Screen::user && now.screen != Screen::user)
        now.accountTab = AccountTab::overview;
    now.screen = screen;
    return now;
}

DestinationEffect openDestination(MainSelection now, const NotificationDestination& destination) {
    DestinationEffect effect{now, std::nullopt};
    std::visit(Overloaded{
                   [&](const NotificationDestination::ScreenPage& page) {
                       effect.selection.inviting = false;
                       // Unlike selectPage(), this leaves the account tab alone, so the user
                       // screen opens on the tab last set.
                       effect.selection.screen = page.screen;
                   },
                   [&](const NotificationDestination::Account& account) {
                       effect.selection.inviting = false;
                       switch (account.page) {
                       case AccountPage::profile:
                           effect.selection.accountTab = AccountTab::profile;
                           break;
                       case AccountPage::security:
                           effect.selection.accountTab = AccountTab::security;
                           break;
                       case AccountPage::privacy:
                           effect.selection.accountTab = AccountTab::privacy;
                           break;
                       }
                       effect.selection.screen = Screen::user;
                   },
                   [&](const NotificationDestination::Web& web) { effect.web = web.url; },
                   [&](const NotificationDestination::Invite&) { effect.selection.inviting = true; },
               },
               destination.value());
    return effect;
}

} // namespace corvane
