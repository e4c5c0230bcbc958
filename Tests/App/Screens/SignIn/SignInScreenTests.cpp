// What the sign-in window shows, computed from the flow and the model without widgets.

#include "Screens/SignIn/SignInScreen.h"

#include "Model/AppModel.h"
#include "Problems/FailureReason.h"

#include "Support/ManualClock.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <stdexcept>

namespace corvane {
namespace {

using Step = SignInFlow::Step;
using M = SecondFactorMethod;

// The lambda contains no co_await or co_return, so it is an ordinary function that throws as soon
// as it is called, instead of returning a task that fails later.
SignInFlow::PasskeyAssertionFunction noPasskey() {
    return [](PasskeyRequest) -> QCoro::Task<PasskeyAssertion> { throw std::runtime_error("no key"); };
}

// Members are built in the order written and destroyed in reverse. The clock and the model must
// stay above the screen that is given them, and the flow reference must stay below the screen it
// is taken from.
struct SignInScreenTest : ::testing::Test {
    ManualClock clock{QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC)};
    std::unique_ptr<AppModel> model =
        AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::signedOut);
    SignInScreen screen{*model, noPasskey(), clock};
    SignInFlow& flow = screen.flow();

    // Puts the flow straight into a step without any service. The last argument is a resend wait
    // of 30 seconds, which the countdown test relies on.
    void configure(Step step, QList<SecondFactorMethod> methods = {},
                   std::optional<SecondFactorMethod> method = std::nullopt) {
        flow.configureForPreview(step, QStringLiteral("ada@example.com"), methods, method,
                                 std::chrono::seconds(30));
    }
};

// The count of announcements is as important as the values: setting equal text must not announce
// again, or the window would redraw for nothing.
TEST_F(SignInScreenTest, TypingAnAddressAnnouncesTheEmailStepOnlyWhenWhatItShowsChanges) {
    QSignalSpy announced(&screen, &SignInScreen::emailStepChanged);
    EXPECT_FALSE(screen.emailStep().canContinue);
    flow.setEmail(QStringLiteral("ada@example"));
    EXPECT_EQ(announced.count(), 1);
    flow.setEmail(QStringLiteral("ada@example"));
    EXPECT_EQ(announced.count(), 1) << "the same text again changes nothing";
    flow.setEmail(QStringLiteral("ada@example.com"));
    EXPECT_TRUE(screen.emailStep().canContinue);
    EXPECT_EQ(screen.emailStep().email, QStringLiteral("ada@example.com"));

    // A code typed on another step leaves this one alone.
    const qsizetype before = announced.count();
    // A separate spy for the code step shows that the change is announced there once and nowhere
    // else.
    QSignalSpy codeAnnounced(&screen, &SignInScreen::codeStepChanged);
    flow.setCode(QStringLiteral("12"));
    EXPECT_EQ(announced.count(), before);
    EXPECT_EQ(codeAnnounced.count(), 1);
    EXPECT_EQ(screen.codeStep().code, QStringLiteral("12"));

    // The pair stands for Apple and then Google: {false, true} turns on the Google button and
    // leaves Apple's off.
    screen.setProviders({false, false});
    EXPECT_FALSE(screen.emailStep().google);
    screen.setProviders({false, true});
    EXPECT_TRUE(screen.emailStep().google);
    EXPECT_FALSE(screen.emailStep().apple);
    EXPECT_EQ(screen.emailStep().googleLabel, QStringLiteral("Continue with Google"));
}

// The service's reason for the sign-out shows on every step until the session starts.
TEST_F(SignInScreenTest, TheSignedOutNoticeFollowsTheModelUntilDone) {
    EXPECT_EQ(screen.notice(), std::nullopt);
    QSignalSpy announced(&screen, &SignInScreen::noticeChanged);
    model->setSessionEndReason(FailureReason::signedOut);
    ASSERT_TRUE(screen.notice().has_value());
    EXPECT_EQ(screen.notice()->title, title(FailureReason::signedOut));
    EXPECT_EQ(screen.notice()->message, message(FailureReason::signedOut));
    configure(Step::code);
    EXPECT_TRUE(screen.notice().has_value());
    // Moving to the code step leaves the notice as it was, so the single announcement is still the
    // one for the sign-out reason.
    EXPECT_EQ(announced.count(), 1);
    // The model's reason is not cleared here. The notice disappears because of the step alone.
    configure(Step::done);
    EXPECT_EQ(screen.notice(), std::nullopt);
    EXPECT_EQ(screen.step(), Step::done);
}

// The flow's chosen method decides which of two views the step has: without one it shows the list
// under a general header, with one it shows that method's own header.
TEST_F(SignInScreenTest, TheSecondFactorStepShowsTheListOrTheChosenMethod) {
    configure(Step::twoFactor, {M::passkey, M::totp});
    SignInSecondFactorShown shown = screen.secondFactorStep();
    EXPECT_EQ(shown.method, std::nullopt);
    EXPECT_EQ(shown.methods, (QList<M>{M::passkey, M::totp}));
    EXPECT_EQ(shown.header.title, QStringLiteral("Confirm it's you"));
    EXPECT_FALSE(shown.otherMethodsShown) << "the list is the other methods";

    flow.choose(M::passkey);
    shown = screen.secondFactorStep();
    EXPECT_EQ(shown.header, SignInDecisions::methodHeader(M::passkey));
    EXPECT_TRUE(shown.otherMethodsShown);

    // The recovery code method is chosen from the start and its field is empty, so continuing is
    // refused until a code is typed.
    configure(Step::twoFactor, {M::recoveryCode, M::totp}, M::recoveryCode);
    EXPECT_FALSE(screen.secondFactorStep().canContinueRecovery);
    flow.setSecondCode(QStringLiteral("abcd-efgh"));
    EXPECT_TRUE(screen.secondFactorStep().canContinueRecovery);
    EXPECT_EQ(screen.secondFactorStep().code, QStringLiteral("abcd-efgh"));

    // With one method there is no alternative, so the way back to the list is hidden even though a
    // method is chosen.
    configure(Step::twoFactor, {M::totp}, M::totp);
    EXPECT_FALSE(screen.secondFactorStep().otherMethodsShown) << "nothing else to choose";
}

// The wait for a new code counts down each second while the code step shows it, and nothing
// keeps ticking once it ends or on another step.
TEST_F(SignInScreenTest, TheResendWaitCountsDownEachSecondAndThenStops) {
    configure(Step::code);
    EXPECT_EQ(screen.codeStep().resendCountdown, QStringLiteral("resend in 30s"));
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(screen.codeStep().resendCountdown, QStringLiteral("resend in 29s"));
    // One second has already passed, so 29 more reach exactly 30, the end of the wait. The text
    // goes and the timer has to go with it.
    clock.advance(std::chrono::seconds(29));
    EXPECT_EQ(screen.codeStep().resendCountdown, std::nullopt);
    EXPECT_EQ(clock.activeTimerCount(), 0);

    // Entering the step again starts a new wait and its timer, which gives the restart below
    // something to stop.
    configure(Step::code);
    EXPECT_GT(clock.activeTimerCount(), 0);
    flow.restart();
    EXPECT_EQ(clock.activeTimerCount(), 0) << "the e-mail step shows no wait";

    // A picture's instant holds still.
    configure(Step::code);
    // With the time fixed ten seconds ahead, 30 minus 10 leaves 20. That text can't change any
    // more, so no timer may run.
    screen.setFixedNow(clock.now().addSecs(10));
    EXPECT_EQ(screen.codeStep().resendCountdown, QStringLiteral("resend in 20s"));
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

} // namespace
} // namespace corvane
