/*
 * Runs the billing calls that change something against a scripted local HTTP server, then checks
 * what was sent, what the model holds and how often the account was refreshed. Answers are
 * scripted before a task starts, and scripting a route again replaces its answer, so one test can
 * go from success to refusal. Tasks that should succeed go through await; those that should fail
 * go through errorOf, which yields the thrown problem. The fake host counts refreshes, and its
 * onRefresh hook lets a test look at, or change, the state in the middle of an action.
 */
#include "BillingService.h"

#include "Problems/APIProblem.h"

#include <functional>

using namespace corvane;
using namespace corvane::billingtest;
using corvane::test::await;
using corvane::test::errorOf;

namespace {

using BillingActions = BillingService;

// Only the id varies, because the requests name a card by its id alone: in the path when it is
// removed or made default, as paymentMethodId when it pays for renewals.
SavedCard card(const QString& id) {
    return {id, QStringLiteral("visa"), QStringLiteral("4242"), 4, 2029, QStringLiteral("USD"), false};
}

// The notice version has to be filled in: accepting sends it back as noticeVersion, and the accept
// test compares the whole body.
TeamInvitation invitation(const QString& id) {
    TeamInvitation invitation;
    invitation.id = id;
    invitation.visibilityNoticeVersion = QStringLiteral("2027-03");
    return invitation;
}

// An action that refreshes the account once its one call has gone through.
struct RefreshingAction {
    // Shown by SCOPED_TRACE, so a failure in the loop tells which row it came from.
    const char* name;
    QByteArray method;
    QString path;
    // Takes the model as an argument because the table is built before any fixture, and so any
    // model, exists.
    std::function<QCoro::Task<>(BillingModel&)> start;
};

// Fixes the arguments so that the call fits the one-parameter signature of start. It hands on the
// model's own task, so errors thrown there reach whoever awaits it.
QCoro::Task<> changePlan(BillingModel& b) {
    return b.changePlan(QStringLiteral("teams"), BillingInterval::year);
}
// The table compares only method, path and number of requests, so the value of this flag isn't
// checked in the body.
QCoro::Task<> cancelWithRefund(BillingModel& b) {
    return b.cancelSubscription(true);
}
QCoro::Task<> resume(BillingModel& b) {
    return b.resumeSubscription();
}
QCoro::Task<> cancelScheduledChange(BillingModel& b) {
    return b.cancelScheduledChange();
}
// A transfer involves no card, hence nullopt; the card case has its own test below.
QCoro::Task<> renewByTransfer(BillingModel& b) {
    return b.setRenewalMethod(QStringLiteral("transfer"), std::nullopt);
}
// The enum value turns up in the request path as extra_ip.
QCoro::Task<> removeExtraIP(BillingModel& b) {
    return b.removeAddon(AddonCode::extraIP);
}

// Each row pairs a method and path that no other row uses, so requests counted for one row can't
// include another's. A new row must keep to that and must be answerable with a subscription body.
const RefreshingAction kRefreshingActions[] = {
    {"changePlan", "POST", QStringLiteral("/v1/subscription/change"), changePlan},
    {"cancelSubscription", "POST", QStringLiteral("/v1/subscription/cancel"), cancelWithRefund},
    {"resumeSubscription", "POST", QStringLiteral("/v1/subscription/resume"), resume},
    {"cancelScheduledChange", "DELETE", QStringLiteral("/v1/subscription/scheduled-change"),
     cancelScheduledChange},
    {"setRenewalMethod", "POST", QStringLiteral("/v1/subscription/renewal-method"), renewByTransfer},
    {"removeAddon", "DELETE", QStringLiteral("/v1/subscription/addons/extra_ip"), removeExtraIP},
};

} // namespace

// Each action runs twice, first agreed to and then refused with 409. The refusal has to reach the
// caller with its type and detail intact and must not cause a second refresh.
TEST_F(BillingActions, SubscriptionChangesRefreshTheAccountOnlyWhenTheServiceAgreed) {
    for (const RefreshingAction& action : kRefreshingActions) {
        SCOPED_TRACE(action.name);
        // All rows share one fixture, so the count left by the previous row has to be cleared.
        host.refreshes = 0;
        a.server.on(action.method, action.path, dataResponse(200, facadetest::subscriptionBody()));
        await(action.start(billing));
        EXPECT_EQ(host.refreshes, 1);

        // Replaces the 200 scripted above, so the same call is now refused.
        a.server.on(action.method, action.path, ScriptedResponse::problem(409, "conflict", "Not now."));
        const APIProblem problem = errorOf<APIProblem>(action.start(billing));
        EXPECT_EQ(problem.type, QStringLiteral("conflict"));
        EXPECT_EQ(problem.detail, QStringLiteral("Not now."));
        EXPECT_EQ(host.refreshes, 1) << "refreshed after a refusal";
        // One request for the success and one for the refusal: the refused call did go out, and it
        // wasn't repeated.
        EXPECT_EQ(a.server.requests(action.method, action.path).size(), 2);
    }
}

// The 400 is raised by the model itself: the server has seen no request at all, so the status
// can't have come from an answer.
TEST_F(BillingActions, AnUnknownRenewalMethodIsRefusedWithoutARequest) {
    EXPECT_EQ(errorOf<APIProblem>(billing.setRenewalMethod(QStringLiteral("cash"), std::nullopt)).status,
              400);
    EXPECT_TRUE(a.server.requests().isEmpty());
    EXPECT_EQ(host.refreshes, 0);
}

// Whole bodies are compared, so without a card the paymentMethodId key must be absent, not null or
// empty.
TEST_F(BillingActions, TheRenewalCardIsSentOnlyWhenGiven) {
    const QString path = QStringLiteral("/v1/subscription/renewal-method");
    a.server.on("POST", path, dataResponse(200, facadetest::subscriptionBody()));

    await(billing.setRenewalMethod(QStringLiteral("ussd"), std::nullopt));
    await(billing.setRenewalMethod(QStringLiteral("card"), card(QStringLiteral("card-7"))));

    const auto sent = a.server.requests("POST", path);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].json().object(), QJsonObject({{"renewMethod", "ussd"}}));
    EXPECT_EQ(sent[1].json().object(), QJsonObject({{"renewMethod", "card"}, {"paymentMethodId", "card-7"}}));
}

// Two kinds of failure are kept apart. If the change goes through but the listing after it fails,
// the call still succeeds and the old list stays; if the change itself is refused, the caller gets
// the problem and no listing is requested.
TEST_F(BillingActions, CardChangesReloadTheCardsAndSurviveAFailedReload) {
    answerCatalogue(QJsonArray{cardJson("card-1", "USD", true), cardJson("card-2", "USD", false)});
    await(billing.load());
    a.server.on("DELETE", QStringLiteral("/v1/payment-methods/card-1"), ScriptedResponse{204, {}, {}, {}});
    a.server.on("POST", QStringLiteral("/v1/payment-methods/card-2/default"),
                dataResponse(200, QJsonObject{{"id", "card-2"}}));
    // Scripted only after the load, which returned two cards, so a list of one can only come from
    // the reload that follows the removal.
    a.server.on("GET", kCards, dataResponse(200, QJsonArray{cardJson("card-2", "USD", true)}));

    await(billing.removeCard(card(QStringLiteral("card-1"))));
    ASSERT_EQ(billing.cards().size(), 1);
    EXPECT_EQ(billing.cards()[0].id, QStringLiteral("card-2"));

    // Now the change succeeds and the reload fails. The await must end without an error, and the
    // one card must remain.
    a.server.on("GET", kCards, ScriptedResponse::problem(500, "internal"));
    await(billing.makeDefault(card(QStringLiteral("card-2"))));
    EXPECT_EQ(billing.cards().size(), 1) << "a failed reload keeps the list";
    EXPECT_EQ(host.refreshes, 0);

    a.server.on("DELETE", QStringLiteral("/v1/payment-methods/card-2"),
                ScriptedResponse::problem(409, "card_in_use", "It pays for your plan."));
    // Earlier steps have already listed the cards, so the check compares against the count at this
    // point instead of zero.
    const qsizetype listings = a.server.requests("GET", kCards).size();
    EXPECT_EQ(errorOf<APIProblem>(billing.removeCard(card(QStringLiteral("card-2")))).type,
              QStringLiteral("card_in_use"));
    EXPECT_EQ(a.server.requests("GET", kCards).size(), listings) << "reloaded after a refusal";
}

// Signs out while a seat change and a card listing are both waiting for their answers. Both tasks
// must finish normally, yet leave the model empty.
TEST_F(BillingActions, SeatsAndCardsAnsweredAfterSignOutLandNowhere) {
    a.server.on("PATCH", kTeamsBilling, dataResponse(200, teamsBillingJson(7, true)));
    a.server.on("GET", kCards, dataResponse(200, QJsonArray{cardJson("card-1", "USD", true)}));
    a.server.hold("PATCH", kTeamsBilling);
    a.server.hold("GET", kCards);
    const qsizetype before = a.server.requests().size();
    QCoro::Task<> saving = billing.saveSeats(7);
    QCoro::Task<> reloading = billing.reloadCards();
    // Sign-out may come only once both requests are at the server. Earlier, the test could pass
    // without any late answer having arrived.
    awaitRequests(before + 2);
    host.signOut();
    a.server.release("PATCH", kTeamsBilling);
    a.server.release("GET", kCards);
    await(std::move(saving));
    await(std::move(reloading));
    EXPECT_EQ(billing.teamsBilling(), std::nullopt);
    EXPECT_TRUE(billing.cards().isEmpty());

    // In the session that asked, both land.
    await(billing.saveSeats(7));
    await(billing.reloadCards());
    ASSERT_TRUE(billing.teamsBilling());
    EXPECT_EQ(billing.teamsBilling()->seatsAtRenewal, 7);
    EXPECT_EQ(billing.cards().size(), 1);
    EXPECT_EQ(a.server.requests("PATCH", kTeamsBilling).last().json().object(),
              QJsonObject({{"seatsAtRenewal", 7}}));
}

// Reads the teams record from inside the refresh, which shows the order of the two steps: the
// answer to the call must already be stored when the host is asked to refresh.
TEST_F(BillingActions, TeamsPlanChangesStoreTheirRecordBeforeTheRefresh) {
    a.server.on("POST", QStringLiteral("/v1/teams/billing/cancel"),
                dataResponse(200, teamsBillingJson(0, true)));
    a.server.on("POST", QStringLiteral("/v1/teams/billing/resume"),
                dataResponse(200, teamsBillingJson(6, true)));
    // Optional so that a refresh with no record stored reads as nullopt and can't be mistaken for
    // the 0 seats of the cancelled plan.
    std::optional<qint64> seatsWhenRefreshing;
    host.onRefresh = [&] {
        seatsWhenRefreshing =
            billing.teamsBilling() ? std::optional(billing.teamsBilling()->seatsAtRenewal) : std::nullopt;
    };

    await(billing.cancelTeamsPlan());
    EXPECT_EQ(seatsWhenRefreshing, 0);
    await(billing.resumeTeamsPlan());
    EXPECT_EQ(seatsWhenRefreshing, 6);
    EXPECT_EQ(host.refreshes, 2);

    // After the refusal the record must still be the one from the resume, with 6 seats, and the
    // count must stay at two.
    a.server.on("POST", QStringLiteral("/v1/teams/billing/cancel"),
                ScriptedResponse::problem(409, "conflict"));
    EXPECT_EQ(errorOf<APIProblem>(billing.cancelTeamsPlan()).status, 409);
    EXPECT_EQ(billing.teamsBilling()->seatsAtRenewal, 6);
    EXPECT_EQ(host.refreshes, 2);
}

// Once the service has accepted, a failed listing must not undo or hide that: the call succeeds,
// the account is refreshed once and the old list stays, still showing inv-1.
TEST_F(BillingActions, AnAcceptedInvitationRefreshesTheAccountEvenWhenTheListFailsToReload) {
    answerCatalogue(QJsonArray{});
    await(billing.load());
    a.server.on("POST", QStringLiteral("/v1/me/invitations/inv-1/accept"),
                dataResponse(200, facadetest::userJson()));
    a.server.on("GET", kInvitations, ScriptedResponse::problem(500, "internal"));

    await(billing.acceptInvitation(invitation(QStringLiteral("inv-1"))));

    ASSERT_EQ(billing.invitations().size(), 1);
    EXPECT_EQ(billing.invitations()[0].id, QStringLiteral("inv-1"));
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(a.server.requests("POST", QStringLiteral("/v1/me/invitations/inv-1/accept"))[0].json().object(),
              QJsonObject({{"noticeVersion", "2027-03"}}));
}

// The load puts inv-1 in the list and the later listing is empty, so an empty list proves that the
// reload took place.
TEST_F(BillingActions, ADeclinedInvitationReloadsTheListWithoutARefresh) {
    answerCatalogue(QJsonArray{});
    await(billing.load());
    a.server.on("POST", QStringLiteral("/v1/me/invitations/inv-1/decline"),
                ScriptedResponse{204, {}, {}, {}});
    a.server.on("GET", kInvitations, dataResponse(200, QJsonArray{}));

    await(billing.declineInvitation(invitation(QStringLiteral("inv-1"))));

    EXPECT_TRUE(billing.invitations().isEmpty());
    EXPECT_EQ(host.refreshes, 0);
}

// Goes through failure, success, failure and sign-out. A failure is kept as a text in statusError
// and isn't thrown, a success clears it, and a failure after a success leaves the loaded status as
// it was.
TEST_F(BillingActions, AFailedStatusLoadKeepsTheLastStatusAndSaysSo) {
    const QString path = QStringLiteral("/v1/status");
    a.server.on("GET", path, ScriptedResponse::problem(500, "internal"));
    await(billing.loadStatus());
    EXPECT_FALSE(billing.status());
    EXPECT_EQ(billing.statusError(),
              QStringLiteral("Couldn't load the status. Check your connection and try again."));

    a.server.on("GET", path,
                dataResponse(200, QJsonObject{{"components", QJsonArray{}},
                                              {"incidents", QJsonArray{}},
                                              {"overall", "operational"},
                                              {"updatedAt", "2027-05-01T09:30:00Z"}}));
    await(billing.loadStatus());
    ASSERT_TRUE(billing.status());
    EXPECT_FALSE(billing.statusError()) << "a good load after a failure still reports it";

    // A copy taken before the next failure, to compare the whole status and not just its presence.
    const std::optional<ServiceStatus> loaded = billing.status();
    a.server.on("GET", path, ScriptedResponse::problem(500, "internal"));
    await(billing.loadStatus());
    EXPECT_EQ(billing.status(), loaded);
    EXPECT_TRUE(billing.statusError());
    host.signOut();
    EXPECT_FALSE(billing.statusError()) << "the next account inherits the failure";
}

// A payment is settled under the ticket of the session it was made in. The account is refreshed
// first, then cards and teams billing are fetched, and the session is checked both before the
// refresh and after it.
TEST_F(BillingActions, APaymentSettlesOnlyForTheSessionItWasMadeIn) {
    a.server.on("GET", kCards, dataResponse(200, QJsonArray{cardJson("card-1", "USD", true)}));
    a.server.on("GET", kTeamsBilling, dataResponse(200, teamsBillingJson(4, true)));
    std::optional<int> cardsWhenRefreshing;
    // Counts the card listings sent by the time of the refresh; 0 means the refresh came first.
    host.onRefresh = [&] { cardsWhenRefreshing = int(a.server.requests("GET", kCards).size()); };

    await(billing.settlePayment(billing.session()));
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(cardsWhenRefreshing, 0) << "the cards came before the account";
    EXPECT_EQ(billing.cards().size(), 1);
    ASSERT_TRUE(billing.teamsBilling());

    // Signed out while the account refreshes: nothing of it reaches the next account.
    const SessionTicket paidIn = billing.session();
    // Ends the session inside the refresh, between the two steps of the settlement. The ticket was
    // valid when the call began, so the refresh still counts, but nothing may be fetched after it.
    host.onRefresh = [&] { host.signOut(); };
    await(billing.settlePayment(paidIn));
    EXPECT_TRUE(billing.cards().isEmpty());
    EXPECT_FALSE(billing.teamsBilling());
    // The one listing is from the first settlement; the interrupted one sent none.
    EXPECT_EQ(a.server.requests("GET", kCards).size(), 1);

    // The same ticket is now out of date from the start, so not even the refresh may run and the
    // count stays at 2.
    await(billing.settlePayment(paidIn));
    EXPECT_EQ(host.refreshes, 2) << "an ended session's payment refreshed the account";
}
