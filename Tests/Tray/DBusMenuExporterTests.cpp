// A menu exported over com.canonical.dbusmenu, read and clicked through libdbusmenu-glib's own
// client as the panels that draw a tray's menu with it do.

#include "Tray/DBusMenuExporter.h"

#include "MenuClient.h"

#include <QAction>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::platform::DBusMenuExporter;
using corvane::test::MenuClient;

namespace {

const QString kPath = QStringLiteral("/MenuBar");

class DBusMenuExporterTest : public ::testing::Test {
protected:
    QMenu menu;
    QAction* toggle = menu.addAction(QStringLiteral("Connect"));
    QAction* settings = menu.addAction(QStringLiteral("Settings"));
    DBusMenuExporter exporter{&menu};
    QSignalSpy layouts{&exporter, &DBusMenuExporter::LayoutUpdated};
    QSignalSpy properties{&exporter, &DBusMenuExporter::ItemsPropertiesUpdated};

    void SetUp() override { ASSERT_TRUE(exporter.exportOn(QDBusConnection::sessionBus(), kPath)); }

    // A panel's client of the menu once it has read the first layout.
    std::unique_ptr<MenuClient> panel() {
        auto client = std::make_unique<MenuClient>(QDBusConnection::sessionBus().baseService(), kPath);
        EXPECT_TRUE(client->waitUntil([](const MenuClient::Item& root) { return root.children.size() == 2; }))
            << client->root().labels().join(QStringLiteral(", ")).toStdString();
        return client;
    }
    // What the menu sends goes out on the next turn of the event loop.
    static void settle() { QCoreApplication::sendPostedEvents(); }
};

} // namespace

TEST_F(DBusMenuExporterTest, APanelsClickArrivesAsAnEventGroupAndTriggersTheItem) {
    const auto client = panel();
    ASSERT_EQ(client->root().labels(), (QStringList{"Connect", "Settings"}));
    QSignalSpy triggered(toggle, &QAction::triggered);
    ASSERT_TRUE(client->click(client->root().children[0].id));
    ASSERT_TRUE(client->waitForAnswers(1));
    EXPECT_TRUE(client->refusals().isEmpty()) << client->refusals().join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(!triggered.isEmpty() || triggered.wait(10000));
    EXPECT_EQ(triggered.size(), 1);
}

// A label or enabled change reaches the panel as a property of the same item; only items that come
// or go change the layout, and a write of the values the items have sends nothing at all.
TEST_F(DBusMenuExporterTest, ItemsKeepTheirIdsAndOnlyChangesGoOut) {
    const auto client = panel();
    const QList<int> ids = client->root().ids();

    toggle->setText(QStringLiteral("Disconnect"));
    settings->setEnabled(false);
    EXPECT_TRUE(client->waitUntil([](const MenuClient::Item& root) {
        return root.labels().value(0) == "Disconnect" && !root.children.value(1).enabled;
    })) << client->root().labels().join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(client->root().ids(), ids);
    EXPECT_EQ(layouts.size(), 0);
    EXPECT_EQ(properties.size(), 1);

    properties.clear();
    toggle->setText(QStringLiteral("Disconnect"));
    toggle->setIcon(QIcon());
    settings->setEnabled(false);
    menu.removeAction(settings);
    menu.addAction(settings);
    settle();
    EXPECT_EQ(layouts.size(), 0);
    EXPECT_EQ(properties.size(), 0);

    menu.addAction(QStringLiteral("Quit"));
    EXPECT_TRUE(client->waitUntil([](const MenuClient::Item& root) { return root.children.size() == 3; }));
    EXPECT_EQ(layouts.size(), 1);
    EXPECT_EQ(client->root().ids().mid(0, 2), ids);
}

// A host that reads an item between its change and the update still leaves the update to go out:
// another host, or this one's own copy, knows only what was announced.
TEST_F(DBusMenuExporterTest, AReadBetweenAChangeAndItsUpdateLosesNoUpdate) {
    const auto client = panel();
    const int toggleID = client->root().children.value(0).id;
    toggle->setText(QStringLiteral("Disconnect"));
    exporter.GetGroupProperties({toggleID}, {});
    settle();
    ASSERT_EQ(properties.size(), 1);
    const auto updated = properties.at(0).at(0).value<corvane::platform::DBusMenuItemPropertiesList>();
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(updated.at(0).id, toggleID);
    EXPECT_EQ(updated.at(0).properties.value(QStringLiteral("label")).toString(),
              QStringLiteral("Disconnect"));
}
