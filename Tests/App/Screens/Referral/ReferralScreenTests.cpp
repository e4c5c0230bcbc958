// The invite page's screen against the application model over a local service: loading and its
// failure, copying, the invitations listed, sharing and claiming a friend's code.

#include "../../Model/AccountService.h"
#include "../../Model/ModelFixture.h"

#include "Screens/Referral/ReferralScreen.h"

#include "AwaitTask.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QUrlQuery>

#include <chrono>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;
using Copied = ReferralDecisions::Copied;

// Runs the invite page's screen with a real model whose requests go to a scripted local server.
// Model changes reach the screen through the event loop, so tests call settle() after
// setReferral() before they read anything. Loads and claims are awaited through the screen's
// change signals, and the server's record shows how many requests were really sent. The
// confirmation of a copy runs on the fixture's manual clock, so those seconds pass only when a
// test advances it. The constant is 2^30 bytes, shown as 1GB.
constexpr qint64 gib = qint64(1) << 30;
const QString kReferral = QStringLiteral("/v1/me/referral");
const QString kClaim = QStringLiteral("/v1/me/referral/claim");

// The service's answer for a person who may still claim a code and has an empty invitation list;
// the loading test checks the code, reward and claim form against it.
QJsonObject referralBody() {
    return {{"balanceBytes", gib},    {"canClaim", true},        {"cap", 10},
            {"capped", false},        {"code", "ADA1"},          {"converted", 2},
            {"earnedBytes", 2 * gib}, {"enabled", true},         {"freeMonthsEarned", 0},
            {"invited", 3},           {"invites", QJsonArray{}}, {"link", "https://corvane.example/r/ADA1"},
            {"pending", 1},           {"rewardBytes", gib}};
}

// The same code, link and reward set straight into the model, for tests that need no load.
// Invitation ids count from "0", so an id is also the index.
Referral referralWith(int invites) {
    Referral r;
    r.enabled = true;
    r.code = QStringLiteral("ADA1");
    r.link = QUrl(QStringLiteral("https://corvane.example/r/ADA1"));
    r.rewardBytes = gib;
    for (int i = 0; i < invites; ++i)
        r.invites.append({QString::number(i), QStringLiteral("Friend %1").arg(i),
                          ReferralInvite::Status::granted, gib,
                          QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC)});
    return r;
}

// Adds the screen to the model, server and clock that the base fixture provides.
class ReferralScreenTest : public ModelTest {
protected:
    ReferralScreenTest() { screen = std::make_unique<ReferralScreen>(*model, clock); }
    // The screen holds on to the model and the clock, so it goes first, while the base fixture
    // still has both.
    ~ReferralScreenTest() override { screen.reset(); }

    static void settle() {
        // Handling one event can post another, so a single pass might leave a change half
        // delivered.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Until `condition` holds, woken by the screen's changes; false after the time-out.
    template <typename Signal> bool waitFor(Signal signal, const std::function<bool()>& condition) {
        QSignalSpy changed(screen.get(), signal);
        // At most 100 waits of 100 ms, about ten seconds. The condition is checked before each
        // wait, so one that already holds returns at once, and a signal missed between two waits
        // costs no more than 100 ms.
        for (int turns = 0; turns < 100 && !condition(); ++turns)
            changed.wait(100);
        return condition();
    }

    std::unique_ptr<ReferralScreen> screen;
};

TEST_F(ReferralScreenTest, LoadsOnceWhenShownAndAFailedLoadIsTriedAgain) {
    // The answers are used in order: the first load fails, the retry succeeds.
    server.sequence("GET", kReferral, {ScriptedResponse::problem(500, "teapot"), data(200, referralBody())});
    // Loading is reported before the page has appeared, so a page that has asked for nothing yet
    // doesn't look like a failed one.
    EXPECT_TRUE(screen->loading());
    EXPECT_FALSE(screen->referral().has_value());
    screen->appear();
    screen->appear();
    ASSERT_TRUE(waitFor(&ReferralScreen::loadingChanged, [&] { return !screen->loading(); }));
    EXPECT_FALSE(screen->referral().has_value());
    // Two calls to appear() led to one request, and the failure caused no retry by itself.
    EXPECT_EQ(server.requests("GET", kReferral).size(), 1);

    screen->retry();
    EXPECT_TRUE(screen->loading()) << "at once, until the answer";
    ASSERT_TRUE(waitFor(&ReferralScreen::loadingChanged, [&] { return !screen->loading(); }));
    settle();
    ASSERT_TRUE(screen->referral().has_value());
    EXPECT_EQ(screen->referral()->code, QStringLiteral("ADA1"));
    EXPECT_EQ(screen->reward(), QStringLiteral("1GB"));
    EXPECT_EQ(screen->subtitle(), QStringLiteral("Give 1GB, get 1GB"));
    EXPECT_TRUE(screen->showsClaim());
    EXPECT_TRUE(screen->invites().isEmpty());

    // Switched off, the page has no headline.
    Referral off = *screen->referral();
    // Only the enabled flag changes; code and reward stay, so the empty subtitle is due to the
    // flag alone.
    off.enabled = false;
    model->setReferral(off);
    settle();
    EXPECT_TRUE(screen->subtitle().isEmpty());
}

// The confirmation shows for two seconds after the latest press; the clipboard gets what was copied.
TEST_F(ReferralScreenTest, ACopyIsConfirmedForTwoSecondsAfterTheLatestPress) {
    model->setReferral(referralWith(0));
    settle();
    QSignalSpy clipboard(screen.get(), &ReferralScreen::clipboardRequested);
    screen->copy(Copied::code);
    EXPECT_EQ(screen->copied(), Copied::code);
    clock.advance(1s);
    screen->copy(Copied::link);
    EXPECT_EQ(screen->copied(), Copied::link);
    // Two seconds after the code was copied but only one after the link. Had the first press's
    // timer survived the second, the confirmation would vanish here; it goes a second later, at
    // three.
    clock.advance(1s);
    EXPECT_EQ(screen->copied(), Copied::link);
    clock.advance(1s);
    EXPECT_FALSE(screen->copied().has_value());
    // Both copies reached the clipboard in the order pressed, the code first and then the whole
    // link with its scheme.
    ASSERT_EQ(clipboard.count(), 2);
    EXPECT_EQ(clipboard.at(0).at(0).toString(), QStringLiteral("ADA1"));
    EXPECT_EQ(clipboard.at(1).at(0).toString(), QStringLiteral("https://corvane.example/r/ADA1"));

    QSignalSpy link(screen.get(), &ReferralScreen::linkRequested);
    screen->share();
    ASSERT_EQ(link.count(), 1);
    const QUrl mail = link.at(0).at(0).toUrl();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    // The link is percent-encoded inside the mail's address, so the body is fully decoded before
    // its end is compared.
    EXPECT_TRUE(QUrlQuery(mail)
                    .queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)
                    .endsWith(QStringLiteral("https://corvane.example/r/ADA1")));
}

TEST_F(ReferralScreenTest, FiveInvitationsShowUntilEveryOneIsAskedFor) {
    model->setReferral(referralWith(7));
    settle();
    ASSERT_EQ(screen->invites().size(), 5);
    EXPECT_EQ(screen->invites().first().id, QStringLiteral("0"));
    // Created after the model was filled, so the counts below start with the first toggle.
    QSignalSpy invites(screen.get(), &ReferralScreen::invitesChanged);
    screen->toggleShowingAll();
    EXPECT_TRUE(screen->showingAll());
    EXPECT_EQ(screen->invites().size(), 7);
    EXPECT_EQ(invites.count(), 1);

    // A change to an invitation not listed announces nothing; one listed does.
    screen->toggleShowingAll();
    Referral r = referralWith(7);
    // Index 6 is the seventh invitation, hidden while five show. The count of 2 comes from the two
    // toggles; this change adds nothing to it.
    r.invites[6].status = ReferralInvite::Status::pending;
    model->setReferral(r);
    settle();
    EXPECT_EQ(invites.count(), 2);
    // Index 1 is among the five shown, so this change brings the third signal.
    r.invites[1].status = ReferralInvite::Status::pending;
    model->setReferral(r);
    settle();
    EXPECT_EQ(invites.count(), 3);
    EXPECT_EQ(screen->invites().at(1).status, ReferralInvite::Status::pending);
}

// A claim is one at a time; the service's refusal is said in its words or the fixed sentence, and
// a granted claim says what was added and lets the typed code go.
TEST_F(ReferralScreenTest, AClaimSaysHowItWent) {
    model->setReferral(referralWith(0));
    settle();
    // Only spaces and tabs: the claim doesn't start, so the screen never becomes busy.
    screen->claim(QStringLiteral(" \t"));
    EXPECT_FALSE(screen->claimBusy());

    struct Case {
        const char* name;
        ScriptedResponse answer;
        // The text to show and whether it is a failure: true for the two refusals, false for the
        // granted claim.
        ReferralScreen::ClaimResult result;
        // How often claimed() is expected. Only a granted claim emits it, so a typed code survives
        // a refusal.
        int claimed;
    };
    const QList<Case> cases{
        {"refused",
         ScriptedResponse{409,
                          {{"Content-Type", "application/problem+json"}},
                          R"({"type":"already_claimed","title":"Code already used","status":409})",
                          {}},
         {QStringLiteral("Code already used"), true},
         0},
        {"broken",
         ScriptedResponse::problem(500, "internal"),
         {QStringLiteral("That didn't go through. Check your connection and try again."), true},
         0},
        {"granted",
         data(200, QJsonObject{{"rewardBytes", gib}}),
         {QStringLiteral("1GB added to your data."), false},
         1},
    };
    // Standing answers for the account's access and referral, should the model ask for them during
    // a claim; the test itself counts only the POST requests.
    server.on("GET", QStringLiteral("/v1/me/access"),
              ScriptedResponse::json(200, facadetest::accessDocument()));
    server.on("GET", kReferral, data(200, referralBody()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", kClaim, c.answer);
        // The server keeps the requests of earlier cases, so each case compares with the number it
        // started from.
        const qsizetype sent = server.requests("POST", kClaim).size();
        QSignalSpy claimed(screen.get(), &ReferralScreen::claimed);
        screen->claim(QStringLiteral(" ada1 "));
        EXPECT_TRUE(screen->claimBusy());
        // From the second case on, the screen still holds the previous case's outcome when the
        // claim starts, so this line shows that it is cleared.
        EXPECT_FALSE(screen->claimResult().has_value()) << "the last outcome goes with a new claim";
        // Made while the first claim is running, this one must be dropped; the check for sent + 1
        // below would fail if it went out.
        screen->claim(QStringLiteral("ADA1"));
        ASSERT_TRUE(waitFor(&ReferralScreen::claimBusyChanged, [&] { return !screen->claimBusy(); }));
        EXPECT_EQ(screen->claimResult(), c.result);
        EXPECT_EQ(claimed.count(), c.claimed);
        ASSERT_EQ(server.requests("POST", kClaim).size(), sent + 1);
        // The typed " ada1 " arrives as "ADA1", so the code is trimmed and upper-cased before it
        // is sent.
        EXPECT_EQ(server.requests("POST", kClaim).last().json().object().value("code").toString(),
                  QStringLiteral("ADA1"));
    }
}

} // namespace
} // namespace corvane::test
