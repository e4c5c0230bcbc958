/*
 * Checks the decisions behind the checkout sheet as plain function calls, with no screen, service
 * or clock. Orders, cards and choices go in as values, and the tests compare the rows, labels,
 * prices, failures and results that come out. The cases follow the course of a payment: choosing
 * how to pay, reviewing quantity and price, handling a refusal, then opening the page, polling and
 * showing the outcome. The tests share only the two small builders below, so they can run in any
 * order.
 */
#include "Screens/Checkout/CheckoutDecisions.h"

#include "../Billing/BillingSamples.h"

#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvane {
namespace {

using K = CheckoutOrder::Kind;

// Sets just the kind and the currency; a test that needs a plan code adds it afterwards, because
// quantityStepper looks at that too.
CheckoutOrder order(K kind, const QString& currency = QStringLiteral("NGN")) {
    CheckoutOrder o;
    o.kind = kind;
    o.currency = currency;
    return o;
}

// Picks by position, so reordering sampleCards changes which cards come back and breaks the
// expected row titles below.
QList<SavedCard> ngnCards() {
    const QList<SavedCard> all = test::sampleCards();
    return {all[2], all[1]}; // as the billing model lists them for NGN: default first
}

TEST(CheckoutPayment, RowsSelectionSaveBoxAndLabelFollowTheChoice) {
    // Each case feeds one set of cards and one choice to several functions, so rows, save box,
    // label and charged card are checked to agree with one another. A choice holds the card id
    // first and then whether another way to pay was picked; that flag wins over the id, which is
    // why the third case keeps pm_ngn2 yet charges nothing.
    const struct {
        const char* name;
        K kind;
        QList<SavedCard> cards;
        CheckoutChoice choice;
        QStringList titles;
        int selectedRow;
        bool saveBox;
        QString label;
        std::optional<QString> charged;
    } cases[] = {
        {"no saved card",
         K::subscribe,
         {},
         {},
         {QStringLiteral("Card, bank transfer or USSD")},
         0,
         true,
         QStringLiteral("Continue to Payment"),
         std::nullopt},
        {"default card chosen",
         K::subscribe,
         ngnCards(),
         {QStringLiteral("pm_ngn2")},
         {QStringLiteral("Mastercard •••• 5100"), QStringLiteral("Verve •••• 5061"),
          QStringLiteral("Another way to pay")},
         0,
         false,
         QStringLiteral("Pay Now"),
         QStringLiteral("pm_ngn2")},
        {"another way chosen keeps the card",
         K::subscribe,
         ngnCards(),
         {QStringLiteral("pm_ngn2"), true},
         {QStringLiteral("Mastercard •••• 5100"), QStringLiteral("Verve •••• 5061"),
          QStringLiteral("Another way to pay")},
         2,
         true,
         QStringLiteral("Continue to Payment"),
         std::nullopt},
        {"a card of another currency charges nothing",
         K::subscribe,
         ngnCards(),
         {QStringLiteral("pm_usd")},
         {QStringLiteral("Mastercard •••• 5100"), QStringLiteral("Verve •••• 5061"),
          QStringLiteral("Another way to pay")},
         -1,
         false,
         QStringLiteral("Continue to Payment"),
         std::nullopt},
        {"trial",
         K::trial,
         ngnCards(),
         {QStringLiteral("pm_ngn2")},
         {QStringLiteral("Mastercard •••• 5100"), QStringLiteral("Verve •••• 5061"),
          QStringLiteral("Another way to pay")},
         0,
         false,
         QStringLiteral("Start Free Trial"),
         QStringLiteral("pm_ngn2")},
        {"busy",
         K::trial,
         {},
         {std::nullopt, false, true, true},
         {QStringLiteral("Card, bank transfer or USSD")},
         0,
         true,
         QStringLiteral("Starting…"),
         std::nullopt},
    };
    for (const auto& c : cases) {
        const QList<PaymentRow> rows = paymentRows(c.cards, c.choice);
        QStringList titles;
        // Stays -1 when no row is selected, which is what the case with pm_usd among NGN cards
        // expects. Should several rows be selected, the last index would win.
        int selected = -1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            titles.append(rows[i].title);
            if (rows[i].selected)
                selected = int(i);
        }
        EXPECT_EQ(titles, c.titles) << c.name;
        EXPECT_EQ(selected, c.selectedRow) << c.name;
        EXPECT_EQ(showsSaveCard(c.cards, c.choice), c.saveBox) << c.name;
        EXPECT_EQ(mainButtonLabel(order(c.kind), c.cards, c.choice), c.label) << c.name;
        EXPECT_EQ(chargedCard(c.cards, c.choice), c.charged) << c.name;
    }
    // An empty choice still lists the cards. The first is pm_ngn2, stored with month 7 and year
    // 2029, so the month is padded to two digits and the year cut to its last two.
    EXPECT_EQ(paymentRows(ngnCards(), {}).first().detail, QStringLiteral("Expires 07/29"));
}

TEST(CheckoutPayment, PausedPaymentsDisableTheMainButtonAndShowTheServicesNotice) {
    const WebPayments paused{false, QStringLiteral("Card payments are paused until 14:00.")};
    const WebPayments open{true, QString()};
    // Without a known payments state the button stays enabled; only a state that says paused turns
    // it off. A true first argument disables it even when payments are open.
    EXPECT_TRUE(mainButtonEnabled(false, std::nullopt));
    EXPECT_TRUE(mainButtonEnabled(false, open));
    EXPECT_FALSE(mainButtonEnabled(false, paused));
    EXPECT_FALSE(mainButtonEnabled(true, open));
    EXPECT_EQ(pausedNotice(paused), paused.notice);
    EXPECT_EQ(pausedNotice(open), std::nullopt);
    EXPECT_EQ(pausedNotice(std::nullopt), std::nullopt);
}

TEST(CheckoutReview, SteppersStartAtTheirLowerBoundAndStayInRange) {
    // No member count is set here, so the value of 2 checked below comes from the stepper's lower
    // bound.
    CheckoutOrder teams = order(K::subscribe);
    teams.planCode = QStringLiteral("teams");
    const auto members = quantityStepper(teams);
    ASSERT_TRUE(members);
    EXPECT_EQ(members->value, 2);
    EXPECT_EQ(members->label, QStringLiteral("2 members"));
    // Values outside the range are clamped, not refused: 1 becomes 2 and 501 becomes 500.
    EXPECT_EQ(steppedOrder(teams, *members, 1).memberCount, 2);
    EXPECT_EQ(steppedOrder(teams, *members, 501).memberCount, 500);

    // One pack is 25 GB, and the order's quantity counts packs, not gigabytes. Its range is 1 to
    // 50, so 51 gives 50 and 0 gives 1.
    CheckoutOrder data = order(K::residentialData);
    const auto packs = quantityStepper(data);
    ASSERT_TRUE(packs);
    EXPECT_EQ(packs->value, 1);
    EXPECT_EQ(packs->label, QStringLiteral("25 GB"));
    EXPECT_EQ(steppedOrder(data, *packs, 51).quantity, 50);
    EXPECT_EQ(steppedOrder(data, *packs, 0).quantity, 1);

    // The kind alone does not decide: a subscribe order has a stepper for the teams plan but none
    // for standard.
    CheckoutOrder standard = order(K::subscribe);
    standard.planCode = QStringLiteral("standard");
    for (const CheckoutOrder& none : {standard, order(K::renewal), order(K::trial), order(K::dedicatedIP)})
        EXPECT_FALSE(quantityStepper(none)) << int(none.kind);
}

TEST(CheckoutReview, PriceRowKeyTextAndVATLine) {
    // The proration is in minor units, so 150000 stands for 1,500.00 naira.
    const PlanChangePreview preview{
        QStringLiteral("plus"), BillingInterval::year, {}, {150000, QStringLiteral("NGN")}};
    const std::optional<QString> line = QStringLiteral("$99/yr");
    EXPECT_EQ(priceKey(order(K::changePlan)), QStringLiteral("Due now"));
    EXPECT_EQ(priceKey(order(K::subscribe)), QStringLiteral("Price"));
    EXPECT_EQ(priceText(order(K::changePlan), preview, std::nullopt),
              Money(preview.proration).formattedFull());
    // Looks only for the tail of the amount, so the check does not depend on the currency sign or
    // the thousands separator.
    EXPECT_TRUE(priceText(order(K::changePlan), preview, std::nullopt).contains(QStringLiteral("500.00")))
        << priceText(order(K::changePlan), preview, std::nullopt).toStdString();
    EXPECT_EQ(priceText(order(K::changePlan), std::nullopt, std::nullopt),
              QStringLiteral("Shown before you pay"));
    // The preview is passed here as well, to show that a subscribe order takes its price line and
    // ignores the proration.
    EXPECT_EQ(priceText(order(K::subscribe), preview, line), *line);
    EXPECT_TRUE(showsVATLine(order(K::subscribe, QStringLiteral("NGN"))));
    EXPECT_FALSE(showsVATLine(order(K::subscribe, QStringLiteral("USD"))));
    // The currency code is matched with its case, so a lower-case code shows no VAT line.
    EXPECT_FALSE(showsVATLine(order(K::subscribe, QStringLiteral("ngn"))));
}

TEST(CheckoutReview, FailuresBecomeTheStepUpOrTheirSentence) {
    // Only the type differs between these problems; title, status and detail stay the same. A
    // different outcome can therefore come from the type alone.
    const auto problem = [](const char* type) {
        return std::make_exception_ptr(APIProblem(QString::fromLatin1(type), QStringLiteral("Refused"), 403,
                                                  QStringLiteral("The service said no.")));
    };
    // checkoutFailure returns a variant: either the request to confirm who the person is, or a
    // sentence to show. Reading the sentence with std::get throws if the other one is held, which
    // fails the test.
    EXPECT_TRUE(std::holds_alternative<StepUpNeeded>(checkoutFailure(problem("step_up_required"))));
    EXPECT_EQ(std::get<QString>(checkoutFailure(problem("phone_unverified"))),
              QStringLiteral("A free trial needs a verified phone number. Add one on your profile first."));
    EXPECT_EQ(std::get<QString>(checkoutFailure(problem("seats_needed"))),
              QStringLiteral("Your Teams plan has no free seats. Add seats first."));
    // A type without a sentence of its own falls back to the detail the service sent.
    EXPECT_EQ(std::get<QString>(checkoutFailure(problem("other"))), QStringLiteral("The service said no."));
    // An exception that is not an APIProblem gets the general sentence, and its own text, "socket
    // closed", is not shown.
    EXPECT_EQ(
        std::get<QString>(checkoutFailure(std::make_exception_ptr(std::runtime_error("socket closed")))),
        QStringLiteral("Couldn't start the payment. Check your connection and try again."));
}

TEST(CheckoutPaying, PageAddressPollScheduleAndResults) {
    EXPECT_EQ(paymentPageURL(QUrl(QStringLiteral("https://dash.corvanevpn.test")), QStringLiteral("chk_1")),
              QUrl(QStringLiteral("https://dash.corvanevpn.test/checkout/chk_1?step=pay")));
    // A base address keeps its path but loses its query, and its trailing slash does not double:
    // /app/?x=1 becomes /app/checkout/chk_2?step=pay.
    EXPECT_EQ(paymentPageURL(QUrl(QStringLiteral("https://dash.corvanevpn.test/app/?x=1")),
                             QStringLiteral("chk_2")),
              QUrl(QStringLiteral("https://dash.corvanevpn.test/app/checkout/chk_2?step=pay")));

    // Collects every request number that confirms, so the comparison also fails when a number
    // between the multiples of 20 does. Counting starts at 1, as the first request does.
    QList<qint64> confirmations;
    for (qint64 request = 1; request <= 60; ++request) {
        if (confirmsOnRequest(request))
            confirmations.append(request);
    }
    EXPECT_EQ(confirmations, (QList<qint64>{20, 40, 60}));

    // One checkout is reused for three results, so the order matters: failureReason is set only
    // before the last, and the failed result must be read without it to get the standard body.
    Checkout checkout;
    checkout.status = Checkout::Status::paid;
    const DoneContent paid = doneContent(checkout, QStringLiteral("Plus · Yearly"));
    EXPECT_EQ(paid.title, QStringLiteral("Payment received"));
    EXPECT_EQ(paid.body, QStringLiteral("Plus · Yearly is yours. A receipt is on its way to your email."));
    EXPECT_FALSE(paid.offersRetry);
    checkout.status = Checkout::Status::failed;
    const DoneContent failed = doneContent(checkout, QStringLiteral("Plus"));
    EXPECT_EQ(failed.title, QStringLiteral("Payment didn't go through"));
    EXPECT_EQ(failed.body, QStringLiteral("Nothing was charged. Try again, or choose another way to pay."));
    EXPECT_TRUE(failed.offersRetry);
    checkout.status = Checkout::Status::expired;
    checkout.failureReason = QStringLiteral("The bank didn't answer in time.");
    const DoneContent expired = doneContent(checkout, QStringLiteral("Plus"));
    EXPECT_EQ(expired.title, QStringLiteral("Payment timed out"));
    // With a reason present, the body is that reason word for word.
    EXPECT_EQ(expired.body, *checkout.failureReason);
    EXPECT_EQ(expired.symbol, QStringLiteral("xmark.circle.fill"));
}

} // namespace
} // namespace corvane
