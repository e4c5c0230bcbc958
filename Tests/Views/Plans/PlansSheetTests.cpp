/*
 * Drives the plans sheet against scripted service replies, from first load to checkout, plan
 * switch, failure and pictures. The fixture scripts what the load needs; a test then sets a
 * subscription if it wants the switching form of the sheet, builds the sheet and settles it before
 * clicking. A click on a plan opens a checkout when there is no subscription, and otherwise asks
 * for a preview that ends in a confirmation or an error. Replies to a click can be scripted after
 * the load, but must be in place before the click.
 */
#include "../Support/CensusMoments.h"
#include "../Support/ServiceModelFixture.h"
#include "Billing/MacSheets.h"
#include "Gallery.h"
#include "PlansData.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Plans/PlansSheet.h"
#include "Views/WidgetCensus.h"

#include "AwaitTask.h"
#include "Kit/Controls/Button.h"
#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Support/BoolState.h"
#include "Kit/Text/Text.h"
#include "Preferences/ConnectTarget.h"
#include "Screens/Plans/PlansScreen.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QSize kSize(860, 600);
const QSize kSmallestWindow(840, 560);

class PlansSheetTest : public BareServiceModelTest {
protected:
    PlansSheetTest() {
        // Both replies are scripted here because settle() waits for a load, and a test may build
        // its sheet as its first step.
        answer("GET", "/plans", plansJSON());
        answer("GET", "/web-payments",
               QJsonObject{{"enabled", true}, {"notice", ""}, {"appStoreUrl", ""}, {"googlePlayUrl", ""}});
        User user;
        user.email = QStringLiteral("someone@example.com");
        // The unused trial matters to the checkout test, which clicks a trial button.
        user.trialUsed = false;
        model->setUser(user);
    }

    // The assertions end only this helper: after a missing or disabled button the failure is
    // recorded and the calling test runs on.
    void click(QWidget& root, const QString& name) {
        auto* button = root.findChild<QAbstractButton*>(name);
        ASSERT_TRUE(button) << name.toStdString();
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // Shows the sheet and lets the load its showing starts finish.
    void settle(PlansSheet& sheet) {
        // The spy is attached before the sheet is shown, since the load may finish inside
        // render(). That is also why the count is read before waiting: wait() sees only signals
        // that come after it starts. The second render lays out what was loaded.
        QSignalSpy loaded(&sheet, &PlansSheet::loaded);
        render(&sheet, kSize);
        ASSERT_TRUE(!loaded.isEmpty() || loaded.wait(30000));
        render(&sheet, kSize);
    }

    // The target is Standard by the month at 4.99 dollars; tests vary only when the switch happens
    // and what is charged for the rest of the period.
    void previewAnswers(bool immediate, qint64 prorationMinor) {
        answer("GET", "/subscription/preview",
               QJsonObject{{"planCode", "standard"},
                           {"interval", "month"},
                           {"currency", "USD"},
                           {"amountMinor", 499},
                           {"prorationMinor", prorationMinor},
                           {"immediate", immediate},
                           {"effectiveAt", "2026-04-01T12:00:00Z"}});
    }

    // Waits for the confirmation the switch opens.
    ConfirmSheet* confirmationOf(PlansSheet& sheet) {
        // An error ends the wait too, so a refused preview does not use up the 30 seconds. The
        // result is then null, and callers that need the dialog must check it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.confirmation() || sheet.screen().error(); }, 30000));
        return sheet.confirmation();
    }
};

} // namespace

TEST_F(PlansSheetTest, ChooseAndTrialOpenTheCheckoutInPlaceOfTheSheet) {
    PlansSheet sheet(*model, *billing);
    settle(sheet);
    ASSERT_EQ(billing->plans().size(), 3);
    EXPECT_EQ(sheet.findChild<QLabel*>("sheetTitle")->text(), "Choose a plan");

    // The interval is chosen first because the order takes it from the screen: the Plus click
    // below must carry the year.
    click(sheet, "interval:year");
    EXPECT_EQ(sheet.screen().interval(), BillingInterval::year);
    // Lays the cards out again, so that the next click lands on a button in its final place.
    render(&sheet, kSize);
    click(sheet, "plan:plus");
    ASSERT_TRUE(windowSheets(&sheet).current());
    const CheckoutOrder* order = windowSheets(&sheet).current()->order();
    ASSERT_TRUE(order);
    EXPECT_EQ(order->kind, CheckoutOrder::Kind::subscribe);
    EXPECT_EQ(order->planCode, "plus");
    EXPECT_EQ(order->interval, BillingInterval::year);
    EXPECT_EQ(order->currency, "USD");

    // The plans sheet still takes clicks, and the current sheet's order now reads as a trial
    // instead of the Plus subscription.
    click(sheet, "trial:standard");
    EXPECT_EQ(windowSheets(&sheet).current()->order()->kind, CheckoutOrder::Kind::trial);
}

TEST_F(PlansSheetTest, AScheduledSwitchIsConfirmedThenSentAndTheSheetCloses) {
    // With a subscription in the model the sheet becomes a plan change: another title, no currency
    // choice, and the button of the current plan disabled.
    model->setSubscription(webSubscription("plus", BillingInterval::month));
    // The reply still names Plus, because a scheduled switch leaves the current plan running until
    // renewal. The chosen plan is therefore checked in the request body at the end.
    answer("POST", "/subscription/change",
           QJsonObject{{"addons", QJsonArray()},
                       {"amountMinor", 499},
                       {"cancelAtPeriodEnd", false},
                       {"currency", "USD"},
                       {"currentPeriodEnd", "2026-04-01T12:00:00Z"},
                       {"currentPeriodStart", "2026-03-01T12:00:00Z"},
                       {"deviceLimit", 10},
                       {"id", "sub-1"},
                       {"interval", "month"},
                       {"planCode", "plus"},
                       {"priceId", "plus-month-USD"},
                       {"renewMethod", "card"},
                       {"status", "active"}});
    PlansSheet sheet(*model, *billing);
    settle(sheet);
    EXPECT_EQ(sheet.findChild<QLabel*>("sheetTitle")->text(), "Change your plan");
    EXPECT_FALSE(sheet.findChild<QComboBox*>("currency")->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.findChild<QAbstractButton*>("plan:plus")->isEnabled());

    previewAnswers(false, 0);
    click(sheet, "plan:standard");
    // Read straight after the click, before the event loop has run to deliver the preview's reply.
    EXPECT_TRUE(sheet.screen().busy());
    ConfirmSheet* dialog = confirmationOf(sheet);
    ASSERT_TRUE(dialog) << sheet.screen().error().value_or("no error").toStdString();
    EXPECT_EQ(dialog->confirmation().title, "Switch to Standard at your next renewal?");
    EXPECT_FALSE(sheet.screen().busy());
    const auto previews = server.requests("GET", "/v1/subscription/preview");
    // One click must make one preview request, carrying the plan clicked and the interval shown.
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0].query.queryItemValue("plan"), "standard");
    EXPECT_EQ(previews[0].query.queryItemValue("interval"), "month");

    // The spy has to exist before the confirming click, as the sheet asks to be closed once the
    // change is answered.
    QSignalSpy closed(&sheet, &SheetContent::dismissRequested);
    click(*dialog, "confirmSwitch");
    ASSERT_TRUE(closed.wait(30000)) << sheet.screen().error().value_or("no error").toStdString();
    const auto changes = server.requests("POST", "/v1/subscription/change");
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].json()["planCode"].toString(), "standard");
}

TEST_F(PlansSheetTest, AFreeImmediateSwitchIsNotCalledARenewalChange) {
    model->setSubscription(webSubscription("plus", BillingInterval::month));
    PlansSheet sheet(*model, *billing);
    settle(sheet);
    // A charge of 0 alone could be taken for a switch at renewal. The immediate flag has to decide
    // the wording, so the title says "now".
    previewAnswers(true, 0);
    click(sheet, "plan:standard");
    ConfirmSheet* dialog = confirmationOf(sheet);
    ASSERT_TRUE(dialog) << sheet.screen().error().value_or("no error").toStdString();
    EXPECT_EQ(dialog->confirmation().title, "Switch to Standard now?");
    EXPECT_FALSE(dialog->confirmation().message.contains("renewal"));
}

TEST_F(PlansSheetTest, AFailedPreviewShowsItsSentence) {
    model->setSubscription(webSubscription("plus", BillingInterval::month));
    server.on("GET", "/v1/subscription/preview",
              ScriptedResponse::problem(400, "plan_unavailable", "That plan can't be switched to now."));
    PlansSheet sheet(*model, *billing);
    settle(sheet);
    click(sheet, "plan:standard");
    // Called only for its wait; the result is not used, since the refusal opens no dialog.
    confirmationOf(sheet);
    EXPECT_EQ(sheet.screen().error(), "That plan can't be switched to now.");
    render(&sheet, kSize);
    EXPECT_EQ(sheet.findChild<Text*>("error")->fullText(), "That plan can't be switched to now.");
    // The button works again after the refusal, so the user can retry.
    EXPECT_TRUE(sheet.findChild<QAbstractButton*>("plan:standard")->isEnabled());
}

// Built once, the sheet only updates: a minute of status ticks, a switch of place, a sign-out and
// in, another interval and a failed switch make no widget.
TEST_F(PlansSheetTest, TheSheetMakesNoWidgetAfterItsFirstBuild) {
    model->setSubscription(webSubscription("plus", BillingInterval::month));
    server.on("GET", "/v1/subscription/preview",
              ScriptedResponse::problem(400, "plan_unavailable", "That plan can't be switched to now."));
    PlansSheet sheet(*model, *billing);
    settle(sheet);
    // Kept for comparing addresses at the end. The census below starts after settle(), so the
    // widgets of the first build are not counted.
    auto* standard = sheet.findChild<QAbstractButton*>("plan:standard");
    ::WidgetCensus census;

    liveThroughAMinute(*model, {.ticks = StatusTicks::counters, .elsewhere = QStringLiteral("de-fra")});
    render(&sheet, kSize);
    EXPECT_EQ(sheet.findChild<QLabel*>("sheetTitle")->text(), "Change your plan");
    click(sheet, "interval:year");
    click(sheet, "interval:month");
    click(sheet, "plan:standard");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // A hidden error line does not count: the wait ends only when the line exists and is
            // visible.
            auto* error = sheet.findChild<Text*>("error");
            return error && error->isVisibleTo(&sheet);
        },
        30000));
    render(&sheet, kSize);
    // The same address shows that the card was updated in place and not replaced.
    EXPECT_EQ(sheet.findChild<QAbstractButton*>("plan:standard"), standard);
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
}

// Each picture has its own block, so its sheet is gone before the next block changes the model or
// the replies.
TEST_F(PlansSheetTest, Gallery) {
    {
        // Not settled on purpose: the picture is of the sheet before its load is done.
        PlansSheet loading(*model, *billing);
        galleryShot("PlansSheet-loading", &loading, kSize);
    }
    {
        PlansSheet choose(*model, *billing);
        settle(choose);
        galleryShot("PlansSheet-choose", &choose, kSize);
    }
    {
        model->setSubscription(webSubscription("plus", BillingInterval::month));
        PlansSheet change(*model, *billing);
        settle(change);
        galleryShot("PlansSheet-change", &change, kSize);
    }
    {
        model->setSubscription(
            webSubscription("plus", BillingInterval::month, Subscription::Status::active, "app_store"));
        // Replaces the fixture's reply for this path, and must come before the sheet that loads
        // it.
        answer("GET", "/web-payments",
               QJsonObject{{"enabled", false},
                           {"notice", "Card payments are paused while we change providers."},
                           {"appStoreUrl", ""},
                           {"googlePlayUrl", ""}});
        PlansSheet blocked(*model, *billing);
        settle(blocked);
        galleryShot("PlansSheet-blocked", &blocked, kSize);
    }
    {
        server.on("GET", "/v1/plans", ScriptedResponse{500, {}, "down"});
        // The shared billing model has already loaded plans for the pictures above. A new one
        // starts without them, so the failed load is what shows.
        BillingModel fresh(model->billingHost());
        PlansSheet failed(*model, fresh);
        settle(failed);
        galleryShot("PlansSheet-loadError", &failed, kSize);
    }
}

// In the smallest window the sheet is as wide as the window allows: the cards take the room under
// the chips, each shows its features and its whole button.
TEST_F(PlansSheetTest, TheSmallestWindowShowsWholeCards) {
    model->setSubscription(webSubscription("plus", BillingInterval::month));
    QWidget window;
    window.resize(kSmallestWindow);
    BoolState presented(true);
    auto* sheet = new PlansSheet(*model, *billing);
    // The bottom sheet below starts out presented, so the spy must be listening before it is made.
    QSignalSpy loaded(sheet, &PlansSheet::loaded);
    new BottomSheet(&window, &presented, false, sheet);
    render(&window, kSmallestWindow);
    ASSERT_TRUE(!loaded.isEmpty() || loaded.wait(30000));
    render(&window, kSmallestWindow);
    for (const char* name : {"plan:standard", "plan:plus", "plan:teams"}) {
        SCOPED_TRACE(name);
        auto* button = sheet->findChild<CorvaneVPNButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        EXPECT_GE(button->width(), button->sizeHint().width()) << "the button's text is cut";
        // The visible region leaves out whatever a parent clips, so it equals the button's own
        // rectangle only when no edge is scrolled or cut away.
        EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect())
            << "the button shows without scrolling";
    }
    galleryShot("PlansSheet-smallestWindow", &window, kSmallestWindow);
}
