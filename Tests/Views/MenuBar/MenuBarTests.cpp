/*
 * Checks the tray menu at three levels: the header with its switch and line, the menu's own
 * actions, and the same menu as a desktop reads and clicks it over D-Bus. Control runs in a
 * circle: a click changes the model, and the model's change alters the items, which the desktop is
 * then told about. A menu's items are meant to last, so several tests compare action pointers,
 * submenus or D-Bus ids before and after a change and not just texts. Whatever passes through the
 * service or the bus arrives in later turns and is waited for with eventually().
 */
#include "../Support/ServiceModel.h"
#include "../Support/Settle.h"
#include "AwaitTask.h"
#include "DesktopTray.h"
#include "Gallery.h"
#include "ViewTestSupport.h"

#include "Views/Common/WindowActions.h"
#include "Views/MenuBar/MenuBarMenu.h"
#include "Views/MenuBar/MenuHeader.h"

#include "Billing/MacSheets.h"
#include "Model/PreviewData.h"
#include "Preferences/Preferences.h"

#include "Kit/Controls/Toggle.h"
#include "Kit/Text/Text.h"
#include "Tray/StatusNotifierItem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonObject>
#include <QMenu>

#include <algorithm>
#include <functional>
#include <utility>

using namespace corvane;
using corvane::test::galleryShot;
using corvane::test::ServiceModel;
using corvane::test::ViewTest;

namespace {

using MenuBarTest = test::ViewTest;

// The .invalid domain is reserved and never resolves, so an update check made with this address
// cannot reach a real server.
const QUrl kServiceURL(QStringLiteral("https://api.corvanevpn.invalid/v1"));

// The items of a menu by their text.
QHash<QString, QAction*> itemsByText(QMenu* menu) {
    // Keys are the raw action texts, with any tab or doubled "&" still in them. Where texts
    // repeat, as the empty ones of separators do, the last action wins, so look up only texts that
    // are unique in the menu.
    QHash<QString, QAction*> items;
    for (QAction* action : menu->actions())
        items.insert(action->text(), action);
    return items;
}

} // namespace

TEST_F(MenuBarTest, DottedStatesDrawAWiderItem) {
    using K = ConnectionState::Kind;
    for (K kind : {K::connecting, K::reconnecting, K::actionNeeded}) {
        // The extra width is exactly 3 * 2 = 6 pixels over the off image. The height is compared
        // separately because it must stay the same.
        EXPECT_EQ(MenuBarMenu::statusImage(kind).width(), MenuBarMenu::statusImage(K::off).width() + 3 * 2);
        EXPECT_EQ(MenuBarMenu::statusImage(kind).height(), MenuBarMenu::statusImage(K::off).height());
    }
}

TEST_F(MenuBarTest, HeaderSwitchConnectsOrShowsTheBlocker) {
    ServiceModel service;
    service.prepareConnecting();
    // A plain pointer: the service keeps ownership, and being declared first it outlives the
    // screen and the header.
    AppModel* model = service.model.get();
    AppUpdateCheck updates(kServiceURL);
    MenuBarScreen screen(*model, updates);
    MenuHeader header(screen);
    header.toggle()->click();
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Connecting>());
    // The switch is on while the state is still connecting, so it shows what was asked for and
    // does not wait for the tunnel.
    EXPECT_TRUE(header.toggle()->isChecked());
    // The model starts the tunnel on the configuration for the chosen address.
    ASSERT_TRUE(ServiceModel::eventually([&] { return service.tunnelStarted(); }));
    // One click must lead to one request, and the address in it must be that of the preview's
    // target.
    ASSERT_EQ(service.configRequests().size(), 1);
    EXPECT_EQ(service.configRequests().first().json().object().value("dedicatedIpId").toString(),
              PreviewData::target().dedicatedIPID());
    EXPECT_TRUE(header.toggle()->isChecked());
    // No status has been polled since the tunnel started, so this click turns off a connection
    // that the model may still count as being made.
    header.toggle()->click();
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Disconnected>());

    // Starts from another screen, so that ending on connect below shows that the blocked click
    // moved it.
    model->setScreen(Screen::devices);
    model->setDevices({{}, 5, 5});
    // All 5 of 5 places are taken and this computer has no device ID, so connecting would need a
    // sixth place. With an ID of its own it would already hold one of the five.
    model->setDeviceID(std::nullopt);
    header.toggle()->click();
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Disconnected>());
    EXPECT_EQ(model->screen(), Screen::connect);
    EXPECT_EQ(header.line()->fullText(), "Device limit reached");
    // A click flips a checkable button by itself, so the header has to set the switch back when
    // nothing was started.
    EXPECT_FALSE(header.toggle()->isChecked());
}

// The line follows all that stands in the way: places to choose arriving after the header was made
// turn "No locations available" into the ask to choose one.
TEST_F(MenuBarTest, HeaderLineFollowsWhatThereIsToChoose) {
    // Runs once for locations and once for dedicated addresses, as either kind alone must be
    // enough to ask for a choice.
    for (const bool locations : {true, false}) {
        auto model = AppModel::preview();
        AppUpdateCheck updates(kServiceURL);
        // Both lists are copied before they are emptied below; one of the copies is what arrives
        // later.
        const QList<Location> fetched = model->fetchedLocations();
        const QList<DedicatedIP> addresses = model->dedicatedIPs();
        // The target goes too, because with a place already chosen there would be no choice to ask
        // for.
        model->setTarget(std::nullopt);
        model->setFetchedLocations({});
        model->setDedicatedIPs({});
        MenuBarScreen screen(*model, updates);
        MenuHeader header(screen);
        EXPECT_EQ(header.line()->fullText(), "No locations available");
        if (locations)
            model->setFetchedLocations(fetched);
        else
            model->setDedicatedIPs(addresses);
        test::settle();
        // Prints the loop's value on failure, which tells the two kinds apart.
        EXPECT_EQ(header.line()->fullText(), "Choose a location to connect") << locations;
    }
}

TEST_F(MenuBarTest, MenuWithoutATrayIsStillBuilt) {
    auto model = AppModel::preview();
    WindowActions windows(*model);
    // On the heap, unlike in the other tests, so that it can be deleted while the menu is still
    // alive.
    auto* updates = new AppUpdateCheck(kServiceURL);
    MenuBarMenu menu(*model, windows, *updates);
    menu.startObserving();
    EXPECT_EQ(menu.statusLabel(), "CorvaneVPN, Not protected");
    // Puts the model straight into reconnecting with no tunnel behind it. The label has to follow
    // although build() has not been called yet.
    model->setMachine(ConnectionMachine(ConnectionState::reconnecting(), PreviewData::now()));
    EXPECT_EQ(menu.statusLabel(), "CorvaneVPN, Reconnecting");
    menu.build();
    EXPECT_GT(menu.menu()->actions().size(), 5);
    // Plain items only: a menu exported over D-Bus carries no widgets.
    EXPECT_EQ(menu.menu()->findChild<MenuHeader*>(), nullptr);
    // The status line is at 0, so the connection command is at 1. While reconnecting it already
    // offers to disconnect.
    EXPECT_EQ(menu.menu()->actions().at(1)->text(), "Disconnect");
    // The menu is destroyed only at the end of the test, so it has to cope with the update check
    // going first.
    delete updates;
}

TEST_F(MenuBarTest, OutsideTitlesShowLiterallyAndSubmenusAreKept) {
    auto model = AppModel::preview();
    User user = PreviewData::user();
    user.email = QStringLiteral("r&d@example.com");
    model->setUser(user);
    WindowActions windows(*model);
    AppUpdateCheck updates(kServiceURL);
    MenuBarMenu menu(*model, windows, updates);
    // Finds the first action that has a submenu. That is the account item, since the place submenu
    // comes after it. It is a lambda so that each use looks at the menu as it is then.
    const auto account = [&menu]() -> QAction* {
        for (QAction* action : menu.menu()->actions())
            if (action->menu())
                return action;
        return nullptr;
    };
    menu.build();
    ASSERT_NE(account(), nullptr);
    // "&" would mark a shortcut and vanish.
    EXPECT_EQ(account()->text(), "r&&d@example.com");
    EXPECT_FALSE(account()->icon().isNull());
    QMenu* const first = account()->menu();
    // allWidgets() counts hidden menus as well, so a submenu made on each build and never freed
    // would raise this number over the five builds.
    const int menus = int(QApplication::allWidgets().size());
    for (int opening = 0; opening < 5; ++opening)
        menu.build();
    // The same submenu object must still hang on the account item, not merely one with equal
    // contents.
    EXPECT_EQ(account()->menu(), first);
    EXPECT_EQ(int(QApplication::allWidgets().size()), menus);
    // Each "&" is doubled on its own: the single one becomes two and the pair becomes four.
    EXPECT_EQ(MenuBarMenu::literalTitle("R&D && co"), "R&&D &&&& co");

    const QImage badge = MenuBarMenu::initialsImage(user.initials());
    // The image has two pixels for each unit of the side, in both directions.
    EXPECT_EQ(badge.size(), QSize(MenuBarMenu::kInitialsSide, MenuBarMenu::kInitialsSide) * 2);
    // The glyph follows the panel: dark ink on a light panel, light ink on a dark one.
    using K = ConnectionState::Kind;
    // Returns the darkest and the lightest grey among fully opaque pixels. Half-transparent edge
    // pixels are skipped, since their colour says little about the ink.
    const auto ink = [](const QImage& image) {
        int lightest = 0;
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255) {
                    lightest = std::max(lightest, qGray(image.pixel(x, y)));
                    darkest = std::min(darkest, qGray(image.pixel(x, y)));
                }
        return std::pair{darkest, lightest};
    };
    // Here the lightest pixel must be below 80, and on the dark panel the darkest must be above
    // 180, so the whole glyph is held to the limit and not just its average.
    EXPECT_LT(ink(MenuBarMenu::statusImage(K::protected_, false)).second, 80);
    EXPECT_GT(ink(MenuBarMenu::statusImage(K::protected_, true)).first, 180);
}

TEST_F(MenuBarTest, DesktopReadsAndDrivesTheMenuOverDBus) {
    using test::DesktopMenuItem;
    using test::DesktopTray;
    ServiceModel service;
    service.prepareConnecting();
    AppModel& model = *service.model;
    WindowActions windows(model);
    // Replaces the opening of a window with nothing, so no command run here brings one up.
    windows.openWindow = [](const QString&) {};
    AppUpdateCheck updates(QUrl(QStringLiteral("https://api.corvanevpn.invalid/v1")));
    MenuBarMenu menu(model, windows, updates);
    // Observing begins while no tray is on the bus, so the menu must go on watching for one to
    // come.
    menu.startObserving();

    // The desktop's tray starts after the program: the item registers then.
    auto desktop = std::make_unique<DesktopTray>();
    ASSERT_TRUE(desktop->isRunning());
    ASSERT_TRUE(ServiceModel::eventually([&] { return desktop->items().size() == 1; }));
    EXPECT_TRUE(desktop->items().first().startsWith("org.kde.StatusNotifierItem-"));
    EXPECT_EQ(desktop->itemProperty("Id").toString(), "corvanevpn");
    EXPECT_EQ(desktop->itemProperty("Status").toString(), "Active");
    EXPECT_TRUE(desktop->itemProperty("ItemIsMenu").toBool());
    // Types are checked as well as values, because a host unpacks these by their signature: a
    // pixmap is a list of width, height and bytes.
    EXPECT_EQ(desktop->itemPropertySignature("IconPixmap"), "a(iiay)");
    EXPECT_EQ(desktop->itemPropertySignature("ToolTip"), "(sa(iiay)ss)");

    const QString place = model.title(*model.target());
    // Only the top level is listed, with "-" for a separator. The places of the account and
    // location submenus are not part of it.
    const QStringList signedInLabels{"Not connected · " + place,
                                     "Connect",
                                     "-",
                                     PreviewData::user().email,
                                     place,
                                     "-",
                                     "Settings",
                                     "Open CorvaneVPN",
                                     "-",
                                     "Quit CorvaneVPN"};
    // The menu follows the model's session, which a loaded machine may still be restoring.
    DesktopMenuItem root;
    // Each try opens the menu again and keeps the last answer in root, which the checks below go
    // on using. Comparing once more afterwards prints both lists if the wait ran out.
    EXPECT_TRUE(ServiceModel::eventually([&] {
        root = desktop->openMenu();
        return root.labels() == signedInLabels;
    }));
    EXPECT_EQ(root.labels(), signedInLabels);
    // The layout answer is a revision number followed by one item: its id, its properties and its
    // children.
    EXPECT_EQ(desktop->layoutSignature(), "u(ia{sv}av)");
    EXPECT_FALSE(root.children[0].enabled());
    EXPECT_TRUE(root.children[1].enabled());
    const DesktopMenuItem* places = root.find(place);
    ASSERT_NE(places, nullptr);
    EXPECT_EQ(places->properties.value("children-display").toString(), "submenu");
    // The chosen place is marked by toggle-state 1, so at least one child of the submenu must
    // carry it.
    const auto chosen =
        std::find_if(places->children.begin(), places->children.end(), [](const DesktopMenuItem& item) {
            return item.properties.value("toggle-state").toInt() == 1;
        });
    EXPECT_NE(chosen, places->children.end());

    // A click on the status line does nothing; one on an id the menu never had is refused.
    desktop->click(root.children[0].id);
    EXPECT_EQ(desktop->click(1 << 30).type(), QDBusMessage::ErrorMessage);
    // Gives a wrongly accepted click the time to take effect before the state is checked.
    test::settle();
    EXPECT_TRUE(model.connectionState().is<ConnectionState::Disconnected>());

    // Connect connects, and the menu follows without being opened again: the same items, told
    // their new labels.
    const auto told = [&] { return desktop->layoutUpdates() + desktop->propertyUpdates(); };
    // Layout and property updates are added up, since a change may be announced as either. Only
    // growth over this number counts as news.
    const int updatesBefore = told();
    // Taken before connecting and compared in order afterwards: the same ids mean that a host can
    // keep its items and only change their words.
    const QList<int> idsBefore = [&] {
        QList<int> ids;
        for (const DesktopMenuItem& item : root.children)
            ids.append(item.id);
        return ids;
    }();
    // The reply only says that the click was accepted; what it did is waited for in the next two
    // lines.
    EXPECT_EQ(desktop->click(root.children[1].id).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(ServiceModel::eventually([&] { return service.tunnelStarted(); }));
    ASSERT_TRUE(ServiceModel::eventually([&] { return told() > updatesBefore; }));
    // The status poll, which the program runs on its timer, finds the tunnel up.
    test::await(model.pollStatus());
    ASSERT_TRUE(ServiceModel::eventually([&] {
        return desktop->openMenu().labels().value(0).startsWith("Connected · " + ServiceModel::exitIP);
    })) << desktop->openMenu().labels().value(0).toStdString();
    root = desktop->openMenu();
    EXPECT_EQ(root.labels().value(1), "Disconnect");
    QList<int> idsConnected;
    for (const DesktopMenuItem& item : root.children)
        idsConnected.append(item.id);
    EXPECT_EQ(idsConnected, idsBefore);
    // The ids were just shown to be the same, so this is the item that said "Connect" before, and
    // it now disconnects.
    desktop->click(root.children[1].id);
    ASSERT_TRUE(ServiceModel::eventually(
        [&] { return model.connectionState().is<ConnectionState::Disconnected>(); }));
    EXPECT_EQ(desktop->openMenu().labels().mid(0, 2), (QStringList{"Not connected · " + place, "Connect"}));

    // A host that keeps the menu open is told of each change without asking first: the menu
    // follows all it shows, not only the connection.
    const auto unopened = [&](const std::function<void()>& change,
                              const std::function<bool(const DesktopMenuItem&)>& shows) {
        // The count is taken before the change, and success needs both a new announcement and the
        // right contents. The contents come from readMenu() and not openMenu(), so that opening
        // the menu cannot be what refreshed it.
        const int before = told();
        change();
        return ServiceModel::eventually([&] { return told() > before && shows(desktop->readMenu()); });
    };
    const ConnectTarget elsewhere = ConnectTarget::location(QStringLiteral("de-fsn"));
    EXPECT_TRUE(unopened([&] { model.select(elsewhere); },
                         [&](const DesktopMenuItem& menu) {
                             return menu.labels().value(0) == "Not connected · " + model.title(elsewhere);
                         }))
        << "a place chosen";
    EXPECT_TRUE(unopened([&] { model.preferences().setPinnedDedicatedIPs({}); },
                         [](const DesktopMenuItem& menu) { return !menu.find("Pinned Dedicated IPs"); }))
        << "pins";
    EXPECT_TRUE(unopened(
        [&] {
            // A copy of the current access with only the active flag cleared, so nothing else can
            // explain the change in the menu.
            Access access = *model.access();
            access.active = false;
            model.setAccess(access);
        },
        [](const DesktopMenuItem& menu) { return menu.find("See Plans") && !menu.find("All Locations"); }))
        << "access";
    // Puts access back so that the checks below see the full menu again.
    model.setAccess(PreviewData::access());

    // Titles from outside show as written: Qt's "&" marks are gone, the host's "_" mark is doubled.
    User user = PreviewData::user();
    user.email = QStringLiteral("r&d_ops@example.com");
    model.setUser(user);
    // Position 3 is the account item, as in the list of labels above. The "&" arrives single and
    // the "_" doubled, so the host shows r&d_ops.
    EXPECT_EQ(desktop->openMenu().labels().value(3), "r&d__ops@example.com");

    // Hidden from the menu bar, the item leaves the bus; a desktop whose tray quits drops it too.
    const QString item = desktop->items().first();
    model.preferences().setShowInMenuBar(false);
    // The bus name is watched and not the tray's list, because the list still holds the item after
    // it has gone.
    ASSERT_TRUE(ServiceModel::eventually([&] { return !desktop->isOnBus(item); }));
    EXPECT_EQ(menu.notifierItem(), nullptr);
    model.preferences().setShowInMenuBar(true);
    // The first registration is still counted, so the item coming back makes two.
    ASSERT_TRUE(ServiceModel::eventually([&] { return desktop->items().size() == 2; }));
    desktop.reset();
    // Losing the tray reaches the menu through the bus, so the item is dropped in a later turn and
    // not inside reset().
    EXPECT_TRUE(ServiceModel::eventually([&] { return menu.notifierItem() == nullptr; }));
}

// The menu is made once: a choice that moves the recent places moves their items, each keeping its
// action, and a change of words changes the words of the same items.
TEST_F(MenuBarTest, ItemsStayAsThePlacesMoveAndTheConnectionChanges) {
    auto model = AppModel::preview();
    // Set before the menu is built, so that the first order is known: Virginia, Helsinki, New
    // York.
    model->preferences().setRecents({ConnectTarget::location("us-va"), ConnectTarget::location("fi-hel"),
                                     ConnectTarget::location("us-nyc")});
    WindowActions windows(*model);
    AppUpdateCheck updates(kServiceURL);
    MenuBarMenu menu(*model, windows, updates);
    // Looks the submenu up by the title of the current target, which changes during the test. The
    // title goes through literalTitle() because the action's text has its "&" doubled.
    const auto placeMenu = [&]() -> QMenu* {
        for (QAction* action : menu.menu()->actions())
            if (action->menu() && action->text() == MenuBarMenu::literalTitle(model->title(*model->target())))
                return action->menu();
        return nullptr;
    };
    QMenu* places = placeMenu();
    ASSERT_NE(places, nullptr);
    const QHash<QString, QAction*> before = itemsByText(places);
    // The top-level actions in order, to be compared as pointers at the end.
    const QList<QAction*> rootBefore = menu.menu()->actions();
    // What follows the tab is drawn by Qt in the column for shortcuts, but it is part of the text
    // and so of the key.
    ASSERT_TRUE(before.contains("Virginia, US\tShared")) << before.keys().join(" | ").toStdString();

    model->select(ConnectTarget::location("fi-hel"));
    // Remembering Helsinki moves it to the front, which makes the recents Helsinki, Virginia, New
    // York. The next line changes the connection too, so both kinds of change meet the same items.
    model->preferences().remember(ConnectTarget::location("fi-hel"));
    model->setMachine(ConnectionMachine(ConnectionState::reconnecting(), PreviewData::now()));
    QMenu* after = placeMenu();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after, places) << "the place submenu was made anew";
    const QHash<QString, QAction*> moved = itemsByText(after);
    for (const QString& text :
         {QStringLiteral("Virginia, US\tShared"), QStringLiteral("Helsinki, FI\tShared"),
          QStringLiteral("New York, US\tShared"), QStringLiteral("All Locations")})
        EXPECT_EQ(moved.value(text), before.value(text)) << text.toStdString();
    EXPECT_TRUE(moved.value("Helsinki, FI\tShared")->isChecked());
    // Takes three actions beginning with Helsinki. Virginia, first before, must now be the second,
    // and as the same action that was there at the start.
    const QList<QAction*> recents =
        after->actions().mid(after->actions().indexOf(moved.value("Helsinki, FI\tShared")), 3);
    ASSERT_EQ(recents.size(), 3);
    EXPECT_EQ(recents[1], before.value("Virginia, US\tShared"));
    // The top level keeps its actions and their order, although the place and the command now read
    // differently.
    EXPECT_EQ(menu.menu()->actions(), rootBefore);
    EXPECT_EQ(menu.menu()->actions().at(1)->text(), "Disconnect");
}

// Both headers share one screen object and one model, so the first picture has to be taken before
// the user is cleared for the second.
TEST_F(MenuBarTest, HeaderGallery) {
    auto model = AppModel::preview(ConnectionState::connected(PreviewData::now()));
    AppUpdateCheck updates(kServiceURL);
    MenuBarScreen screen(*model, updates);
    MenuHeader connected(screen);
    galleryShot(QStringLiteral("menubar-header-connected"), &connected);
    model->setUser(std::nullopt);
    MenuHeader signedOut(screen);
    galleryShot(QStringLiteral("menubar-header-signed-out"), &signedOut);
}
