/*
 * Checks the tray menu as data: menuEntries and MenuBarScreen turn an AppModel into a list of
 * entries with titles, keys, commands and children, and running an entry's command acts on the
 * model or asks for the main window. The first tests cover the words alone; the fixture tests
 * build a screen over a preview model, change the model and read the entries again. Helpers reduce
 * entries and window requests to string lists, so a whole menu is compared at once. The screen
 * follows inside each model change, so no test here runs the event loop.
 */
#include "Screens/MenuBar/MenuBarScreen.h"

#include "Billing/MacSheets.h"
#include "Model/PreviewData.h"
#include "Preferences/Preferences.h"

#include "TunnelCommandsSettled.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QSignalSpy>

using namespace corvane;

namespace {

// Separators become a dash, so one comparison covers both order and grouping. Children are not
// followed; a submenu's titles are taken by passing its own children.
QStringList titles(const QList<MenuEntry>& entries) {
    QStringList out;
    for (const MenuEntry& entry : entries)
        out.append(entry.kind == MenuEntry::Kind::separator ? QStringLiteral("-") : entry.title);
    return out;
}

// Looks only at the given level and returns the first entry with that title, which matters where
// two places share one. The pointer leads into the caller's list and is valid only as long as that
// list is.
const MenuEntry* find(const QList<MenuEntry>& entries, const QString& title) {
    for (const MenuEntry& entry : entries)
        if (entry.title == title)
            return &entry;
    return nullptr;
}

// Separators are included, so the uniqueness check on these keys covers them as well.
QStringList keys(const QList<MenuEntry>& entries) {
    QStringList out;
    for (const MenuEntry& entry : entries)
        out.append(entry.key);
    return out;
}

// The update check is a fixture member because each screen takes it by reference and must not
// outlive it. Its host lies in the reserved .invalid domain, which never resolves, so the tests
// cannot reach a server.
struct MenuBarScreenTest : ::testing::Test {
    AppUpdateCheck updates{QUrl(QStringLiteral("https://api.corvanevpn.invalid/v1"))};
};

// The sheet each request for the main window asked for, "main" for none.
QStringList requestedWindows(const QSignalSpy& spy) {
    QStringList out;
    for (const QList<QVariant>& arguments : spy) {
        // The signal's one argument is an optional sheet; an empty one asks for the window with
        // nothing over it.
        const auto sheet = arguments.at(0).value<std::optional<MacSheet>>();
        out.append(!sheet                        ? QStringLiteral("main")
                   : *sheet == MacSheet::plans() ? QStringLiteral("plans")
                                                 : QStringLiteral("other"));
    }
    return out;
}

} // namespace

TEST(MenuBarWords, ItemWordsForEveryState) {
    using K = ConnectionState::Kind;
    EXPECT_EQ(menuBarLabel(K::off), "CorvaneVPN, Not protected");
    EXPECT_EQ(menuBarLabel(K::reconnecting), "CorvaneVPN, Reconnecting");
    EXPECT_TRUE(menuBarDimmed(K::off));
    EXPECT_FALSE(menuBarDotted(K::protected_));
    // The dot marks the states that are under way or wait for the person; the protected state
    // above has none.
    for (K kind : {K::connecting, K::reconnecting, K::actionNeeded})
        EXPECT_TRUE(menuBarDotted(kind));
    // The numbers are devices in use and the limit. A limit of 0 drops the "of 5" part, and with
    // no device in use either, only the plan's words remain.
    EXPECT_EQ(accountSubtitle({{}, 3, 5}, true), "3 of 5 devices · Active plan");
    EXPECT_EQ(accountSubtitle({{}, 1, 0}, false), "1 device · No active plan");
    EXPECT_EQ(accountSubtitle({{}, 0, 0}, true), "Active plan");
}

TEST(MenuBarWords, HeaderLines) {
    auto model = AppModel::preview(ConnectionState::connected(PreviewData::now()));
    EXPECT_EQ(menuHeaderLine(*model), "Connected · " + PreviewData::exitCheck().ip);
    // Both the exit check and the tunnel status are cleared, so no address is left to follow the
    // dot.
    model->setExitCheck(std::nullopt);
    model->setTunnelStatus(std::nullopt);
    EXPECT_EQ(menuHeaderLine(*model), "Connected · ");
    // A cold start names the place being started, which the header shows instead of a plain
    // connecting text.
    model->setMachine(ConnectionMachine(
        ConnectionState::connecting(ConnectionState::ColdStart{QStringLiteral("Lagos"), 30}),
        PreviewData::now()));
    EXPECT_EQ(menuHeaderLine(*model), "Starting Lagos…");
    model->setMachine(ConnectionMachine(ConnectionState::disconnected(), PreviewData::now()));
    EXPECT_EQ(menuHeaderLine(*model), "Not connected");
    // From here each step takes away something more basic, and the header names the most basic
    // thing missing: no target outranks not connected, and no user outranks no target.
    model->setTarget(std::nullopt);
    EXPECT_EQ(menuHeaderLine(*model), "Choose a location to connect");
    model->setUser(std::nullopt);
    EXPECT_EQ(menuHeaderLine(*model), "Not signed in");
}

TEST_F(MenuBarScreenTest, SignedInMenuAndPlaces) {
    auto model = AppModel::preview();
    MenuBarScreen screen(*model, updates);
    QSignalSpy windows(&screen, &MenuBarScreen::mainWindowRequested);
    // Five recents go in and three come out under Recent: Smart location has its own entry above
    // and is not repeated, and the last location falls beyond the three shown.
    model->preferences().setRecents({ConnectTarget::smart(), ConnectTarget::location("us-va"),
                                     ConnectTarget::location("fi-hel"), ConnectTarget::location("us-nyc"),
                                     ConnectTarget::location("de-fsn")});
    const QList<MenuEntry> entries = screen.entries();
    EXPECT_EQ(titles(entries), (QStringList{"Not connected · London, United Kingdom", "Connect", "-",
                                            PreviewData::user().email, "London, United Kingdom", "-",
                                            "Settings", "Open CorvaneVPN", "-", "Quit CorvaneVPN"}));
    const MenuEntry* place = find(entries, "London, United Kingdom");
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(
        titles(place->children),
        (QStringList{"Pinned Dedicated IPs", "London, GB", "London, GB", "-", "Smart location", "-", "Recent",
                     "Virginia, US", "Helsinki, FI", "New York, US", "-", "All Locations", "Dedicated IPs"}));
    // Two pinned addresses share the title London, GB. The check mark on the first and the team
    // name on the second are what tell them apart.
    EXPECT_TRUE(place->children[1].checked);
    EXPECT_EQ(place->children[2].detail, PreviewData::team().name);
    // Every entry of a menu is told apart from the others, also a pinned address that is a recent too.
    const QStringList placeKeys = keys(place->children);
    EXPECT_EQ(QSet<QString>(placeKeys.begin(), placeKeys.end()).size(), placeKeys.size())
        << placeKeys.join(' ').toStdString();

    // Choosing a place changes the target without opening the window. All Locations changes the
    // page and therefore needs the window, so the spy ends with exactly one request.
    screen.run(find(place->children, "Helsinki, FI")->command);
    EXPECT_EQ(model->target(), ConnectTarget::location("fi-hel"));
    EXPECT_TRUE(windows.isEmpty());
    screen.run(find(place->children, "All Locations")->command);
    EXPECT_EQ(model->screen(), Screen::locations);
    EXPECT_EQ(requestedWindows(windows), QStringList{"main"});
}

// The tray shows the model inside each change; a choice moves the recent places, and each keeps
// its key, so that the tray keeps its item; a change that shows nothing new announces nothing.
TEST_F(MenuBarScreenTest, FollowsAtOnceAndKeepsEachPlaceItsKey) {
    auto model = AppModel::preview(ConnectionState::connected(PreviewData::now()));
    model->preferences().setRecents({ConnectTarget::location("us-va"), ConnectTarget::location("fi-hel"),
                                     ConnectTarget::location("us-nyc")});
    MenuBarScreen screen(*model, updates);
    QSignalSpy entriesChanged(&screen, &MenuBarScreen::entriesChanged);
    QSignalSpy kindChanged(&screen, &MenuBarScreen::kindChanged);

    model->setMachine(ConnectionMachine(ConnectionState::reconnecting(), PreviewData::now()));
    EXPECT_EQ(screen.kind(), ConnectionState::Kind::reconnecting);
    EXPECT_EQ(screen.label(), "CorvaneVPN, Reconnecting");
    EXPECT_EQ(kindChanged.count(), 1);
    // Fifteen characters cover the state and the dot, which leaves what follows them out of the
    // comparison.
    EXPECT_EQ(screen.entries().first().title.left(15), "Reconnecting… ·");

    // The submenu is titled after the current target, so it is looked up by the model's title on
    // each call and is still found after the target changes. An empty string means the place was
    // not found.
    const auto keyOf = [&](const QString& title) {
        const MenuEntry* place = find(screen.entries(), model->title(*model->target()));
        const MenuEntry* found = place ? find(place->children, title) : nullptr;
        return found ? found->key : QString();
    };
    const QString helsinki = keyOf("Helsinki, FI");
    const QString virginia = keyOf("Virginia, US");
    // An empty key would stand for a missing entry, and the later comparison could then pass with
    // the entry absent both times.
    ASSERT_FALSE(helsinki.isEmpty());
    // A connection there makes it the first of the recent places.
    model->select(ConnectTarget::location("fi-hel"));
    model->preferences().remember(ConnectTarget::location("fi-hel"));
    // Helsinki has moved from second to first among the recents, so a key made from the position
    // would differ here.
    EXPECT_EQ(keyOf("Helsinki, FI"), helsinki);
    EXPECT_EQ(keyOf("Virginia, US"), virginia);

    // The target and recents changes above were announced rightly; clearing the spy leaves only
    // the traffic updates to be counted.
    entriesChanged.clear();
    TunnelStatus status{model->connectionState()};
    status.bytesReceived = 4096;
    model->setTunnelStatus(status);
    status.bytesReceived = 8192;
    model->setTunnelStatus(status);
    EXPECT_EQ(entriesChanged.count(), 0) << "the traffic counters are not in the menu";
}

TEST_F(MenuBarScreenTest, PlansItemsWithoutAccessAndSignedOut) {
    auto model = AppModel::preview();
    MenuBarScreen screen(*model, updates);
    QSignalSpy windows(&screen, &MenuBarScreen::mainWindowRequested);
    // The user is still signed in and only the access is gone, so the menu offers plans instead of
    // a connection.
    model->setAccess(Access{.active = false, .source = Access::Source::none});
    const MenuEntry* plans = find(screen.entries(), "See Plans");
    ASSERT_NE(plans, nullptr);
    EXPECT_EQ(plans->subtitle, "No active plan · choose one to connect");
    screen.run(plans->command);
    EXPECT_EQ(requestedWindows(windows), QStringList{"plans"});

    // Being signed out takes precedence over missing access: Sign In appears and See Plans is
    // gone.
    model->setUser(std::nullopt);
    const QList<MenuEntry> entries = screen.entries();
    EXPECT_EQ(titles(entries), (QStringList{"Not signed in", "Connect", "-", "Sign In", "-", "Settings",
                                            "Open CorvaneVPN", "-", "Quit CorvaneVPN"}));
    // Like the switch: no connecting while signed out.
    EXPECT_FALSE(entries[0].enabled);
    EXPECT_FALSE(entries[1].enabled);
    EXPECT_FALSE(screen.isSignedIn());
}

TEST_F(MenuBarScreenTest, UpdateRequiredDisconnectNeverConnects) {
    auto model = AppModel::preview(ConnectionState::connected(PreviewData::now()));
    MenuBarScreen screen(*model, updates);
    // The need is passed straight to menuEntries, so the reduced menu can be checked without an
    // update check having to give an answer.
    const auto entries = menuEntries(*model, AppUpdateNeed::required);
    EXPECT_EQ(titles(entries), (QStringList{"Update Required", "-", "Update CorvaneVPN", "Disconnect", "-",
                                            "Quit CorvaneVPN"}));
    EXPECT_FALSE(entries.first().enabled);
    // The tunnel dropped while the menu was open.
    model->setMachine(ConnectionMachine(ConnectionState::disconnected(), PreviewData::now()));
    // The command comes from entries built while connected. It has to mean disconnect and not
    // toggle, or running it after the drop would start a connection.
    screen.run(find(entries, "Disconnect")->command);
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Disconnected>());
    EXPECT_TRUE(test::tunnelCommandsSettled(*model));
    // A menu built after the drop has nothing to disconnect and leaves the entry out.
    EXPECT_EQ(find(menuEntries(*model, AppUpdateNeed::required), "Disconnect"), nullptr);
}

TEST_F(MenuBarScreenTest, TheSwitchShowsTheConnectPageWhenABlockerStandsInTheWay) {
    auto model = AppModel::preview();
    MenuBarScreen screen(*model, updates);
    QSignalSpy windows(&screen, &MenuBarScreen::mainWindowRequested);
    // The model starts on another page, so that the move to Connect below can be seen.
    model->setScreen(Screen::devices);
    // All five places are in use and this computer has no device ID, so it would need a sixth.
    // That is the blocker asserted below.
    model->setDevices({{}, 5, 5});
    model->setDeviceID(std::nullopt);
    ASSERT_TRUE(model->connectBlocker());
    // With a blocker the switch starts no connection. It turns to the Connect page and asks for
    // the window without a sheet, while the header gives the reason and stays off.
    screen.toggle();
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Disconnected>());
    EXPECT_EQ(model->screen(), Screen::connect);
    EXPECT_EQ(requestedWindows(windows), QStringList{"main"});
    EXPECT_EQ(screen.headerLine(), "Device limit reached");
    EXPECT_FALSE(screen.isHeaderOn());
}
