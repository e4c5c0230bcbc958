/*
 * Drives the billing sheet over a preview model and checks what it shows and what its controls
 * change. Each test puts a subscription, or none, into the model, builds the sheet on the
 * fixture's model and billing model, and waits for the sheet to report that it has loaded before
 * pressing buttons found by object name. Results are read from the sheet's own state, its
 * confirmation dialog or the window's current sheet. The last test leads a sheet through several
 * account states and takes a picture of each.
 */
#include "Views/Billing/BillingSheet.h"
#include "Views/Sheets/WindowSheets.h"

#include "../../App/Screens/Billing/BillingSamples.h"

#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Billing/SheetActions.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Controls/Button.h"
#include "Kit/Sheet/Confirm.h"
#include "Kit/Text/Text.h"
#include "Model/AppModel.h"

#include "Gallery.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace corvane {
namespace {

class BillingSheetTest : public test::ViewTest {
protected:
    // The named button while it shows.
    QAbstractButton* button(QWidget& root, const QString& name) {
        // isVisibleTo asks whether the button would show if the root did, so this works on a sheet
        // that was never shown. A missing button and a hidden one both give null.
        auto* found = root.findChild<QAbstractButton*>(name);
        return found && found->isVisibleTo(&root) ? found : nullptr;
    }
    void waitLoaded(BillingSheet& sheet) {
        // A failed ASSERT leaves this helper but not the calling test, which carries on with a
        // sheet that has not loaded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.loaded(); }, 10'000));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<AppModel> model = AppModel::preview();
    // Declared after the model because it is built from the model's billing host; members are
    // destroyed in reverse, so it also goes first.
    BillingModel billing{model->billingHost()};
};

// Cancels the plan through its dialog and sees the refusal at the top; a seats editor that has not
// loaded offers nothing to save.
TEST_F(BillingSheetTest, CancellingThePlanAndItsFailure) {
    model->simulateNoPlan(test::sampleSubscription());
    billing.setTeamsBilling(test::sampleTeamsBilling(3, 5));
    BillingSheet sheet(*model, billing);
    // Both checks must come before waitLoaded: with the same teams billing, the gallery test reads
    // 5 seats once its sheet has loaded.
    EXPECT_FALSE(button(sheet, QStringLiteral("billing.seatsSave")));
    EXPECT_EQ(sheet.seatsAtRenewal(), 0);
    waitLoaded(sheet);

    ASSERT_TRUE(button(sheet, QStringLiteral("billing.cancelPlan")));
    EXPECT_FALSE(button(sheet, QStringLiteral("billing.payEarly"))) << "renews by card";
    button(sheet, QStringLiteral("billing.cancelPlan"))->click();
    ConfirmSheet* dialog = sheet.confirmation();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->confirmation().title, QStringLiteral("Cancel your plan?"));
    // Stays null when no choice has this text, so the assertion after the loop catches a renamed
    // choice before the click.
    QAbstractButton* atEnd = nullptr;
    for (QAbstractButton* choice : dialog->choiceButtons()) {
        if (choice->text() == QStringLiteral("Cancel at Period End"))
            atEnd = choice;
    }
    ASSERT_TRUE(atEnd);
    atEnd->click();
    // Waits for the message and for the end of the work together, so the checks below read a
    // settled sheet.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sheet.actions().message().has_value() && !sheet.actions().busy(); }, 10'000));
    EXPECT_EQ(sheet.actions().message(),
              QStringLiteral("That didn't work. Check your connection and try again."));
    NoticeCard* notice = sheet.messageCard();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->message()->fullText(), *sheet.actions().message());
    EXPECT_EQ(model->subscription(), test::sampleSubscription()) << "nothing changed";
}

// Without a plan the sheet says whether the account is on Free, and follows the access as it changes.
TEST_F(BillingSheetTest, TheNoPlanLineFollowsTheAccess) {
    model->simulateNoPlan(std::nullopt);
    BillingSheet sheet(*model, billing);
    waitLoaded(sheet);
    // Compares whole texts and includes hidden ones, so a false result means the line is gone from
    // the sheet, not just out of sight.
    const auto says = [&sheet](const QString& line) {
        const QList<Text*> texts = sheet.findChildren<Text*>();
        return std::any_of(texts.begin(), texts.end(),
                           [&line](Text* text) { return text->fullText() == line; });
    };
    EXPECT_TRUE(says(QStringLiteral("You have no plan.")));
    model->simulateFreeTier(false, 0.2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(says(QStringLiteral("You're on Free.")));
    EXPECT_FALSE(says(QStringLiteral("You have no plan.")));
}

TEST_F(BillingSheetTest, OpeningOtherSheetsAndSavingAReceiptSomewhere) {
    // A plan paid by transfer offers paying early, which the card plan in the cancelling test does
    // not.
    model->simulateNoPlan(test::sampleSubscription(QStringLiteral("transfer"), QStringLiteral("NGN")));
    BillingSheet sheet(*model, billing);
    waitLoaded(sheet);
    button(sheet, QStringLiteral("billing.payEarly"))->click();
    CheckoutOrder renewal;
    renewal.kind = CheckoutOrder::Kind::renewal;
    // The renewal has to carry the subscription's currency, NGN, to equal the order the sheet
    // opened.
    renewal.currency = QStringLiteral("NGN");
    EXPECT_EQ(windowSheets(&sheet).current(), MacSheet::checkout(renewal));
    button(sheet, QStringLiteral("billing.changePlan"))->click();
    EXPECT_EQ(windowSheets(&sheet).current(), MacSheet::plans());
    auto* picker = sheet.findChild<QComboBox*>(QStringLiteral("billing.renewal"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->currentData().toString(), QStringLiteral("transfer"));
    // findData gives -1 when nothing matches: this method has to be on offer, while the plan's own
    // method is the one selected.
    EXPECT_NE(picker->findData(QStringLiteral("ussd")), -1);
}

TEST_F(BillingSheetTest, Gallery) {
    {
        model->simulateNoPlan(std::nullopt);
        BillingSheet sheet(*model, billing);
        waitLoaded(sheet);
        test::galleryShot(QStringLiteral("billing-no-plan"), &sheet, BillingSheet::kSize);
    }
    Subscription plan = test::sampleSubscription();
    plan.billing->scheduledChange =
        ScheduledPlanChange{QStringLiteral("standard"), BillingInterval::month, {}};
    model->simulateNoPlan(plan);
    BillingSheet sheet(*model, billing);
    waitLoaded(sheet);
    billing.setCards(test::sampleCards());
    billing.setTeamsBilling(test::sampleTeamsBilling(3, 5));
    QCoreApplication::processEvents();
    // The editor starts at 5 seats with nothing to save; one increment makes 6, and that
    // difference brings the save button.
    EXPECT_EQ(sheet.seatsAtRenewal(), 5);
    EXPECT_FALSE(button(sheet, QStringLiteral("billing.seatsSave")));
    button(sheet, QStringLiteral("billing.seats.increment"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.seatsAtRenewal(), 6);
    ASSERT_TRUE(button(sheet, QStringLiteral("billing.seatsSave")));
    // Tall enough to show every section in one picture.
    sheet.setFixedSize(BillingSheet::kSize.width(), 1200);
    test::galleryShot(QStringLiteral("billing-plan-teams-cards"), &sheet, sheet.size());
    // A fixed size stays until it is replaced, so the 1200 height is undone before the next
    // picture of the same sheet.
    sheet.setFixedSize(BillingSheet::kSize);

    // The same open sheet takes the new plan, so this picture also depends on it following the
    // model without being rebuilt.
    Subscription store = test::sampleSubscription(QStringLiteral("app_store"));
    model->simulateNoPlan(store);
    billing.setTeamsBilling(std::nullopt);
    QCoreApplication::processEvents();
    test::galleryShot(QStringLiteral("billing-store-plan"), &sheet, BillingSheet::kSize);
}

} // namespace
} // namespace corvane
