/*
 * Takes the checkout sheet through its review, paying and done steps and checks the choices,
 * wording, polling and layout of each. Most tests build the sheet directly over a preview model,
 * press its controls by object name and read the outcome from the sheet's screen object. Steps
 * that would need a service's answer are entered by calling showStep with a checkout made by hand.
 * Tests of the paying step pass in a manual clock, so that time moves only when they say so. The
 * last test presents the sheet over a window instead and measures where its parts stand.
 */
#include "Views/Checkout/CheckoutSheet.h"
#include "Views/Main/SheetPresenter.h"
#include "Views/Shell/MainWindow.h"

#include "../../App/Screens/Billing/BillingSamples.h"

#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/Toggle.h"
#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Sheet/SheetHost.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Model/AppModel.h"
#include "Model/PreviewData.h"
#include "Support/ManualClock.h"

#include "Gallery.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace corvane {
namespace {

using K = CheckoutOrder::Kind;

class CheckoutSheetTest : public test::ViewTest {
protected:
    // Sets just the kind and currency; a test that needs a plan, interval or place fills it in
    // afterwards.
    CheckoutOrder order(K kind, const QString& currency = QStringLiteral("NGN")) {
        CheckoutOrder o;
        o.kind = kind;
        o.currency = currency;
        return o;
    }
    // The named part while it shows.
    template <typename T = QWidget> T* find(QWidget& root, const QString& name) {
        // Null stands for both missing and hidden. isVisibleTo judges visibility relative to the
        // root, so the sheet itself need not be shown.
        T* found = root.findChild<T*>(name);
        return found && found->isVisibleTo(&root) ? found : nullptr;
    }
    QString mainLabel(QWidget& sheet) {
        // The result is used without a null check, so call this only while the pay button shows.
        return find<CorvaneVPNButton>(sheet, QStringLiteral("checkout.pay"))->text();
    }
    void click(QWidget& sheet, const QString& name) {
        auto* button = find<QAbstractButton>(sheet, name);
        // A failure here ends the helper, not the test that called it.
        ASSERT_TRUE(button) << name.toStdString();
        button->click();
        // Runs the events the click queued, so the caller's next line reads their outcome.
        QCoreApplication::processEvents();
    }

    std::unique_ptr<AppModel> model = AppModel::preview();
    // Built from the model's host, so it must stay declared after the model.
    BillingModel billing{model->billingHost()};
};

// Chooses how to pay, presses the main button and sees the service's failure come back: the error
// line shows the sentence, the button is enabled again and the choices are kept.
TEST_F(CheckoutSheetTest, ChoosingHowToPayAndAFailedStart) {
    billing.setCards(test::sampleCards());
    CheckoutOrder plan = order(K::subscribe);
    plan.planCode = QStringLiteral("plus");
    plan.interval = BillingInterval::year;
    CheckoutSheet sheet(*model, billing, plan);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.screen()->cardID().has_value(); }, 10'000));
    // Of the sample cards, the sheet picks this one by itself for an NGN order. Choosing pm_ngn1
    // further down is therefore a real change.
    EXPECT_EQ(sheet.screen()->cardID(), QStringLiteral("pm_ngn2"));
    EXPECT_EQ(mainLabel(sheet), QStringLiteral("Pay Now"));
    // Saving a card is offered only when paying with a new one, so the toggle is absent while a
    // saved card is selected.
    EXPECT_FALSE(find(sheet, QStringLiteral("checkout.saveCard")));

    click(sheet, QStringLiteral("checkout.newCard"));
    EXPECT_TRUE(sheet.screen()->newCard());
    EXPECT_EQ(mainLabel(sheet), QStringLiteral("Continue to Payment"));
    ASSERT_TRUE(find(sheet, QStringLiteral("checkout.saveCard")));
    EXPECT_TRUE(sheet.screen()->saveCard());
    // Saving starts switched on. Turning it off here gives the last check of this test something
    // to prove: the choice outlives both the return to a saved card and the failed payment.
    click(sheet, QStringLiteral("checkout.saveCard"));
    EXPECT_FALSE(sheet.screen()->saveCard());

    click(sheet, QStringLiteral("checkout.card.pm_ngn1"));
    EXPECT_FALSE(sheet.screen()->newCard());
    EXPECT_EQ(sheet.screen()->cardID(), QStringLiteral("pm_ngn1"));
    EXPECT_EQ(mainLabel(sheet), QStringLiteral("Pay Now"));

    // The preview model has no session: the facade refuses at once, as a transport failure would.
    find<QAbstractButton>(sheet, QStringLiteral("checkout.pay"))->click();
    // The failure leaves the sheet on the review step, so the end of the busy state is the thing
    // to wait for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isBusy(); }, 10'000));
    EXPECT_EQ(sheet.screen()->error(),
              QStringLiteral("Couldn't start the payment. Check your connection and try again."));
    EXPECT_EQ(find<Text>(sheet, QStringLiteral("checkout.error"))->fullText(), *sheet.screen()->error());
    EXPECT_TRUE(find(sheet, QStringLiteral("checkout.pay"))->isEnabled());
    EXPECT_TRUE(std::holds_alternative<CheckoutScreen::Review>(sheet.screen()->step()));
    EXPECT_EQ(sheet.screen()->cardID(), QStringLiteral("pm_ngn1"));
    EXPECT_FALSE(sheet.screen()->saveCard());
}

// The quantity starts at 1, and two increments make 3. At 25 GB a unit that is 75 GB, which must
// appear both as the amount and in the order's own line.
TEST_F(CheckoutSheetTest, TheStepperChangesTheOrderAndItsSummary) {
    CheckoutOrder data = order(K::residentialData, QStringLiteral("USD"));
    CheckoutSheet sheet(*model, billing, data);
    click(sheet, QStringLiteral("checkout.quantity.increment"));
    click(sheet, QStringLiteral("checkout.quantity.increment"));
    EXPECT_EQ(sheet.screen()->order().quantity, 3);
    EXPECT_FALSE(find(sheet, QStringLiteral("checkout.quantity.decrement")) == nullptr);
    QStringList texts;
    for (Text* text : sheet.findChildren<Text*>())
        texts.append(text->fullText());
    EXPECT_TRUE(texts.contains(QStringLiteral("75 GB"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("75 GB more residential data")));
}

// The order's lines name its place from the account's locations, which may arrive after the sheet
// opened (a start while offline).
TEST_F(CheckoutSheetTest, ThePlaceNamedArrivesAfterTheSheetOpened) {
    const QList<Location> places = PreviewData::locations();
    ASSERT_FALSE(places.isEmpty());
    // Emptied before the sheet is built, so the order's place code has no name to be matched with
    // and the subtitle falls back to the general sentence.
    model->setFetchedLocations({});
    CheckoutOrder home = order(K::residentialIP, QStringLiteral("USD"));
    home.locationCode = places.first().code;
    CheckoutSheet sheet(*model, billing, home);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.subtitle()->fullText(),
              QStringLiteral("An address from a home internet provider, for sites that block VPNs."));

    model->setFetchedLocations(places);
    // Built from the location's own display name, so the check does not depend on which place the
    // preview data lists first.
    const QString named = QStringLiteral("An address from a home internet provider in ") +
                          places.first().displayName() + QStringLiteral(", for sites that block VPNs.");
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.subtitle()->fullText() == named; }, 10'000))
        << sheet.subtitle()->fullText().toStdString();
}

// The poll keeps asking after failed requests and stops with the paying step: closing the sheet
// or leaving the step leaves no wait behind.
TEST_F(CheckoutSheetTest, ThePollSurvivesFailuresAndEndsWithThePayingStep) {
    ManualClock clock(QDateTime::currentDateTimeUtc());
    Checkout checkout;
    checkout.id = QStringLiteral("chk_1");
    checkout.chargesSavedCard = true;
    checkout.gross = {500000, QStringLiteral("NGN")};
    // Held by pointer so that the test can destroy the sheet and then still count the timers on
    // the clock, which outlives it.
    auto sheet = std::make_unique<CheckoutSheet>(*model, billing, order(K::subscribe), clock);
    // No page is given, because this checkout charges the saved card. Showing the step is enough
    // to start the poll's first wait.
    sheet->screen()->showStep(CheckoutScreen::Paying{checkout, std::nullopt});
    EXPECT_EQ(clock.activeTimerCount(), 1);
    for (int request = 0; request < 3; ++request) {
        clock.advance(std::chrono::seconds(3));
        // No timer runs while a request is under way; the next wait begins after the request has
        // ended, even in failure, so requests never overlap. The preview model has no session,
        // which makes each of these three fail.
        EXPECT_EQ(clock.activeTimerCount(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return clock.activeTimerCount() == 1; }, 10'000)) << request;
    }
    EXPECT_TRUE(std::holds_alternative<CheckoutScreen::Paying>(sheet->screen()->step()));

    sheet->screen()->showStep(CheckoutScreen::Done{checkout});
    EXPECT_EQ(clock.activeTimerCount(), 0);
    // Entering the step again starts one new wait, so the one ended by the done step leaves
    // nothing behind to double it.
    sheet->screen()->showStep(CheckoutScreen::Paying{checkout, std::nullopt});
    EXPECT_EQ(clock.activeTimerCount(), 1);
    sheet.reset();
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(CheckoutSheetTest, TryAgainReturnsToTheReviewWithTheChoicesKept) {
    billing.setCards(test::sampleCards());
    CheckoutSheet sheet(*model, billing, order(K::subscribe));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.screen()->cardID().has_value(); }, 10'000));
    // Differs from pm_ngn2, which the sheet would choose by itself, so the last check shows that
    // the choice was kept and not made afresh.
    click(sheet, QStringLiteral("checkout.card.pm_ngn1"));
    Checkout failed;
    failed.id = QStringLiteral("chk_9");
    failed.status = Checkout::Status::failed;
    sheet.screen()->showStep(CheckoutScreen::Done{failed});
    EXPECT_EQ(find<Text>(sheet, QStringLiteral("checkout.doneBody"))->fullText(),
              QStringLiteral("Nothing was charged. Try again, or choose another way to pay."));
    click(sheet, QStringLiteral("checkout.tryAgain"));
    EXPECT_TRUE(std::holds_alternative<CheckoutScreen::Review>(sheet.screen()->step()));
    EXPECT_EQ(sheet.screen()->cardID(), QStringLiteral("pm_ngn1"));
}

TEST_F(CheckoutSheetTest, Gallery) {
    billing.setCards(test::sampleCards());
    // Declared outside the blocks because the first sheet and the paying sheet at the end both use
    // it. The sheets in the blocks are each destroyed before the next is built.
    CheckoutOrder plan = order(K::subscribe);
    plan.planCode = QStringLiteral("plus");
    plan.interval = BillingInterval::year;
    {
        CheckoutSheet sheet(*model, billing, plan);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.screen()->cardID().has_value(); }, 10'000));
        test::galleryShot(QStringLiteral("checkout-review-saved-cards"), &sheet, CheckoutSheet::kReviewSize);
        click(sheet, QStringLiteral("checkout.newCard"));
        test::galleryShot(QStringLiteral("checkout-review-another-way"), &sheet, CheckoutSheet::kReviewSize);
    }
    {
        CheckoutOrder teams = order(K::subscribe, QStringLiteral("USD"));
        teams.planCode = QStringLiteral("teams");
        teams.interval = BillingInterval::month;
        CheckoutSheet sheet(*model, billing, teams);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.screen()->cardID().has_value(); }, 10'000));
        test::galleryShot(QStringLiteral("checkout-review-teams"), &sheet, CheckoutSheet::kReviewSize);
    }
    {
        CheckoutSheet sheet(*model, billing, order(K::trial, QStringLiteral("EUR")));
        test::galleryShot(QStringLiteral("checkout-review-trial"), &sheet, CheckoutSheet::kReviewSize);
    }
    {
        CheckoutSheet sheet(*model, billing, order(K::residentialData, QStringLiteral("EUR")));
        // The preview model refuses the payment, which puts the error line in the picture; the
        // wait lets the sheet finish first, so that it is not drawn while busy.
        click(sheet, QStringLiteral("checkout.pay"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isBusy(); }, 10'000));
        test::galleryShot(QStringLiteral("checkout-review-error-no-cards"), &sheet,
                          CheckoutSheet::kReviewSize);
    }
    Checkout checkout;
    checkout.id = QStringLiteral("chk_1");
    checkout.chargesSavedCard = true;
    // In minor units: 500000 is 5,000.00 NGN.
    checkout.gross = {500000, QStringLiteral("NGN")};
    ManualClock clock(QDateTime::currentDateTimeUtc());
    // The clock is never advanced, so no poll request goes out and the steps stay as set while the
    // pictures are taken.
    CheckoutSheet sheet(*model, billing, plan, clock);
    sheet.screen()->showStep(CheckoutScreen::Paying{checkout, std::nullopt});
    test::galleryShot(QStringLiteral("checkout-paying-saved-card"), &sheet, CheckoutSheet::kPayingSize);
    // The partner's page while it loads (no engine draws it in tests).
    Checkout page = checkout;
    // The other way to pay: the saved card is not charged and the step carries a page address,
    // where the step before had none.
    page.id = QStringLiteral("chk_2");
    page.chargesSavedCard = false;
    sheet.screen()->showStep(CheckoutScreen::Paying{
        page, QUrl(QStringLiteral("https://dash.corvanevpn.test/checkout/chk_2?step=pay"))});
    test::galleryShot(QStringLiteral("checkout-paying-page"), &sheet, CheckoutSheet::kPayingSize);
    const struct {
        Checkout::Status status;
        const char* name;
    } results[] = {{Checkout::Status::paid, "done-paid"},
                   {Checkout::Status::failed, "done-failed"},
                   {Checkout::Status::expired, "done-expired"}};
    // One sheet shows the three results in turn, so each picture also relies on the done step
    // replacing what the previous result drew.
    for (const auto& result : results) {
        checkout.status = result.status;
        sheet.screen()->showStep(CheckoutScreen::Done{checkout});
        test::galleryShot(QStringLiteral("checkout-") + QString::fromLatin1(result.name), &sheet);
    }
}

// After paying, over the window in the smallest size: the check mark, the title, the sentence and
// Done stand whole in the middle of the sheet, after the taller paying step.
TEST_F(CheckoutSheetTest, TheSuccessScreenStandsWholeInTheMiddleOfTheSheet) {
    MacSheets sheets;
    QWidget window;
    auto* content = new QWidget(&window);
    window.resize(MainWindow::kMinimumSize);
    content->resize(window.size());
    // Shown for real, unlike the sheets above, because the parts are checked with isVisible, which
    // needs the whole chain of parents to be visible.
    window.show();
    SheetPresenter presenter(*model, billing, content, sheets);
    CheckoutOrder plan = order(K::subscribe);
    plan.planCode = QStringLiteral("plus");
    plan.interval = BillingInterval::year;
    // The presenter reacts within this call: the next line already fetches the presented sheet
    // from the host.
    sheets.setCurrent(MacSheet::checkout(plan));
    auto* sheet = qobject_cast<CheckoutSheet*>(SheetHost::of(content)->presentedContent());
    ASSERT_NE(sheet, nullptr);
    Checkout checkout;
    checkout.id = QStringLiteral("chk_1");
    checkout.chargesSavedCard = true;
    // The paying step comes first, and its events are sent, so that the sheet really takes that
    // step's size before it has to shrink to the result.
    sheet->screen()->showStep(CheckoutScreen::Paying{checkout, std::nullopt});
    QCoreApplication::sendPostedEvents();
    checkout.status = Checkout::Status::paid;
    sheet->screen()->showStep(CheckoutScreen::Done{checkout});
    // Sends the posted layout events in several rounds before anything is measured; geometry read
    // too early could still be that of the paying step.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents();

    const QWidget* panel = SheetHost::of(content)->sheet()->panel();
    // The panel and its parts have different parents, so their positions are mapped to the window
    // before they are compared.
    const QRect panelAt(panel->mapTo(&window, QPoint()), panel->size());
    auto* mark = sheet->findChild<SymbolView*>(QStringLiteral("checkout.doneMark"));
    // The title is looked for by its text, as a plain label; without a match it stays null and the
    // assertion below stops the test.
    QLabel* title = nullptr;
    for (QLabel* label : sheet->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Payment received"))
            title = label;
    auto* body = find<Text>(*sheet, QStringLiteral("checkout.doneBody"));
    auto* done = find(*sheet, QStringLiteral("checkout.done"));
    ASSERT_TRUE(mark && title && body && done);
    ASSERT_EQ(title->text(), QStringLiteral("Payment received"));
    // The sentence wraps, so the height it needs depends on the width it was given; anything less
    // would cut off its last line.
    EXPECT_GE(body->height(), body->heightForWidth(body->width()));
    // The casts give the list a single element type, which the loop needs to deduce it; done is
    // already a plain widget pointer.
    for (const QWidget* part :
         {static_cast<QWidget*>(mark), static_cast<QWidget*>(title), static_cast<QWidget*>(body), done}) {
        SCOPED_TRACE(part->metaObject()->className());
        EXPECT_TRUE(part->isVisible());
        const QRect at(part->mapTo(&window, QPoint()), part->size());
        EXPECT_TRUE(panelAt.contains(at)) << at.y() << "+" << at.height();
        // The sentence wraps: its lines are checked at its width above.
        if (part != body) {
            EXPECT_TRUE(at.width() >= part->sizeHint().width() && at.height() >= part->sizeHint().height())
                << "squeezed";
        }
        // Centres are whole pixels, so an odd and an even width can differ by one even when
        // centred: from 0, a width of 101 has its centre at 50 and a width of 100 at 49.
        EXPECT_LE(std::abs(at.center().x() - panelAt.center().x()), 1) << "off centre";
    }
    // Each scheme is compared with its own picture, such as checkout-done-in-window-dark. The
    // whole window is drawn, so the surroundings of the sheet count too.
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        useScheme(scheme);
        const QString name = scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
        test::expectPicture(QStringLiteral("checkout-done-in-window-%1").arg(name),
                            test::render(&window, window.size()));
    }
}

} // namespace
} // namespace corvane
