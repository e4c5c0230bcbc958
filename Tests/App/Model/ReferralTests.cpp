/*
 * Covers the referral texts and the model's referral actions. The text tests call pure formatting
 * functions. The action tests script the service's answers and check what a claim or a load leaves
 * in the model when a request succeeds, fails or is answered after sign-out. Those late answers
 * are staged by holding a response, waiting until its request has arrived, resetting the session
 * and only then releasing it.
 */
#include "ModelFixture.h"

#include "AccountService.h"
#include "AwaitTask.h"

#include "Model/ReferralCopy.h"

#include "Problems/APIProblem.h"

#include <QSignalSpy>

#include <clocale>
#include <string>

namespace corvane::test {
namespace {

// The cast comes before the shift so that products stay 64-bit: 2 * gib is 2^31, one more than a
// 32-bit int can hold.
constexpr qint64 gib = qint64(1) << 30;

// Only the pending count varies, which lets a test tell which of several answers the model holds.
QJsonObject referralBody(qint64 pending) {
    return {{"balanceBytes", gib},    {"canClaim", true},        {"cap", 10},
            {"capped", false},        {"code", "ADA1"},          {"converted", 2},
            {"earnedBytes", 2 * gib}, {"enabled", true},         {"freeMonthsEarned", 0},
            {"invited", 3},           {"invites", QJsonArray{}}, {"link", "https://corvane.example/r/ADA1"},
            {"pending", pending},     {"rewardBytes", gib}};
}

TEST(ReferralCopyTexts, AmountsAreWholeMebibytesBelowOneGibibyteAndOneDecimalAbove) {
    // Below one gibibyte the amount is cut, not rounded: gib - 1 gives 1023MB and a single byte
    // 0MB. Zero alone is written in GB. Whole gibibytes drop the decimal, but 1.04 isn't whole and
    // keeps it as 1.0GB.
    const QList<std::pair<qint64, QString>> cases = {
        {0, QStringLiteral("0GB")},
        {1, QStringLiteral("0MB")},
        {524'288'000, QStringLiteral("500MB")},
        {gib - 1, QStringLiteral("1023MB")},
        {gib, QStringLiteral("1GB")},
        {gib + gib / 2, QStringLiteral("1.5GB")},
        {qint64(1.04 * double(gib)), QStringLiteral("1.0GB")},
        {2 * gib, QStringLiteral("2GB")},
        {gib + gib / 4, QStringLiteral("1.2GB")}, // a tie goes to the even digit, as printf has it
    };
    // A decimal comma both where Qt and where the C library look for it.
    const QLocale previous;
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string previousNumeric = std::setlocale(LC_NUMERIC, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "scripts/setup makes this locale";
    // The expected texts keep their decimal point, so 1.5GB must not become 1,5GB under German
    // settings.
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(ReferralCopy::amount(bytes), text) << bytes;
    // Both locales belong to the whole process, and tests that run later would inherit them.
    std::setlocale(LC_NUMERIC, previousNumeric.c_str());
    QLocale::setDefault(previous);
}

TEST(ReferralCopyTexts, ProgressStatusAndNotices) {
    Referral referral;
    referral.earnedBytes = 2 * gib;
    EXPECT_EQ(ReferralCopy::progress(referral), QStringLiteral("2GB earned"));
    // The second part appears only once something is pending; with none, the text ends after the
    // earned amount.
    referral.pending = 3;
    EXPECT_EQ(ReferralCopy::progress(referral), QStringLiteral("2GB earned \u00B7 3 pending"));
    referral.cap = 10;
    EXPECT_EQ(ReferralCopy::capNotice(referral, QStringLiteral("1GB")),
              QStringLiteral(
                  "You've earned the most you can for now: 10 rewards in 30 days. Friends who join still "
                  "get their 1GB."));

    ReferralInvite invite;
    invite.status = ReferralInvite::Status::capped;
    // The amount is set before the capped check to show that only a granted invite displays it.
    invite.bytes = gib;
    EXPECT_EQ(ReferralCopy::status(invite), QStringLiteral("Limit reached"));
    invite.status = ReferralInvite::Status::granted;
    EXPECT_EQ(ReferralCopy::status(invite), QStringLiteral("+1GB"));
    invite.status = ReferralInvite::Status::pending;
    EXPECT_EQ(ReferralCopy::status(invite), QStringLiteral("Pending"));

    EXPECT_EQ(ReferralCopy::headline(QStringLiteral("1GB")), QStringLiteral("Give 1GB, get 1GB"));
    EXPECT_EQ(
        ReferralCopy::shareMessage(QStringLiteral("1GB"),
                                   QUrl(QStringLiteral("https://corvane.example/r/A"))),
        QStringLiteral(
            "Join CorvaneVPN with my link and we both get 1GB extra data: https://corvane.example/r/A"));
    // The second step. For an index out of range value() gives an empty string, so a shorter list
    // fails the comparison instead of stopping the program.
    EXPECT_EQ(ReferralCopy::steps(QStringLiteral("1GB")).value(1),
              QStringLiteral("Your friend signs up with your link and gets 1GB extra."));
}

class ReferralActions : public ModelTest {
protected:
    // Returns once the server has such a request. The list is checked before each wait, so one
    // that has already arrived isn't waited for, and the loop goes on when the signal came from a
    // different request. Waiting runs the event loop, which lets the model's tasks proceed.
    void waitForRequest(const QByteArray& method, const QString& path) {
        QSignalSpy received(&server, &LocalHTTPServer::requestReceived);
        while (server.requests(method, path).isEmpty())
            ASSERT_TRUE(received.wait(5000)) << path.toStdString();
    }
};

// The reward is granted once the POST succeeds, so failed reloads neither turn the claim into an
// error nor set the failure flag, unlike a failed loadReferral. The second half replaces the two
// failing answers and shows that working reloads do update the model.
TEST_F(ReferralActions, AGrantedClaimReturnsTheRewardEvenWhenTheReloadsFail) {
    server.on("POST", QStringLiteral("/v1/me/referral/claim"), data(200, QJsonObject{{"rewardBytes", gib}}));
    server.on("GET", QStringLiteral("/v1/me/access"), ScriptedResponse::problem(500, "teapot"));
    server.on("GET", QStringLiteral("/v1/me/referral"), ScriptedResponse::problem(500, "teapot"));
    model->setAccess(paidAccess());
    EXPECT_EQ(await(model->claimReferral(QStringLiteral("ADA1"))), gib);
    EXPECT_EQ(model->access(), paidAccess());
    EXPECT_FALSE(model->referralFailed());

    server.on("GET", QStringLiteral("/v1/me/access"),
              ScriptedResponse::json(200, facadetest::accessDocument()));
    server.on("GET", QStringLiteral("/v1/me/referral"), data(200, referralBody(1)));
    await(model->claimReferral(QStringLiteral("ADA1")));
    EXPECT_EQ(model->access()->planName, QStringLiteral("Plus"));
    ASSERT_TRUE(model->referral());
    EXPECT_EQ(model->referral()->pending, 1);
}

TEST_F(ReferralActions, ARefusedClaimPassesTheServicesErrorAndChangesNothing) {
    server.on("POST", QStringLiteral("/v1/me/referral/claim"),
              ScriptedResponse::problem(409, "already_claimed"));
    EXPECT_THROW(await(model->claimReferral(QStringLiteral("ADA1"))), APIProblem);
    // The reloads follow only a granted claim, so a refused one must not ask for the access.
    EXPECT_TRUE(server.requests("GET", QStringLiteral("/v1/me/access")).isEmpty());
}

TEST_F(ReferralActions, AFailedLoadKeepsTheLastStateAndTheNextSuccessClearsTheFlag) {
    // Answered in this order, one per load. The pending counts 2 and 0 show whether the model
    // still holds the first answer or has taken the third.
    server.sequence(
        "GET", QStringLiteral("/v1/me/referral"),
        {data(200, referralBody(2)), ScriptedResponse::problem(500, "teapot"), data(200, referralBody(0))});
    await(model->loadReferral());
    EXPECT_EQ(model->referral()->pending, 2);
    await(model->loadReferral());
    EXPECT_TRUE(model->referralFailed());
    EXPECT_EQ(model->referral()->pending, 2);
    await(model->loadReferral());
    EXPECT_FALSE(model->referralFailed());
    EXPECT_EQ(model->referral()->pending, 0);
}

// Answers of the account that signed out reach nothing of the next one.
TEST_F(ReferralActions, AnswersThatArriveAfterSignOutLandNowhere) {
    const QString referral = QStringLiteral("/v1/me/referral");
    const QString access = QStringLiteral("/v1/me/access");
    server.on("GET", referral, data(200, referralBody(2)));
    server.hold("GET", referral);
    QCoro::Task<> loading = model->loadReferral();
    // The request must be on its way before the reset; otherwise the test wouldn't show an answer
    // crossing the sign-out.
    waitForRequest("GET", referral);
    await(model->resetSession());
    server.release("GET", referral);
    await(std::move(loading));
    EXPECT_EQ(model->referral(), std::nullopt);

    // The same crossing with a failure as the late answer.
    server.on("GET", referral, ScriptedResponse::problem(500, "teapot"));
    server.hold("GET", referral);
    QCoro::Task<> failing = model->loadReferral();
    waitForRequest("GET", referral);
    await(model->resetSession());
    server.release("GET", referral);
    await(std::move(failing));
    EXPECT_FALSE(model->referralFailed()) << "the old account's failure is not the new one's";

    server.on("POST", QStringLiteral("/v1/me/referral/claim"), data(200, QJsonObject{{"rewardBytes", gib}}));
    server.on("GET", access, ScriptedResponse::json(200, facadetest::accessDocument()));
    server.on("GET", referral, data(200, referralBody(1)));
    // Only the access reload is held, so the claim itself has been granted by the time the session
    // is reset.
    server.hold("GET", access);
    QCoro::Task<qint64> claiming = model->claimReferral(QStringLiteral("ADA1"));
    waitForRequest("GET", access);
    await(model->resetSession());
    server.release("GET", access);
    // The caller still learns of its reward, but neither reload may fill the signed-out model,
    // although the service has good answers for both.
    EXPECT_EQ(await(std::move(claiming)), gib);
    EXPECT_EQ(model->access(), std::nullopt);
    EXPECT_EQ(model->referral(), std::nullopt);
}

} // namespace
} // namespace corvane::test
