// The billing sheet's setters against a local service: the renewal method, an add-on removed or
// added, the seats at renewal, and the Teams plan cancelled and resumed; each sends what the
// person chose and shows the service's answer.

#include "Views/Billing/BillingSheet.h"
#include "Views/Sheets/WindowSheets.h"

#include "../../App/Screens/Billing/BillingSamples.h"
#include "../../Core/Facade/CallBodies.h"
#include "../Plans/PlansData.h"
#include "../Support/ServiceModelFixture.h"
#include "Billing/MacSheets.h"

#include "Billing/SheetActions.h"
#include "Views/Checkout/CountStepper.h"

#include "Kit/Controls/Button.h"
#include "Kit/Sheet/Confirm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QMessageBox>
#include <QTest>

namespace corvane::test {
namespace {

// Drives the billing sheet's controls against a local service that answers from scripted replies.
// The fixture seeds a plan and scripts what the sheet loads; a test adds the answers to its own
// changes, opens the sheet, acts, waits until settled() and then compares the request sent with
// what the sheet and model show. Replies replace the stored state, so a button that appears or
// goes is the proof that the answer was taken in. Adding an add-on differs: it ends in a checkout
// order.
const QString kTeamsBilling = QStringLiteral("/teams/billing");

// Just the two values the tests change are parameters. Three seats in use and five paid stay
// fixed, so the seats at renewal can be told apart from both.
QJsonObject teamsBillingJson(qint64 seatsAtRenewal, bool endsAtPeriodEnd) {
    QJsonObject subscription = facadetest::subscriptionBody(QStringLiteral("teams"));
    subscription.insert("currency", "USD");
    subscription.insert("cancelAtPeriodEnd", endsAtPeriodEnd);
    return {{"heldIps", 0},
            {"ipGraceDays", 7},
            {"paidSeats", 5},
            {"seatsAtRenewal", seatsAtRenewal},
            {"seatsUsed", 3},
            {"teamCount", 1},
            {"subscription", subscription}};
}

class BillingSheetServedTest : public BareServiceModelTest {
protected:
    // Everything the sheet loads is scripted here, before open() builds it. Plan, add-on and cards
    // are all in USD, so they belong together.
    BillingSheetServedTest() {
        Subscription plus = sampleSubscription(QStringLiteral("card"), QStringLiteral("USD"));
        // The plan starts with the add-on already held, so the sheet first offers to remove it.
        plus.addons = {SubscriptionAddon{.code = AddonCode::extraDevices, .quantity = 1}};
        model->setSubscription(plus);
        answer("GET", "/plans", plansJSON());
        answer("GET", "/plans/addons",
               QJsonArray{QJsonObject{{"amountMinor", 200},
                                      {"appStoreProducts", QJsonArray{}},
                                      {"availableOn", QJsonArray{"plus"}},
                                      {"code", "extra_devices"},
                                      {"currency", "USD"},
                                      {"description", "Five more devices"},
                                      {"interval", "month"},
                                      {"name", "More devices"}}});
        // Two cards in the plan's currency, one of them the default: the picker needs a second
        // card for a change to be possible.
        answer("GET", "/payment-methods",
               QJsonArray{QJsonObject{{"brand", "visa"},
                                      {"currency", "USD"},
                                      {"expMonth", 4},
                                      {"expYear", 2029},
                                      {"gateway", "paystack"},
                                      {"id", "pm_usd"},
                                      {"isDefault", true},
                                      {"last4", "4242"}},
                          QJsonObject{{"brand", "mastercard"},
                                      {"currency", "USD"},
                                      {"expMonth", 9},
                                      {"expYear", 2030},
                                      {"gateway", "paystack"},
                                      {"id", "pm_other"},
                                      {"isDefault", false},
                                      {"last4", "5454"}}});
        answer("GET", "/web-payments",
               QJsonObject{{"enabled", true}, {"notice", ""}, {"appStoreUrl", ""}, {"googlePlayUrl", ""}});
        answer("GET", kTeamsBilling, teamsBillingJson(4, false));
        answer("GET", "/me/invitations", QJsonArray{});
        // The account refresh after a change: the plan as seeded stays.
        server.on("GET", QStringLiteral("/v1/subscription"), ScriptedResponse::problem(500, "internal"));
    }

    // A failed ASSERT leaves only this function, not the test that called it, and needs a void
    // return type.
    void open() {
        sheet = std::make_unique<BillingSheet>(*model, *billing);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->loaded(); }, 10'000));
        QCoreApplication::processEvents();
    }
    // The named button while it shows.
    QAbstractButton* button(const QString& name) const {
        // Gives null for a hidden button as well as a missing one, so a test can check that an
        // action isn't offered.
        auto* found = sheet->findChild<QAbstractButton*>(name);
        return found && found->isVisibleTo(sheet.get()) ? found : nullptr;
    }
    // Run after each click that sends something. The extra round of events lets the sheet rebuild
    // from the answer before its buttons are looked up again.
    bool settled() {
        const bool idle = QTest::qWaitFor([&] { return !sheet->actions().busy(); }, 10'000);
        QCoreApplication::processEvents();
        return idle;
    }
    // Adds the "/v1" that the tests leave out of their paths. An empty object means no request was
    // made, so a comparison fails instead of reading from an empty list.
    QJsonObject lastBody(const QByteArray& method, const QString& path) const {
        const QList<RecordedRequest> requests = server.requests(method, QStringLiteral("/v1") + path);
        return requests.isEmpty() ? QJsonObject() : requests.last().json().object();
    }

    // Destroyed before the base class's members, which matters because the sheet is built on
    // references to the model and the billing model.
    std::unique_ptr<BillingSheet> sheet;
};

TEST_F(BillingSheetServedTest, TheRenewalMethodIsSentAsChosen) {
    answer("POST", "/subscription/renewal-method", facadetest::subscriptionBody());
    open();
    auto* picker = sheet->findChild<QComboBox*>(QStringLiteral("billing.renewal"));
    ASSERT_NE(picker, nullptr);
    // A card's tag is "card:" and its id, so the default card shows as the current choice.
    EXPECT_EQ(picker->currentData().toString(), QStringLiteral("card:pm_usd"));

    // The tag is split for the service: "card:pm_other" becomes the method "card" with the id
    // "pm_other", while "transfer" must be sent with no card id at all.
    const struct {
        const char* tag;
        QJsonObject body;
    } cases[] = {
        {"card:pm_other", QJsonObject{{"renewMethod", "card"}, {"paymentMethodId", "pm_other"}}},
        {"transfer", QJsonObject{{"renewMethod", "transfer"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Looked up again on each round, since the answer to the last choice may have rebuilt the
        // sheet. findData() gives -1 for an unknown tag, which the check below catches.
        picker = sheet->findChild<QComboBox*>(QStringLiteral("billing.renewal"));
        const int index = picker->findData(QString::fromLatin1(c.tag));
        ASSERT_GE(index, 0);
        picker->setCurrentIndex(index);
        // Qt emits activated() for a person's choice but not for setCurrentIndex(), so the test
        // emits it itself.
        Q_EMIT picker->activated(index);
        ASSERT_TRUE(settled());
        EXPECT_EQ(lastBody("POST", "/subscription/renewal-method"), c.body);
        EXPECT_EQ(sheet->actions().message(), std::nullopt);
    }
    // Two choices, two requests: moving the index in code must not send one of its own.
    EXPECT_EQ(server.requests("POST", QStringLiteral("/v1/subscription/renewal-method")).size(), 2);
}

TEST_F(BillingSheetServedTest, AnAddOnIsRemovedAtTheServiceOrBoughtThroughTheCheckout) {
    // The answer is a subscription without the add-on, which is what turns the remove button into
    // an add button below.
    server.on("DELETE", QStringLiteral("/v1/subscription/addons/extra_devices"),
              ServiceModel::data(200, facadetest::subscriptionBody()));
    open();
    ASSERT_NE(button(QStringLiteral("billing.addon.remove.extra_devices")), nullptr);
    button(QStringLiteral("billing.addon.remove.extra_devices"))->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(server.requests("DELETE", QStringLiteral("/v1/subscription/addons/extra_devices")).size(), 1);
    EXPECT_EQ(sheet->actions().message(), std::nullopt);

    ASSERT_NE(button(QStringLiteral("billing.addon.add.extra_devices")), nullptr);
    button(QStringLiteral("billing.addon.add.extra_devices"))->click();
    // Adding costs money, so the click opens the checkout with an order for one add-on in the
    // plan's currency instead of changing the subscription directly.
    EXPECT_EQ(windowSheets(sheet.get()).current(),
              MacSheet::checkout(CheckoutOrder{.kind = CheckoutOrder::Kind::addon,
                                               .currency = QStringLiteral("USD"),
                                               .addon = AddonCode::extraDevices,
                                               .quantity = 1}));
}

TEST_F(BillingSheetServedTest, SeatsAreSavedAndTheTeamsPlanCancelledThenResumed) {
    // The three answers follow the steps of the test: six seats saved, then the plan set to end,
    // then running on.
    answer("PATCH", kTeamsBilling, teamsBillingJson(6, false));
    answer("POST", kTeamsBilling + QStringLiteral("/cancel"), teamsBillingJson(6, true));
    answer("POST", kTeamsBilling + QStringLiteral("/resume"), teamsBillingJson(6, false));
    open();

    auto* seats = sheet->findChild<CountStepper*>(QStringLiteral("billing.seats"));
    ASSERT_NE(seats, nullptr);
    EXPECT_EQ(seats->value(), 4);
    // Save is offered only while the chosen count differs from the stored one, which is 4 at this
    // point.
    EXPECT_EQ(button(QStringLiteral("billing.seatsSave")), nullptr) << "nothing changed yet";
    seats->increment()->click();
    QCoreApplication::processEvents();
    // Found again because the sheet may have rebuilt after the first click. The count goes from 4
    // to 5 to 6, so the second step must build on the first and not on the stored value.
    sheet->findChild<CountStepper*>(QStringLiteral("billing.seats"))->increment()->click();
    QCoreApplication::processEvents();
    ASSERT_NE(button(QStringLiteral("billing.seatsSave")), nullptr);
    button(QStringLiteral("billing.seatsSave"))->click();
    ASSERT_TRUE(settled());
    // The body holds the seats and nothing else. The stored count then becomes 6 from the answer,
    // which hides the save button again.
    EXPECT_EQ(lastBody("PATCH", kTeamsBilling), (QJsonObject{{"seatsAtRenewal", 6}}));
    ASSERT_TRUE(billing->teamsBilling());
    EXPECT_EQ(billing->teamsBilling()->seatsAtRenewal, 6);
    EXPECT_EQ(button(QStringLiteral("billing.seatsSave")), nullptr) << "the stored seats are the saved ones";

    button(QStringLiteral("billing.cancelTeams"))->click();
    ConfirmSheet* dialog = sheet->confirmation();
    ASSERT_NE(dialog, nullptr);
    QAbstractButton* atEnd = nullptr;
    // The dialog offers several ways to go on, so the wanted one is picked by its text; an
    // unmatched text leaves the pointer null and stops the test below.
    for (QAbstractButton* choice : dialog->choiceButtons())
        if (choice->text() == QStringLiteral("Cancel at Period End"))
            atEnd = choice;
    ASSERT_NE(atEnd, nullptr);
    atEnd->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(
        server.requests("POST", QStringLiteral("/v1") + kTeamsBilling + QStringLiteral("/cancel")).size(), 1);
    // Taken from "cancelAtPeriodEnd" in the answer. It is what makes the sheet offer to resume the
    // plan.
    ASSERT_TRUE(billing->teamsBilling()->subscription->endsAtPeriodEnd);

    ASSERT_NE(button(QStringLiteral("billing.resumeTeams")), nullptr);
    button(QStringLiteral("billing.resumeTeams"))->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(
        server.requests("POST", QStringLiteral("/v1") + kTeamsBilling + QStringLiteral("/resume")).size(), 1);
    EXPECT_FALSE(billing->teamsBilling()->subscription->endsAtPeriodEnd);
    // The round trip ends where it began: the plan runs on and can be cancelled again.
    EXPECT_NE(button(QStringLiteral("billing.cancelTeams")), nullptr);
    EXPECT_EQ(sheet->actions().message(), std::nullopt);
}

} // namespace
} // namespace corvane::test
