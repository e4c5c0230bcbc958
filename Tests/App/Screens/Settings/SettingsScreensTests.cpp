// What the settings tabs show beyond their bound switches, computed from the model without widgets.

#include "Screens/Settings/AboutSettingsScreen.h"
#include "Screens/Settings/AccountSettingsScreen.h"
#include "Screens/Settings/GeneralSettingsScreen.h"
#include "Screens/Settings/NetworkSettingsScreen.h"

#include "Model/AppModel.h"
#include "Model/AppPlatform.h"
#include "Preferences/Preferences.h"
#include "Shell/AppUpdating.h"
#include "TrustedNetworks/TrustedNetwork.h"
#include "TrustedNetworks/WiFiNetwork.h"

#include "TunnelCommandsSettled.h"
#include "WiFiPreviewModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroSignal>
#include <QPointer>
#include <QSignalSpy>

namespace corvane {
namespace {

namespace D = SettingsDecisions;
// The limit for signals that come through the event loop; a passing test does not use it up.
constexpr int kWaitMs = 10000;

// The turn in which a screen that follows on the next turn catches up.
void settle() {
    // The first call delivers the updates already posted, the second handles whatever those set
    // going.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TEST(GeneralSettingsScreenTest, OffersHideDataUsageOnlyOnTheFreePlan) {
    auto model = AppModel::preview();
    GeneralSettingsScreen screen(*model);
    EXPECT_FALSE(screen.hideDataUsageShown());
    QSignalSpy announced(&screen, &GeneralSettingsScreen::hideDataUsageShownChanged);
    // This puts the model on the free plan; the preview model starts on a paid one, as the check
    // above shows.
    model->simulateFreeTier(false, 0.5);
    settle();
    EXPECT_TRUE(screen.hideDataUsageShown());
    EXPECT_EQ(announced.count(), 1);
}

// ---- network ---------------------------------------------------------------------------------

using test::modelOnWiFi;

TEST(NetworkSettingsScreenTest, SwitchLinesFollowThePlanAndTheKillSwitchAndAnnounceOnlyAChange) {
    auto model = modelOnWiFi(std::nullopt);
    Preferences& prefs = model->preferences();
    // Set before the screen exists and followed by a settle, so that updates from the setup are
    // over before the spies below begin to count.
    prefs.setKillSwitch(false);
    NetworkSettingsScreen screen(*model);
    settle();
    // The second value tells whether the switch can be used. Local network access can be changed
    // only while the kill switch is on, and staying connected only on a paid plan.
    EXPECT_EQ(screen.localNetwork(), (SettingShown{D::localNetworkDetail(false), false}));
    EXPECT_EQ(screen.stayConnected(), (SettingShown{D::stayConnectedDetail(false), true}));

    // One spy for each line shows that a change to one is not announced for the other.
    QSignalSpy local(&screen, &NetworkSettingsScreen::localNetworkChanged);
    QSignalSpy stay(&screen, &NetworkSettingsScreen::stayConnectedChanged);
    prefs.setKillSwitch(true);
    settle();
    EXPECT_EQ(screen.localNetwork(), (SettingShown{D::localNetworkDetail(true), true}));
    EXPECT_EQ(local.count(), 1);
    EXPECT_EQ(stay.count(), 0) << "the plan did not change";

    model->simulateFreeTier(false, 0.5);
    settle();
    EXPECT_EQ(screen.stayConnected(), (SettingShown{D::stayConnectedDetail(true), false}));
    EXPECT_EQ(stay.count(), 1);
}

TEST(NetworkSettingsScreenTest, TrustsTheCurrentWiFiOrSaysWhyNot) {
    const struct {
        const char* name;
        std::optional<WiFiNetwork> network;
        std::optional<D::WiFiProblem> problem;
        qsizetype trusted;
    } cases[] = {
        {"secured", WiFiNetwork(QStringLiteral("Home"), QStringLiteral("aa:bb:cc:dd:ee:ff"), true),
         std::nullopt, 1},
        {"not on Wi-Fi", std::nullopt, D::WiFiProblem::notOnWiFi, 0},
        {"open", WiFiNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:bb:cc:dd:ee:01"), false),
         D::WiFiProblem::openNetwork, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case, so a network trusted in one is not in the list of the next.
        auto model = modelOnWiFi(c.network);
        NetworkSettingsScreen screen(*model);
        QSignalSpy finished(&screen, &NetworkSettingsScreen::trustAttemptFinished);
        screen.trustCurrentNetwork();
        // The attempt may end inside the call above, and wait() notices only later signals, so the
        // count is looked at first.
        ASSERT_TRUE(finished.count() > 0 || finished.wait(kWaitMs));
        settle();
        EXPECT_EQ(screen.wifiProblem(), c.problem);
        // The sentence must be there exactly when there is a problem, so a new problem without its
        // text would fail here.
        EXPECT_EQ(screen.wifiProblemText().has_value(), c.problem.has_value());
        ASSERT_EQ(screen.trustedNetworks().size(), c.trusted);
        // The network is read only in this branch: the case without Wi-Fi has none to read.
        if (c.trusted) {
            EXPECT_EQ(screen.trustedNetworks().first().ssid, c.network->ssid);
            EXPECT_FALSE(screen.trustedNetworks().first().byNameOnly);
            screen.removeTrustedNetwork(c.network->ssid);
            settle();
            EXPECT_TRUE(screen.trustedNetworks().isEmpty());
        }
    }
}

// What a slow Wi-Fi read waits for.
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // A signal needs the meta-object code for this class, and as the class lives in a .cpp file,
    // that code is included at the very end.
    void opened();
};

// The Wi-Fi read outlives a tab closed meanwhile: it ends without touching the screen.
QCoro::Task<std::optional<WiFiNetwork>> readingWhenOpened(Gate* gate, WiFiNetwork network) {
    // The network is taken by value, so the coroutine keeps its own copy while it waits; the gate
    // is a plain pointer and must outlive the wait. The result of the wait is not looked at, so
    // the network is returned after a timeout as well.
    co_await qCoro(gate, &Gate::opened, std::chrono::milliseconds(kWaitMs));
    co_return network;
}

TEST(NetworkSettingsScreenTest, ATabClosedDuringTheWiFiReadDropsIt) {
    // Declared before the model, so it is destroyed after it: the platform given to the model
    // captures the gate by reference.
    Gate gate;
    AppPlatform platform = AppPlatform::preview(QStringLiteral("computer"));
    platform.currentWiFi = [&gate] {
        return readingWhenOpened(
            &gate, WiFiNetwork(QStringLiteral("Home"), QStringLiteral("aa:bb:cc:dd:ee:ff"), true));
    };
    auto model = AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::ready,
                                   QStringLiteral("mac-1"), std::move(platform));
    // Starts from an empty list, so that an entry found at the end could only come from the
    // dropped attempt.
    model->preferences().setTrustedNetworkList({});
    auto* screen = new NetworkSettingsScreen(*model);
    QSignalSpy finished(screen, &NetworkSettingsScreen::trustAttemptFinished);
    screen->trustCurrentNetwork();
    // The order is the point of the test: the screen goes while the read still waits, and only
    // then does the gate open and let the read end.
    delete screen;
    Q_EMIT gate.opened();
    settle();
    EXPECT_TRUE(model->preferences().trustedNetworkList().isEmpty());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(test::tunnelCommandsSettled(*model));
}

TEST(NetworkSettingsScreenTest, ANetworkTrustedByNameOnlyWarns) {
    auto model = modelOnWiFi(std::nullopt);
    const TrustedNetwork byName{QStringLiteral("Airport"), {}, std::nullopt, std::nullopt};
    // Stored before the screen is made, so the screen must read the list when it is built; nothing
    // is settled before the checks.
    model->preferences().setTrustedNetworkList({byName});
    NetworkSettingsScreen screen(*model);
    ASSERT_EQ(screen.trustedNetworks().size(), 1);
    const TrustedNetworkShown shown = screen.trustedNetworks().first();
    EXPECT_TRUE(shown.byNameOnly);
    EXPECT_EQ(shown.detail, D::trustedNetworkDetail(byName));
    EXPECT_EQ(shown.help, D::trustedNetworkHelp(byName));
}

// ---- account ---------------------------------------------------------------------------------

TEST(AccountSettingsScreenTest, FollowsTheSignInAndTheAccountsRows) {
    auto model = AppModel::preview();
    AccountSettingsScreen screen(*model);
    AccountShown shown = screen.account();
    // The preview model comes with a user, and the checks below read that user from it, so they do
    // not depend on its name.
    ASSERT_EQ(shown.state, AccountShown::State::signedIn);
    EXPECT_EQ(shown.name, model->user()->name);
    EXPECT_EQ(shown.initials, model->user()->initials());
    EXPECT_EQ(shown.devices.action,
              (D::RowAction{QStringLiteral("Manage"),
                            D::OpenDestination{NotificationDestination::screen(Screen::devices)}}));

    model->clearMfa();
    settle();
    EXPECT_EQ(screen.account().twoFactor.value, QStringLiteral("Off"));
    // The expected action is derived from what the model holds now, so the screen has to agree
    // with the decision function whatever clearing leaves behind.
    EXPECT_EQ(screen.account().twoFactor.action, D::twoFactorAction(model->mfa()));

    model->setTeams({});
    settle();
    EXPECT_EQ(screen.account().team, std::nullopt);

    QSignalSpy announced(&screen, &AccountSettingsScreen::accountChanged);
    // Kept so that the same user can sign in again further down.
    const std::optional<User> user = model->user();
    model->setUser(std::nullopt);
    settle();
    EXPECT_EQ(screen.account().state, AccountShown::State::signedOut);
    // There is still no user, so this shows that the launching phase takes precedence over being
    // signed out.
    model->setPhase(AppModel::Phase::launching);
    settle();
    EXPECT_EQ(screen.account().state, AccountShown::State::launching);
    // Both changes are made before one settle, so they share one update. Settling between them
    // would show signed out once more and raise the count of 3, which stands for signed out,
    // launching and signed in.
    model->setPhase(AppModel::Phase::ready);
    model->setUser(user);
    settle();
    EXPECT_EQ(screen.account().state, AccountShown::State::signedIn);
    EXPECT_EQ(announced.count(), 3);
}

// ---- about -----------------------------------------------------------------------------------

class FakeUpdater : public QObject, public AppUpdating {
    Q_OBJECT
public:
    bool canCheckForUpdates() const override { return true; }
    std::optional<QString> readyVersion() const override { return m_ready; }
    void checkForUpdates() override { ++checks; }
    // The version is stored before the signal goes out, because a listener reads it back through
    // readyVersion() while the signal is being handled.
    void found(const QString& version) {
        m_ready = version;
        Q_EMIT readyVersionChanged();
    }
    // Counts the requests, so a test can tell that the screen passed its own on exactly once.
    int checks = 0;
Q_SIGNALS:
    void readyVersionChanged();

private:
    std::optional<QString> m_ready;
};

TEST(AboutSettingsScreenTest, FollowsAnUpdaterThatArrivesLater) {
    auto model = AppModel::preview();
    AboutSettingsScreen screen(*model);
    EXPECT_FALSE(screen.updateCheck().canCheck);
    // Shared with the model, so the test can go on driving the updater after handing it over.
    auto updater = std::make_shared<FakeUpdater>();
    model->setUpdater(updater);
    // No settle before these checks: this screen follows inside the call, both when the updater
    // arrives and when it finds a version.
    EXPECT_EQ(screen.updateCheck(), (AboutUpdateShown{true, std::nullopt}));
    updater->found(QStringLiteral("2.4"));
    EXPECT_EQ(screen.updateCheck().readyVersion, QStringLiteral("2.4")) << "the version shows at once";
    screen.checkForUpdates();
    EXPECT_EQ(updater->checks, 1);
}

} // namespace
} // namespace corvane

#include "SettingsScreensTests.moc"
