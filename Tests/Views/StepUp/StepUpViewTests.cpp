// The step-up sheet clicked through against a signed-in model whose service is a local server:
// which screen opens for which account, what reaches the service, and how the sheet closes.

#include "../Support/CensusMoments.h"
#include "../Support/ServiceModel.h"
#include "Views/WidgetCensus.h"
#include "WaitUntil.h"

#include "Gallery.h"
#include "ViewTestSupport.h"

#include "Views/SignIn/CodeField.h"
#include "Views/SignIn/MethodCard.h"
#include "Views/StepUp/StepUpView.h"

#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Text/Text.h"
#include "Model/PreviewData.h"
#include "Security/StepUpFlow.h"
#include "SignIn/AuthorizationError.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace corvane;
using namespace corvane::test;
using Method = SecondFactorMethod;

namespace {

// Resources without the "/v1" prefix: scripting the server needs them wrapped in
// ServiceModel::path, while awaitRequest and lastBody take them as they are.
const QString kOtp = QStringLiteral("/auth/otp");
const QString kVerify = QStringLiteral("/auth/mfa/verify");

QJsonObject granted() {
    return {{"status", "step_up_granted"},
            {"validUntil", QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODate)}};
}

// The view is declared last, so it is destroyed before the event list its callbacks write to and
// before the model it works on.
struct StepUpSheet : ViewTest {
    ServiceModel served{ServiceModel::Sample::user};
    QStringList events; // "dismissed", "confirmed" in the order they happened
    std::unique_ptr<StepUpView> view;

    // Clears both the user's flag and the factor overview. It has to run before open(), because
    // the tests expect the email screen from the start.
    void emailOnly() {
        User user = PreviewData::user();
        user.mfaEnabled = false;
        served.model->setUser(user);
        served.model->setMfa(std::nullopt);
    }

    // Without an assertion function the view is built straight from the model; with one, a flow is
    // made first so that the test's function stands in for the system's passkey prompt. Calling it
    // again replaces the view but keeps the events gathered so far.
    void open(PasskeyAssertionFunction assertion = {}) {
        auto* flow = assertion ? new StepUpFlow(served.model->securityHost(), std::move(assertion)) : nullptr;
        auto confirmed = [this] { events.append(QStringLiteral("confirmed")); };
        view = flow ? std::make_unique<StepUpView>(flow, confirmed)
                    : std::make_unique<StepUpView>(*served.model, confirmed);
        // Both callbacks append to one list, so a test can check their order as well as their
        // number.
        QObject::connect(view.get(), &StepUpView::dismissRequested,
                         [this] { events.append(QStringLiteral("dismissed")); });
        render(view.get());
    }

    QString title() const { return view->title()->text(); }
    QString text() const { return view->subtitle()->fullText(); }
    std::optional<QString> error() const {
        // A hidden message line counts as no error, whatever text it still holds.
        return view->messageLine()->isVisible() ? std::optional(view->messageLine()->fullText())
                                                : std::nullopt;
    }
    // The widget of that name while it shows; null otherwise.
    template <typename W> W* find(const char* name) const {
        W* widget = view->findChild<W*>(QString::fromLatin1(name));
        // Visibility is judged relative to the view, so a widget on the current screen is found
        // even while the view itself is not shown.
        return widget && widget->isVisibleTo(view.get()) ? widget : nullptr;
    }
    // The method cards that show, from the top.
    QList<Method> cards() const {
        QList<MethodCard*> shown;
        for (MethodCard* card : view->findChildren<MethodCard*>())
            if (card->isVisibleTo(view.get()))
                shown.append(card);
        // findChildren follows the object tree, not the layout, so the cards are sorted by their
        // position on screen.
        std::sort(shown.begin(), shown.end(), [](MethodCard* a, MethodCard* b) {
            return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
        });
        QList<Method> methods;
        for (MethodCard* card : shown)
            methods.append(card->method());
        return methods;
    }
    MethodCard* card(Method method) const {
        // Unlike cards(), this also returns a card that is hidden; a test has to bring up the
        // choice of methods before clicking it.
        for (MethodCard* card : view->findChildren<MethodCard*>())
            if (card->method() == method)
                return card;
        return nullptr;
    }
    CodeField* codeField() const { return view->findChild<CodeField*>(); }
    void typeCode(const char* digits) { QTest::keyClicks(codeField()->input(), QString::fromLatin1(digits)); }
    // The flow's work is over and the sheet shows its outcome.
    void settle() {
        // Returns at once in effect if the flow is already idle, so call it only after the step
        // that starts the work. The events processed afterwards let queued updates reach the
        // widgets.
        ASSERT_TRUE(
            waitUntil(&view->flow(), &StepUpFlow::busyChanged, [this] { return !view->flow().busy(); }));
        QCoreApplication::processEvents();
    }
};

TEST_F(StepUpSheet, AnAccountWithoutTwoFactorConfirmsWithAnEmailedCode) {
    emailOnly();
    // The replies are scripted before open() because the sheet asks for the emailed code by
    // itself, without a click.
    served.server.on(
        "POST", ServiceModel::path(kOtp),
        ServiceModel::data(
            200, {{"email", "a***@example.com"}, {"expiresInSeconds", 600}, {"resendAfterSeconds", 30}}));
    served.server.on("POST", ServiceModel::path(kVerify), ServiceModel::data(200, granted()));
    open();

    EXPECT_EQ(title(), "Check your email");
    // No events have been processed for the reply yet, so the sheet still shows the sending text;
    // the masked address appears only after settle().
    EXPECT_EQ(text(), "Sending a code to your email…");
    EXPECT_EQ(find<CorvaneVPNButton>("other-method"), nullptr);
    ASSERT_TRUE(served.awaitRequest("POST", kOtp));
    EXPECT_EQ(served.lastBody("POST", kOtp).value("purpose").toString(), "step_up");
    settle();
    EXPECT_EQ(text(), "We sent a 6-digit code to a***@example.com. It may take a minute.");

    // The field keeps digits only: "12a-3456" becomes "123456", and the sixth digit sends the code
    // without a button press.
    typeCode("12a-3456");
    ASSERT_TRUE(served.awaitRequest("POST", kVerify));
    const QJsonObject body = served.lastBody("POST", kVerify);
    EXPECT_EQ(body.value("code").toString(), "123456");
    EXPECT_EQ(body.value("method").toString(), "email_otp");
    ASSERT_TRUE(
        waitUntil(&view->flow(), &StepUpFlow::confirmedChanged, [this] { return view->flow().confirmed(); }));
    // The sheet goes first, then the page repeats its action, once.
    EXPECT_EQ(events, QStringList({"dismissed", "confirmed"}));
    EXPECT_EQ(served.server.requests("POST", ServiceModel::path(kVerify)).size(), 1);
}

TEST_F(StepUpSheet, ARefusedCodeShowsTheFlowsSentenceAndEmptiesTheField) {
    served.server.on(
        "POST", ServiceModel::path(kVerify),
        ScriptedResponse::problem(400, "invalid_code", QStringLiteral("That code didn't work.")));
    open();
    // This account opens on the passkey screen, so the authenticator code is reached through the
    // choice of methods.
    view->findChild<CorvaneVPNButton*>(QStringLiteral("other-method"))->click();
    card(Method::totp)->click();
    ASSERT_EQ(title(), "Enter your authenticator code");

    typeCode("654321");
    settle();
    ASSERT_TRUE(error().has_value());
    // Compared with the flow's own error rather than a literal, so the test holds the view to
    // showing exactly what the flow reports.
    EXPECT_EQ(*error(), *view->flow().error());
    EXPECT_TRUE(codeField()->code().isEmpty());
    EXPECT_TRUE(codeField()->isInvalid());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(StepUpSheet, APasskeyAccountOpensOnThePasskeyWithoutStartingTheCeremony) {
    int asked = 0;
    // The body has no co_await or co_return, so this is an ordinary function that throws as soon
    // as it is called. The counter would show a call made merely by opening the sheet.
    open([&asked](PasskeyRequest) -> QCoro::Task<PasskeyAssertion> {
        ++asked;
        throw AuthorizationError(AuthorizationError::Code::canceled);
    });
    EXPECT_EQ(title(), "Use your passkey");
    EXPECT_EQ(asked, 0);

    find<CorvaneVPNButton>("other-method")->click();
    EXPECT_EQ(title(), "Confirm it's you");
    EXPECT_EQ(cards(), QList<Method>({Method::passkey, Method::totp, Method::recoveryCode}));
    EXPECT_EQ(find<CorvaneVPNButton>("other-method"), nullptr);
}

// The account's second factors can arrive after the sheet opened: the choice of method comes with them.
TEST_F(StepUpSheet, FactorsArrivingLaterOfferTheOtherMethods) {
    // Keeps a copy of the overview before it is cleared, to hand the same factors back once the
    // sheet is open.
    const std::optional<MfaOverview> overview = served.model->mfa();
    ASSERT_TRUE(overview && !overview->factors.isEmpty());
    served.model->setMfa(std::nullopt);
    open();
    // Only the overview was cleared, not the user's two-factor flag, so the sheet falls back to a
    // recovery code instead of an emailed one.
    EXPECT_EQ(title(), "Use a recovery code");
    EXPECT_EQ(find<CorvaneVPNButton>("other-method"), nullptr);
    served.model->setMfa(overview);
    QCoreApplication::processEvents();
    ASSERT_NE(find<CorvaneVPNButton>("other-method"), nullptr);
    find<CorvaneVPNButton>("other-method")->click();
    EXPECT_EQ(cards(), QList<Method>({Method::passkey, Method::totp, Method::recoveryCode}));
}

TEST_F(StepUpSheet, AFailedPasskeyPromptEndsAsTheFlowsSentence) {
    // The options have to be served before the prompt can run; the count of 1 below shows that the
    // flow got past this request and asked for the passkey.
    served.server.on(
        "POST", ServiceModel::path(QStringLiteral("/auth/mfa/passkey-options")),
        ServiceModel::data(200, {{"publicKey", QJsonObject{{"challenge", "AAAA"}, {"rpId", "127.0.0.1"}}}}));
    int asked = 0;
    open([&asked](PasskeyRequest) -> QCoro::Task<PasskeyAssertion> {
        ++asked;
        throw AuthorizationError(AuthorizationError::Code::failed);
    });
    find<CorvaneVPNButton>("use-passkey")->click();
    // Checked right after the click, before the reply is handled, while the button still shows the
    // waiting state.
    EXPECT_EQ(find<CorvaneVPNButton>("use-passkey")->text(), "Waiting for your passkey…");
    EXPECT_FALSE(find<CorvaneVPNButton>("use-passkey")->isEnabled());
    settle();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(error(), view->flow().error());
    // Two empty optionals compare equal, so the line above would also pass with no error at all;
    // this one rules that out.
    EXPECT_TRUE(error().has_value());
    EXPECT_TRUE(find<CorvaneVPNButton>("use-passkey")->isEnabled());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(StepUpSheet, WhileACheckRunsOnlyNavigationTakesClicks) {
    served.server.on("POST", ServiceModel::path(kVerify), ServiceModel::data(200, granted()));
    // Holds the reply back until release(), so the state during the check can be examined for as
    // long as the test needs.
    served.server.hold("POST", ServiceModel::path(kVerify));
    open();
    find<CorvaneVPNButton>("other-method")->click();
    card(Method::recoveryCode)->click();
    auto* field = find<QLineEdit>("recovery-code");
    auto* submit = find<CorvaneVPNButton>("continue");
    // Spaces alone do not count as a code. They stay in the field, so it holds "   k3x9-77qa"
    // after the next typing, yet the request below carries "k3x9-77qa": the code is trimmed before
    // it is sent.
    QTest::keyClicks(field, QStringLiteral("   "));
    EXPECT_FALSE(submit->isEnabled());
    QTest::keyClicks(field, QStringLiteral("k3x9-77qa"));
    ASSERT_TRUE(submit->isEnabled());
    submit->click();
    ASSERT_TRUE(served.awaitRequest("POST", kVerify));
    EXPECT_EQ(submit->text(), "Checking…");
    EXPECT_FALSE(submit->isEnabled());
    EXPECT_TRUE(find<CorvaneVPNButton>("cancel")->isEnabled());
    EXPECT_TRUE(find<CorvaneVPNButton>("other-method")->isEnabled());
    // Return in the field must not send a second check while the first is running; the single
    // request counted at the end proves it.
    QTest::keyClick(field, Qt::Key_Return);
    served.server.release("POST", ServiceModel::path(kVerify));
    ASSERT_TRUE(
        waitUntil(&view->flow(), &StepUpFlow::confirmedChanged, [this] { return view->flow().confirmed(); }));
    EXPECT_EQ(served.lastBody("POST", kVerify).value("code").toString(), "k3x9-77qa");
    EXPECT_EQ(served.server.requests("POST", ServiceModel::path(kVerify)).size(), 1);
}

TEST_F(StepUpSheet, CancelAndEscapeCloseWithoutRepeatingTheAction) {
    open();
    find<CorvaneVPNButton>("cancel")->click();
    EXPECT_FALSE(view->isVisible()) << "shown on its own, the sheet closes";
    // Shows the closed sheet again so that Escape can be tried on the same view. Each way out adds
    // one "dismissed" and no "confirmed".
    render(view.get());
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(events, QStringList({"dismissed", "dismissed"}));
}

// The sheet is made once: going between the choice and each method, typing, a minute of status
// polls, a switch of place and a sign-out and in make no widget.
TEST_F(StepUpSheet, MakesNoWidgetAfterItsFirstBuild) {
    open();
    // Events left over from opening are handled before the census starts, so widgets of the first
    // build are not counted.
    QCoreApplication::processEvents();
    WidgetCensus census;
    find<CorvaneVPNButton>("other-method")->click();
    card(Method::totp)->click();
    typeCode("12");
    find<CorvaneVPNButton>("other-method")->click();
    card(Method::recoveryCode)->click();
    QTest::keyClicks(find<QLineEdit>("recovery-code"), QStringLiteral("k3x9"));
    find<CorvaneVPNButton>("other-method")->click();
    card(Method::passkey)->click();
    // Runs on the passkey screen, after every method has been visited once, so a screen built only
    // on first use would also show up in the count.
    liveThroughAMinute(*served.model, {.elsewhere = QStringLiteral("de-fsn")});
    EXPECT_EQ(title(), "Use your passkey");
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
}

TEST_F(StepUpSheet, Pictures) {
    open();
    galleryShot(QStringLiteral("step-up-passkey"), view.get(), StepUpView::kSize);
    find<CorvaneVPNButton>("other-method")->click();
    galleryShot(QStringLiteral("step-up-choice"), view.get(), StepUpView::kSize);
    card(Method::totp)->click();
    galleryShot(QStringLiteral("step-up-authenticator"), view.get(), StepUpView::kSize);
    find<CorvaneVPNButton>("other-method")->click();
    card(Method::recoveryCode)->click();
    QTest::keyClicks(find<QLineEdit>("recovery-code"), QStringLiteral("k3x9-77qa"));
    galleryShot(QStringLiteral("step-up-recovery"), view.get(), StepUpView::kSize);

    // Switches the account to email only and opens a second view, which replaces the first. The
    // 503 makes the sending of the code fail, and settle() waits for that outcome before the
    // picture is taken.
    emailOnly();
    served.server.on("POST", ServiceModel::path(kOtp),
                     ScriptedResponse::problem(503, "unavailable", QStringLiteral("Down")));
    open();
    settle();
    galleryShot(QStringLiteral("step-up-email-failed"), view.get(), StepUpView::kSize);
}

} // namespace
