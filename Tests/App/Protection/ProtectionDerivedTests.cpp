/*
 * Checks the values the model works out on demand: level, filter, enforcement, the state of the ad
 * blocker switch, the end of a pause and the reason a pause is blocked. Their inputs are the
 * context callback, the plan list, the clock, and a refusal or requested pause that the model
 * remembers. Tests change those inputs and read the getters again, with no refresh call between.
 * The larger tests are tables whose rows show which input wins when several disagree. The last two
 * tests cover change signals and what reset leaves in place.
 */
#include "ProtectionFixture.h"

#include <QSignalSpy>

namespace corvane::protectiontest {
namespace {

using AdBlocker = ProtectionModel::AdBlocker;
using Context = ProtectionModel::Context;

constexpr auto kStandard = PhishingProtection::standard;

// With the defaults the status describes a tunnel that can't pause and has no pause running.
TunnelStatus tunnelStatus(std::optional<AppliedProtection> protection, bool canPause = false,
                          std::optional<QDateTime> pausedUntil = std::nullopt) {
    TunnelStatus status;
    status.protection = std::move(protection);
    status.canPause = canPause;
    status.pausedUntil = std::move(pausedUntil);
    return status;
}

// adFilterAllowed has three states. True and false are explicit answers, while nullopt means the
// record is silent and the source, the free tier and the plan decide.
Access access(bool active, Access::Source source, std::optional<bool> adFilterAllowed,
              bool freeTier = false) {
    Access a;
    a.active = active;
    a.source = source;
    a.adFilterAllowed = adFilterAllowed;
    a.freeTier = freeTier;
    return a;
}

// includesAdFilter may be nullopt too. Only an explicit false counts against the filter; a silent
// plan leaves the switch available.
Plan plan(const char* code, std::optional<bool> includesAdFilter) {
    Plan p;
    p.code = QString::fromUtf8(code);
    p.includesAdFilter = includesAdFilter;
    return p;
}

Subscription subscription(const char* planCode) {
    Subscription s;
    s.planCode = QString::fromUtf8(planCode);
    s.status = Subscription::Status::active;
    return s;
}

// Adds no setup of its own, so tests that save or pause through the shared model call
// connectDevice first.
class ProtectionDerived : public ProtectionFixture {};

TEST_F(ProtectionDerived, TheDefaultContextShowsAStandardUnconnectedComputer) {
    // Built without a clock and without setContext, so the getters have to work from the default
    // context alone.
    ProtectionModel bare(api.get(), &tunnel, preferences.get(), QStringLiteral("com.hollin.corvanevpn.test"));
    EXPECT_EQ(bare.level(), kStandard);
    EXPECT_FALSE(bare.adFilter());
    EXPECT_FALSE(bare.hasDeviceProtection());
    EXPECT_EQ(bare.adBlocker(), AdBlocker::hidden);
    EXPECT_EQ(bare.pausedUntil(), std::nullopt);
    EXPECT_EQ(bare.pauseBlockedReason(),
              "Pausing works while CorvaneVPN is connected. Connect, then try again.");
}

TEST_F(ProtectionDerived, TheDeviceRecordGivesLevelFilterAndEnforcementUnlessTheTunnelSaysOtherwise) {
    const ProtectionEnforcement ops{QStringLiteral("t-1"), QStringLiteral("Ops"), PhishingProtection::strict};
    const ProtectionEnforcement region{QStringLiteral("t-2"), QStringLiteral("Region"), kStandard};
    // The chosen level is strict while the effective one is standard. They differ so that the
    // check on level() can tell which of the two it returns.
    context.device = device(DeviceProtection(true, PhishingProtection::strict, kStandard, ops));
    EXPECT_TRUE(model->hasDeviceProtection());
    EXPECT_TRUE(model->adFilter());
    EXPECT_EQ(model->level(), PhishingProtection::strict); // chosen, not effective
    EXPECT_EQ(model->enforcement(), ops);
    EXPECT_EQ(model->appliedLevel(), std::nullopt);
    EXPECT_FALSE(model->downgraded());

    // Not connected: the tunnel's last word is ignored.
    context.status = tunnelStatus(AppliedProtection{false, kStandard, true, region});
    EXPECT_EQ(model->appliedLevel(), std::nullopt);
    EXPECT_FALSE(model->downgraded());
    EXPECT_EQ(model->enforcement(), ops);

    // Only the connection flag changes, and the status set above starts to count: its level is
    // standard, it is marked as downgraded, and its enforcement replaces the one in the device
    // record. level() still gives the choice stored for the device.
    context.connected = true;
    EXPECT_EQ(model->appliedLevel(), kStandard);
    EXPECT_TRUE(model->downgraded());
    EXPECT_EQ(model->enforcement(), region);
    EXPECT_EQ(model->level(), PhishingProtection::strict);

    // A device record without protection falls back to standard and filter off, even though the
    // tunnel is still connected and reports a status.
    context.device = device(std::nullopt);
    EXPECT_FALSE(model->hasDeviceProtection());
    EXPECT_EQ(model->level(), kStandard);
    EXPECT_FALSE(model->adFilter());
}

TEST_F(ProtectionDerived, TheAdBlockerSwitchFollowsTunnelRefusalAccessAndPlan) {
    // Every field but name and expected is an input. isFree and deviceFilter matter once the
    // filter is unavailable, where they help choose between hidden and locked.
    struct Case {
        const char* name;
        bool connected;
        bool tunnelFilter;
        bool refused;
        bool isFree;
        bool deviceFilter;
        std::optional<Access> access;
        std::optional<Subscription> subscription;
        QList<Plan> plans;
        AdBlocker expected;
    };
    // Neither of these records names the filter, so rows that use them reach the later checks on
    // tier, subscription and plan, unless a refusal comes first.
    const Access personal = access(true, Access::Source::personalPlan, std::nullopt);
    const Access freeTier = access(true, Access::Source::personalPlan, std::nullopt, true);
    // Rows follow the order in which inputs win: a filtering tunnel while connected, a refusal,
    // the access record, then the plan. The first row is refused and disallowed, yet available
    // because the tunnel filters. The "allowed" row has inactive access, so an explicit true
    // outranks the active flag. When the filter isn't available, a stored filter that is on gives
    // locked, so the user still sees it. In the last row "Standard" doesn't match "standard"; the
    // plan counts as missing, and a missing plan doesn't lock the switch.
    const Case cases[] = {
        {"tunnel filters, though refused and disallowed",
         true,
         true,
         true,
         false,
         false,
         access(true, Access::Source::personalPlan, false),
         std::nullopt,
         {},
         AdBlocker::available},
        {"tunnel filter ignored while disconnected",
         false,
         true,
         false,
         false,
         false,
         std::nullopt,
         std::nullopt,
         {},
         AdBlocker::hidden},
        {"refused, free, filter off",
         false,
         false,
         true,
         true,
         false,
         freeTier,
         std::nullopt,
         {},
         AdBlocker::hidden},
        {"refused, free, filter on",
         false,
         false,
         true,
         true,
         true,
         freeTier,
         std::nullopt,
         {},
         AdBlocker::locked},
        {"refused, paid", false, false, true, false, false, personal, std::nullopt, {}, AdBlocker::locked},
        {"no access, filter on",
         false,
         false,
         false,
         false,
         true,
         std::nullopt,
         std::nullopt,
         {},
         AdBlocker::locked},
        {"no access, filter off",
         false,
         false,
         false,
         false,
         false,
         std::nullopt,
         std::nullopt,
         {},
         AdBlocker::hidden},
        {"allowed",
         false,
         false,
         false,
         false,
         false,
         access(false, Access::Source::none, true),
         std::nullopt,
         {},
         AdBlocker::available},
        {"disallowed, free",
         false,
         false,
         false,
         true,
         false,
         access(true, Access::Source::personalPlan, false),
         std::nullopt,
         {},
         AdBlocker::hidden},
        {"disallowed, paid",
         false,
         false,
         false,
         false,
         false,
         access(true, Access::Source::personalPlan, false),
         std::nullopt,
         {},
         AdBlocker::locked},
        {"inactive, filter on",
         false,
         false,
         false,
         false,
         true,
         access(false, Access::Source::none, std::nullopt),
         std::nullopt,
         {},
         AdBlocker::locked},
        {"inactive, filter off",
         false,
         false,
         false,
         false,
         false,
         access(false, Access::Source::none, std::nullopt),
         std::nullopt,
         {},
         AdBlocker::hidden},
        {"team, plans not consulted",
         false,
         false,
         false,
         false,
         false,
         access(true, Access::Source::team, std::nullopt),
         subscription("standard"),
         {plan("standard", false)},
         AdBlocker::available},
        {"free tier", false, false, false, true, false, freeTier, std::nullopt, {}, AdBlocker::hidden},
        {"no subscription",
         false,
         false,
         false,
         false,
         false,
         personal,
         std::nullopt,
         {plan("plus", false)},
         AdBlocker::available},
        {"plan missing",
         false,
         false,
         false,
         false,
         false,
         personal,
         subscription("plus"),
         {plan("standard", false)},
         AdBlocker::available},
        {"plan without the filter",
         false,
         false,
         false,
         false,
         false,
         personal,
         subscription("standard"),
         {plan("plus", true), plan("standard", false)},
         AdBlocker::locked},
        {"plan with the filter",
         false,
         false,
         false,
         false,
         false,
         personal,
         subscription("plus"),
         {plan("plus", true)},
         AdBlocker::available},
        {"plan silent about the filter",
         false,
         false,
         false,
         false,
         false,
         personal,
         subscription("plus"),
         {plan("plus", std::nullopt)},
         AdBlocker::available},
        {"plan code compared exactly",
         false,
         false,
         false,
         false,
         false,
         personal,
         subscription("Standard"),
         {plan("standard", false)},
         AdBlocker::available},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each row, because a refusal and the plans stay in the model and would
        // leak into the next row.
        ProtectionModel subject(api.get(), &tunnel, preferences.get(),
                                QStringLiteral("com.hollin.corvanevpn.test"), clock);
        Context now;
        now.deviceID = kDeviceID;
        now.device = device(DeviceProtection(c.deviceFilter, kStandard));
        now.connected = c.connected;
        // Set for disconnected rows as well, so those rows also show that the tunnel's filter is
        // ignored without a connection.
        now.status = tunnelStatus(AppliedProtection{c.tunnelFilter, kStandard, false, std::nullopt});
        now.isFree = c.isFree;
        now.access = c.access;
        now.subscription = c.subscription;
        // Captured by value because now is declared after subject and destroyed before it; a
        // reference would dangle while the model still exists.
        subject.setContext([now] { return now; });
        subject.setPlans(c.plans);
        if (c.refused) {
            // The refusal as the service gives it, under the same access record.
            service.on("PATCH", kDevicePath, ScriptedResponse::problem(403, "ad_filter_not_included"));
            // The context must be in place by now. The save needs the device ID, and the refusal
            // holds for the access record current at this moment.
            test::await(subject.setAdFilter(true));
            ASSERT_TRUE(subject.adFilterRefused());
        }
        EXPECT_EQ(subject.adBlocker(), c.expected);
    }
}

TEST_F(ProtectionDerived, APauseCountsOnlyWhileConnectedAndInTheFuture) {
    connectDevice();
    // Ten minutes after the fixture's clock, which is where pause(10) must end.
    const QDateTime requested = kNow.addSecs(600);
    tunnel.pauseAccepted = true;
    context.status = tunnelStatus(AppliedProtection{}, true);
    test::await(model->pause(10));
    ASSERT_EQ(model->requestedPause(), requested);

    struct Case {
        const char* name;
        bool connected;
        std::optional<QDateTime> tunnelPause;
        std::optional<QDateTime> expected;
    };
    // A tunnel pause counts only if it ends after now, and then it wins even over a later
    // requested end: 300 seconds is chosen over 600. One that ended a second ago, or ends exactly
    // now, gives way to the requested pause.
    const Case cases[] = {
        {"disconnected", false, kNow.addSecs(300), std::nullopt},
        {"the tunnel's pause first", true, kNow.addSecs(300), kNow.addSecs(300)},
        {"a past tunnel pause hides no requested one", true, kNow.addSecs(-1), requested},
        {"a tunnel pause ending now has ended", true, kNow, requested},
        {"only the requested pause", true, std::nullopt, requested},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.connected = c.connected;
        context.status = tunnelStatus(AppliedProtection{}, true, c.tunnelPause);
        EXPECT_EQ(model->pausedUntil(), c.expected);
        EXPECT_EQ(model->isPaused(), c.expected.has_value());
    }

    context.connected = true;
    context.status = tunnelStatus(AppliedProtection{}, true);
    // Ten minutes bring the clock exactly to the requested end, and a pause is over at its end,
    // not just after it. The getter compares with the clock each time, so the stale request can
    // stay stored without effect.
    clock.advance(std::chrono::minutes(10));
    EXPECT_EQ(model->pausedUntil(), std::nullopt); // its end has come
    EXPECT_EQ(model->requestedPause(), requested); // and nothing cleared it
}

TEST_F(ProtectionDerived, APauseIsBlockedForTheFirstReasonThatApplies) {
    const ProtectionEnforcement ops{QStringLiteral("t-1"), QStringLiteral("Ops"), kStandard};
    // An expected nullopt means that nothing blocks: the tunnel can pause, or a pause is already
    // running.
    struct Case {
        const char* name;
        bool connected;
        std::optional<TunnelStatus> status;
        DeviceProtection stored;
        std::optional<QString> expected;
    };
    const DeviceProtection strict(false, PhishingProtection::strict);
    const DeviceProtection enforced(false, kStandard, kStandard, ops);
    // Each row pits a reason against later ones. A running pause clears the block even though the
    // device chose off. A tunnel that applies off blocks although it reports canPause and the
    // stored level is strict. With no status, the device's own choice of off is used. canPause
    // then beats a team's enforcement, which blocks only when the tunnel doesn't offer pausing.
    // The general message is what remains.
    const Case cases[] = {
        {"disconnected", false, tunnelStatus(AppliedProtection{}, true), strict,
         "Pausing works while CorvaneVPN is connected. Connect, then try again."},
        {"paused by the tunnel", true, tunnelStatus(std::nullopt, false, kNow.addSecs(60)),
         DeviceProtection(false, PhishingProtection::off), std::nullopt},
        {"the tunnel applies off", true,
         tunnelStatus(AppliedProtection{false, PhishingProtection::off, false, std::nullopt}, true), strict,
         "Phishing protection is already off on this device."},
        {"the device chose off, no status", true, std::nullopt,
         DeviceProtection(false, PhishingProtection::off),
         "Phishing protection is already off on this device."},
        {"the tunnel can pause", true, tunnelStatus(AppliedProtection{false, kStandard, false, ops}, true),
         enforced, std::nullopt},
        {"a team forbids it", true, std::nullopt, enforced, "Ops doesn't allow pausing phishing protection."},
        {"the tunnel can't pause", true, tunnelStatus(std::nullopt, false), strict,
         "Phishing protection can't be paused right now."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every input is written again for each row, so no row depends on the one before it.
        context.deviceID = kDeviceID;
        context.device = device(c.stored);
        context.connected = c.connected;
        context.status = c.status;
        EXPECT_EQ(model->pauseBlockedReason(), c.expected);
    }
}

TEST_F(ProtectionDerived, AnEqualWriteNotifiesNobodyAndANewerLinkReplacesTheWaitingOne) {
    QSignalSpy links(model.get(), &ProtectionModel::pendingLinkChanged);
    QSignalSpy messages(model.get(), &ProtectionModel::messageChanged);
    // Three link writes give two signals, because the second equals the first. The report link
    // then takes the place of the waiting pause; links are not queued.
    model->setPendingLink(ProtectionLink::pause(15));
    model->setPendingLink(ProtectionLink::pause(15));
    model->setPendingLink(ProtectionLink::report(QStringLiteral("a.example")));
    model->setMessage(QStringLiteral("Hello"));
    model->setMessage(QStringLiteral("Hello"));
    EXPECT_EQ(links.count(), 2);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(model->pendingLink(), ProtectionLink::report(QStringLiteral("a.example")));
}

TEST_F(ProtectionDerived, ResetClearsTheAccountStateButNotTheRunningSave) {
    connectDevice();
    context.status = tunnelStatus(AppliedProtection{}, true);
    model->setPlans({plan("plus", true)});
    model->setPendingLink(ProtectionLink::pause(5));
    model->setMessage(QStringLiteral("Hello"));
    // The pause and the refusal are set up through real calls, so reset has actual account state
    // to clear.
    test::await(model->pause(5));
    service.on("PATCH", kDevicePath, ScriptedResponse::problem(403, "ad_filter_not_included"));
    test::await(model->setAdFilter(true));
    ASSERT_TRUE(model->adFilterRefused());
    ASSERT_TRUE(model->requestedPause());

    service.hold("PATCH", kDevicePath);
    service.on("PATCH", kDevicePath, dataResponse(200, deviceJson({{"phishingProtection", "strict"}})));
    launch(model->setLevel(PhishingProtection::strict));
    awaitRequest(service, "PATCH", kDevicePath);
    // Reset runs while the PATCH is still held, the one moment when clearing the account and
    // keeping the save can be told apart.
    model->reset();

    EXPECT_TRUE(model->plans().isEmpty());
    EXPECT_FALSE(model->adFilterRefused());
    EXPECT_EQ(model->pendingLevel(), std::nullopt);
    EXPECT_EQ(model->requestedPause(), std::nullopt);
    EXPECT_EQ(model->message(), std::nullopt);
    EXPECT_EQ(model->pendingLink(), std::nullopt);
    // The request is still on its way. If saving were cleared here, a new change could start
    // beside it.
    EXPECT_TRUE(model->saving());

    // Letting the save finish shows that saving ends normally after a reset, and that no held
    // request is left when the fixture is torn down.
    service.release("PATCH", kDevicePath);
    awaitSignal(&ProtectionModel::savingChanged);
    EXPECT_FALSE(model->saving());
}

} // namespace
} // namespace corvane::protectiontest
