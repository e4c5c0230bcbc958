/*
 * Pins how the model holds and announces its state: the values it starts with, which writes raise
 * a signal, and how the location list is adapted for free access. Most setters compare before they
 * announce, so an equal write is silent, while the updater announces each assignment. The location
 * view is computed from the fetched list and the current access, so setting access alone changes
 * what is shown. Separate tests fix the raw values of screens, the appearance wording and the
 * preview platform.
 */
#include "ModelFixture.h"

#include "Model/AppearanceLabel.h"

#include "AwaitTask.h"

#include <functional>

namespace corvane::test {
namespace {

using Phase = AppModel::Phase;

class ModelState : public ModelTest {};

TEST_F(ModelState, ANewModelIsLaunchingAndEmpty) {
    EXPECT_EQ(model->phase(), Phase::launching);
    EXPECT_EQ(model->screen(), Screen::connect);
    // The empty list already has a limit of 5. The table of observed writes below relies on this
    // exact value as the one that announces nothing.
    EXPECT_EQ(model->devices(), (DeviceList{{}, 0, 5}));
    EXPECT_EQ(model->connectionState(), ConnectionState::disconnected());
    EXPECT_EQ(model->machine(), ConnectionMachine());
    EXPECT_FALSE(model->target());
    EXPECT_FALSE(model->user());
    EXPECT_FALSE(model->isFree());
    EXPECT_FALSE(model->awaitingApproval());
    EXPECT_EQ(model->tunnelGeneration(), 0);
    EXPECT_EQ(model->sessionGeneration(), 0);
    EXPECT_EQ(model->tunnelCommands().pending(), 0);
    EXPECT_FALSE(model->connectTask());
    // The settings count as sent from the start, so a new model has no difference to send.
    EXPECT_EQ(model->sentSettings(), preferences->connectionSettings());
    // The starting fetch time lies before 1970, so measured against the fixture's 2026 clock a
    // list that was never fetched is over 56 years old.
    EXPECT_LT(model->locationsFetchedAt(), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
}

// Each observed setter: writing the value it holds announces nothing, a new value exactly once.
struct ObservedWrite {
    const char* name;
    // One pointer type serves the whole table because these signals take no arguments. A signal
    // with a parameter would not fit this field.
    void (AppModel::*signal)();
    // Must write the value that the property holds when its row is reached, which is the new
    // model's default. Change a default in the model and this write has to follow.
    std::function<void(AppModel&)> writeSame;
    std::function<void(AppModel&)> writeNew;
};

TEST_F(ModelState, AnEqualWriteAnnouncesNothingAndAChangeOnce) {
    // The rows run in order on one model. A row may therefore not alter a property that a later
    // row still expects at its default.
    const QList<ObservedWrite> writes = {
        {"phase", &AppModel::phaseChanged, [](AppModel& m) { m.setPhase(Phase::launching); },
         [](AppModel& m) { m.setPhase(Phase::ready); }},
        {"screen", &AppModel::screenChanged, [](AppModel& m) { m.setScreen(Screen::connect); },
         [](AppModel& m) { m.setScreen(Screen::devices); }},
        {"devices", &AppModel::devicesChanged,
         [](AppModel& m) {
             m.setDevices(DeviceList{{}, 0, 5});
         },
         [](AppModel& m) {
             // Only the middle number differs from the default, 1 instead of 0, which is enough to
             // count as a change.
             m.setDevices(DeviceList{{}, 1, 5});
         }},
        {"target", &AppModel::targetChanged, [](AppModel& m) { m.setTarget(std::nullopt); },
         [](AppModel& m) { m.setTarget(ConnectTarget::smart()); }},
        {"access", &AppModel::accessChanged, [](AppModel& m) { m.setAccess(std::nullopt); },
         [](AppModel& m) { m.setAccess(paidAccess()); }},
        {"machine", &AppModel::machineChanged, [](AppModel& m) { m.setMachine(ConnectionMachine()); },
         [](AppModel& m) { m.setMachine(ConnectionMachine(ConnectionState::reconnecting())); }},
        {"awaitingApproval", &AppModel::awaitingApprovalChanged,
         [](AppModel& m) { m.setAwaitingApproval(false); }, [](AppModel& m) { m.setAwaitingApproval(true); }},
        {"teamMembers", &AppModel::teamMembersChanged, [](AppModel& m) { m.setTeamMembers({}); },
         [](AppModel& m) {
             // A team with an empty member list is not the same as no team, so this write must
             // announce.
             m.setTeamMembers({{QStringLiteral("t-1"), {}}});
         }},
        {"suspectWiFi", &AppModel::suspectWiFiChanged, [](AppModel& m) { m.setSuspectWiFi(std::nullopt); },
         [](AppModel& m) { m.setSuspectWiFi(WiFiTrust::untrusted()); }},
        {"loadError", &AppModel::loadErrorChanged, [](AppModel& m) { m.setLoadError(std::nullopt); },
         [](AppModel& m) { m.setLoadError(QStringLiteral("Something went wrong")); }},
    };
    for (const ObservedWrite& write : writes) {
        SCOPED_TRACE(write.name);
        // A new spy for each row starts its count at zero, so signals raised by earlier rows do
        // not carry over.
        QSignalSpy spy(model.get(), write.signal);
        write.writeSame(*model);
        EXPECT_EQ(spy.count(), 0);
        write.writeNew(*model);
        EXPECT_EQ(spy.count(), 1);
        // Writing the new value again shows that the comparison is with the current value and not
        // with the default.
        write.writeNew(*model);
        EXPECT_EQ(spy.count(), 1);
    }
}

// A minimal updater that offers nothing. The test below needs only an object whose pointer can be
// assigned and compared.
class NoUpdates final : public AppUpdating {
public:
    bool canCheckForUpdates() const override { return false; }
    std::optional<QString> readyVersion() const override { return std::nullopt; }
    void checkForUpdates() override {}
};

TEST_F(ModelState, TheUpdaterAnnouncesEveryAssignment) {
    QSignalSpy spy(model.get(), &AppModel::updaterChanged);
    // Null, a new updater and the same updater again are three assignments and give three signals.
    // Code that listens must therefore accept a signal without a change.
    model->setUpdater(nullptr);
    const auto updater = std::make_shared<NoUpdates>();
    model->setUpdater(updater);
    model->setUpdater(updater);
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(model->updater(), updater);
}

TEST_F(ModelState, TheFreeTierViewTakesTheFreePoolsCapacity) {
    // The location's own capacity and its free capacity differ on purpose, starting against ready,
    // so the result shows which of them was taken.
    Location limited = place("gb-lon", true, Location::Capacity::starting);
    limited.freeCapacity = Location::Capacity::ready;
    limited.limitedCapacity = true;
    // This location has no free capacity. It covers the case where the view has nothing to put in
    // place of the location's own value.
    Location paidOnly = place("de-fra", false, Location::Capacity::onDemand);
    paidOnly.limitedCapacity = true;
    model->setFetchedLocations({limited, paidOnly});

    EXPECT_EQ(model->locations(), model->fetchedLocations()) << "without access the list is as fetched";
    model->setAccess(paidAccess());
    // Paid access leaves the list as fetched, including the limited flags.
    EXPECT_EQ(model->locations(), model->fetchedLocations());
    EXPECT_FALSE(model->isFree());

    model->setAccess(freeAccess());
    EXPECT_TRUE(model->isFree());
    const QList<Location> shown = model->locations();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].capacity, Location::Capacity::ready);
    // The limited flag is cleared in the free view for both locations, even for the second, whose
    // capacity is kept.
    EXPECT_FALSE(shown[0].limitedCapacity);
    EXPECT_EQ(shown[1].capacity, Location::Capacity::onDemand) << "no free capacity keeps its own";
    EXPECT_FALSE(shown[1].limitedCapacity);
    EXPECT_EQ(shown[1].code, QStringLiteral("de-fra"));
}

TEST(Screens, RawValuesAreTheCaseNamesExactly) {
    // Fixes the order as well as the set of cases, so moving or adding a screen fails here.
    EXPECT_EQ(allCases<Screen>(), (QList<Screen>{Screen::connect, Screen::locations, Screen::dedicatedIPs,
                                                 Screen::devices, Screen::notifications, Screen::user}));
    for (const Screen screen : allCases<Screen>())
        EXPECT_EQ(fromRawValue<Screen>(rawValue(screen)), screen);
    EXPECT_EQ(rawValue(Screen::dedicatedIPs), QStringLiteral("dedicatedIPs"));
    // Parsing is case-sensitive: "connect" is a screen, "Connect" is not. An empty text gives no
    // value rather than a default.
    EXPECT_FALSE(fromRawValue<Screen>(u"Connect"));
    EXPECT_FALSE(fromRawValue<Screen>(u""));
    // A screen hashes as its raw text does, so the two give the same hash for the same name.
    EXPECT_EQ(qHash(Screen::user), qHash(QStringLiteral("user")));
}

TEST(AppearanceLabels, NameEachChoice) {
    // The wording is compared in full, so a change to any of these labels has to be made here too.
    EXPECT_EQ(label(Appearance::system), QStringLiteral("Match your device's setting"));
    EXPECT_EQ(label(Appearance::light), QStringLiteral("Always light"));
    EXPECT_EQ(label(Appearance::dark), QStringLiteral("Always dark"));
}

TEST(PreviewPlatform, NamesThePreviewComputer) {
    const AppPlatform preview = AppPlatform::preview(QStringLiteral("computer"));
    // The device name is "Preview " followed by the noun passed in, while the noun itself is kept
    // unchanged.
    EXPECT_EQ(preview.deviceName(), QStringLiteral("Preview computer"));
    EXPECT_EQ(preview.deviceNoun, QStringLiteral("computer"));
    EXPECT_EQ(preview.logSubsystem, QStringLiteral("com.hollin.corvanevpn.preview"));
    EXPECT_TRUE(preview.isAppActive());
    // The Wi-Fi lookup is asynchronous and has to be awaited; on the preview platform it yields no
    // network.
    EXPECT_FALSE(await(preview.currentWiFi()));
}

} // namespace
} // namespace corvane::test
