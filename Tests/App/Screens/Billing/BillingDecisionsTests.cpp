/*
 * Checks the decisions behind the billing sheet: which sections and buttons a subscription gets,
 * what their texts say, and how a receipt is named, written and announced. The tests call the
 * functions directly, with no screen, server or event loop. They typically take a sample
 * subscription, change the one or two fields that matter and compare the returned value, so a
 * failure points at a single rule. Only the test that writes a receipt touches the disk, inside
 * temporary folders.
 */
#include "Screens/Billing/BillingDecisions.h"

#include "BillingSamples.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace corvane {
namespace {

// Passed wherever a date is turned into text, so the day does not depend on the machine. An
// invoice issued on March 5 at 10:00 UTC would already read March 6 in a zone 14 hours ahead.
const QTimeZone kUTC = QTimeZone::utc();

// Builds a catalogue entry. The list holds the codes of the plans it can be added to; tests about
// owned add-ons leave it empty because availability plays no part there.
Addon addon(AddonCode code, const char* name, QStringList on) {
    Addon a;
    a.code = code;
    a.name = QString::fromUtf8(name);
    a.summary = QStringLiteral("Summary");
    a.availableOn = on;
    return a;
}

// Keeps the order, so comparing names checks both which add-ons were chosen and that they stay in
// catalogue order.
QStringList names(const QList<Addon>& addons) {
    QStringList out;
    for (const Addon& a : addons)
        out.append(a.name);
    return out;
}

TEST(BillingSheetSections, AddonsShowOnlyForAnActiveWebBilledPlanThatHasSome) {
    // Two entries are for plus and one for standard. The sample subscription is on plus, so the
    // first and third are shown.
    const QList<Addon> catalogue{addon(AddonCode::extraIP, "Extra IP", {QStringLiteral("plus")}),
                                 addon(AddonCode::extraDevices, "More devices", {QStringLiteral("standard")}),
                                 addon(AddonCode::residentialIP, "Residential IP", {QStringLiteral("plus")})};
    Subscription active = test::sampleSubscription();
    EXPECT_EQ(names(shownAddons(active, catalogue)),
              (QStringList{QStringLiteral("Extra IP"), QStringLiteral("Residential IP")}));
    EXPECT_TRUE(shownAddons(std::nullopt, catalogue).isEmpty());
    // The plan and the catalogue still match here; being billed by a store is enough to hide the
    // add-ons.
    for (const char* store : {"app_store", "google_play"})
        EXPECT_TRUE(shownAddons(test::sampleSubscription(QString::fromLatin1(store)), catalogue).isEmpty())
            << store;
    // Only the status differs from the active sample, so it alone must empty the list.
    for (Subscription::Status status :
         {Subscription::Status::expired, Subscription::Status::canceled, Subscription::Status::suspended}) {
        Subscription ended = active;
        ended.status = status;
        EXPECT_TRUE(shownAddons(ended, catalogue).isEmpty());
    }
    // The plan code set here is teams, which no catalogue entry lists, so an active plan billed on
    // the web still shows nothing.
    Subscription standard = active;
    standard.planCode = QStringLiteral("teams");
    EXPECT_TRUE(shownAddons(standard, catalogue).isEmpty());

    // Without a teams billing there is nothing to show. The other two samples have the same seats
    // and differ only in the last argument, which decides the answer.
    EXPECT_FALSE(showsTeamsPlan(std::nullopt));
    EXPECT_FALSE(showsTeamsPlan(test::sampleTeamsBilling(3, 5, false)));
    EXPECT_TRUE(showsTeamsPlan(test::sampleTeamsBilling(3, 5)));
}

TEST(BillingSheetPlan, RowsActionsAndTheCancellationDialog) {
    Subscription plan = test::sampleSubscription();
    // A change waiting for the next period fills the card's "then" row: the code standard with a
    // monthly interval becomes "Standard, monthly".
    plan.billing->scheduledChange =
        ScheduledPlanChange{QStringLiteral("standard"), BillingInterval::month, {}};
    const PlanCard card = planCard(plan, kUTC);
    EXPECT_EQ(card.plan, QStringLiteral("Plus"));
    EXPECT_EQ(card.price, plan.billing->amount.formatted() + QStringLiteral("/yr"));
    EXPECT_EQ(card.dateKey, QStringLiteral("Renews"));
    EXPECT_EQ(card.date, longDate(plan.currentPeriodEnd, kUTC));
    EXPECT_EQ(card.then, QStringLiteral("Standard, monthly"));
    EXPECT_TRUE(card.paysWith);
    EXPECT_EQ(planActions(plan), (PlanActions{false, false, true}));

    // Set to end with its period, the plan trades "Renews" for "Ends", and each of the three
    // action flags is the opposite of the renewing plan's above.
    Subscription transfer = test::sampleSubscription(QStringLiteral("transfer"));
    transfer.endsAtPeriodEnd = true;
    EXPECT_EQ(planCard(transfer, kUTC).dateKey, QStringLiteral("Ends"));
    EXPECT_EQ(planActions(transfer), (PlanActions{true, true, false}));

    // Nothing but the status is changed, so an expired plan reads "Ends" even though it was never
    // set to stop at the period's end. It also loses its payment row and every action.
    Subscription expired = test::sampleSubscription();
    expired.status = Subscription::Status::expired;
    EXPECT_EQ(planCard(expired, kUTC).dateKey, QStringLiteral("Ends"));
    EXPECT_FALSE(planCard(expired, kUTC).paysWith);
    EXPECT_EQ(planActions(expired), (PlanActions{false, false, false}));
    EXPECT_FALSE(planCard(test::sampleSubscription(QStringLiteral("google_play")), kUTC).paysWith);

    EXPECT_EQ(noPlanText(true), QStringLiteral("You're on Free."));
    EXPECT_EQ(noPlanText(false), QStringLiteral("You have no plan."));

    // An amount of zero gives no refund button, even while the refund date is set. With 1000 minor
    // units, ten dollars, the button appears and names the sum.
    BillingDetails refundable = *plan.billing;
    refundable.refundable = Money{0, QStringLiteral("USD")};
    refundable.refundableUntil = QDateTime(QDate(2026, 12, 20), QTime(9, 0), kUTC);
    EXPECT_EQ(refundButton(refundable), std::nullopt);
    refundable.refundable = Money{1000, QStringLiteral("USD")};
    const Money ten{1000, QStringLiteral("USD")};
    EXPECT_EQ(refundButton(refundable), QStringLiteral("Cancel and Refund ") + ten.formattedFull());
    // The cancellation text has three forms: with a refund on offer it adds the last day for it,
    // without one it gives just the end of the period, and without a plan it speaks of the period
    // in general words.
    Subscription withRefund = plan;
    withRefund.billing = refundable;
    EXPECT_EQ(cancelMessage(withRefund, kUTC),
              QStringLiteral("Your plan stays active until ") + longDate(plan.currentPeriodEnd, kUTC) +
                  QStringLiteral(". Cancel by ") + abbreviatedDate(*refundable.refundableUntil, kUTC) +
                  QStringLiteral(" to get a full refund instead, which ends it now."));
    EXPECT_EQ(cancelMessage(plan, kUTC), QStringLiteral("Your plan stays active until ") +
                                             longDate(plan.currentPeriodEnd, kUTC) +
                                             QStringLiteral(", then stops renewing."));
    EXPECT_EQ(cancelMessage(std::nullopt, kUTC),
              QStringLiteral("Your plan stays active until the end of the period, then stops renewing."));
}

TEST(BillingSheetRenewal, ChoicesAndTheSelectedTag) {
    const QList<SavedCard> cards = test::sampleCards();
    // Two cards, the transfer and USSD make four choices, with the cards first. A card's tag is
    // "card:" followed by its id, and that tag is what the selection is matched against.
    const QList<RenewalChoice> ngn = renewalChoices({cards[2], cards[1]}, QStringLiteral("NGN"));
    ASSERT_EQ(ngn.size(), 4);
    EXPECT_EQ(ngn[0], (RenewalChoice{QStringLiteral("card:pm_ngn2"),
                                     QStringLiteral("Mastercard •••• 5100, automatically")}));
    EXPECT_EQ(ngn[2].tag, QStringLiteral("transfer"));
    EXPECT_EQ(ngn[3], (RenewalChoice{QStringLiteral("ussd"), QStringLiteral("USSD, when reminded")}));
    // USSD is offered for NGN but not for USD, so without any cards the bank transfer is the only
    // choice left.
    const QList<RenewalChoice> usd = renewalChoices({}, QStringLiteral("USD"));
    ASSERT_EQ(usd.size(), 1);
    EXPECT_EQ(usd[0].text, QStringLiteral("Bank transfer, when reminded"));

    // A card renewal without a known card gives the bare tag "card:", and with one it gives
    // "card:pm_1". The id stays set when the method turns to USSD, and must then be ignored.
    BillingDetails billing;
    billing.renewMethod = QStringLiteral("card");
    EXPECT_EQ(renewalSelection(billing), QStringLiteral("card:"));
    billing.paymentMethodID = QStringLiteral("pm_1");
    EXPECT_EQ(renewalSelection(billing), QStringLiteral("card:pm_1"));
    billing.renewMethod = QStringLiteral("ussd");
    EXPECT_EQ(renewalSelection(billing), QStringLiteral("ussd"));
}

// The bare tag "card:" matches no choice in the list, so it is shown as the first card. A tag with
// an id is kept even when that card is gone, rather than silently pointing at another card, and
// with no cards at all the bare tag stays instead of turning into a transfer.
TEST(BillingSheetRenewal, ACardRenewalWithoutACardShowsTheDefaultCard) {
    const QList<RenewalChoice> withCards = {{QStringLiteral("card:pm_default"), QStringLiteral("Visa")},
                                            {QStringLiteral("card:pm_2"), QStringLiteral("Mastercard")},
                                            {QStringLiteral("transfer"), QStringLiteral("Bank transfer")}};
    const QList<RenewalChoice> noCards = {{QStringLiteral("transfer"), QStringLiteral("Bank transfer")}};
    struct Case {
        QList<RenewalChoice> choices;
        QString selection;
        QString shown;
    };
    const Case cases[] = {
        {withCards, QStringLiteral("card:"), QStringLiteral("card:pm_default")},
        {withCards, QStringLiteral("card:pm_2"), QStringLiteral("card:pm_2")},
        {withCards, QStringLiteral("card:pm_gone"), QStringLiteral("card:pm_gone")},
        {withCards, QStringLiteral("transfer"), QStringLiteral("transfer")},
        {noCards, QStringLiteral("card:"), QStringLiteral("card:")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shownRenewalChoice(c.choices, c.selection), c.shown) << c.selection.toStdString();
}

TEST(BillingSheetAddons, OwnedTitlesAndButtons) {
    Subscription subscription = test::sampleSubscription();
    // The subscription holds both add-ons, but the second came from an app store, so ownedAddon()
    // must not report it as one that can be changed here.
    subscription.addons = {{AddonCode::extraDevices, 3, SubscriptionAddon::Source::dashboard},
                           {AddonCode::extraIP, 1, SubscriptionAddon::Source::appStore}};
    const Addon devices = addon(AddonCode::extraDevices, "More devices", {});
    const Addon ip = addon(AddonCode::extraIP, "Extra IP", {});
    // The title gains the quantity only for an owned add-on: three devices give "More devices ×
    // 3".
    EXPECT_EQ(addonTitle(devices, ownedAddon(devices, subscription)), QStringLiteral("More devices × 3"));
    EXPECT_EQ(ownedAddon(ip, subscription), std::nullopt) << "bought in a store";
    EXPECT_EQ(addonTitle(ip, std::nullopt), QStringLiteral("Extra IP"));
    // Owning the add-on turns "Add" into "Add More" and sets the second flag. Residential data
    // gets no buttons at all, even when an owned add-on is handed in.
    EXPECT_EQ(addonButtons(AddonCode::extraDevices, ownedAddon(devices, subscription)),
              (AddonButtons{QStringLiteral("Add More"), true}));
    EXPECT_EQ(addonButtons(AddonCode::extraIP, std::nullopt), (AddonButtons{QStringLiteral("Add"), false}));
    EXPECT_EQ(addonButtons(AddonCode::residentialData, ownedAddon(devices, subscription)), AddonButtons{});
    // An unknown payment state counts as open. Payments that are closed disable the buttons, and
    // so does the first argument when true, even with payments open.
    EXPECT_TRUE(addonButtonsEnabled(false, std::nullopt));
    EXPECT_FALSE(addonButtonsEnabled(false, WebPayments{false, QStringLiteral("Paused")}));
    EXPECT_FALSE(addonButtonsEnabled(true, WebPayments{true, {}}));
}

// The seats editor never offers to send a value it has not loaded, nor one outside its range, and
// its range holds when more than 1000 seats are in use.
TEST(BillingSheetSeats, RangeAndSaveAreSafeBeforeAndAfterLoading) {
    // The lower end is the seats in use but at least 1, and the upper end is 1000 or the seats in
    // use if those are more. With 1200 in use the range is 1200 to 1200; a fixed 1000 would put
    // the upper end below the lower one.
    EXPECT_EQ(seatsRange(test::sampleTeamsBilling(0, 5)), (SeatsRange{1, 1000}));
    EXPECT_EQ(seatsRange(test::sampleTeamsBilling(7, 9)), (SeatsRange{7, 1000}));
    EXPECT_EQ(seatsRange(test::sampleTeamsBilling(1200, 1200)), (SeatsRange{1200, 1200}));
    const TeamsBilling teams = test::sampleTeamsBilling(3, 5);
    EXPECT_FALSE(showsSeatsSave(false, 0, teams)) << "before loading";
    // Six seats would be worth saving, as the loaded case below shows, so only the missing load
    // holds the button back.
    EXPECT_FALSE(showsSeatsSave(false, 6, teams)) << "before loading";
    // Five is what the team already has, so there is nothing to save. Zero lies below the range,
    // and two is under the three seats in use.
    EXPECT_FALSE(showsSeatsSave(true, 5, teams));
    EXPECT_TRUE(showsSeatsSave(true, 6, teams));
    EXPECT_FALSE(showsSeatsSave(true, 0, teams));
    EXPECT_FALSE(showsSeatsSave(true, 2, teams)) << "fewer than in use";
    EXPECT_EQ(seatsText(teams), QStringLiteral("3 of 5 in use"));
}

TEST(BillingSheetReceipts, RowTextsAndMarks) {
    // With no lines yet, the receipt has only its number to use as a title; once there is a line,
    // its description takes over.
    Invoice invoice;
    invoice.id = QStringLiteral("inv_1");
    invoice.number = QStringLiteral("CV-0042");
    invoice.issuedAt = QDateTime(QDate(2026, 3, 5), QTime(10, 0), kUTC);
    invoice.total = {2000, QStringLiteral("USD")};
    EXPECT_EQ(receiptTitle(invoice), QStringLiteral("CV-0042"));
    EXPECT_EQ(receiptDetail(invoice, kUTC),
              abbreviatedDate(invoice.issuedAt, kUTC) + QStringLiteral(" · CV-0042"));
    invoice.lines = {{QStringLiteral("Plus, yearly"), 1, invoice.total}};
    EXPECT_EQ(receiptTitle(invoice), QStringLiteral("Plus, yearly"));
    // Only refunds are marked. A paid invoice gives no mark rather than an empty text.
    EXPECT_EQ(refundMark(Invoice::Status::paid), std::nullopt);
    EXPECT_EQ(refundMark(Invoice::Status::refunded), QStringLiteral("Refunded"));
    EXPECT_EQ(refundMark(Invoice::Status::partiallyRefunded), QStringLiteral("Part refunded"));
    EXPECT_EQ(cardDetail(test::sampleCards()[0]), QStringLiteral("USD · expires 03/28"));
}

TEST(BillingSheetReceipts, FileNamesCannotLeaveTheFolder) {
    Invoice invoice;
    // Slashes, backslashes and colons each become a dash, and dots at the front are dropped. So
    // "../../.ssh/x" turns into "..-..-.ssh-x" and then "-..-.ssh-x"; the dots further in may
    // stay, because without a separator they no longer lead to another folder.
    const struct {
        const char* number;
        const char* name;
    } cases[] = {
        {"CV-0042", "CorvaneVPN CV-0042.pdf"},
        {"2026/03/42", "CorvaneVPN 2026-03-42.pdf"},
        {"../../.ssh/x", "CorvaneVPN -..-.ssh-x.pdf"},
        {"..\\a:b", "CorvaneVPN -a-b.pdf"},
    };
    for (const auto& c : cases) {
        invoice.number = QString::fromLatin1(c.number);
        EXPECT_EQ(receiptFileName(invoice), QString::fromLatin1(c.name)) << c.number;
        EXPECT_FALSE(receiptFileName(invoice).contains(QLatin1Char('/')));
    }
}

TEST(BillingSheetReceipts, TheSavedSentenceNamesWhereTheReceiptWentWithHomeAsTilde) {
    // The home folder may be given with or without a slash at its end. When it is the root itself
    // nothing is shortened, or every path on the machine would start with a tilde.
    const struct {
        const char* path;
        const char* home;
        const char* sentence;
    } cases[] = {
        {"/home/mira/Downloads/CorvaneVPN CV-0042.pdf", "/home/mira",
         "Saved to ~/Downloads/CorvaneVPN CV-0042.pdf."},
        {"/home/mira/CorvaneVPN CV-0042.pdf", "/home/mira/", "Saved to ~/CorvaneVPN CV-0042.pdf."},
        // Only the home folder itself, not a neighbour whose name begins the same.
        {"/home/mirabel/a.pdf", "/home/mira", "Saved to /home/mirabel/a.pdf."},
        {"/tmp/a.pdf", "/home/mira", "Saved to /tmp/a.pdf."},
        {"/srv/a.pdf", "/", "Saved to /srv/a.pdf."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(receiptSavedText(QString::fromUtf8(c.path), QString::fromUtf8(c.home)),
                  QString::fromUtf8(c.sentence))
            << c.path;
}

TEST(BillingSheetReceipts, WritingReplacesALinkInsteadOfWritingThroughIt) {
    QTemporaryDir chosen;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("keep.txt"));
    {
        // The inner scope closes the file, so its text is on disk before the link is made and the
        // receipt is written.
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    const QString target = chosen.filePath(QStringLiteral("CorvaneVPN CV-1.pdf"));
    // A link already stands where the receipt should go. Opening that path for writing in the
    // plain way would follow it and overwrite keep.txt.
    ASSERT_TRUE(QFile::link(outside, target));
    ASSERT_TRUE(writeReceipt(target, QByteArrayLiteral("%PDF-1.7")));
    QFile kept(outside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArrayLiteral("precious"));
    // The link itself must have given way to a regular file, while the file it pointed to keeps
    // its text.
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArrayLiteral("%PDF-1.7"));
    // Hidden entries are counted too, so a temporary file with a leading dot would also be
    // noticed. The one entry left is the receipt.
    EXPECT_EQ(QDir(chosen.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file left";
    // A target that cannot be written is reported through the return value, which the caller has
    // to check.
    EXPECT_FALSE(writeReceipt(chosen.path(), QByteArrayLiteral("x"))) << "a folder is no file";
}

} // namespace
} // namespace corvane
