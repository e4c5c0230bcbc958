// The step-up sheet's screen over its flow against a local service: what each moment shows, a
// refused code, a confirmation said once, and work that ends without the screen.

#include "Screens/StepUp/StepUpScreen.h"

#include "Security/StepUpFlow.h"

#include "../../SignIn/SecurityService.h"

#include <QSignalSpy>

using namespace corvane;
using namespace corvane::signintest;
using Method = SecondFactorMethod;
using Kind = MfaFactor::Kind;
using Controls = StepUpPrompt::Controls;

namespace {

// Runs the real flow against the fixture's host and server. The screen is a plain pointer and not
// a member object so that a test can delete it while a request is still out.
struct StepUpScreenTest : SecurityService {
    StepUpScreen* screen = new StepUpScreen(new StepUpFlow(host, assertionFunction()), nullptr);
    // A test that deletes the screen itself must set the pointer to nullptr, which makes this
    // second delete do nothing.
    ~StepUpScreenTest() override { delete screen; }

    // Gives the account the listed factors. The screen is updated after the host has its new
    // overview, so the test doesn't start from what was read before.
    void twoFactor(const QList<Kind>& kinds) {
        host.signedIn = account(true);
        MfaOverview overview{true, {}, 8};
        for (Kind kind : kinds)
            overview.factors.append(factor(kind));
        host.overview = overview;
        screen->updateNow();
    }
    // Waits for a check to finish, looking again as the screen announces changes. The result has
    // to be asserted, as a wait that ran out gives false.
    bool idle() {
        return waitUntil(screen, &StepUpScreen::shownChanged, [this] { return !screen->shown().busy; });
    }
};

TEST_F(StepUpScreenTest, ShowsTheChoiceAndEachMethodWithWhatIsTyped) {
    twoFactor({Kind::totp, Kind::passkey});
    screen->start();
    StepUpShown shown = screen->shown();
    // Starting goes straight to the passkey although the authenticator app was listed first.
    EXPECT_EQ(shown.method, Method::passkey);
    EXPECT_EQ(shown.prompt, stepUpPrompt(Method::passkey, std::nullopt));
    EXPECT_TRUE(shown.otherMethodsShown);

    // Choosing nothing leads back to the cards. They list the passkey first whatever the order of
    // the factors, and include the recovery code, which was not among the factors set up.
    screen->choose(std::nullopt);
    shown = screen->shown();
    EXPECT_EQ(shown.prompt.controls, Controls::methodCards);
    EXPECT_EQ(shown.methods, (QList<Method>{Method::passkey, Method::totp, Method::recoveryCode}));
    EXPECT_FALSE(shown.otherMethodsShown);

    screen->choose(Method::recoveryCode);
    EXPECT_TRUE(screen->shown().methods.isEmpty()) << "a method's screen lists no methods";
    EXPECT_FALSE(screen->shown().canSubmitRecovery);
    screen->setCode(QStringLiteral("k3x9-77qa"));
    EXPECT_EQ(screen->shown().code, QStringLiteral("k3x9-77qa")) << "shown inside the change";
    EXPECT_TRUE(screen->shown().canSubmitRecovery);
}

TEST_F(StepUpScreenTest, ARefusedCodeIsEmptiedWithItsSentenceAndAGrantIsSaidOnce) {
    twoFactor({Kind::totp});
    // The answers are used in order: the first check is refused and the second is granted.
    server.sequence("POST", kMfaVerify,
                    {problemResponse(400, QStringLiteral("invalid_code"), QStringLiteral("Nope")),
                     dataResponse(200, stepUpGranted())});
    screen->start();
    screen->choose(Method::totp);
    QSignalSpy confirmed(screen, &StepUpScreen::confirmed);
    screen->setCode(QStringLiteral("123456"));
    screen->verifyWhenFree();
    EXPECT_TRUE(screen->shown().busy);
    // The first check is still running, so this call must be dropped. Sending it would also use up
    // the granted answer meant for the second code.
    screen->verifyWhenFree();
    ASSERT_TRUE(idle());
    EXPECT_EQ(server.requests("POST", kMfaVerify).size(), 1)
        << "a full entry while a check runs sends nothing";
    EXPECT_TRUE(screen->shown().error.has_value());
    EXPECT_TRUE(screen->shown().code.isEmpty());
    EXPECT_EQ(confirmed.count(), 0);

    screen->setCode(QStringLiteral("654321"));
    screen->verify();
    // The signal may already have come before the wait begins. Waiting alone would then run until
    // the time limit, so the count is looked at first.
    ASSERT_TRUE(confirmed.count() > 0 || confirmed.wait(10000));
    // A further update while the grant still stands must not confirm again.
    screen->updateNow();
    EXPECT_EQ(confirmed.count(), 1);
}

// The sheet can close while its check is on its way: the answer reaches nothing.
TEST_F(StepUpScreenTest, ACheckOutlivesItsScreen) {
    twoFactor({Kind::totp});
    server.on("POST", kMfaVerify, dataResponse(200, stepUpGranted()));
    // The server keeps its answer back until release(), so the screen is certain to be deleted
    // while the check is still open.
    server.hold("POST", kMfaVerify);
    screen->start();
    screen->choose(Method::totp);
    screen->setCode(QStringLiteral("123456"));
    screen->verify();
    // Deleting before the request has reached the server would test a check that was never sent.
    ASSERT_TRUE(waitUntil(&server, &test::LocalHTTPServer::requestReceived,
                          [this] { return !server.requests("POST", kMfaVerify).isEmpty(); }));
    delete screen;
    screen = nullptr;
    server.release("POST", kMfaVerify);
    // Runs the events that are waiting after the release. There is nothing to compare: the test
    // fails by crashing if the answer still reaches the deleted screen.
    QCoreApplication::processEvents();
}

} // namespace
