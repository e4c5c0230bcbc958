// Journeys through the failures a person meets: the service restarted, out of reach, failing its
// lists, or slow. Each ends where the person can go on.

#include "JourneyFixture.h"

#include "Views/Connect/ConnectButton.h"
#include "Views/Connect/ConnectPage.h"

#include "Kit/Controls/PlainButton.h"
#include "Kit/Notices/Snackbar.h"
#include "Kit/Sheet/SheetHost.h"
#include "Kit/Text/Text.h"
#include "Model/AppModel.h"

#include "Problems/FailureReason.h"

#include <algorithm>

namespace corvane::test {
namespace {

using ThroughFailures = Journey;

// The text of the connect page's snackbar while one shows; empty otherwise.
QString snackbarText(ConnectPage* page) {
    return page && page->snackbar() && page->snackbar()->isVisible() ? page->snackbar()->message()->fullText()
                                                                     : QString();
}

// A place other than the target, that the account may use.
std::optional<Location> anotherPlace(const AppModel& model) {
    for (const Location& location : model.locations())
        if (ConnectTarget::location(location.code) != model.target() && !model.isLocked(location) &&
            location.capacity == Location::Capacity::ready)
            return location;
    return std::nullopt;
}

// The service restarted while signed in forgets the sign-in and this computer: the program signs
// out and says why, and signing in again adds this computer anew, once, so that it connects. A
// sheet open at the sign-out is gone with the session.
TEST_F(ThroughFailures, AfterTheServiceRestartedSigningInAgainConnects) {
    startStandIns();
    const QStringList seeded = serviceDeviceIDs();
    startProgram();
    const std::optional<QString> before = signInAndRegister();
    ASSERT_TRUE(before);
    // The service's status, opened from the About settings, shows over the main window.
    ASSERT_TRUE(clickWhenShown(mainWindow(), QStringLiteral("sidebar.settings")));
    ASSERT_TRUE(clickWhenShown(settingsWindow(), QStringLiteral("settingsTab-about")));
    ASSERT_TRUE(clickWhenShown(settingsWindow(), QStringLiteral("serviceStatus")));
    ASSERT_TRUE(until([&] { return SheetHost::of(&mainWindow())->isPresented(); })) << "no status sheet";
    settingsWindow().close();

    restartService();
    ASSERT_EQ(serviceDeviceIDs(), seeded) << "the restarted service still knows this computer";
    // Coming back to the program refreshes the account, which finds the sign-in gone.
    comeBackToProgram();
    ASSERT_TRUE(until([&] { return shown(mainWindow(), QStringLiteral("signedOutNotice")) != nullptr; }))
        << "no notice of the sign-out; showing: " << shownNames(mainWindow()).toStdString();
    EXPECT_TRUE(showsText(mainWindow(), message(FailureReason::signedOut)));

    signIn();
    reachConnectPage();
    ASSERT_TRUE(until([&] {
        return model().deviceID().has_value() && serviceDeviceIDs().contains(*model().deviceID());
    })) << "this computer was not added again; it keeps "
        << model().deviceID().value_or(QStringLiteral("none")).toStdString();
    const QString after = *model().deviceID();
    EXPECT_FALSE(SheetHost::of(&mainWindow())->isPresented()) << "a sheet of the last session came back";
    EXPECT_EQ(serviceDeviceIDs(), seeded + QStringList{after}) << "counted more than once";
    EXPECT_TRUE(until([&] { return model().devices().used == seeded.size() + 1; }))
        << "the account counts " << model().devices().used << " devices";
    connectAndWaitUntilConnected();
}

// This computer was removed from the account elsewhere: a connect says so, its "Sign in" leads to
// the sign-in screen, and signing in adds this computer anew so that it connects.
TEST_F(ThroughFailures, AComputerRemovedElsewhereIsAddedAgainBySigningIn) {
    startStandIns();
    const QStringList seeded = serviceDeviceIDs();
    startProgram();
    const std::optional<QString> before = signInAndRegister();
    ASSERT_TRUE(before);
    auto* page = shown<ConnectPage>(mainWindow(), QStringLiteral("page.connect"));
    ASSERT_NE(page, nullptr);

    removeOnService(*before);
    click(page->connectButton());
    ASSERT_TRUE(until([&] { return snackbarText(page) == message(FailureReason::deviceRemoved); }))
        << "no failure shown; showing: " << shownNames(mainWindow()).toStdString();
    ASSERT_EQ(page->snackbar()->actionButton()->text(), actionLabel(FailureReason::deviceRemoved));
    click(page->snackbar()->actionButton());
    ASSERT_TRUE(until([&] { return shown(mainWindow(), QStringLiteral("signInView")) != nullptr; }))
        << "no sign-in screen; showing: " << shownNames(mainWindow()).toStdString();

    signIn();
    reachConnectPage();
    ASSERT_TRUE(until([&] { return model().deviceID().has_value() && *model().deviceID() != before; }))
        << "this computer was not added again";
    EXPECT_EQ(serviceDeviceIDs(), seeded + QStringList{*model().deviceID()});
    connectAndWaitUntilConnected();
}

// With the service out of reach a move to another place fails alone: the connection stays where
// it was and the page says why. A connect from off fails with the same words and starts nothing.
TEST_F(ThroughFailures, WithTheServiceDownAMoveKeepsTheConnectionAndAConnectSaysWhy) {
    startStandIns();
    startProgram();
    signIn();
    reachConnectPage();
    connectAndWaitUntilConnected();
    auto* page = shown<ConnectPage>(mainWindow(), QStringLiteral("page.connect"));
    ASSERT_NE(page, nullptr);
    const ConnectionState connected = model().connectionState();
    const std::optional<ConnectTarget> place = model().target();
    const std::optional<Location> other = anotherPlace(model());
    ASSERT_TRUE(other) << "the service offers one place only";
    const QStringList startsBefore = extension->journal();

    service.reset();
    pickLocation(*other);
    ASSERT_TRUE(until([&] { return snackbarText(page) == message(FailureReason::serviceUnavailable); }))
        << "no word of the failed move; showing: " << shownNames(mainWindow()).toStdString();
    EXPECT_EQ(model().connectionState(), connected);
    EXPECT_EQ(model().target(), place);
    EXPECT_EQ(extension->journal(), startsBefore) << "the running tunnel was touched";

    click(page->connectButton());
    ASSERT_TRUE(until([&] { return model().connectionState().is<ConnectionState::Disconnected>(); }));
    click(page->connectButton());
    ASSERT_TRUE(until([&] { return model().connectionState().is<ConnectionState::Failed>(); }))
        << "the connect did not fail";
    EXPECT_EQ(rawValue(model().connectionState().as<ConnectionState::Failed>()->reason),
              rawValue(FailureReason::serviceUnavailable));
    EXPECT_TRUE(until([&] { return snackbarText(page) == message(FailureReason::serviceUnavailable); }))
        << "no failure shown; showing: " << shownNames(mainWindow()).toStdString();
}

// The service fails its lists of devices and places for a while: the main window says so and
// offers to try again, and once the service answers again one click brings the lists back, with
// this computer listed once, and a connect works.
TEST_F(ThroughFailures, ListsTheServiceFailedComeBackWhenItRecovers) {
    startStandIns();
    ASSERT_TRUE(service->control(QStringLiteral("fail listDevices=503")));
    ASSERT_TRUE(service->control(QStringLiteral("fail listLocations=503")));
    startProgram();
    signIn();
    reachConnectPage();
    const QString failedLists = QStringLiteral("Couldn't load your devices and locations.");
    // Shown with no refresh still under way: one that asked after the service recovered would bring
    // the lists back without the click, and the banner's action would never be there to click.
    ASSERT_TRUE(until([&] { return showsText(mainWindow(), failedLists) && !model().refreshing(); }))
        << "refreshing: " << model().refreshing() << "; showing: " << shownNames(mainWindow()).toStdString();

    ASSERT_TRUE(service->control(QStringLiteral("recover")));
    ASSERT_TRUE(clickWhenShown(mainWindow(), QStringLiteral("bannerAction")))
        << "refreshing: " << model().refreshing() << "; lists: " << model().locations().size()
        << " places; showing: " << shownNames(mainWindow()).toStdString();
    ASSERT_TRUE(until([&] {
        return !model().locations().isEmpty() && !showsText(mainWindow(), failedLists);
    })) << "the lists never came back; showing: "
        << shownNames(mainWindow()).toStdString();
    ASSERT_TRUE(until([&] { return model().deviceID().has_value(); }));
    EXPECT_TRUE(until([&] {
        const QList<Device>& devices = model().devices().devices;
        return std::count_if(devices.begin(), devices.end(),
                             [&](const Device& device) { return device.id == model().deviceID(); }) == 1;
    })) << "this computer is not listed once";
    connectAndWaitUntilConnected();
}

// Every answer takes a second and a half: signing in and connecting still go through, and this
// computer is added once.
TEST_F(ThroughFailures, ASlowServiceStillSignsInAndConnects) {
    startStandIns();
    const QStringList seeded = serviceDeviceIDs();
    ASSERT_TRUE(service->control(QStringLiteral("delay 1500")));
    startProgram();
    signIn();
    reachConnectPage();
    ASSERT_TRUE(until([&] { return model().deviceID().has_value(); }, 60000));
    connectAndWaitUntilConnected();
    ASSERT_TRUE(service->control(QStringLiteral("recover")));
    EXPECT_EQ(serviceDeviceIDs(), seeded + QStringList{*model().deviceID()});
}

} // namespace
} // namespace corvane::test
