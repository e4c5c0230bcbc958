// What the billing sheet shows and does, without widgets, against a local service each test
// scripts: its sections from the account and the billing model, every change as one of its actions
// (busy, the failure's words), the seats editor, the receipts saved where the person chose, and
// the sheets it asks for.

#include "../../Billing/BillingService.h"
#include "../../Model/AccountService.h"

#include "Screens/Billing/BillingScreen.h"

#include "AwaitTask.h"
#include "Billing/BillingModel.h"
#include "Billing/SheetActions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace corvane::test {
namespace {

namespace B = billingtest;

const QString kFallback = QStringLiteral("That didn't work. Check your connection and try again.");

ScriptedResponse pdf() {
    return ScriptedResponse{200, {{"Content-Type", "application/pdf"}}, QByteArray("%PDF-1.4 receipt"), {}};
}

// The signed-in account on a yearly Plus plan renewed by card, with two saved cards, a Teams plan
// of 5 seats at renewal and one receipt.
class BillingScreenTest : public AccountTest {
protected:
    BillingScreenTest() {
        await(model->startSession());
        QJsonObject plus = facadetest::subscriptionBody();
        plus.insert("currency", "USD");
        server.on("GET", QStringLiteral("/v1/subscription"), data(200, plus));
        server.on(
            "GET", B::kCards,
            data(200, QJsonArray{B::cardJson("pm_usd", "USD", true), B::cardJson("pm_other", "USD", false)}));
        server.on("GET", B::kTeamsBilling, data(200, B::teamsBillingJson(5, true)));
        server.on("GET", B::kInvoices, B::invoicePage({"in_1"}, 1, 2));
        server.on("GET", QStringLiteral("/v1/invoices/in_1.pdf"), pdf());
        await(model->refresh());
        billing = std::make_unique<BillingModel>(model->billingHost());
    }
    ~BillingScreenTest() override {
        screen.reset();
        billing.reset();
    }

    void open() {
        screen = std::make_unique<BillingScreen>(*model, *billing);
        ASSERT_TRUE(eventually([&] { return screen->loaded() && !screen->receipts().isEmpty(); }));
    }
    qsizetype count(const QByteArray& method, const QString& path) const {
        return server.requests(method, path).size();
    }
    static void settle() { QCoreApplication::processEvents(); }
    bool eventually(const std::function<bool()>& condition) {
        QSignalSpy received(&server, &LocalHTTPServer::requestReceived);
        for (int turns = 0; turns < 200 && !condition(); ++turns) {
            settle();
            if (!condition())
                received.wait(25);
        }
        return condition();
    }
    bool settled() {
        return eventually([&] { return !screen->busy(); });
    }

    std::unique_ptr<BillingModel> billing;
    std::unique_ptr<BillingScreen> screen;
};

TEST_F(BillingScreenTest, ShowsTheAccountsBillingAndAnnouncesOnlyWhatChanged) {
    open();
    const BilledPlanShown plan = screen->plan();
    EXPECT_TRUE(plan.billed);
    EXPECT_FALSE(plan.storeBilled);
    EXPECT_TRUE(plan.card.paysWith);
    EXPECT_EQ(plan.renewal.size(), 3) << "two cards and a transfer";
    ASSERT_EQ(screen->cards().size(), 2);
    EXPECT_TRUE(screen->cards().at(0).isDefault);
    ASSERT_TRUE(screen->teams().has_value());
    EXPECT_EQ(screen->seatsAtRenewal(), 5) << "the editor takes the stored seats once loaded";
    EXPECT_FALSE(screen->teams()->showsSave);
    ASSERT_EQ(screen->receipts().size(), 1);
    EXPECT_EQ(screen->receipts().at(0).fileName, QStringLiteral("CorvaneVPN CV-in_1.pdf"));
    EXPECT_TRUE(screen->moreReceipts());

    QSignalSpy planChanged(screen.get(), &BillingScreen::planChanged);
    QSignalSpy cardsChanged(screen.get(), &BillingScreen::cardsChanged);
    QSignalSpy receiptsChanged(screen.get(), &BillingScreen::receiptsChanged);
    model->setRefreshing(true);
    model->setRefreshing(false);
    settle();
    EXPECT_EQ(planChanged.count() + cardsChanged.count() + receiptsChanged.count(), 0);

    // Without the plan only the invitation to see the plans shows; the cards stay.
    const std::optional<Subscription> subscription = model->subscription();
    model->setSubscription(std::nullopt);
    settle();
    EXPECT_FALSE(screen->plan().billed);
    EXPECT_TRUE(screen->addons().isEmpty());
    EXPECT_EQ(planChanged.count(), 1);
    EXPECT_EQ(cardsChanged.count(), 0);
    model->setSubscription(subscription);
    settle();
    EXPECT_EQ(screen->plan(), plan);
}

// Every change is an action: busy while it runs, and a refusal in the sheet's words, cleared as
// the next one starts.
TEST_F(BillingScreenTest, ActionsAreBusyWhileTheyRunAndSayWhyTheyFailed) {
    // An answer the client can't read: no problem of the service's, as a dropped connection is not.
    server.on("POST", QStringLiteral("/v1/subscription/cancel"),
              ScriptedResponse{200, {{"Content-Type", "application/json"}}, "{", {}});
    server.on("POST", QStringLiteral("/v1/subscription/renewal-method"),
              data(200, facadetest::subscriptionBody()));
    open();
    QSignalSpy busy(screen.get(), &BillingScreen::busyChanged);
    const BillingQuestion question = screen->planCancellation();
    EXPECT_EQ(question.title, QStringLiteral("Cancel your plan?"));
    EXPECT_EQ(question.choices.last(), QStringLiteral("Cancel at Period End"));
    screen->cancelPlan(false);
    EXPECT_TRUE(screen->busy()) << "busy at once";
    ASSERT_TRUE(settled());
    EXPECT_EQ(busy.count(), 2);
    EXPECT_EQ(screen->message(), kFallback);
    EXPECT_FALSE(
        server.requests("POST", QStringLiteral("/v1/subscription/cancel")).last().json()["refund"].toBool())
        << "at the period's end, no refund";

    // The renewal is sent as chosen; starting it clears the failure at once.
    screen->renewWith(QStringLiteral("card:pm_other"));
    EXPECT_EQ(screen->message(), std::nullopt);
    ASSERT_TRUE(settled());
    EXPECT_EQ(
        server.requests("POST", QStringLiteral("/v1/subscription/renewal-method")).last().json().object(),
        (QJsonObject{{"renewMethod", "card"}, {"paymentMethodId", "pm_other"}}));
    EXPECT_EQ(screen->message(), std::nullopt);
}

// Each control's action reaches the service as that one call, and the sheet is busy only while it runs.
TEST_F(BillingScreenTest, EveryActionSendsItsOwnCall) {
    open();
    const struct {
        const char* name;
        std::function<void(BillingScreen&)> act;
        QByteArray method;
        QString path;
    } cases[] = {
        {"resume plan", [](BillingScreen& s) { s.resumePlan(); }, "POST", "/v1/subscription/resume"},
        {"keep plan", [](BillingScreen& s) { s.keepCurrentPlan(); }, "DELETE",
         "/v1/subscription/scheduled-change"},
        {"cancel with refund", [](BillingScreen& s) { s.cancelPlan(true); }, "POST",
         "/v1/subscription/cancel"},
        {"remove add-on", [](BillingScreen& s) { s.removeAddon(AddonCode::extraDevices); }, "DELETE",
         "/v1/subscription/addons/extra_devices"},
        {"cancel teams", [](BillingScreen& s) { s.cancelTeamsPlan(); }, "POST", "/v1/teams/billing/cancel"},
        {"resume teams", [](BillingScreen& s) { s.resumeTeamsPlan(); }, "POST", "/v1/teams/billing/resume"},
        {"make default", [](BillingScreen& s) { s.makeDefault(QStringLiteral("pm_other")); }, "POST",
         "/v1/payment-methods/pm_other/default"},
        {"remove card", [](BillingScreen& s) { s.removeCard(QStringLiteral("pm_other")); }, "DELETE",
         "/v1/payment-methods/pm_other"},
        {"renew by transfer", [](BillingScreen& s) { s.renewWith(QStringLiteral("transfer")); }, "POST",
         "/v1/subscription/renewal-method"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = server.requests().size();
        c.act(*screen);
        EXPECT_TRUE(screen->busy());
        ASSERT_TRUE(settled());
        EXPECT_EQ(count(c.method, c.path), 1);
        EXPECT_EQ(server.requests().at(before).path, c.path) << "the action's call comes first";
    }
    EXPECT_TRUE(server.requests("POST", "/v1/subscription/cancel").last().json()["refund"].toBool());
    EXPECT_EQ(server.requests("POST", "/v1/subscription/renewal-method").last().json().object(),
              (QJsonObject{{"renewMethod", "transfer"}}));
    // A card that is gone is nobody's to change.
    const qsizetype before = server.requests().size();
    screen->removeCard(QStringLiteral("pm_gone"));
    EXPECT_FALSE(screen->busy());
    EXPECT_EQ(server.requests().size(), before);
}

// The editor keeps the seats the person stepped to until the stored seats change; a save is
// offered only for a changed value.
TEST_F(BillingScreenTest, TheSeatsEditorFollowsTheStoredSeatsOnceSaved) {
    server.on("PATCH", B::kTeamsBilling, data(200, B::teamsBillingJson(7, true)));
    open();
    screen->stepSeats(7);
    EXPECT_EQ(screen->seatsAtRenewal(), 7);
    EXPECT_TRUE(screen->teams()->showsSave);
    // A reload that stores the same seats leaves the edit alone.
    await(billing->loadTeamsBilling());
    settle();
    EXPECT_EQ(screen->seatsAtRenewal(), 7);
    screen->saveSeats();
    ASSERT_TRUE(settled());
    EXPECT_EQ(server.requests("PATCH", B::kTeamsBilling).last().json().object(),
              (QJsonObject{{"seatsAtRenewal", 7}}));
    EXPECT_EQ(screen->seatsAtRenewal(), 7);
    EXPECT_FALSE(screen->teams()->showsSave) << "the stored seats are the saved ones";
}

// A receipt lands where the person chose and the sheet says where; one that can't be written says
// so; one asked for just before the sheet went is still written.
TEST_F(BillingScreenTest, AReceiptIsSavedWhereChosenAlsoAfterTheSheetWent) {
    open();
    QTemporaryDir folder;
    const QString path = folder.filePath(screen->receipts().at(0).fileName);
    screen->saveReceipt(QStringLiteral("in_1"), path);
    ASSERT_TRUE(settled());
    EXPECT_EQ(screen->message(), std::nullopt);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("%PDF-1.4 receipt"));
    EXPECT_EQ(screen->savedReceipt(), receiptSavedText(path, QDir::homePath()));

    const QString nowhere = folder.filePath(QStringLiteral("missing/receipt.pdf"));
    screen->saveReceipt(QStringLiteral("in_1"), nowhere);
    EXPECT_EQ(screen->savedReceipt(), std::nullopt) << "the last confirmation goes as another save starts";
    ASSERT_TRUE(settled());
    EXPECT_EQ(screen->message(), kFallback);
    EXPECT_FALSE(QFile::exists(nowhere));

    const QString later = folder.filePath(QStringLiteral("later.pdf"));
    server.hold("GET", QStringLiteral("/v1/invoices/in_1.pdf"));
    screen->saveReceipt(QStringLiteral("in_1"), later);
    ASSERT_TRUE(eventually([&] { return count("GET", QStringLiteral("/v1/invoices/in_1.pdf")) == 3; }));
    screen.reset();
    server.release("GET", QStringLiteral("/v1/invoices/in_1.pdf"));
    EXPECT_TRUE(eventually([&] { return QFile::exists(later); }));
}

// What the sheet cannot do itself it asks the window for: the plans, a checkout of the right order,
// or the sheet that buys an address in its place.
TEST_F(BillingScreenTest, OtherSheetsAreAskedForWithTheirOrders) {
    open();
    QList<std::pair<MacSheet, bool>> asked;
    QObject::connect(screen.get(), &BillingScreen::sheetRequested,
                     [&asked](const MacSheet& sheet, bool closesThis) {
                         asked.append({sheet, closesThis});
                     });
    screen->seePlans();
    screen->addSeats();
    screen->addAddon(AddonCode::extraDevices);
    screen->addAddon(AddonCode::residentialIP);
    const QList<std::pair<MacSheet, bool>> expected{
        {MacSheet::plans(), false},
        // Seats are paid in the Teams plan's currency.
        {MacSheet::checkout(CheckoutOrder{
             .kind = CheckoutOrder::Kind::seats, .currency = QStringLiteral("NGN"), .quantity = 1}),
         false},
        {MacSheet::checkout(CheckoutOrder{.kind = CheckoutOrder::Kind::addon,
                                          .currency = QStringLiteral("USD"),
                                          .addon = AddonCode::extraDevices,
                                          .quantity = 1}),
         false},
        // The address sheet takes this one's place.
        {MacSheet::buyIP(true), true},
    };
    EXPECT_EQ(asked, expected);
}

} // namespace
} // namespace corvane::test
