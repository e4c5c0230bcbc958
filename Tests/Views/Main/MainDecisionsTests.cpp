#include "Views/Main/MainViewDecisions.h"
#include "Views/Main/RootScreen.h"
#include "Views/Main/SidebarDecisions.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using Phase = AppModel::Phase;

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
    for (const auto& c : cases)
        EXPECT_EQ(chooseRootScreen(c.outside, c.need, c.phase), c.screen) << int(c.screen);
}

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
    EXPECT_EQ((MainSelection{true, AccountTab::overview, Screen::locations}).page(), MainPage::invite());
    EXPECT_EQ((MainSelection{false, AccountTab::overview, Screen::locations}).page(),
              MainPage::screen(Screen::locations));
}

TEST(MainSelectionTest, Destinations) {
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

TEST(MainBannersTest, OrderTextsAndStates) {
    const QDateTime now(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC);
    using Kind = MainBanner::Kind;
    using Tone = StatusPill::Tone;
    const QString load = QStringLiteral("Couldn't remove the device. Check your connection and try again.");
    const QString refresh = QStringLiteral("Couldn't refresh your account.");

    EXPECT_TRUE(mainBanners({std::nullopt, now, std::nullopt, std::nullopt, false}).isEmpty());

    const QList<MainBanner> all = mainBanners({now.addSecs(10 * 60), now, load, refresh, false});
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0], (MainBanner{Kind::protectionPaused,
                                  QStringLiteral("Phishing protection paused. Resumes in 10 min."),
                                  Tone::amber, QStringLiteral("Resume Now"), true}));
    EXPECT_EQ(all[1], (MainBanner{Kind::loadError, load, Tone::coral, QStringLiteral("Dismiss"), true}));
    EXPECT_EQ(all[2], (MainBanner{Kind::refreshError, refresh, Tone::amber, QStringLiteral("Retry"), true}));

    const QList<MainBanner> retrying = mainBanners({std::nullopt, now, std::nullopt, refresh, true});
    ASSERT_EQ(retrying.size(), 1);
    EXPECT_EQ(retrying[0].action, QStringLiteral("Retrying…"));
    EXPECT_FALSE(retrying[0].enabled);
}

TEST(MainBannersTest, PauseCountdownRoundsUpAndNeverReachesZero) {
    const QDateTime now(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC);
    const struct {
        qint64 secondsLeft;
        const char* text;
    } cases[] = {{600, "10"}, {599, "10"}, {61, "2"}, {60, "1"}, {1, "1"}, {0, "1"}, {-300, "1"}};
    for (const auto& c : cases) {
        const QList<MainBanner> banners =
            mainBanners({now.addSecs(c.secondsLeft), now, std::nullopt, std::nullopt, false});
        ASSERT_EQ(banners.size(), 1);
        EXPECT_EQ(banners[0].text,
                  QStringLiteral("Phishing protection paused. Resumes in %1 min.").arg(QLatin1String(c.text)))
            << c.secondsLeft;
    }
}

TEST(SidebarDecisionsTest, ScreenRowsInOrderWithTheirSelectionAndBadge) {
    const QList<SidebarRowSpec> rows = sidebarScreenRows(MainPage::screen(Screen::devices), 7);
    const QStringList titles{"Connect", "Locations", "Dedicated IPs", "Devices", "Notifications", "Account"};
    const QStringList icons{
        "power", "globe", "mappin.and.ellipse", "laptopcomputer.and.iphone", "bell", "person.crop.circle"};
    ASSERT_EQ(rows.size(), 6);
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].title, titles[i]);
        EXPECT_EQ(rows[i].icon, icons[i]);
        EXPECT_EQ(rows[i].selected, i == 3) << i;
        EXPECT_EQ(rows[i].badge, i == 4 ? 7 : 0) << i;
    }
    EXPECT_FALSE(sidebarInviteRow(MainPage::screen(Screen::devices)).selected);
}

TEST(SidebarDecisionsTest, OnlyTheInviteRowIsSelectedOnTheInvitePage) {
    for (const SidebarRowSpec& row : sidebarScreenRows(MainPage::invite(), 0))
        EXPECT_FALSE(row.selected) << row.title.toStdString();
    EXPECT_TRUE(sidebarInviteRow(MainPage::invite()).selected);
    EXPECT_FALSE(sidebarSettingsRow().selected);
    EXPECT_FALSE(sidebarSettingsRow().page.has_value());
}

TEST(SidebarDecisionsTest, Badges) {
    const struct {
        qint64 count;
        std::optional<QString> text;
        const char* spoken;
    } cases[] = {
        {-1, std::nullopt, "-1 unread"},
        {0, std::nullopt, "0 unread"},
        {7, QStringLiteral("7"), "7 unread"},
        {99, QStringLiteral("99"), "99 unread"},
        {100, QStringLiteral("99+"), "100 unread"},
        {1234, QStringLiteral("99+"), "1234 unread"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(badgeText(c.count), c.text) << c.count;
        EXPECT_EQ(badgeAccessibleLabel(c.count), QLatin1String(c.spoken));
    }
}

TEST(SidebarDecisionsTest, AccountCard) {
    const QString mac = QStringLiteral("Ada's MacBook");
    const QString own = QStringLiteral("workstation");
    const struct {
        const char* name;
        AccountCardInputs inputs;
        AccountCardSpec card;
    } cases[] = {
        {"active",
         {mac, own, true, 3, 5, false},
         {mac, QStringLiteral("3 of 5 devices"), std::nullopt, std::nullopt}},
        {"the computer's own name before the list names it",
         {std::nullopt, own, true, 0, 5, false},
         {own, QStringLiteral("0 of 5 devices"), std::nullopt, std::nullopt}},
        // A plan without a device limit never reads "3 of 0 devices".
        {"no limit", {mac, own, true, 3, 0, false}, {mac, QStringLiteral("3 devices · Active plan"), {}, {}}},
        {"no limit, one device",
         {mac, own, true, 1, -1, false},
         {mac, QStringLiteral("1 device · Active plan"), {}, {}}},
        {"no limit, none in use",
         {mac, own, true, 0, 0, false},
         {mac, QStringLiteral("Active plan"), {}, {}}},
        {"no plan",
         {mac, own, false, 1, 5, false},
         {mac, std::nullopt, QStringLiteral("No active plan · "), QStringLiteral("See Plans")}},
        {"plan ended",
         {mac, own, false, 1, 5, true},
         {mac, std::nullopt, QStringLiteral("Plan ended · "), QStringLiteral("Renew")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accountCard(c.inputs), c.card) << c.name;
}

} // namespace
} // namespace corvane
