/*
 * Checks the decisions of the main window as tables of cases: which root screen is shown, how
 * picking a page changes the selection, and where a notification leads. The functions take the
 * present state as values and return the next one, so the tests need neither a window nor a model.
 * The cases share no state and can stand in any order.
 */
#include "Views/Main/MainViewDecisions.h"
#include "Views/Main/RootScreen.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using Phase = AppModel::Phase;

// The conditions have a rank. An app outside its folder gets the move prompt even if an update is
// required, and a required update wins over the phase, so signed out and launching give the same
// screen there. The phase decides once neither applies.
TEST(RootScreenTest, MovePromptThenUpdateThenPhase) {
    const struct {
        bool outside;
        AppUpdateNeed need;
        Phase phase;
        RootScreen screen;
    } cases[] = {
        {true, AppUpdateNeed::required, Phase::ready, RootScreen::moveToApplications},
        {true, AppUpdateNeed::none, Phase::signedOut, RootScreen::moveToApplications},
        {false, AppUpdateNeed::required, Phase::signedOut, RootScreen::updateRequired},
        {false, AppUpdateNeed::required, Phase::launching, RootScreen::updateRequired},
        {false, AppUpdateNeed::none, Phase::launching, RootScreen::launching},
        {false, AppUpdateNeed::none, Phase::signedOut, RootScreen::signIn},
        {false, AppUpdateNeed::none, Phase::needsPermission, RootScreen::onboarding},
        {false, AppUpdateNeed::none, Phase::ready, RootScreen::main},
    };
    // A failing case is named by the number of the screen it expected.
    for (const auto& c : cases)
        EXPECT_EQ(chooseRootScreen(c.outside, c.need, c.phase), c.screen) << int(c.screen);
}

// A selection holds whether the invite page is open, the account tab and the screen below it.
// Inviting changes the first alone, so leaving the page can return to what was there. The account
// tab goes back to the overview when the account is opened from another screen, and stays if the
// account was already shown.
TEST(MainSelectionTest, SelectingPages) {
    const MainSelection onConnect{false, AccountTab::security, Screen::connect};
    const MainSelection onAccountSecurity{false, AccountTab::security, Screen::user};
    const MainSelection invitingFromDevices{true, AccountTab::privacy, Screen::devices};
    const struct {
        const char* name;
        MainSelection now;
        MainPage page;
        MainSelection next;
    } cases[] = {
        {"invite keeps the screen",
         onConnect,
         MainPage::invite(),
         {true, AccountTab::security, Screen::connect}},
        {"account from elsewhere opens the overview",
         onConnect,
         MainPage::screen(Screen::user),
         {false, AccountTab::overview, Screen::user}},
        {"account again keeps the tab", onAccountSecurity, MainPage::screen(Screen::user), onAccountSecurity},
        {"the shown screen again changes nothing", onConnect, MainPage::screen(Screen::connect), onConnect},
        {"a screen leaves the invite page",
         invitingFromDevices,
         MainPage::screen(Screen::devices),
         {false, AccountTab::privacy, Screen::devices}},
        {"account from the invite page over another screen opens the overview",
         invitingFromDevices,
         MainPage::screen(Screen::user),
         {false, AccountTab::overview, Screen::user}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selectPage(c.now, c.page), c.next) << c.name;
}

TEST(MainSelectionTest, TheShownPageIsTheInvitePageWhileInviting) {
    // The extra parentheses are needed: the macro would otherwise split its arguments at the
    // commas inside the braces.
    EXPECT_EQ((MainSelection{true, AccountTab::overview, Screen::locations}).page(), MainPage::invite());
    EXPECT_EQ((MainSelection{false, AccountTab::overview, Screen::locations}).page(),
              MainPage::screen(Screen::locations));
}

// The result is a pair: the next selection and, for a web link, the address to open. A plain
// screen destination keeps the account tab even when it leads to the account, unlike picking that
// page, which opens the overview.
TEST(MainSelectionTest, Destinations) {
    // Starts on the invite page with a tab other than the overview, so the cases show both whether
    // the page is left and whether the tab is kept. The web link leaves both as they are.
    const MainSelection inviting{true, AccountTab::privacy, Screen::connect};
    const QUrl link(QStringLiteral("https://corvanevpn.com/blog"));
    const struct {
        const char* name;
        NotificationDestination destination;
        DestinationEffect effect;
    } cases[] = {
        {"a screen keeps the account tab",
         NotificationDestination::screen(Screen::user),
         {{false, AccountTab::privacy, Screen::user}, std::nullopt}},
        {"an account page picks its tab",
         NotificationDestination::account(AccountPage::security),
         {{false, AccountTab::security, Screen::user}, std::nullopt}},
        {"profile",
         NotificationDestination::account(AccountPage::profile),
         {{false, AccountTab::profile, Screen::user}, std::nullopt}},
        {"a web link changes nothing and is opened", NotificationDestination::web(link), {inviting, link}},
        {"invite", NotificationDestination::invite(), {inviting, std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openDestination(inviting, c.destination), c.effect) << c.name;
}

} // namespace
} // namespace corvane
