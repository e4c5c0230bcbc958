/*
 * Drives the model's two saved settings, the ad filter and the phishing level, against a scripted
 * local HTTP server. A test usually scripts the PATCH answer, runs setAdFilter or setLevel, then
 * checks the body sent, the pending values, the message and what the fixture's callbacks and
 * tunnel recorded. To look at the model in the middle of a save, a test holds the path, launches
 * the change, waits for the request and only then releases it. The model reads the fixture's
 * context through a callback, so assigning to context between steps changes what it derives next.
 */
#include "ProtectionFixture.h"

#include "LogCapture.h"

#include <QSignalSpy>

namespace corvane::protectiontest {
namespace {

using AdBlocker = ProtectionModel::AdBlocker;

// connectDevice runs in the constructor, so tests begin registered and connected, with the filter
// off and the level at standard. Tests that need another state overwrite context.
class ProtectionChanges : public ProtectionFixture {
protected:
    ProtectionChanges() { connectDevice(); }

    // Gives an empty object when nothing was sent, so a missing request fails the comparison
    // instead of calling last() on an empty list.
    QJsonObject lastPatch() const {
        return patches().isEmpty() ? QJsonObject{} : patches().last().json().object();
    }
};

TEST_F(ProtectionChanges, AnAdFilterChangeIsShownWhileSavedThenHandedBackAndPlacementRechecked) {
    // The hold has to precede the launch, or the answer could arrive before the pending state is
    // checked.
    service.hold("PATCH", kDevicePath);
    service.on("PATCH", kDevicePath,
               dataResponse(200, deviceJson({{"adFilter", true}, {"phishingProtection", "standard"}})));
    launch(model->setAdFilter(true));
    awaitRequest(service, "PATCH", kDevicePath);
    EXPECT_TRUE(model->saving());
    EXPECT_TRUE(model->adFilter()); // the stored filter is off
    // The body carries only the changed field, so a filter change can't overwrite the level.
    EXPECT_EQ(lastPatch(), (QJsonObject{{"adFilter", true}}));
    EXPECT_EQ(patches().last().header("Authorization"), QByteArray("Bearer access-1"));

    service.release("PATCH", kDevicePath);
    awaitSignal(&ProtectionModel::pendingAdFilterChanged);
    EXPECT_FALSE(model->saving());
    EXPECT_EQ(model->pendingAdFilter(), std::nullopt);
    ASSERT_EQ(updatedDevices.size(), 1);
    // The device handed back is built from the answer. The model gets only a copy of context, so
    // context.device still has the filter off here.
    EXPECT_EQ(updatedDevices[0].protection, DeviceProtection(true, PhishingProtection::standard));
    EXPECT_EQ(tunnel.calls, QStringList{"checkPlacement"});
    EXPECT_EQ(model->message(), std::nullopt);
}

TEST_F(ProtectionChanges, ARepeatedValueIsStillSentAndNoPlacementCheckWhileDisconnected) {
    context.connected = false;
    service.on("PATCH", kDevicePath, dataResponse(200, deviceJson()));
    // The stored filter is already off, yet the request goes out. setLevel differs: it skips a
    // level that is already shown.
    test::await(model->setAdFilter(false));
    EXPECT_EQ(patches().size(), 1);
    EXPECT_EQ(lastPatch(), (QJsonObject{{"adFilter", false}}));
    EXPECT_EQ(updatedDevices.size(), 1);
    EXPECT_TRUE(tunnel.calls.isEmpty());
}

TEST_F(ProtectionChanges, NothingIsSentBeforeTheComputerIsRegistered) {
    context.deviceID.reset();
    model->setMessage(QStringLiteral("Earlier"));
    // Without a device ID both actions return early, before they touch the message, so the earlier
    // text survives.
    test::await(model->setAdFilter(true));
    test::await(model->setLevel(PhishingProtection::strict));
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_EQ(model->message(), "Earlier");
    EXPECT_FALSE(model->saving());
}

TEST_F(ProtectionChanges, OneSaveAtATimeAcrossBothActions) {
    service.hold("PATCH", kDevicePath);
    service.on("PATCH", kDevicePath,
               dataResponse(200, deviceJson({{"adFilter", true}, {"phishingProtection", "standard"}})));
    launch(model->setAdFilter(true));
    awaitRequest(service, "PATCH", kDevicePath);
    // The path is still held, so these awaits can finish only because a second change is dropped
    // at once. It is not queued either, as the request count at the end shows.
    test::await(model->setLevel(PhishingProtection::strict));
    test::await(model->setAdFilter(false));
    EXPECT_EQ(model->pendingLevel(), std::nullopt);
    EXPECT_EQ(model->pendingAdFilter(), true);
    service.release("PATCH", kDevicePath);
    awaitSignal(&ProtectionModel::savingChanged);

    service.hold("PATCH", kDevicePath);
    launch(model->setLevel(PhishingProtection::strict));
    // No awaitRequest comes first: the test relies on saving being set by the time launch returns.
    // Otherwise this filter change would be sent too.
    test::await(model->setAdFilter(false));
    service.release("PATCH", kDevicePath);
    awaitSignal(&ProtectionModel::savingChanged);
    // Five calls were made, and only the first and the fourth reached the service.
    ASSERT_EQ(patches().size(), 2);
    EXPECT_EQ(patches()[1].json().object(), (QJsonObject{{"phishingProtection", "strict"}}));
}

TEST_F(ProtectionChanges, ARefusedFilterLocksTheSwitchUntilARefreshedAccessAllowsIt) {
    Access personal;
    personal.active = true;
    personal.source = Access::Source::personalPlan;
    personal.adFilterAllowed = true; // stale: the service knows better
    context.access = personal;
    service.on("PATCH", kDevicePath, ScriptedResponse::problem(403, "ad_filter_not_included"));
    test::LogCapture log;
    test::await(model->setAdFilter(true));
    EXPECT_TRUE(model->adFilterRefused());
    EXPECT_EQ(model->message(), "Ad and tracker blocking isn't included in your plan.");
    EXPECT_EQ(model->adBlocker(), AdBlocker::locked);
    EXPECT_FALSE(model->adFilter());
    EXPECT_FALSE(model->saving());
    // This refusal is an expected answer and leaves no log line, unlike the failures in
    // OtherFailuresAreLoggedAndDropThePendingValue.
    EXPECT_TRUE(log.linesOf("com.hollin.corvanevpn.test.protection").isEmpty());

    // A later successful change keeps the refusal.
    service.on("PATCH", kDevicePath, dataResponse(200, deviceJson({{"phishingProtection", "strict"}})));
    test::await(model->setLevel(PhishingProtection::strict));
    EXPECT_TRUE(model->adFilterRefused());
    EXPECT_EQ(model->adBlocker(), AdBlocker::locked);

    // The access record refreshed after an upgrade allows the filter: the refusal is over.
    personal.planName = QStringLiteral("Plus");
    // The refusal is tied to the access record it was given under. That record also said
    // adFilterAllowed was true and the switch stayed locked; now only planName differs, and the
    // same flag is believed again.
    context.access = personal;
    EXPECT_EQ(model->adBlocker(), AdBlocker::available);
    // One that still disallows it keeps the switch locked.
    personal.adFilterAllowed = false;
    context.access = personal;
    EXPECT_EQ(model->adBlocker(), AdBlocker::locked);
}

// After an upgrade the record need not name the filter: a plan that includes it, or a team's
// access, ends the refusal too; the plan and the access that were refused do not.
TEST_F(ProtectionChanges, APlanOrATeamThatGrantsTheFilterEndsTheRefusal) {
    Access personal;
    personal.active = true;
    personal.source = Access::Source::personalPlan;
    Subscription standard;
    standard.planCode = QStringLiteral("standard");
    Plan standardPlan;
    standardPlan.code = QStringLiteral("standard");
    standardPlan.includesAdFilter = false;
    Plan plusPlan;
    plusPlan.code = QStringLiteral("plus");
    plusPlan.includesAdFilter = true;
    model->setPlans({standardPlan, plusPlan});
    context.access = personal;
    context.subscription = standard;
    service.on("PATCH", kDevicePath, ScriptedResponse::problem(403, "ad_filter_not_included"));
    test::await(model->setAdFilter(true));
    ASSERT_TRUE(model->adFilterRefused());
    EXPECT_EQ(model->adBlocker(), AdBlocker::locked);

    // The record now differs from the refused one, but the subscription still points to a plan
    // whose includesAdFilter is false.
    personal.planName = QStringLiteral("Standard, renewed");
    context.access = personal;
    EXPECT_EQ(model->adBlocker(), AdBlocker::locked) << "the same plan still refuses it";

    Subscription plus = standard;
    plus.planCode = QStringLiteral("plus");
    context.subscription = plus;
    EXPECT_EQ(model->adBlocker(), AdBlocker::available) << "the new plan includes it";

    // Back to the plan without the filter, so that only the team source can unlock the switch.
    context.subscription = standard;
    Access team = personal;
    team.source = Access::Source::team;
    context.access = team;
    EXPECT_EQ(model->adBlocker(), AdBlocker::available) << "a team's access grants it";
    team.adFilterAllowed = false;
    context.access = team;
    EXPECT_EQ(model->adBlocker(), AdBlocker::locked) << "unless the record says otherwise";
}

TEST_F(ProtectionChanges, OtherFailuresAreLoggedAndDropThePendingValue) {
    struct Case {
        ScriptedResponse response;
        const char* logged;
    };
    // The second case is also a 403, which shows that the problem code, not the status, decides
    // whether a failure counts as a refusal.
    const Case cases[] = {
        {ScriptedResponse::problem(500, "server_error"), "ad blocker: API problem server_error"},
        {ScriptedResponse::problem(403, "ad_filter_not_allowed"),
         "ad blocker: API problem ad_filter_not_allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        service.on("PATCH", kDevicePath, c.response);
        // A new capture for each case keeps the previous case's line out of the exact comparison
        // below.
        test::LogCapture log;
        test::await(model->setAdFilter(true));
        EXPECT_EQ(model->message(), "Couldn't change the ad blocker. Try again.");
        EXPECT_FALSE(model->adFilterRefused());
        EXPECT_EQ(model->pendingAdFilter(), std::nullopt);
        EXPECT_FALSE(model->saving());
        EXPECT_EQ(log.linesOf("com.hollin.corvanevpn.test.protection"), QStringList{c.logged});
    }
    EXPECT_TRUE(updatedDevices.isEmpty());
    EXPECT_TRUE(tunnel.calls.isEmpty());

    service.on("PATCH", kDevicePath, ScriptedResponse::problem(500, "server_error"));
    test::LogCapture log;
    test::await(model->setLevel(PhishingProtection::strict));
    EXPECT_EQ(model->message(), "Couldn't change phishing protection. Try again.");
    EXPECT_EQ(model->level(), PhishingProtection::standard);
    EXPECT_EQ(log.linesOf("com.hollin.corvanevpn.test.protection"),
              QStringList{"phishing protection: API problem server_error"});
}

TEST_F(ProtectionChanges, TheLevelShownIsNotSentAgainAndATeamMinimumStopsALowerOne) {
    test::await(model->setLevel(PhishingProtection::standard));
    EXPECT_TRUE(service.requests().isEmpty());

    // The chosen level is strict and the team's minimum is standard. Off lies below that minimum,
    // so the model answers with a message and sends nothing.
    context.device =
        device(DeviceProtection(false, PhishingProtection::strict, PhishingProtection::strict,
                                ProtectionEnforcement{"t-1", "Ops", PhishingProtection::standard}));
    test::await(model->setLevel(PhishingProtection::off));
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_EQ(model->message(), "Ops requires at least Standard.");
    EXPECT_EQ(model->pendingLevel(), std::nullopt);

    // Standard is lower than the stored strict but equal to the minimum, so it is allowed and
    // sent.
    service.on("PATCH", kDevicePath, dataResponse(200, deviceJson({{"phishingProtection", "standard"}})));
    test::await(model->setLevel(PhishingProtection::standard));
    EXPECT_EQ(lastPatch(), (QJsonObject{{"phishingProtection", "standard"}}));
}

TEST_F(ProtectionChanges, TurningProtectionOffEndsARequestedPauseAndOtherLevelsKeepIt) {
    TunnelStatus status;
    status.canPause = true;
    context.status = status;
    test::await(model->pause(15));
    const auto requested = model->requestedPause();
    ASSERT_TRUE(requested);

    service.on("PATCH", kDevicePath, dataResponse(200, deviceJson({{"phishingProtection", "strict"}})));
    test::await(model->setLevel(PhishingProtection::strict));
    EXPECT_EQ(model->requestedPause(), requested);

    // The model doesn't write to context, so the test stores the returned device itself; the level
    // is then strict when off is chosen.
    context.device = updatedDevices.last();
    service.on("PATCH", kDevicePath, dataResponse(200, deviceJson({{"phishingProtection", "off"}})));
    test::await(model->setLevel(PhishingProtection::off));
    EXPECT_EQ(lastPatch(), (QJsonObject{{"phishingProtection", "off"}}));
    EXPECT_EQ(model->requestedPause(), std::nullopt);
    // The list also holds the pause call, hence the filter. Each of the two saves adds one
    // placement check, turning protection off included.
    EXPECT_EQ(tunnel.calls.filter("checkPlacement").size(), 2);
}

} // namespace
} // namespace corvane::protectiontest
