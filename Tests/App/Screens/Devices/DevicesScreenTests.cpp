/*
 * Runs the devices screen against a signed-in model, a billing model, a clock moved by hand and a
 * local HTTP server with scripted answers. A removal hides its row at once and sends its call when
 * the clock has passed the undo window; a rename sends its call on save and closes the editor when
 * the answer is good. Tests hold the server's answer to look at the time in between, then release
 * it and wait with eventually(). Failures are read from the model's load error.
 */
#include "../../Model/AccountService.h"

#include "Screens/Devices/DeviceRemoval.h"
#include "Screens/Devices/DevicesScreen.h"

#include "AwaitTask.h"
#include "Billing/BillingModel.h"
#include "Tasks/Launch.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <chrono>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

constexpr int kTimeoutMs = 5000;

// Pass no time for a device that has not been seen; its row then reads "Last seen never".
Device device(const char* id, const char* name, Device::State state, std::optional<QDateTime> seen) {
    Device d;
    d.id = QString::fromLatin1(id);
    d.name = QString::fromLatin1(name);
    d.platform = DevicePlatform::windows;
    d.appVersion = QStringLiteral("1.0");
    d.state = state;
    d.lastHandshakeAt = seen;
    return d;
}

// The signed-in account with this computer (connected) and three others: a phone connected now, a
// PC last seen a minute and a half ago and a tablet last seen weeks ago.
class DevicesScreenTest : public AccountTest {
protected:
    DevicesScreenTest() {
        await(model->startSession());
        const QDateTime now = clock.now();
        // The list is not in display order: this computer is third here and must come out first. 4
        // and 5 are the devices in use and the limit.
        model->setDevices(
            DeviceList{{device("pc", "PC", Device::State::idle, now.addSecs(-90)),
                        device("phone", "Phone", Device::State::connected, now),
                        device(registered.toLatin1(), "This one", Device::State::connected, now),
                        device("tab", "Tablet", Device::State::idle, now.addDays(-30))},
                       4,
                       5});
        billing = std::make_unique<BillingModel>(model->billingHost());
        screen = std::make_unique<DevicesScreen>(*model, *billing, clock);
    }
    ~DevicesScreenTest() override {
        // The screen was built on the billing model, so it goes first.
        screen.reset();
        billing.reset();
    }

    QStringList listed() const {
        QStringList ids;
        for (const DeviceItem& item : screen->rows()->items())
            ids.append(item.device.id);
        return ids;
    }
    const DeviceItem& item(const char* id) const {
        // The id must be listed at the time of the call. The row is looked up anew each time, so
        // the item is the current one.
        return screen->rows()->at(*screen->rows()->rowOf(QString::fromLatin1(id)));
    }
    static void settle() { QCoreApplication::processEvents(); }
    // Runs events until the condition holds, for at most 200 turns of 25 ms, about five seconds.
    // The condition is evaluated several times, at the end too, so it must not change anything.
    bool eventually(const std::function<bool()>& condition) {
        QSignalSpy received(&server, &LocalHTTPServer::requestReceived);
        for (int turns = 0; turns < 200 && !condition(); ++turns) {
            settle();
            // Asked again after the events have run, so that no time is spent waiting once the
            // condition holds.
            if (!condition())
                received.wait(25);
        }
        return condition();
    }

    std::unique_ptr<BillingModel> billing;
    std::unique_ptr<DevicesScreen> screen;
};

TEST_F(DevicesScreenTest, ShowsThisComputerFirstAndAnnouncesOnlyWhatChanged) {
    EXPECT_EQ(listed(), (QStringList{registered, "phone", "pc", "tab"}));
    EXPECT_EQ(screen->usage().text, QStringLiteral("4 of 5"));
    // This computer is connected as well, but the number counts the others, so it is the phone
    // alone.
    EXPECT_EQ(screen->summary(), QStringLiteral("This computer and 3 others · 1 connected now"));
    EXPECT_EQ(screen->hint().title, QStringLiteral("Add a device"));
    EXPECT_TRUE(item(registered.toLatin1()).thisMac);
    EXPECT_TRUE(screen->banner().isEmpty());
    EXPECT_FALSE(screen->offer().has_value());

    // A minute on: only the PC's "last seen" turns, and only its row says so.
    QSignalSpy usage(screen.get(), &DevicesScreen::usageChanged);
    QSignalSpy summary(screen.get(), &DevicesScreen::summaryChanged);
    QSignalSpy changed(screen->rows(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(screen->rows(), &QAbstractItemModel::modelReset);
    const QString before = item("pc").status;
    const QString tablet = item("tab").status;
    // The PC goes from 90 to 150 seconds ago, which its text shows; for the tablet, 30 days back,
    // a minute makes no difference.
    clock.advance(60s);
    settle();
    EXPECT_NE(item("pc").status, before);
    EXPECT_EQ(item("tab").status, tablet);
    ASSERT_EQ(changed.count(), 1);
    // Row 2 is the PC, after this computer and the phone.
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 2);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 2);
    EXPECT_EQ(usage.count() + summary.count() + reset.count(), 0);

    // A device that arrives is one inserted row; the counts and the hint follow.
    QSignalSpy inserted(screen->rows(), &QAbstractItemModel::rowsInserted);
    DeviceList devices = model->devices();
    devices.devices.append(device("new", "New", Device::State::idle, std::nullopt));
    // The list still carries its old count of 4, yet the screen goes to 5 of 5: the number follows
    // the devices listed.
    model->setDevices(devices);
    settle();
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(listed().last(), QStringLiteral("new"));
    EXPECT_EQ(item("new").status, QStringLiteral("Last seen never"));
    EXPECT_EQ(screen->usage().text, QStringLiteral("5 of 5"));
    EXPECT_EQ(usage.count(), 1);
    EXPECT_EQ(screen->hint().title, QStringLiteral("At the limit"));
}

TEST_F(DevicesScreenTest, ARemovalHidesTheDeviceAndIsUndoneOnlyUntilItsCallStarts) {
    const QString path = QStringLiteral("/v1/devices/pc");
    server.on("DELETE", path, noContent);
    // Held from the start, so that the call stays under way for as long as the test looks at the
    // state in between.
    server.hold("DELETE", path);

    screen->remove(QStringLiteral("pc"));
    settle();
    EXPECT_EQ(listed(), (QStringList{registered, "phone", "tab"}));
    // The device counts as gone at once, though no call has been sent yet.
    EXPECT_EQ(screen->usage().text, QStringLiteral("3 of 5"));
    EXPECT_EQ(screen->banner(), QStringLiteral("PC was signed out and its VPN stopped."));
    EXPECT_TRUE(screen->canUndo());
    // Undo puts the device back in its old place and takes the banner away.
    screen->undo();
    settle();
    EXPECT_EQ(listed(), (QStringList{registered, "phone", "pc", "tab"}));
    EXPECT_TRUE(screen->banner().isEmpty());

    // After the window the call is sent and Undo goes; the device stays hidden meanwhile.
    screen->remove(QStringLiteral("pc"));
    clock.advance(DeviceRemoval::undoWindow);
    // Exactly one call in all, which also shows that the undone removal sent none.
    ASSERT_TRUE(eventually([&] { return count("DELETE", "/v1/devices/pc") == 1; }));
    settle();
    EXPECT_FALSE(screen->canUndo());
    // The call is under way, so this changes nothing: the device stays hidden and the banner
    // stays.
    screen->undo();
    settle();
    EXPECT_FALSE(listed().contains(QStringLiteral("pc")));
    EXPECT_FALSE(screen->banner().isEmpty());

    server.release("DELETE", path);
    // The banner goes when the answer comes, and a good answer leaves no error behind.
    ASSERT_TRUE(eventually([&] { return screen->banner().isEmpty(); }));
    EXPECT_FALSE(model->loadError().has_value());
}

TEST_F(DevicesScreenTest, ARefusedRemovalListsTheDeviceAgainAndSaysSo) {
    server.on("DELETE", QStringLiteral("/v1/devices/tab"), ScriptedResponse{500, {}, {}, {}});
    screen->remove(QStringLiteral("tab"));
    clock.advance(DeviceRemoval::undoWindow);
    // Waits for both the error and the banner's end, so the list is read when the refusal has been
    // taken in fully.
    ASSERT_TRUE(eventually([&] { return model->loadError().has_value() && screen->banner().isEmpty(); }));
    // The device returns to its old place, not to the end of the list as a new one would.
    EXPECT_EQ(listed(), (QStringList{registered, "phone", "pc", "tab"}));
}

TEST_F(DevicesScreenTest, RenamingSendsOnlyANewNameAndKeepsTheEditorOpenWhenRefused) {
    const char* path = "/v1/devices/pc";
    QSignalSpy renaming(screen.get(), &DevicesScreen::renamingIDChanged);
    screen->startRenaming(QStringLiteral("pc"));
    settle();
    EXPECT_EQ(screen->renamingID(), QStringLiteral("pc"));
    EXPECT_TRUE(item("pc").renaming);
    EXPECT_EQ(renaming.count(), 1);

    // Nothing to send: spaces only, or the same name. The editor closes either way.
    for (const char* draft : {"   ", " PC "}) {
        SCOPED_TRACE(draft);
        // Opens the editor again for the second draft, since the save of the first one closed it.
        screen->startRenaming(QStringLiteral("pc"));
        screen->save(QStringLiteral("pc"), QString::fromLatin1(draft));
        settle();
        EXPECT_FALSE(screen->renamingID().has_value());
        EXPECT_FALSE(item("pc").renaming);
    }
    EXPECT_EQ(count("PATCH", path), 0);

    // Refused: the editor stays open, the model says why.
    server.on("PATCH", QString::fromLatin1(path), ScriptedResponse::problem(500, "internal"));
    screen->startRenaming(QStringLiteral("pc"));
    screen->save(QStringLiteral("pc"), QStringLiteral("  Desk box "));
    ASSERT_TRUE(eventually([&] { return model->loadError().has_value(); }));
    EXPECT_EQ(*model->loadError(), QStringLiteral("Couldn't rename the device. Try again."));
    EXPECT_EQ(screen->renamingID(), QStringLiteral("pc"));
    // The name goes out trimmed: "  Desk box " is sent as "Desk box".
    EXPECT_EQ(
        server.requests("PATCH", QString::fromLatin1(path)).last().json()[QStringLiteral("name")].toString(),
        QStringLiteral("Desk box"));

    // Taken: the editor closes.
    server.on("PATCH", QString::fromLatin1(path),
              data(200, facadetest::deviceJson(QStringLiteral("pc"), "Desk box")));
    // Needs no new startRenaming, because the refusal left the editor open.
    screen->save(QStringLiteral("pc"), QStringLiteral("Desk box"));
    ASSERT_TRUE(eventually([&] { return !screen->renamingID().has_value(); }));
    // The refused save and the taken one; the blank and unchanged drafts sent nothing.
    EXPECT_EQ(count("PATCH", path), 2);
}

TEST_F(DevicesScreenTest, TheEditorClosesWhenItsDeviceLeavesAndARenameEndsWithTheScreen) {
    screen->startRenaming(QStringLiteral("tab"));
    DeviceList devices = model->devices();
    // The tablet is the last one in the model's list, so this takes away the device whose editor
    // is open.
    devices.devices.removeLast();
    model->setDevices(devices);
    settle();
    EXPECT_FALSE(screen->renamingID().has_value());

    // The screen goes while its rename is under way: the answer finds nothing to close.
    const QString path = QStringLiteral("/v1/devices/pc");
    server.on("PATCH", path, data(200, facadetest::deviceJson(QStringLiteral("pc"), "Desk")));
    // Keeps the rename under way until the screen has gone.
    server.hold("PATCH", path);
    screen->startRenaming(QStringLiteral("pc"));
    screen->save(QStringLiteral("pc"), QStringLiteral("Desk"));
    ASSERT_TRUE(eventually([&] { return count("PATCH", "/v1/devices/pc") == 1; }));
    screen.reset();
    server.release("PATCH", path);
    // The rename's task has to end even without its screen. A count back at zero shows that it
    // isn't left waiting.
    ASSERT_TRUE(eventually([&] { return launchedTasksUnderWay() == 0; }));
}

} // namespace
} // namespace corvane::test
