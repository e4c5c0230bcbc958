// The permission screen's values and flows without widgets: an allow attempt that goes through, is
// refused or fails, the move into ~/Applications, the desktop's settings and the approval.

#include "Screens/Onboarding/AllowVPNScreen.h"

#include "Model/AppModel.h"
#include "Model/AppPlatform.h"
#include "Preferences/Preferences.h"
#include "Tunnel/SimulatedDriver.h"

#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/ServerScope.h"
#include "Facade/Session/SessionStore.h"
#include "Secrets/InMemorySecretStore.h"
#include "Support/ManualClock.h"
#include "Tasks/Launch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QUuid>

#include <stdexcept>

namespace corvane {
namespace {

using Error = TunnelDriverError;

void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Installs after the manual clock moved past the simulated delay, or fails at once with the error.
class Driver : public SimulatedDriver {
public:
    Driver(platform::Defaults* suite, Clock& clock, std::exception_ptr failure)
        : SimulatedDriver(suite, clock), m_failure(std::move(failure)) {}
    QCoro::Task<void> install() override {
        if (m_failure)
            std::rethrow_exception(m_failure);
        co_await SimulatedDriver::install();
    }

private:
    std::exception_ptr m_failure;
};

class AllowVPNScreenTest : public ::testing::Test {
protected:
    ~AllowVPNScreenTest() override {
        // An attempt still under way ends, with nobody left to tell.
        clock.advance(SimulatedDriver::installDelay);
        finishLaunchedWork(std::chrono::seconds(5));
    }

    std::unique_ptr<AppModel> model(std::exception_ptr failure = {}) {
        auto secrets = std::make_shared<InMemorySecretStore>();
        auto* suite = platform::Defaults::suite(QStringLiteral("corvanevpn.allowvpn.") +
                                                QUuid::createUuid().toString(QUuid::WithoutBraces));
        auto* preferences = new Preferences(suite, ServerScope());
        auto session =
            std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
        auto api = std::make_shared<CorvaneVPNAPI>(QUrl(QStringLiteral("https://api.corvanevpn.invalid/v1")),
                                                   session);
        auto made = std::make_unique<AppModel>(api, secrets, std::make_shared<Driver>(suite, clock, failure),
                                               preferences, AppPlatform::preview(QStringLiteral("computer")));
        preferences->setParent(made.get());
        made->setPhase(AppModel::Phase::needsPermission);
        return made;
    }

    AllowVPNDesktop desktop() {
        AllowVPNDesktop made;
        made.installedCopyExists = [this] { return installedCopy; };
        made.moveToApplications = [this] { return move(); };
        made.openSettings = [this](SettingsPane pane) {
            opened.append(pane);
            return settingsProgram;
        };
        return made;
    }

    QCoro::Task<bool> move() {
        ++moves;
        if (moveBreaks)
            throw std::runtime_error("worker gone");
        co_return !moveFails;
    }

    ManualClock clock{QDateTime::currentDateTimeUtc()};
    QList<SettingsPane> opened;
    bool settingsProgram = true;
    bool installedCopy = false;
    bool moveFails = false;
    bool moveBreaks = false;
    int moves = 0;
};

TEST_F(AllowVPNScreenTest, AnAllowThatGoesThroughIsBusyUntilTheDriverInstalled) {
    auto app = model();
    AllowVPNScreen screen(*app, desktop());
    EXPECT_EQ(screen.primaryLabel(), "Allow VPN");
    EXPECT_TRUE(screen.primaryEnabled());
    EXPECT_TRUE(screen.body().startsWith("CorvaneVPN saves a VPN configuration"));
    EXPECT_FALSE(screen.refused());
    QSignalSpy labels(&screen, &AllowVPNScreen::primaryLabelChanged);
    QSignalSpy enabled(&screen, &AllowVPNScreen::primaryEnabledChanged);
    QSignalSpy bodies(&screen, &AllowVPNScreen::bodyChanged);

    screen.primary();
    EXPECT_EQ(screen.primaryLabel(), "Waiting for your desktop…");
    EXPECT_FALSE(screen.primaryEnabled());
    // A second press while it waits starts nothing more.
    screen.allow();
    settle();
    EXPECT_EQ(labels.count(), 1);
    EXPECT_EQ(app->phase(), AppModel::Phase::needsPermission);

    clock.advance(SimulatedDriver::installDelay);
    settle();
    EXPECT_EQ(app->phase(), AppModel::Phase::ready);
    EXPECT_FALSE(screen.state().busy);
    EXPECT_FALSE(screen.failure());
    EXPECT_EQ(screen.primaryLabel(), "Allow VPN");
    EXPECT_EQ(labels.count(), 2);
    EXPECT_EQ(enabled.count(), 2);
    EXPECT_EQ(bodies.count(), 0);
    EXPECT_TRUE(opened.isEmpty());
}

// How each failure of the attempt shows, and which of them send the person to the extension's
// settings (an error that is not the driver's counts as the extension not approved).
TEST_F(AllowVPNScreenTest, EachFailureOfTheAttemptShowsAsItsOwn) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        bool refused;
        std::optional<QString> failure;
        QList<SettingsPane> opened;
        const char* label;
    };
    const Case cases[] = {
        {"refused",
         std::make_exception_ptr(Error::vpnPermissionDenied()),
         true,
         std::nullopt,
         {},
         "Try Again"},
        {"not approved",
         std::make_exception_ptr(Error::extensionNotApproved()),
         false,
         Error::extensionNotApproved().description(),
         {SettingsPane::extension},
         "Allow VPN"},
        {"another error",
         std::make_exception_ptr(std::runtime_error("socket")),
         false,
         Error::extensionNotApproved().description(),
         {SettingsPane::extension},
         "Allow VPN"},
        {"extension failed",
         std::make_exception_ptr(Error::extensionFailed(2)),
         false,
         Error::extensionFailed(2).description(),
         {},
         "Allow VPN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Not clear(): an emptied list keeps its storage, which Qt 6.4 compares with an unallocated
        // one through memcmp on a null pointer.
        opened = {};
        auto app = model(c.error);
        AllowVPNScreen screen(*app, desktop());
        QSignalSpy refusals(&screen, &AllowVPNScreen::refusedChanged);
        screen.primary();
        settle();
        EXPECT_EQ(screen.refused(), c.refused);
        EXPECT_EQ(refusals.count(), c.refused ? 1 : 0);
        EXPECT_EQ(screen.failure(), c.failure);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(screen.primaryLabel(), QString::fromUtf8(c.label));
        EXPECT_TRUE(screen.primaryEnabled());
        EXPECT_FALSE(screen.settingsMissing());
        EXPECT_EQ(app->phase(), AppModel::Phase::needsPermission);
        // The body is still the one the refusal hides.
        EXPECT_TRUE(screen.body().startsWith("CorvaneVPN saves a VPN configuration"));
    }
}

// Without a settings program, each way to the settings says where to go instead; the hint goes
// while another attempt runs and comes back when it is refused again.
TEST_F(AllowVPNScreenTest, WithoutASettingsProgramTheScreenSaysWhereToGo) {
    settingsProgram = false;
    auto app = model(std::make_exception_ptr(Error::vpnPermissionDenied()));
    AllowVPNScreen screen(*app, desktop());
    QSignalSpy missing(&screen, &AllowVPNScreen::settingsMissingChanged);
    screen.openSettings(SettingsPane::vpn);
    // Nothing sent the person there yet: the hint waits for the refusal.
    EXPECT_FALSE(screen.settingsMissing());
    screen.primary();
    settle();
    EXPECT_TRUE(screen.settingsMissing());
    screen.openSettings(SettingsPane::vpn);
    screen.primary();
    settle();
    EXPECT_TRUE(screen.settingsMissing());
    EXPECT_EQ(missing.count(), 3);
    EXPECT_EQ(opened, (QList<SettingsPane>{SettingsPane::vpn, SettingsPane::vpn}));

    // With a program, the pane opens and no hint shows.
    settingsProgram = true;
    auto other = model(std::make_exception_ptr(Error::vpnPermissionDenied()));
    AllowVPNScreen found(*other, desktop());
    found.primary();
    found.openSettings(SettingsPane::vpn);
    settle();
    EXPECT_FALSE(found.settingsMissing());
}

TEST_F(AllowVPNScreenTest, TheMoveOpensTheCopyOrShowsTheWayByHand) {
    auto app = model();
    AllowVPNScreen screen(*app, desktop(), Error::extensionOutsideApplications());
    EXPECT_EQ(screen.primaryLabel(), "Move to Applications");
    EXPECT_EQ(screen.steps().first().lead, "Click Move to Applications.");
    EXPECT_TRUE(screen.body().contains("~/Applications"));
    EXPECT_FALSE(screen.failure());

    // A copy put there meanwhile is opened instead.
    installedCopy = true;
    QSignalSpy steps(&screen, &AllowVPNScreen::stepsChanged);
    screen.recheckInstalledCopy();
    screen.recheckInstalledCopy();
    EXPECT_EQ(steps.count(), 1);
    EXPECT_EQ(screen.primaryLabel(), "Open from Applications");
    EXPECT_EQ(screen.steps().first().lead, "Click Open from Applications.");

    struct Case {
        const char* name;
        bool fails;
        bool breaks;
        bool failureShows;
    };
    for (const Case& c : {Case{"moved", false, false, false}, Case{"failed", true, false, true},
                          Case{"broke off", false, true, true}}) {
        SCOPED_TRACE(c.name);
        moveFails = c.fails;
        moveBreaks = c.breaks;
        const int before = moves;
        screen.primary();
        EXPECT_EQ(screen.primaryLabel(), "Opening…");
        EXPECT_FALSE(screen.primaryEnabled());
        // The copy starts once the busy label had its turn.
        EXPECT_EQ(moves, before);
        settle();
        EXPECT_EQ(moves, before + 1);
        EXPECT_TRUE(screen.primaryEnabled());
        EXPECT_EQ(screen.failure().has_value(), c.failureShows);
        if (c.failureShows) {
            EXPECT_TRUE(screen.failure()->startsWith("CorvaneVPN couldn't move itself."));
        }
    }
    EXPECT_EQ(app->phase(), AppModel::Phase::needsPermission);
}

TEST_F(AllowVPNScreenTest, TheApprovalIsWaitedForWhileTheModelWaitsForIt) {
    auto app = model();
    AllowVPNScreen screen(*app, desktop());
    EXPECT_FALSE(screen.showsApproval());
    QSignalSpy approvals(&screen, &AllowVPNScreen::showsApprovalChanged);
    // Nothing to wait for: coming up starts nothing.
    screen.resumeApproval();
    EXPECT_FALSE(screen.state().busy);

    app->setAwaitingApproval(true);
    settle();
    EXPECT_TRUE(screen.showsApproval());
    EXPECT_EQ(approvals.count(), 1);
    screen.resumeApproval();
    screen.resumeApproval();
    EXPECT_TRUE(screen.state().busy);
    screen.openSettings(SettingsPane::extension);
    EXPECT_EQ(opened, QList<SettingsPane>{SettingsPane::extension});

    clock.advance(SimulatedDriver::installDelay);
    settle();
    EXPECT_FALSE(screen.showsApproval());
    EXPECT_EQ(approvals.count(), 2);
    EXPECT_EQ(app->phase(), AppModel::Phase::ready);
}

TEST_F(AllowVPNScreenTest, NotNowPutsThePermissionOff) {
    auto app = model();
    AllowVPNScreen screen(*app, desktop());
    screen.skip();
    EXPECT_EQ(app->phase(), AppModel::Phase::ready);
}

// The screen goes while the attempt waits: the attempt still ends in the model, and nothing of the
// screen is touched.
TEST_F(AllowVPNScreenTest, AnAttemptEndsWithItsScreen) {
    auto app = model();
    auto screen = std::make_unique<AllowVPNScreen>(*app, desktop());
    screen->allow();
    screen.reset();
    clock.advance(SimulatedDriver::installDelay);
    settle();
    EXPECT_EQ(app->phase(), AppModel::Phase::ready);
    EXPECT_TRUE(finishLaunchedWork(std::chrono::seconds(5)));
}

} // namespace
} // namespace corvane
