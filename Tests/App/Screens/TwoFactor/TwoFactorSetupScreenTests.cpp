// The two-factor setup sheet's screen over its flow against a local service: the steps an
// authenticator enrolment goes through, a refusal kept to its step, and work that ends without
// the screen.

#include "Screens/TwoFactor/TwoFactorSetupScreen.h"

#include "Security/TwoFactorSetupFlow.h"

#include "../../SignIn/SecurityService.h"

#include <QJsonArray>
#include <QSignalSpy>

using namespace corvane;
using namespace corvane::signintest;
using Kind = TwoFactorSetupStep::Kind;

namespace {

// The served answer and the expected step both use this one value, so a mismatch means the secret
// changed on its way through the flow.
const QString kSecret = QStringLiteral("JBFHX9CSUMMI2IFV");

struct TwoFactorSetupScreenTest : SecurityService {
    // Held by a raw pointer so that a test can delete the screen while its work still runs. The
    // base class is built first and destroyed last, so the host outlives the flow that uses it.
    TwoFactorSetupScreen* screen =
        new TwoFactorSetupScreen(new TwoFactorSetupFlow(host, {}), TwoFactorSetupStep::choose());
    // AStartOutlivesItsScreen leaves null here, which delete accepts.
    ~TwoFactorSetupScreenTest() override { delete screen; }

    TwoFactorSetupScreenTest() {
        server.on("POST", kTotp,
                  dataResponse(201, {{"enrolmentId", "en-1"},
                                     {"otpauthUrl", "otpauth://totp/CorvaneVPN:ada?secret=" + kSecret},
                                     {"secret", kSecret}}));
    }
    // Returns how the wait ended instead of asserting, because a fatal assertion in a helper would
    // not stop the calling test.
    bool idle() {
        return waitUntil(screen, &TwoFactorSetupScreen::shownChanged,
                         [this] { return !screen->shown().busy; });
    }
};

TEST_F(TwoFactorSetupScreenTest, AnAuthenticatorGoesFromTheChoiceToItsCodeAndAFailureStaysOnItsStep) {
    server.on("POST", kTotpConfirm,
              problemResponse(400, QStringLiteral("invalid_code"), QStringLiteral("Wrong")));
    EXPECT_EQ(screen->shown().header, twoFactorSetupHeader(Kind::choose));
    screen->startAuthenticator();
    // No event has been processed since the start, so busy must be set within the call itself.
    EXPECT_TRUE(screen->shown().busy);
    EXPECT_TRUE(screen->shown().footerEnabled) << "the choice can still be cancelled";
    ASSERT_TRUE(idle());
    // Fatal on purpose: the next line dereferences an enrolment, which the choice step would not
    // carry.
    ASSERT_EQ(screen->step().kind, Kind::scan);
    EXPECT_EQ(screen->step().enrolment->secret, kSecret);

    screen->copied(kSecret);
    EXPECT_EQ(screen->shown().copied, kSecret);
    screen->go(TwoFactorSetupStep::code(*screen->step().enrolment));
    EXPECT_EQ(screen->shown().copied, std::nullopt) << "a new step starts with nothing copied";
    EXPECT_FALSE(screen->shown().canTurnOn);
    screen->setCode(QStringLiteral("000000"));
    EXPECT_TRUE(screen->shown().canTurnOn);
    screen->confirm();
    EXPECT_FALSE(screen->shown().dismissible) << "codes may be on their way";
    ASSERT_TRUE(idle());
    // The refusal keeps the code step with its enrolment, sets the error and empties the field, so
    // a new code can be typed straight away.
    EXPECT_EQ(screen->step().kind, Kind::code);
    EXPECT_TRUE(screen->shown().error.has_value());
    EXPECT_TRUE(screen->shown().code.isEmpty());

    screen->go(TwoFactorSetupStep::scan(*screen->step().enrolment));
    EXPECT_EQ(screen->shown().error, std::nullopt) << "the error belonged to the code step";
}

TEST_F(TwoFactorSetupScreenTest, IssuedCodesAreShownAndNoCodesEndTheSetup) {
    const QStringList codes{QStringLiteral("k3x9-77qa"), QStringLiteral("a1b2-c3d4")};
    QJsonObject issued{{"factor", QJsonObject{{"createdAt", "2027-05-01T09:30:00Z"},
                                              {"id", "f-9"},
                                              {"kind", "totp"},
                                              {"label", "Authenticator app"}}},
                       {"recoveryCodes", QJsonObject{{"codes", QJsonArray::fromStringList(codes)},
                                                     {"generatedAt", "2027-05-01T09:30:00Z"}}}};
    // A copy taken before the removal, so both answers hold the same factor and differ only in the
    // recovery codes.
    QJsonObject none = issued;
    none.remove(QStringLiteral("recoveryCodes"));
    // Answers are used up in order: the first confirmation issues codes and leads to the recovery
    // step, the second issues none and ends the setup.
    server.sequence("POST", kTotpConfirm, {dataResponse(201, issued), dataResponse(201, none)});
    server.on("GET", kMfa,
              dataResponse(200, {{"enabled", true},
                                 {"factors", QJsonArray()},
                                 {"recoveryCodesRemaining", 10},
                                 {"required", false}}));
    // Built by hand, so the test enters the code step without starting an enrolment first.
    const TotpEnrolment enrolment{QStringLiteral("en-1"), kSecret, QString()};
    screen->go(TwoFactorSetupStep::code(enrolment));
    screen->setCode(QStringLiteral("482913"));
    screen->confirm();
    ASSERT_TRUE(idle());
    ASSERT_EQ(screen->step().kind, Kind::recovery);
    EXPECT_EQ(screen->step().codes, codes);
    EXPECT_FALSE(screen->shown().dismissible) << "the codes leave only through their own button";

    // The spy has to exist before the second confirmation, or an early signal would go unrecorded.
    QSignalSpy finished(screen, &TwoFactorSetupScreen::finished);
    screen->go(TwoFactorSetupStep::code(enrolment));
    screen->setCode(QStringLiteral("482913"));
    screen->confirm();
    // The count is read first because wait() only notices signals emitted after it begins; one
    // that had already come would cost ten seconds and then fail.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
}

// The sheet can close while its enrolment starts: the answer reaches nothing.
TEST_F(TwoFactorSetupScreenTest, AStartOutlivesItsScreen) {
    server.hold("POST", kTotp);
    screen->startAuthenticator();
    // Waiting for the request to arrive makes sure the screen is deleted with a start under way,
    // not before it was sent.
    ASSERT_TRUE(waitUntil(&server, &test::LocalHTTPServer::requestReceived,
                          [this] { return !server.requests("POST", kTotp).isEmpty(); }));
    delete screen;
    // Without this the fixture's destructor would delete the screen a second time.
    screen = nullptr;
    server.release("POST", kTotp);
    QCoreApplication::processEvents();
}

} // namespace
