// The tray menu of the composed program as a panel that draws it with libdbusmenu sees it: read,
// clicked and followed through the library's own client, against the development service and the
// development tunnel extension.

#include "JourneyFixture.h"

#include "DesktopTray.h"
#include "MenuClient.h"

#include "Views/MenuBar/MenuBarMenu.h"
#include "Views/Shell/CorvaneVPNApp.h"

#include "Model/AppModel.h"

#include <QCoreApplication>

using namespace corvane;
using namespace corvane::test;

namespace {

using TrayMenuJourney = Journey;

QString labelsOf(const MenuClient::Item& root) {
    return root.labels().join(QStringLiteral(", "));
}

QList<int> topLevelIDs(const MenuClient::Item& root) {
    QList<int> ids;
    for (const MenuClient::Item& item : root.children)
        ids.append(item.id);
    return ids;
}

} // namespace

TEST_F(TrayMenuJourney, APanelReadsClicksAndFollowsTheMenuThroughItsOwnClient) {
    DesktopTray desktop;
    ASSERT_TRUE(desktop.isRunning());
    startStandIns();
    startProgram();
    signIn();
    reachConnectPage();
    ASSERT_TRUE(until([&] { return !desktop.items().isEmpty(); })) << "no tray item registered";

    MenuClient panel(desktop.items().last(), QStringLiteral("/MenuBar"));
    const auto toggleReads = [](const QString& title) {
        return [title](const MenuClient::Item& root) {
            return root.children.size() > 1 && root.children[1].label == title;
        };
    };
    ASSERT_TRUE(panel.waitUntil(toggleReads(QStringLiteral("Connect"))))
        << labelsOf(panel.root()).toStdString();
    const MenuClient::Item before = panel.root();
    EXPECT_TRUE(before.children[1].enabled);
    EXPECT_FALSE(before.children[0].enabled) << "the status line is no button";

    // The model's state applied again tells the panel nothing: no new layout, no property.
    desktop.readMenu();
    const int layouts = desktop.layoutUpdates();
    const int properties = desktop.propertyUpdates();
    for (int again = 0; again < 3; ++again)
        program->app().menuBar().build();
    // A round trip to the menu: whatever it sent before answering has arrived.
    desktop.readMenu();
    QCoreApplication::processEvents();
    EXPECT_EQ(desktop.layoutUpdates(), layouts);
    EXPECT_EQ(desktop.propertyUpdates(), properties);

    // Connect, clicked as the panel clicks, connects through the extension; the panel's items stay
    // the same items and say what the connection does now.
    ASSERT_TRUE(panel.click(before.children[1].id));
    ASSERT_TRUE(panel.waitForAnswers(1)) << "the click was never answered";
    EXPECT_TRUE(panel.refusals().isEmpty()) << panel.refusals().join(QStringLiteral("; ")).toStdString();
    ASSERT_TRUE(until([&] { return model().connectionState().is<ConnectionState::Connected>(); }))
        << "never connected";
    ASSERT_TRUE(panel.waitUntil(toggleReads(QStringLiteral("Disconnect"))))
        << labelsOf(panel.root()).toStdString();
    // The status line follows as a property of the same item.
    const auto statusReads = [](const MenuClient::Item& root) {
        return !root.children.isEmpty() && root.children[0].label.startsWith(QStringLiteral("Connected · "));
    };
    EXPECT_TRUE(panel.waitUntil(statusReads)) << labelsOf(panel.root()).toStdString();
    const MenuClient::Item connected = panel.root();
    // The menu's own items keep their ids; a submenu's rows may come and go with what it lists.
    EXPECT_EQ(topLevelIDs(connected), topLevelIDs(before));

    ASSERT_TRUE(panel.click(connected.children[1].id));
    ASSERT_TRUE(panel.waitForAnswers(2)) << "the click was never answered";
    EXPECT_TRUE(until([&] { return model().connectionState().is<ConnectionState::Disconnected>(); }))
        << "still connected";
    EXPECT_TRUE(panel.waitUntil(toggleReads(QStringLiteral("Connect"))))
        << labelsOf(panel.root()).toStdString();
    EXPECT_EQ(topLevelIDs(panel.root()), topLevelIDs(before));
}
