/*
 * Runs SheetActions over the billing model and a scripted local service. An action is a callable
 * that returns a coroutine; run() starts it, the sheet stays busy until the last one has ended,
 * and a failure leaves its text in message(). The tests hold a reply on the server to stop an
 * action midway, look at the state, then release the reply and wait for a signal.
 */
#include "BillingService.h"

#include "Billing/SheetActions.h"

#include "Problems/APIProblem.h"

#include <memory>
#include <stdexcept>

using namespace corvane;
using namespace corvane::billingtest;

namespace {

const QString kFallback = QStringLiteral("That didn't work. Check your connection and try again.");
const QString kRemoveCard = QStringLiteral("/v1/payment-methods/card-1");
const QString kMakeDefault = QStringLiteral("/v1/payment-methods/card-2/default");
const QString kCancelTeams = QStringLiteral("/v1/teams/billing/cancel");

SavedCard card(const QString& id) {
    return {id, QStringLiteral("visa"), QStringLiteral("4242"), 4, 2029, QStringLiteral("USD"), false};
}

// Fails without any request. The co_return is never reached, but it makes this a coroutine, so the
// exception is kept in the task and comes out where that is awaited, not at the call.
QCoro::Task<> failWith(std::exception_ptr failure) {
    std::rethrow_exception(failure);
    co_return;
}

// The sheet's actions over the billing model, against the local service.
class SheetActionsService : public BillingService {
protected:
    SheetActions actions{kFallback};

    // Captures the model and not the sheet. The model belongs to the fixture, so an action may
    // outlive the sheet that started it.
    SheetActions::Action removeCard() {
        BillingModel* model = &billing;
        return [model] { return model->removeCard(card(QStringLiteral("card-1"))); };
    }
    SheetActions::Action makeDefault() {
        BillingModel* model = &billing;
        return [model] { return model->makeDefault(card(QStringLiteral("card-2"))); };
    }
    SheetActions::Action cancelTeamsPlan() {
        BillingModel* model = &billing;
        return [model] { return model->cancelTeamsPlan(); };
    }

    // Waits until no action runs; fails the test when one is still running after a while.
    void awaitIdle(SheetActions& sheet) {
        // An idle sheet returns at once, since waiting for a change would only run into the
        // timeout. A failed ASSERT_TRUE leaves this helper but not the test that called it.
        QSignalSpy changed(&sheet, &SheetActions::busyChanged);
        while (sheet.busy())
            ASSERT_TRUE(changed.wait(10'000)) << "an action is still running";
    }
};

} // namespace

TEST_F(SheetActionsService, OverlappingActionsKeepTheSheetBusyUntilTheLastHasEnded) {
    a.server.on("DELETE", kRemoveCard, ScriptedResponse{204, {}, {}, {}});
    a.server.on("POST", kMakeDefault, dataResponse(200, QJsonObject{{"id", "card-2"}}));
    a.server.on("GET", kCards, dataResponse(200, QJsonArray{cardJson("card-2", "USD", true)}));
    // Both replies are held before anything runs, so neither action can end before the other has
    // started.
    a.server.hold("DELETE", kRemoveCard);
    a.server.hold("POST", kMakeDefault);
    QSignalSpy busy(&actions, &SheetActions::busyChanged);
    QSignalSpy cards(&billing, &BillingModel::cardsChanged);

    actions.run(removeCard());
    actions.run(makeDefault());
    awaitRequests(2);
    EXPECT_TRUE(actions.busy());

    a.server.release("DELETE", kRemoveCard);
    // The changed cards show that the removal's reply has come through, while the other action is
    // still held.
    ASSERT_TRUE(cards.wait(10'000)) << "the first action never ended";
    EXPECT_TRUE(actions.busy()) << "the first action to end cleared the busy state";

    a.server.release("POST", kMakeDefault);
    awaitIdle(actions);
    // One change to busy and one back to idle; the overlap adds none.
    EXPECT_EQ(busy.size(), 2);
    EXPECT_FALSE(actions.message());
}

TEST_F(SheetActionsService, AFailureShowsItsTextUntilTheNextActionStarts) {
    a.server.on("POST", kCancelTeams,
                ScriptedResponse::problem(409, "seats_needed", QStringLiteral("Buy 2 seats for 2 members.")));
    actions.run(cancelTeamsPlan());
    awaitIdle(actions);
    EXPECT_EQ(actions.message(), QStringLiteral("Your Teams plan has no free seats. Add seats first."));

    a.server.on("POST", kCancelTeams, dataResponse(200, teamsBillingJson(0, true)));
    a.server.hold("POST", kCancelTeams);
    actions.run(cancelTeamsPlan());
    // Checked while the reply is still held, so it is the start of the action that clears the text
    // and not its success.
    EXPECT_FALSE(actions.message()) << "the old text stayed while the next action ran";
    a.server.release("POST", kCancelTeams);
    awaitIdle(actions);
    EXPECT_FALSE(actions.message());

    // Not a problem reported by the service, so the sheet's own fallback is shown.
    const auto failure = std::make_exception_ptr(std::runtime_error("connection refused"));
    actions.run([failure] { return failWith(failure); });
    awaitIdle(actions);
    EXPECT_EQ(actions.message(), kFallback);
}

TEST_F(SheetActionsService, AnActionRunsToItsEndAfterTheSheetHasGone) {
    a.server.on("POST", kCancelTeams, dataResponse(200, teamsBillingJson(0, true)));
    a.server.hold("POST", kCancelTeams);
    auto sheet = std::make_unique<SheetActions>(kFallback);
    // Watches the model, because the sheet will be gone when the reply arrives.
    QSignalSpy stored(&billing, &BillingModel::teamsBillingChanged);

    sheet->run(cancelTeamsPlan());
    // The request must have reached the service before the sheet is destroyed, so that the action
    // is cut off midway.
    awaitRequests(1);
    sheet.reset();
    a.server.release("POST", kCancelTeams);

    ASSERT_TRUE(stored.wait(10'000));
    EXPECT_TRUE(billing.teamsBilling());
    // The action went on past its reply: the model stored the Teams billing and asked the host for
    // one refresh.
    EXPECT_EQ(host.refreshes, 1);
}
