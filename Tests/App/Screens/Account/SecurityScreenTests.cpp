// What the security page shows, and its actions with their failures, without widgets.

#include "AccountScreenFixture.h"

#include "Screens/Account/SecurityScreen.h"

#include <QJsonArray>
#include <QLocale>

#include <chrono>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;
using Kind = MfaFactor::Kind;
namespace T = SecurityPageText;

class SecurityScreenTest : public AccountScreenTest {
protected:
    // The locale is set first because the tests compare dates written the American way, such as
    // "Apr 9, 2026". The factors, sessions and screen are members and already exist here, so the
    // screen sees the overview and the sessions as changes and needs the turn at the end.
    SecurityScreenTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        model->setMfa(MfaOverview{true, {key, app}, 2});
        model->setSessions({SignedInSession{"s0", "This computer", true, true, clock.now()}, other});
        settle();
    }
    // The default locale is shared by the whole process and must not leak into later tests.
    ~SecurityScreenTest() override { QLocale::setDefault(QLocale::c()); }

    // Waits for the action under way to end.
    bool idle(const SecurityScreen& screen) {
        return eventually([&] { return !screen.isBusy(); });
    }

    const MfaFactor key{"f1", Kind::passkey, "", QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC)};
    const MfaFactor app{"f2", Kind::totp, "Phone", QDateTime(QDate(2026, 4, 9), QTime(9, 0), Qt::UTC)};
    // The time is fixed once, three hours before the test clock's start, so its age grows when a
    // test advances the clock.
    const SignedInSession other{"s1", "Firefox on Linux", false, false, clock.now().addSecs(-3 * 3600)};
    // Declared after the factors and sessions, and so destroyed before them.
    SecurityScreen screen{*model, clock};
};

TEST_F(SecurityScreenTest, ShowsTheFactorsCodesAndSessionsAndAnnouncesOnlyWhatChanged) {
    EXPECT_EQ(screen.twoFactor().control, T::TwoFactorControl::onPill);
    ASSERT_EQ(screen.factors().size(), 2);
    EXPECT_EQ(screen.factors()[0].name, "Passkey");
    EXPECT_EQ(screen.factors()[1].added, "Added Apr 9, 2026");
    EXPECT_EQ(screen.recovery(), (RecoveryCodesShown{"2 of 10", true}));
    ASSERT_EQ(screen.sessions().size(), 2);
    EXPECT_EQ(screen.sessions()[0].detail, "This computer");
    EXPECT_EQ(screen.sessions()[1].detail, "Active 3 hours ago");
    EXPECT_TRUE(screen.offersSignOutOthers());
    EXPECT_EQ(screen.removalMessage(), "You can still confirm it's you with your other ways.");

    // An hour on, only the other session's time moves.
    QSignalSpy factors(&screen, &SecurityScreen::factorsChanged);
    QSignalSpy recovery(&screen, &SecurityScreen::recoveryChanged);
    QSignalSpy sessions(&screen, &SecurityScreen::sessionsChanged);
    // The other session goes from three to four hours, which changes its text. The factors show
    // the day they were added and the codes a number, so neither has anything to announce.
    clock.advance(1h);
    settle();
    EXPECT_EQ(screen.sessions()[1].detail, "Active 4 hours ago");
    EXPECT_EQ(sessions.count(), 1);
    // Counts cannot be negative, so a sum of zero means that both are zero.
    EXPECT_EQ(factors.count() + recovery.count(), 0);

    // Signed out of two-factor: no factors, a set-up button, nothing else announced.
    model->setMfa(MfaOverview{false, {}, 0});
    settle();
    EXPECT_TRUE(screen.factors().isEmpty());
    EXPECT_EQ(screen.twoFactor().control, T::TwoFactorControl::setUpButton);
    // Still the single announcement from the clock's move: a change to two-factor must not
    // announce the sessions again.
    EXPECT_EQ(sessions.count(), 1);
}

// New codes behind a step-up: the screen asks for it, says nothing else, and issues the codes once
// the person confirmed it's them.
TEST_F(SecurityScreenTest, NewCodesBehindAStepUpAreIssuedOnResume) {
    // The first request is refused for the step-up and the second, sent by resume(), brings the
    // codes.
    server.sequence("POST", QStringLiteral("/v1/me/mfa/recovery-codes"),
                    {ScriptedResponse::problem(403, "step_up_required", QStringLiteral("Confirm it's you")),
                     data(201, QJsonObject{{"codes", QJsonArray{"k3x9-77qa", "a1b2-c3d4"}},
                                           {"generatedAt", "2026-05-01T08:00:00Z"}})});
    QSignalSpy stepUp(&screen, &SecurityScreen::stepUpRequested);
    QSignalSpy issued(&screen, &SecurityScreen::codesIssued);
    screen.getNewCodes();
    EXPECT_TRUE(screen.isBusy());
    // Pressed before the loop has turned, so the first request cannot have ended yet. The press
    // must be dropped, not queued.
    screen.getNewCodes();
    ASSERT_TRUE(idle(screen));
    EXPECT_EQ(stepUp.count(), 1);
    EXPECT_FALSE(screen.message().has_value());
    EXPECT_EQ(issued.count(), 0);
    EXPECT_EQ(count("POST", "/v1/me/mfa/recovery-codes"), 1) << "a second press while busy sent nothing";

    screen.resume();
    // The codes reach the page only as the signal's argument, so the test waits for the signal and
    // reads them from it.
    ASSERT_TRUE(eventually([&] { return issued.count() == 1; }));
    EXPECT_EQ(issued.first().first().toStringList(), (QStringList{"k3x9-77qa", "a1b2-c3d4"}));
    ASSERT_TRUE(idle(screen));
    EXPECT_FALSE(screen.message().has_value()) << "the codes are the result";
    // The first resume() used up the waiting action. The two requests counted are the refused one
    // and its repeat; a third would mean that new codes were issued unasked.
    screen.resume();
    settle();
    EXPECT_EQ(count("POST", "/v1/me/mfa/recovery-codes"), 2) << "nothing waits any more";
}

TEST_F(SecurityScreenTest, EachActionEndsInItsSentence) {
    const QString fallback = "That didn't work. Check your connection and try again.";
    // Each row names its request as well as its sentence, so that the loop can count it. The
    // refused removal has a sentence of its own for 409, while the 500 gets the general one. The
    // last row answers with a step-up, which for signing out everywhere else is shown as a plain
    // failure and not passed on as a question, unlike for new codes.
    const struct {
        const char* name;
        const char* method;
        const char* path;
        ScriptedResponse answer;
        std::function<void(SecurityScreen&)> act;
        ActionMessage message;
    } cases[] = {
        {"a removal the team refuses",
         "DELETE",
         "/v1/me/mfa/f2",
         ScriptedResponse::problem(409, "conflict"),
         [this](SecurityScreen& s) { s.removeFactor(app); },
         {"Team owners and admins need two-factor sign-in, so they keep at least one way.", true}},
        {"a session the service fails",
         "DELETE",
         "/v1/me/sessions/s1",
         ScriptedResponse::problem(500, "internal"),
         [this](SecurityScreen& s) { s.signOut(other); },
         {fallback, true}},
        {"a session signed out",
         "DELETE",
         "/v1/me/sessions/s1",
         noContent,
         [this](SecurityScreen& s) { s.signOut(other); },
         {"Signed out.", false}},
        {"everywhere else",
         "DELETE",
         "/v1/me/sessions",
         noContent,
         [](SecurityScreen& s) { s.signOutOthers(); },
         {"Signed out everywhere else.", false}},
        {"a session step-up that cannot be repeated",
         "DELETE",
         "/v1/me/sessions",
         ScriptedResponse::problem(403, "step_up_required"),
         [](SecurityScreen& s) { s.signOutOthers(); },
         {fallback, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on(c.method, QString::fromLatin1(c.path), c.answer);
        QSignalSpy stepUp(&screen, &SecurityScreen::stepUpRequested);
        // Rows repeat the same paths and the server keeps its tally through the test, so each row
        // compares with the count just before its own action.
        const qsizetype before = count(c.method, c.path);
        c.act(screen);
        EXPECT_FALSE(screen.message().has_value()) << "the last sentence goes when an action starts";
        ASSERT_TRUE(idle(screen));
        // This is what proves that the action sent its request, since idle() is also true for an
        // action that never began.
        EXPECT_EQ(count(c.method, c.path), before + 1);
        EXPECT_EQ(screen.message(), c.message);
        EXPECT_EQ(stepUp.count(), 0);
    }
}

// Another way is added only after the person confirmed it's them.
TEST_F(SecurityScreenTest, AnotherWayOpensTheEnrolmentAfterTheStepUp) {
    QSignalSpy stepUp(&screen, &SecurityScreen::stepUpRequested);
    QSignalSpy setup(&screen, &SecurityScreen::setupRequested);
    screen.addAnotherWay();
    // The signal is counted without a turn of the loop, so the screen asks for the step-up up
    // front instead of waiting for the service to refuse.
    EXPECT_EQ(stepUp.count(), 1);
    EXPECT_EQ(setup.count(), 0);
    screen.resume();
    EXPECT_EQ(setup.count(), 1);
    // The wish to add a way is used up by the first resume(); a second must not open the enrolment
    // again.
    screen.resume();
    EXPECT_EQ(setup.count(), 1);
}

} // namespace
} // namespace corvane::test
