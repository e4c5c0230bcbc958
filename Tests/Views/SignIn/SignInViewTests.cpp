// The sign-in screen: its form components, its pictures, a click-through against the model and a
// whole sign-in against the development service.

#include "Gallery.h"
#include "ViewTestSupport.h"

#include "../../App/DevService/DevServiceProcess.h"
#include "../Support/ServiceModel.h"

#include "Views/SignIn/CodeField.h"
#include "Views/SignIn/MethodCard.h"
#include "Views/SignIn/SignInCodeStep.h"
#include "Views/SignIn/SignInView.h"

#include "Model/AppModel.h"
#include "SignIn/TaskCancelled.h"

#include "Kit/Components/NoticeCard.h"
#include "Kit/Controls/Button.h"
#include "Kit/Look/Environment.h"
#include "Kit/Text/Text.h"
#include "Views/WidgetCensus.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoroSignal>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace corvane {
namespace {

using test::galleryShot;
using test::render;
using test::ViewTest;

// Tests the sign-in screen from its parts up to a whole sign-in. The code field is driven alone
// through keys, inserted text and accessibility calls; the view is then put into a chosen step by
// its flow's configureForPreview(), or walked by clicks, and compared with the state of the flow
// and the model. Many checks run processEvents() first, so that changes waiting in the event loop
// reach the widgets. The last test replaces the preview model with one connected to a development
// service process.
constexpr int kWaitMs = 10000;
const QSize kWindow(1000, 680);

class SignInViewTest : public ViewTest {};

using test::find;

// For views whose tests never finish a passkey sign-in. The lambda names its return type because
// its body only throws; with no co_await in it, it is no coroutine and the exception leaves at the
// call itself.
SignInFlow::PasskeyAssertionFunction noPasskey() {
    return [](PasskeyRequest) -> QCoro::Task<PasskeyAssertion> { throw std::runtime_error("no key"); };
}

// A browser sign-in that waits until its work is dropped.
QCoro::Task<SignInFlow::ProviderResult> waitUntilCancelled(platform::http::CancellationToken cancellation) {
    // If the work was cancelled before this point the signal has already gone, and waiting for it
    // would last the full time limit.
    if (!cancellation.isCancelled())
        co_await qCoro(cancellation.notifier(), &platform::http::CancellationState::cancelled,
                       std::chrono::milliseconds(kWaitMs));
    // Reached after a cancellation and after the time limit alike, so this sign-in never yields a
    // result.
    throw TaskCancelled();
}

// A model signed out of the preview account.
std::unique_ptr<AppModel> signedOutModel() {
    return AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::signedOut);
}

// ---- the code field -------------------------------------------------------------------------

TEST_F(SignInViewTest, CodeFieldKeepsDigitsAndCompletesOncePerFullCode) {
    CodeField field(QStringLiteral("code"));
    field.show();
    QSignalSpy completed(&field, &CodeField::completed);
    QSignalSpy edited(&field, &CodeField::codeEdited);

    // The letter is dropped and two digits are left, too few to complete.
    QTest::keyClicks(field.input(), QStringLiteral("12a"));
    EXPECT_EQ(field.code(), QStringLiteral("12"));
    EXPECT_EQ(completed.count(), 0);

    // A pasted code with a dash, and more than six digits.
    field.input()->clear();
    // Inserted in one go, as a paste would be. The dash goes, the seven digits are cut to the
    // first six, and the whole insertion completes once.
    field.input()->insert(QStringLiteral("123-4567"));
    EXPECT_EQ(field.code(), QStringLiteral("123456"));
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(edited.last().first().toString(), QStringLiteral("123456"));

    // Deleting one digit does not complete; typing it again does.
    QTest::keyClick(field.input(), Qt::Key_Backspace);
    // Five digits are left after the deletion, so the count stays at 1 until the sixth is typed
    // again.
    EXPECT_EQ(completed.count(), 1);
    QTest::keyClicks(field.input(), QStringLiteral("6"));
    EXPECT_EQ(completed.count(), 2);

    // Return completes whatever the length.
    field.setCode(QStringLiteral("12"));
    QTest::keyClick(field.input(), Qt::Key_Return);
    // Only the key adds to the count: setCode() with two digits completed nothing by itself.
    EXPECT_EQ(completed.count(), 3);
}

// Assistive technology sets a field's whole text at once, without a key: the flow takes it as
// typing, and a code field completes on it. A code the field is given to show is no edit.
TEST_F(SignInViewTest, FieldsTakeTextSetByAssistiveTechnology) {
    const auto setText = [](QLineEdit* edit, const QString& text) {
        // Goes through the interface that a screen reader uses, so no key event reaches the field.
        QAccessible::queryAccessibleInterface(edit)->setText(QAccessible::Value, text);
    };
    auto model = signedOutModel();
    SignInView view(*model, noPasskey());
    // Without the provider buttons, only the address form remains in play.
    view.setProviders({false, false});
    view.resize(kWindow);
    view.show();
    setText(find<QLineEdit>(&view, "email"), QStringLiteral("ada@example.com"));
    EXPECT_EQ(view.flow().email(), QStringLiteral("ada@example.com"));
    EXPECT_TRUE(find<CorvaneVPNButton>(&view, "continue")->isEnabled());

    CodeField field(QStringLiteral("code"));
    field.show();
    QSignalSpy completed(&field, &CodeField::completed);
    QSignalSpy edited(&field, &CodeField::codeEdited);
    // The listener gets the cleaned code in a single edit: 123-456 arrives as 123456 and, being
    // six digits, completes.
    setText(field.input(), QStringLiteral("123-456"));
    EXPECT_EQ(field.code(), QStringLiteral("123456"));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.first().first().toString(), QStringLiteral("123456"));
    EXPECT_EQ(completed.count(), 1);
    // Six digits again, yet neither signal fires, because the program set them and not the person.
    field.setCode(QStringLiteral("654321"));
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(completed.count(), 1);
}

// ---- pictures -------------------------------------------------------------------------------

TEST_F(SignInViewTest, Gallery) {
    CodeField invalid(QStringLiteral("code"));
    invalid.setCode(QStringLiteral("1234"));
    invalid.setInvalid(true);
    galleryShot(QStringLiteral("SignIn-CodeField-invalid"), &invalid, QSize(400, 64));
    MethodCard card(SecondFactorMethod::passkey);
    galleryShot(QStringLiteral("SignIn-MethodCard"), &card, QSize(420, 80));

    auto model = signedOutModel();
    // Builds a new view for each picture, so that nothing typed or chosen for one shows up in the
    // next.
    const auto shoot = [&](const QString& name, SignInFlow::Step step, QList<SecondFactorMethod> methods,
                           std::optional<SecondFactorMethod> method, bool providers) {
        SignInView view(*model, noPasskey());
        view.setProviders({providers, providers});
        // The resend wait is 30 seconds. The clock is then fixed at 30 seconds before its end, so
        // the countdown in the picture does not depend on how fast the machine draws.
        view.flow().configureForPreview(step, QStringLiteral("ada@example.com"), methods, method,
                                        std::chrono::seconds(30));
        // The picture's moment is the one the resend wait was started at, however long it takes.
        EnvironmentValues::setFixedNow(&view, view.flow().resendAt()->addSecs(-30));
        galleryShot(name, &view, kWindow);
    };
    using M = SecondFactorMethod;
    shoot(QStringLiteral("SignIn-email"), SignInFlow::Step::email, {}, std::nullopt, true);
    shoot(QStringLiteral("SignIn-email-noProviders"), SignInFlow::Step::email, {}, std::nullopt, false);
    shoot(QStringLiteral("SignIn-code"), SignInFlow::Step::code, {}, std::nullopt, false);
    shoot(QStringLiteral("SignIn-twoFactor-chooser"), SignInFlow::Step::twoFactor,
          {M::passkey, M::totp, M::recoveryCode}, std::nullopt, false);
    shoot(QStringLiteral("SignIn-twoFactor-passkey"), SignInFlow::Step::twoFactor, {M::passkey, M::totp},
          M::passkey, false);
    shoot(QStringLiteral("SignIn-twoFactor-recovery"), SignInFlow::Step::twoFactor,
          {M::recoveryCode, M::totp}, M::recoveryCode, false);
    shoot(QStringLiteral("SignIn-twoFactor-totp-only"), SignInFlow::Step::twoFactor, {M::totp}, M::totp,
          false);
    shoot(QStringLiteral("SignIn-name"), SignInFlow::Step::name, {}, std::nullopt, false);
    shoot(QStringLiteral("SignIn-done"), SignInFlow::Step::done, {}, std::nullopt, false);

    SignInView waiting(*model, noPasskey());
    waiting.setProviders({true, true});
    // The provider's work stays suspended until it is cancelled, which holds the view in its
    // waiting state for the picture.
    waiting.flow().signIn(SignInFlow::Provider::google, [](platform::http::CancellationToken cancellation) {
        return waitUntilCancelled(cancellation);
    });
    galleryShot(QStringLiteral("SignIn-email-waitingForGoogle"), &waiting, kWindow);
    // Ends the suspended work before the view and its flow go out of scope.
    waiting.cancelProviderSignIn();
}

// ---- click-through against the model ---------------------------------------------------------

// Why the service ended the session shows above the step for as long as the model says it.
TEST_F(SignInViewTest, TheSignedOutNoticeFollowsTheModel) {
    auto model = signedOutModel();
    SignInView view(*model, noPasskey());
    auto* notice = find<NoticeCard>(&view, "signedOutNotice");
    ASSERT_NE(notice, nullptr);
    // The view is never shown here, so isVisible() would be false in any case; isVisibleTo() asks
    // whether the notice would show along with the view.
    EXPECT_FALSE(notice->isVisibleTo(&view));
    model->setSessionEndReason(FailureReason::signedOut);
    // Lets the change in the model reach the view before the notice is examined.
    QCoreApplication::processEvents();
    EXPECT_TRUE(notice->isVisibleTo(&view));
    EXPECT_EQ(notice->message()->fullText(), message(FailureReason::signedOut));
    model->setSessionEndReason(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_FALSE(notice->isVisibleTo(&view));
}

// In the smallest window the notice takes the steps' width, shows its lines whole and pushes the
// form down, never under it; once signed in it has done its work.
TEST_F(SignInViewTest, TheSignedOutNoticeFitsAboveTheStepsUntilSignedIn) {
    const QSize smallestWindow(840, 560);
    auto model = signedOutModel();
    model->setSessionEndReason(FailureReason::signedOut);
    SignInView view(*model, noPasskey());
    view.setProviders({true, true});
    render(&view, smallestWindow);
    // A layout that needs more room would force the view larger than the size asked for.
    EXPECT_EQ(view.size(), smallestWindow) << "the window can't be that small";
    auto* notice = find<NoticeCard>(&view, QStringLiteral("signedOutNotice"));
    auto* edit = find<QWidget>(&view, QStringLiteral("email"));
    auto* next = find<QWidget>(&view, QStringLiteral("continue"));
    ASSERT_TRUE(notice && edit && next);
    // The whole field, its label and box, around the line edit.
    QWidget* email = edit->parentWidget()->parentWidget();
    ASSERT_TRUE(notice->isVisible());
    // The width is compared with that of the whole field, which stands for the width of the steps.
    EXPECT_EQ(notice->width(), email->width());
    for (Text* line : {notice->title(), notice->message()}) {
        // Wrapped text needs a height that depends on its width. A label lower than that would cut
        // off its last line, and one that ends below its parent would be cut off there.
        EXPECT_GE(line->height(), line->heightForWidth(line->width())) << line->fullText().toStdString();
        EXPECT_LE(line->geometry().bottom(), line->parentWidget()->height());
    }
    // The widgets have different parents, so their positions are brought into the view's
    // coordinates before they are compared.
    const auto top = [&](QWidget* widget) { return widget->mapTo(&view, QPoint()).y(); };
    // The notice must end where the field begins or above it, and the field likewise before the
    // button, so no two of them overlap.
    EXPECT_LE(top(notice) + notice->height(), top(email));
    EXPECT_LE(top(email) + email->height(), top(next));
    galleryShot(QStringLiteral("SignIn-signedOut-smallestWindow"), &view, smallestWindow);

    view.flow().configureForPreview(SignInFlow::Step::done, QStringLiteral("ada@example.com"), {},
                                    std::nullopt, std::chrono::seconds(30));
    QCoreApplication::processEvents();
    // The model still holds the reason for the ended session, so it is the step alone that hides
    // the notice.
    EXPECT_FALSE(view.findChild<NoticeCard*>(QStringLiteral("signedOutNotice"))->isVisibleTo(&view));
}

TEST_F(SignInViewTest, EmailStepSendsTheCodeAndShowsTheFailure) {
    auto model = signedOutModel();
    SignInView view(*model, noPasskey());
    view.setProviders({false, false});
    view.resize(kWindow);
    view.show();

    auto* proceed = find<CorvaneVPNButton>(&view, "continue");
    EXPECT_FALSE(proceed->isEnabled());
    QTest::keyClicks(find<QLineEdit>(&view, "email"), QStringLiteral("   "));
    EXPECT_FALSE(proceed->isEnabled()) << "spaces are no address";
    // Removes the spaces, otherwise the address typed next would follow them.
    find<QLineEdit>(&view, "email")->clear();
    QTest::keyClicks(find<QLineEdit>(&view, "email"), QStringLiteral("ada@example.com"));
    EXPECT_EQ(view.flow().email(), QStringLiteral("ada@example.com"));
    ASSERT_TRUE(proceed->isEnabled());

    // The preview model's service never answers: the flow's sentence shows under the field.
    QSignalSpy error(&view.flow(), &SignInFlow::errorChanged);
    QTest::mouseClick(proceed, Qt::LeftButton, {}, proceed->rect().center());
    // Checked before any event is processed: the click itself must lock the button, so that a
    // second one can't send another code.
    EXPECT_EQ(proceed->text(), QStringLiteral("Sending code…"));
    EXPECT_FALSE(proceed->isEnabled());
    ASSERT_TRUE(error.count() > 0 || error.wait(kWaitMs));
    // The error may be announced before the flow has stopped being busy, and the button gets its
    // text back only after that. Each turn waits for one change and looks again.
    while (view.flow().busy())
        ASSERT_TRUE(QSignalSpy(&view.flow(), &SignInFlow::busyChanged).wait(kWaitMs));
    QCoreApplication::processEvents();
    auto* line = find<Text>(&view, "signInError");
    ASSERT_TRUE(view.flow().error().has_value());
    EXPECT_EQ(line->fullText(), *view.flow().error());
    EXPECT_TRUE(line->isVisibleTo(&view));
    // A failed request leaves the person on the address step, with the button ready for another
    // try.
    EXPECT_EQ(view.flow().step(), SignInFlow::Step::email);
    EXPECT_EQ(proceed->text(), QStringLiteral("Continue"));
}

TEST_F(SignInViewTest, ABrowserSignInCanBeCancelledWhileItWaits) {
    auto model = signedOutModel();
    SignInView view(*model, noPasskey());
    view.setProviders({true, true});
    view.resize(kWindow);
    view.show();
    auto* cancel = find<CorvaneVPNButton>(&view, "cancelSignIn");
    EXPECT_FALSE(cancel->isVisibleTo(&view)) << "nothing to cancel yet";

    // Keeps the token that the flow hands to the provider's work, so that the test can see it
    // cancelled from outside.
    std::optional<platform::http::CancellationToken> handed;
    view.flow().signIn(SignInFlow::Provider::google,
                       [&handed](platform::http::CancellationToken cancellation) {
                           handed = cancellation;
                           return waitUntilCancelled(cancellation);
                       });
    QCoreApplication::processEvents();
    auto* google = find<CorvaneVPNButton>(&view, "googleSignIn");
    EXPECT_EQ(google->text(), QStringLiteral("Waiting for Google…"));
    EXPECT_FALSE(google->isEnabled());
    ASSERT_TRUE(cancel->isVisibleTo(&view));

    QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    // Empty if the flow never started the work, and the next check reads through it.
    ASSERT_TRUE(handed);
    EXPECT_TRUE(handed->isCancelled()) << "the sign-in it ran keeps no session";
    // The click must have reset the flow by the time it returns, as no event is processed in
    // between. Cancelling is the person's choice and leaves no error sentence behind.
    EXPECT_FALSE(view.flow().busy());
    EXPECT_FALSE(view.flow().waitingFor());
    EXPECT_FALSE(view.flow().error());
    EXPECT_EQ(google->text(), QStringLiteral("Continue with Google"));
    EXPECT_TRUE(google->isEnabled());
    EXPECT_FALSE(cancel->isVisibleTo(&view));
}

TEST_F(SignInViewTest, SecondFactorChooserLeadsToTheMethodAndBack) {
    auto model = signedOutModel();
    SignInView view(*model, noPasskey());
    view.show();
    using M = SecondFactorMethod;
    // No method is chosen yet and two are on offer, so the step opens on the chooser.
    view.flow().configureForPreview(SignInFlow::Step::twoFactor, QStringLiteral("ada@example.com"),
                                    {M::passkey, M::recoveryCode}, std::nullopt, std::chrono::seconds(0));
    QCoreApplication::processEvents();
    auto* card = find<MethodCard>(&view, "methodCard-recovery_code");
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    EXPECT_EQ(view.flow().method(), M::recoveryCode);
    QCoreApplication::processEvents();

    auto* recoveryContinue = find<CorvaneVPNButton>(&view, "recoveryContinue");
    EXPECT_FALSE(recoveryContinue->isEnabled());
    QTest::keyClicks(find<QLineEdit>(&view, "recoveryCode"), QStringLiteral("abcd-efgh"));
    // The field may show capitals, but the flow keeps the code exactly as it was typed.
    EXPECT_EQ(view.flow().secondCode(), QStringLiteral("abcd-efgh")) << "the upper case is only shown";
    EXPECT_TRUE(recoveryContinue->isEnabled());

    auto* other = find<CorvaneVPNButton>(&view, "chooseAnotherMethod");
    QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center());
    EXPECT_EQ(view.flow().method(), std::nullopt);
    // Going back to the chooser drops the code, so a recovery code can't end up in the field of
    // another method.
    EXPECT_TRUE(view.flow().secondCode().isEmpty());
    QCoreApplication::processEvents();
    auto* again = find<CorvaneVPNButton>(&view, "startAgain");
    QTest::mouseClick(again, Qt::LeftButton, {}, again->rect().center());
    EXPECT_EQ(view.flow().step(), SignInFlow::Step::email);
    QCoreApplication::processEvents();
    // Starting again keeps the address, so the person need not type it a second time.
    EXPECT_EQ(find<QLineEdit>(&view, "email")->text(), QStringLiteral("ada@example.com"));
}

// With a single method there is nothing to choose between, so only starting again is offered
// beside the code field.
TEST_F(SignInViewTest, OnlyAuthenticatorOffersNoOtherMethod) {
    auto model = signedOutModel();
    SignInView view(*model, noPasskey());
    view.flow().configureForPreview(SignInFlow::Step::twoFactor, QStringLiteral("ada@example.com"),
                                    {SecondFactorMethod::totp}, SecondFactorMethod::totp,
                                    std::chrono::seconds(0));
    QCoreApplication::processEvents();
    EXPECT_FALSE(find<QWidget>(&view, "chooseAnotherMethod")->isVisibleTo(&view));
    EXPECT_TRUE(find<QWidget>(&view, "startAgain")->isVisibleTo(&view));
    EXPECT_TRUE(find<CodeField>(&view, "secondCode")->isVisibleTo(&view));
}

TEST_F(SignInViewTest, NameStepNeedsBothNames) {
    auto model = signedOutModel();
    SignInView view(*model, noPasskey());
    view.flow().configureForPreview(SignInFlow::Step::name, QStringLiteral("ada@example.com"), {},
                                    std::nullopt, std::chrono::seconds(0));
    QCoreApplication::processEvents();
    auto* proceed = find<CorvaneVPNButton>(&view, "nameContinue");
    QTest::keyClicks(find<QLineEdit>(&view, "firstName"), QStringLiteral("Ada"));
    EXPECT_FALSE(proceed->isEnabled());
    // Two spaces make the field non-empty but are no name, so the button stays off.
    QTest::keyClicks(find<QLineEdit>(&view, "lastName"), QStringLiteral("  "));
    EXPECT_FALSE(proceed->isEnabled());
    // Typed after those two spaces. They make no difference to the button, and the flow keeps them
    // in front of the name as typed.
    QTest::keyClicks(find<QLineEdit>(&view, "lastName"), QStringLiteral("Lovelace"));
    EXPECT_TRUE(proceed->isEnabled());
    EXPECT_EQ(view.flow().lastName(), QStringLiteral("  Lovelace"));
}

// Every step, method and notice is made with the screen and only shown or hidden after: a sign-in
// walked from the address to done and back, a signed-out notice coming and going, and the
// resend countdown running make no widget.
TEST_F(SignInViewTest, WalkingThroughTheStepsMakesNoWidget) {
    auto model = signedOutModel();
    SignInView view(*model, noPasskey());
    view.setProviders({true, true});
    view.resize(kWindow);
    view.show();
    // Whatever the view makes while it first shows has to be there before the count begins.
    QCoreApplication::processEvents();
    // Counts from here on, so the screen's own construction is left out.
    WidgetCensus census;
    using M = SecondFactorMethod;
    // Moves the flow straight to a step, with 30 seconds on the resend wait so that a countdown is
    // running, and lets the view follow.
    const auto walk = [&](SignInFlow::Step step, QList<SecondFactorMethod> methods,
                          std::optional<SecondFactorMethod> method) {
        view.flow().configureForPreview(step, QStringLiteral("ada@example.com"), methods, method,
                                        std::chrono::seconds(30));
        QCoreApplication::processEvents();
    };
    QTest::keyClicks(find<QLineEdit>(&view, "email"), QStringLiteral("ada@example.com"));
    walk(SignInFlow::Step::code, {}, std::nullopt);
    QTest::keyClicks(find<CodeField>(&view, "code")->input(), QStringLiteral("123"));
    walk(SignInFlow::Step::twoFactor, {M::passkey, M::totp, M::recoveryCode}, std::nullopt);
    view.flow().choose(M::recoveryCode);
    QCoreApplication::processEvents();
    // Back to the chooser and then on to other lists of methods: a different order, and fewer
    // entries, must be met by showing and hiding what exists.
    view.flow().choose(std::nullopt);
    walk(SignInFlow::Step::twoFactor, {M::totp, M::passkey}, M::passkey);
    walk(SignInFlow::Step::twoFactor, {M::totp}, M::totp);
    walk(SignInFlow::Step::name, {}, std::nullopt);
    // The notice comes while the name step is open, is still set on the way to done, and after the
    // restart is removed and set once more.
    model->setSessionEndReason(FailureReason::signedOut);
    QCoreApplication::processEvents();
    walk(SignInFlow::Step::done, {}, std::nullopt);
    view.flow().restart();
    model->setSessionEndReason(std::nullopt);
    QCoreApplication::processEvents();
    model->setSessionEndReason(FailureReason::signedOut);
    QCoreApplication::processEvents();
    // The list names the widgets that were made, which leads to the step that built them.
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
}

// ---- a whole sign-in against the development service --------------------------------------

TEST_F(SignInViewTest, SignsInWithThePrintedCodeAndLandsOnTheConnectPage) {
    // Declared first, so the process outlives the model and the view that talk to it.
    test::DevServiceProcess service;
    ASSERT_TRUE(service.isReady());
    test::ServiceModel served(service.baseURL());
    AppModel& model = *served.model;

    SignInView view(model, noPasskey());
    view.setProviders({false, false});
    view.resize(kWindow);
    view.show();
    const QString email = QStringLiteral("someone@example.com");
    QTest::keyClicks(find<QLineEdit>(&view, "email"), email);
    // Return in the address field sends the code just as the button would.
    QTest::keyClick(find<QLineEdit>(&view, "email"), Qt::Key_Return);
    // Looks at the step before each wait, so a change that has already happened is not waited for.
    // A wait of ten seconds without any change ends the test.
    while (view.flow().step() != SignInFlow::Step::code)
        ASSERT_TRUE(QSignalSpy(&view.flow(), &SignInFlow::stepChanged).wait(kWaitMs)) << "no code step";

    // Asked for only after the code step has appeared, when the service has accepted the address
    // and made a code.
    const QString code = service.signInCode(email);
    // The field completes at six digits, so a shorter or empty text would leave the test waiting
    // for a sign-in that never starts.
    ASSERT_EQ(code.size(), 6) << "the service printed no code";
    QCoreApplication::processEvents();
    auto* field = find<CodeField>(&view, "code");
    // No button follows: the sixth digit completes the field, and that alone submits the code.
    QTest::keyClicks(field->input(), code);
    while (model.phase() == AppModel::Phase::signedOut)
        ASSERT_TRUE(QSignalSpy(&model, &AppModel::phaseChanged).wait(kWaitMs)) << "still signed out";
    // Leaving the signed-out phase is not enough by itself; falling back to launching would
    // satisfy the loop as well.
    EXPECT_NE(model.phase(), AppModel::Phase::launching);
    EXPECT_EQ(model.screen(), Screen::connect);
    ASSERT_TRUE(model.user().has_value());
}

} // namespace
} // namespace corvane
