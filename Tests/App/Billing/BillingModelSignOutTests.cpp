/*
 * Checks that ending a session empties the model of account data and that answers still on their
 * way are dropped. The late-answer tests share one order of steps: hold a route, start the task,
 * wait until the requests have reached the server, sign out, release, then await the task to its
 * normal end. Signing out before the requests arrive would leave the late answer untested.
 */
#include "BillingService.h"

using namespace corvane;
using namespace corvane::billingtest;
using corvane::test::await;

namespace {

using BillingSignOut = BillingService;

// Set directly on the model, so the test has a status to lose without scripting that route.
ServiceStatus someStatus() {
    ServiceStatus status;
    status.updatedAt = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    return status;
}

} // namespace

// Fills the model first, so that each empty getter after sign-out means something was removed. The
// plans are the exception and must stay.
TEST_F(BillingSignOut, TheNextAccountSeesNothingOfThePreviousOne) {
    answerCatalogue(QJsonArray{cardJson("card-1", "USD", true)});
    a.server.on("GET", kInvoices, invoicePage({QStringLiteral("inv-1")}, 1, 2));
    await(billing.load());
    await(billing.loadInvoices(false));
    billing.setStatus(someStatus());
    const QList<Plan> plans = billing.plans();
    EXPECT_TRUE(billing.accountLoaded());
    // Created after the loads, so the single signal expected below is the one from sign-out.
    QSignalSpy cards(&billing, &BillingModel::cardsChanged);

    host.signOut();

    EXPECT_FALSE(billing.accountLoaded()) << "a checkout must load the next account's cards";
    EXPECT_TRUE(billing.cards().isEmpty());
    EXPECT_TRUE(billing.cards(QStringLiteral("USD")).isEmpty()) << "a checkout would preselect it";
    EXPECT_TRUE(billing.invoices().isEmpty());
    EXPECT_EQ(billing.invoicePages().page, 0);
    EXPECT_TRUE(billing.invitations().isEmpty());
    EXPECT_FALSE(billing.teamsBilling());
    EXPECT_FALSE(billing.webPayments());
    EXPECT_FALSE(billing.status());
    EXPECT_EQ(cards.size(), 1);
    EXPECT_EQ(billing.plans(), plans) << "the catalogue is the same for everyone";

    // The previous account had read page 1 of 2. Had that position survived, this call would ask
    // for page 2.
    a.server.on("GET", kInvoices, invoicePage({QStringLiteral("other-1")}, 1, 1));
    await(billing.loadInvoices(true));
    EXPECT_EQ(a.server.requests("GET", kInvoices).last().query.queryItemValue(QStringLiteral("page")),
              QStringLiteral("1"))
        << "the next account's receipts start at their first page";
}

TEST_F(BillingSignOut, ALoadUnderwayStoresNothingOnceTheSessionEnded) {
    answerCatalogue(QJsonArray{cardJson("card-1", "USD", true)});
    // Only the cards are held back; the other five answers may already be in, and still none of
    // the account's data may be stored.
    a.server.hold("GET", kCards);

    QCoro::Task<> loading = billing.load();
    awaitRequests(6);
    host.signOut();
    a.server.release("GET", kCards);
    await(std::move(loading));

    EXPECT_TRUE(billing.cards().isEmpty());
    EXPECT_TRUE(billing.invitations().isEmpty());
    EXPECT_FALSE(billing.teamsBilling());
    EXPECT_FALSE(billing.accountLoaded());
}

// The cancellation itself succeeds at the server, but its answer belongs to the ended session: no
// record is stored and no refresh is requested for whoever signs in next.
TEST_F(BillingSignOut, AnActionUnderwayNeitherStoresNorRefreshesOnceTheSessionEnded) {
    const QString cancel = QStringLiteral("/v1/teams/billing/cancel");
    a.server.on("POST", cancel, dataResponse(200, teamsBillingJson(0, true)));
    a.server.hold("POST", cancel);

    QCoro::Task<> cancelling = billing.cancelTeamsPlan();
    awaitRequests(1);
    host.signOut();
    a.server.release("POST", cancel);
    await(std::move(cancelling));

    EXPECT_FALSE(billing.teamsBilling());
    EXPECT_EQ(host.refreshes, 0);
}

// The invoice list has a load of its own, separate from load, so it needs its own check that a
// late page is dropped.
TEST_F(BillingSignOut, ReceiptsArrivingAfterTheSessionEndedAreDropped) {
    a.server.on("GET", kInvoices, invoicePage({QStringLiteral("inv-1")}, 1, 1));
    a.server.hold("GET", kInvoices);

    QCoro::Task<> loading = billing.loadInvoices(false);
    awaitRequests(1);
    host.signOut();
    a.server.release("GET", kInvoices);
    await(std::move(loading));

    EXPECT_TRUE(billing.invoices().isEmpty());
}
