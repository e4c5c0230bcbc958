// The development service's account maintenance through the real facade: the referral claim, the
// phone number, the web hand-off and deleting the account.

#include "DevServiceFixture.h"

#include "Problems/APIProblem.h"

namespace corvane {
namespace {

using test::DevService;
using test::rawRequest;

// Claims a code only after checking the refusals, because a claimed account answers 409 as well:
// one's own code tried after the claim would pass for the wrong reason.
TEST_F(DevService, AReferralCodeOfSomeoneElseIsClaimedOnce) {
    signIn();
    const Referral own = test::await(api->getReferral());
    // The counts and the list tell the same friends.
    const auto pending =
        std::count_if(own.invites.cbegin(), own.invites.cend(), [](const ReferralInvite& invite) {
            return invite.status == ReferralInvite::Status::pending;
        });
    EXPECT_EQ(pending, own.pending);
    EXPECT_EQ(own.invites.size(), own.invited);
    struct Case {
        const char* what;
        QString code;
        int status;
    };
    const Case refused[] = {
        {"not a code", QStringLiteral("hello"), 400},
        {"one's own code", own.code, 409},
    };
    for (const Case& c : refused)
        EXPECT_EQ(test::errorOf<APIProblem>(api->claimReferral(c.code)).status, c.status) << c.what;
    // Lower case letters and the spaces around the code must not stop the claim.
    EXPECT_GT(test::await(api->claimReferral(QStringLiteral(" kemi-4321 "))), 0);
    EXPECT_EQ(test::errorOf<APIProblem>(api->claimReferral(QStringLiteral("TUNDE-1234"))).status, 409)
        << "only once";
}

TEST_F(DevService, APhoneNumberIsSetOnlyWithThePrintedCode) {
    signIn();
    const QString number = QStringLiteral("+2348012345678");
    EXPECT_EQ(
        test::errorOf<APIProblem>(api->sendPhoneCode(QStringLiteral("0801234"), PhoneChannel::sms)).status,
        400);
    test::await(api->sendPhoneCode(number, PhoneChannel::whatsapp));
    const QString code = service.printed("phone code for " + number.toLatin1() + ": ");
    ASSERT_EQ(code.size(), 6);
    // Should the real code be 000000, 111111 is sent instead, so the wrong code never equals the
    // right one.
    const QString wrong =
        code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    // The wrong try comes first to show that it leaves the printed code usable on the next line.
    EXPECT_EQ(test::errorOf<APIProblem>(api->confirmPhone(number, wrong)).status, 400);
    EXPECT_EQ(test::await(api->confirmPhone(number, code)).phoneE164, number);
}

TEST_F(DevService, ADeletedAccountEndsItsSessionsAndTheNextSignInStartsAfresh) {
    signIn();
    EXPECT_FALSE(test::await(api->startWebHandoff()).isEmpty());
    // Taken before the deletion, while the facade holds a session. The raw request then sends this
    // old token itself, so the facade can't renew it and hide the 401.
    const QString access = accessToken();
    test::await(api->deleteMe());
    EXPECT_EQ(rawRequest(service.baseURL(), "GET", QStringLiteral("/me"), access).status, 401);

    signIn();
    // The seeded account has devices, a plan and an address, so empty answers under the same email
    // mean a new account.
    EXPECT_TRUE(test::await(api->listDevices()).devices.isEmpty());
    EXPECT_FALSE(test::await(api->getSubscription()).has_value());
    EXPECT_TRUE(test::await(api->listDedicatedIps()).isEmpty());
}

} // namespace
} // namespace corvane
