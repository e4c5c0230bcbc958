// A payment or a dedicated IP that the service holds back until the person confirms who they are:
// the sheet asks for the confirmation over itself and, once it is given, sends the same request again.

#include "../../App/Screens/Billing/BillingSamples.h"
#include "../Support/ServiceModel.h"
#include "ViewTestSupport.h"

#include "Screens/IPClaim/IPClaimDecisions.h"
#include "Views/Checkout/CheckoutSheet.h"
#include "Views/IPClaim/ClaimDedicatedIPView.h"
#include "Views/StepUp/StepUpView.h"

#include "Billing/BillingModel.h"
#include "Kit/Controls/Button.h"
#include "Model/AppModel.h"
#include "Security/StepUpFlow.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

using namespace corvane;
using corvane::test::ScriptedResponse;
using corvane::test::ServiceModel;

namespace {

// The billing model is built from the served model's host, so served has to be declared first; it
// is then also destroyed last.
struct SheetStepUpTest : test::ViewTest {
    ServiceModel served{ServiceModel::Sample::account};
    BillingModel billing{served.model->billingHost()};

    // The service holds the request back once, then refuses it plainly.
    void holdBackOnce(const QByteArray& method, const QString& resource) {
        // The first request gets the 403 that brings up the step-up, the repeated one a 500. A
        // plain error is enough to show that the repeat was answered, with no successful payment
        // or claim to script.
        served.server.sequence(
            method, ServiceModel::path(resource),
            {ScriptedResponse::problem(403, "step_up_required", QStringLiteral("Confirm it's you")),
             ScriptedResponse::problem(500, "teapot", QStringLiteral("Problem"))});
        // The grant runs for 300 seconds from the moment of scripting, so it is still valid when
        // the request is repeated.
        served.server.on(
            "POST", ServiceModel::path(QStringLiteral("/auth/mfa/verify")),
            ServiceModel::data(
                200, {{"status", "step_up_granted"},
                      {"validUntil", QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODate)}}));
    }
    // Confirms with a recovery code in the step-up the sheet shows.
    static void confirmIn(QWidget& sheet) {
        StepUpView* stepUp = nullptr;
        // The server records the request before the sheet has handled its 403, so the step-up may
        // not exist yet when this is called.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (stepUp = sheet.findChild<StepUpView*>()) != nullptr; }, 10'000))
            << "no step-up over the sheet";
        // The method is chosen on the flow itself, which skips the clicks through the method
        // cards; the field and button below belong to the recovery-code screen.
        stepUp->flow().choose(SecondFactorMethod::recoveryCode);
        QTest::keyClicks(stepUp->findChild<QLineEdit*>("recovery-code"), QStringLiteral("old1-code"));
        stepUp->findChild<CorvaneVPNButton*>("continue")->click();
    }
    qsizetype requests(const QByteArray& method, const QString& resource) const {
        return served.server.requests(method, ServiceModel::path(resource)).size();
    }
};

} // namespace

TEST_F(SheetStepUpTest, ThePaymentIsStartedAgainOnceConfirmed) {
    // The cards are in place before the sheet is built, and the test presses pay only once the
    // sheet has a card selected.
    billing.setCards(test::sampleCards());
    CheckoutOrder plan;
    plan.kind = CheckoutOrder::Kind::subscribe;
    plan.currency = QStringLiteral("NGN");
    plan.planCode = QStringLiteral("plus");
    plan.interval = BillingInterval::year;
    holdBackOnce("POST", QStringLiteral("/checkout"));
    CheckoutSheet sheet(*served.model, billing, plan);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.screen()->cardID().has_value(); }, 10'000));

    sheet.findChild<QAbstractButton*>(QStringLiteral("checkout.pay"))->click();
    ASSERT_TRUE(served.awaitRequest("POST", QStringLiteral("/checkout")));
    confirmIn(sheet);
    // Two in total: the request held back with 403 and its repeat after the confirmation.
    ASSERT_TRUE(served.awaitRequest("POST", QStringLiteral("/checkout"), 2))
        << "the payment was not started again";
    // Waiting until the 500 shows as an error lets the sheet finish, so the counts below would
    // also catch a third request.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !sheet.isBusy() && sheet.screen()->error().has_value(); }, 10'000));
    EXPECT_EQ(requests("POST", QStringLiteral("/auth/mfa/verify")), 1);
    EXPECT_EQ(requests("POST", QStringLiteral("/checkout")), 2);
}

TEST_F(SheetStepUpTest, TheClaimIsSentAgainOnceConfirmed) {
    // The location comes from the same model the sheet uses, and its code forms the name of the
    // button clicked below.
    const QList<Location> offered = offeredLocations(served.model->locations(), ClaimKind::included);
    ASSERT_FALSE(offered.isEmpty());
    holdBackOnce("POST", QStringLiteral("/dedicated-ips"));
    ClaimDedicatedIPView sheet(*served.model, billing, ClaimKind::included);
    sheet.findChild<QAbstractButton*>(QStringLiteral("claim.location.") + offered.first().code)->click();
    sheet.findChild<QAbstractButton*>(QStringLiteral("claim.main"))->click();

    ASSERT_TRUE(served.awaitRequest("POST", QStringLiteral("/dedicated-ips")));
    confirmIn(sheet);
    ASSERT_TRUE(served.awaitRequest("POST", QStringLiteral("/dedicated-ips"), 2))
        << "the claim was not sent again";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.busy() && sheet.error().has_value(); }, 10'000));
    EXPECT_EQ(requests("POST", QStringLiteral("/auth/mfa/verify")), 1);
    // The chosen location has to survive both the step-up and the final refusal.
    EXPECT_EQ(sheet.chosen(), offered.first().code);
}
