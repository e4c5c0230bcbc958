// Browser sign-in: the callback through the application's scheme, how a session ends, and Google
// sign-in's reading of the callback against the local service.

#include "SignInService.h"

#include "SignIn/GoogleSignIn.h"
#include "SignIn/SocialSignInFailure.h"
#include "SignIn/WebAuthenticator.h"
#include "SignIn/WebAuthenticatorFailure.h"

#include "Problems/APIProblem.h"
#include "WebAuthentication/SchemeCallbacks.h"
#include "WebAuthentication/UrlOpener.h"
#include "WebAuthentication/WebAuthenticationSession.h"

#include "AwaitTask.h"
#include "LogCapture.h"

#include <QSignalSpy>
#include <QTimer>

using namespace corvane;
using namespace corvane::signintest;
using Kind = WebAuthenticatorFailure::Kind;

namespace {

const QString kGoogleStart = QStringLiteral("/v1/auth/oauth/google");
const QString kLog = QStringLiteral("com.hollin.corvanevpn.sign-in");

// The person's browser: records what it was asked to open and, when told to, comes back through
// the desktop with an address, as the service's page would send it.
class FakeBrowser final : public platform::UrlOpener {
public:
    explicit FakeBrowser(platform::SchemeCallbacks& callbacks) : m_callbacks(callbacks) {}

    // The address is recorded before the refusal check, so an open that fails still shows up in
    // `opened`.
    bool open(const QUrl& url) override {
        opened.append(url);
        if (!opens)
            return false;
        if (comesBackWith) {
            const QUrl callback = *comesBackWith;
            platform::SchemeCallbacks* callbacks = &m_callbacks;
            // The zero timer delivers from the event loop, after open() has returned, so the
            // callback never arrives inside the call that starts the browser. The lambda holds its
            // own copy of the address, so a test may change `comesBackWith` before the timer
            // fires. With the callbacks object as context, Qt drops the timer if that object is
            // destroyed first.
            QTimer::singleShot(0, callbacks, [callbacks, callback] { callbacks->deliver(callback); });
        }
        return true;
    }

    bool opens = true;
    std::optional<QUrl> comesBackWith;
    QList<QUrl> opened;

private:
    platform::SchemeCallbacks& m_callbacks;
};

struct WebAuthenticatorTest : SignInService {
    // Declared before the browser and the authenticator because both are built with a reference to
    // it; members are constructed in this order.
    platform::SchemeCallbacks callbacks;
    std::shared_ptr<FakeBrowser> browser = std::make_shared<FakeBrowser>(callbacks);
    WebAuthenticator* web = new WebAuthenticator(browser, callbacks, std::chrono::seconds(5));
    GoogleSignIn google{web};

    // The state given here is the one the callback has to repeat; a callback with any other state
    // makes the sign-in fail.
    void answerGoogleStart(const QString& state = QStringLiteral("st-1")) {
        answer(kGoogleStart,
               {{"authorizationUrl", "https://accounts.example/o/auth?client=c"}, {"state", state}});
    }
};

// The query is appended as it stands, so it brings its own question mark, and an empty string
// gives an address without a query.
QUrl callback(const char* query) {
    return QUrl(QStringLiteral("corvanevpn://auth/callback/google") + QString::fromLatin1(query));
}

} // namespace

TEST(WebAuthenticatorQuery, TheFirstItemOfANameDecides) {
    // Each name covers one rule. `code` appears twice and answers a, the first value. `bare`
    // appears first without a value and then as bare=x, and the later value is not consulted. In
    // `sp`, %20 is decoded while the plus is kept.
    const auto lookup = WebAuthenticator::queryLookup(
        QUrl(QStringLiteral("corvanevpn://auth/cb?code=a&code=b&empty=&bare&bare=x&sp=a%20b+c")));
    EXPECT_EQ(lookup(QStringLiteral("code")), QStringLiteral("a"));
    EXPECT_EQ(lookup(QStringLiteral("empty")), QString(""));
    EXPECT_TRUE(lookup(QStringLiteral("empty")).has_value());
    EXPECT_EQ(lookup(QStringLiteral("bare")), std::nullopt) << "an item without a value answers none";
    EXPECT_EQ(lookup(QStringLiteral("sp")), QStringLiteral("a b+c")) << "a plus is itself, not a space";
    // Names are matched by exact case.
    EXPECT_EQ(lookup(QStringLiteral("Code")), std::nullopt);
    EXPECT_EQ(
        WebAuthenticator::queryLookup(QUrl(QStringLiteral("corvanevpn://auth/cb")))(QStringLiteral("code")),
        std::nullopt);
    // An empty address still gives a lookup that can be called and that answers none.
    EXPECT_EQ(WebAuthenticator::queryLookup(QUrl())(QStringLiteral("code")), std::nullopt);
}

TEST(WebAuthenticatorCallback, TheCallbackIsTheApplicationsSchemeForThePath) {
    EXPECT_EQ(WebAuthenticator::callbackURL(QStringLiteral("/auth/callback/google")),
              QUrl(QStringLiteral("corvanevpn://auth/callback/google")));
    EXPECT_TRUE(WebAuthenticator::isAvailable()) << "the built-in dashboard is served over https";
}

TEST_F(WebAuthenticatorTest, GoogleSignInGivesTheCodeAndTheStateOfTheCallback) {
    answerGoogleStart();
    const struct {
        const char* query;
        // No value means that the sign-in has to fail with the Google failure. An empty code
        // (code=) is passed on, but a bare code without an equals sign counts as missing. An error
        // item beats a code that is present, and the state must be there and equal st-1. In
        // 4/0A+b%2Bc the plus stays and %2B is decoded, which gives 4/0A+b+c.
        std::optional<QString> code;
    } cases[] = {
        {"?code=g-code&state=st-1", QStringLiteral("g-code")},
        {"?code=4/0A+b%2Bc&state=st-1", QStringLiteral("4/0A+b+c")},
        {"?state=st-1&code=", QString("")},
        {"?code=first&code=second&state=st-1", QStringLiteral("first")},
        {"?code=g-code&state=st-1&error=access_denied", std::nullopt},
        {"?error=access_denied", std::nullopt},
        {"?state=st-1", std::nullopt},
        {"?code&state=st-1", std::nullopt},
        {"?code=g-code&state=st-2", std::nullopt},
        {"?code=g-code", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Every case runs a whole sign-in on the same authenticator, so a session left over from
        // one case would disturb the next.
        browser->comesBackWith = callback(c.query);
        if (c.code) {
            const auto [code, state] = test::await(google.signIn(api));
            EXPECT_EQ(code, *c.code) << c.query;
            EXPECT_EQ(state, QStringLiteral("st-1")) << c.query;
        } else {
            EXPECT_EQ(test::errorOf<SocialSignInFailure>(google.signIn(api)), SocialSignInFailure::google())
                << c.query;
        }
        // The session has to be gone after a failure as well as after a success.
        EXPECT_EQ(web->session(), nullptr) << c.query;
    }
    EXPECT_EQ(lastBody("POST", kGoogleStart),
              QJsonObject({{"redirectUri", "corvanevpn://auth/callback/google"}}));
    // The browser gets the service's authorization address unchanged.
    EXPECT_EQ(browser->opened.last(), QUrl(QStringLiteral("https://accounts.example/o/auth?client=c")));
}

TEST_F(WebAuthenticatorTest, ARefusedStartIsPassedOnAndNoBrowserOpens) {
    server.on("POST", kGoogleStart,
              problemResponse(503, QStringLiteral("unavailable"), QStringLiteral("Down")));
    // The service's own problem reaches the caller with its status and is not turned into the
    // general Google failure, unlike a bad callback.
    EXPECT_EQ(test::errorOf<APIProblem>(google.signIn(api)).status, 503);
    EXPECT_TRUE(browser->opened.isEmpty());
}

TEST_F(WebAuthenticatorTest, ASessionEndsWithACancelQuietlyAndWithAnythingElseAsAFailure) {
    test::LogCapture log;
    answerGoogleStart();

    // Cancelled while the browser is out: passed on as cancelled, not logged.
    QCoro::Task<std::pair<QString, QString>> cancelled = google.signIn(api);
    // The session exists only after the start request has been answered and the sign-in has gone
    // on to open the browser. Hence the wait and the extra turn of the event loop before the
    // session is looked at. `comesBackWith` is unset, so nothing but the cancel ends it.
    awaitSettled(QStringLiteral("startGoogleSignIn"));
    QCoreApplication::processEvents();
    ASSERT_NE(web->session(), nullptr);
    web->cancel();
    // Google sign-in lets a cancel through as the authenticator's own failure, so callers can tell
    // it from a sign-in that went wrong.
    EXPECT_EQ(test::errorOf<WebAuthenticatorFailure>(std::move(cancelled)).kind, Kind::cancelled);
    EXPECT_TRUE(log.linesOf(kLog).isEmpty());

    // The browser cannot be started.
    browser->opens = false;
    EXPECT_EQ(test::errorOf<WebAuthenticatorFailure>(web->open(QUrl(QStringLiteral("https://x.example")),
                                                               QStringLiteral("/auth/callback/apple")))
                  .kind,
              Kind::failed);
    // The whole list is compared, so this is checked before the next attempt.
    EXPECT_EQ(log.linesOf(kLog), QStringList{QStringLiteral("web sign-in session didn't start")});
    // The same refusal seen through Google sign-in: a failure of kind `failed` becomes the Google
    // failure, where a cancel was passed on.
    EXPECT_EQ(test::errorOf<SocialSignInFailure>(google.signIn(api)), SocialSignInFailure::google());
    EXPECT_EQ(web->session(), nullptr);
}

TEST_F(WebAuthenticatorTest, NoCallbackInTimeFailsAndOtherAddressesAreLeftForTheApplication) {
    test::LogCapture log;
    // A second authenticator on the same callbacks, with a limit of 50 ms so that the test really
    // waits for the time-out.
    const auto quick = std::make_unique<WebAuthenticator>(browser, callbacks, std::chrono::milliseconds(50));
    QSignalSpy unclaimed(&callbacks, &platform::SchemeCallbacks::unclaimed);
    // The address has the application's scheme but the google path, while the session below waits
    // for the apple path. It must neither finish nor fail that session.
    browser->comesBackWith = QUrl(QStringLiteral("corvanevpn://auth/callback/google?code=x"));

    EXPECT_EQ(test::errorOf<WebAuthenticatorFailure>(quick->open(QUrl(QStringLiteral("https://x.example")),
                                                                 QStringLiteral("/auth/callback/apple")))
                  .kind,
              Kind::failed);

    EXPECT_EQ(unclaimed.size(), 1) << "another path's address ended the session";
    EXPECT_EQ(log.linesOf(kLog), QStringList{QStringLiteral("web sign-in session ended: timed out")});
    EXPECT_EQ(quick->session(), nullptr);
}

TEST_F(WebAuthenticatorTest, ADestroyedAuthenticatorEndsItsSessionAsCancelled) {
    QCoro::Task<QUrl> opening =
        web->open(QUrl(QStringLiteral("https://x.example")), QStringLiteral("/auth/callback/apple"));
    // No event loop turn is needed here: open() has its session in place by the time it returns
    // the task.
    ASSERT_NE(web->session(), nullptr);
    // The task outlives the authenticator, so destruction itself has to settle it; otherwise the
    // await below would have nothing to wake it.
    delete web;
    EXPECT_EQ(test::errorOf<WebAuthenticatorFailure>(std::move(opening)).kind, Kind::cancelled);
}

TEST_F(WebAuthenticatorTest, ComingBackWithoutFinishingEndsTheWaitAfterTheGraceUnlessTheCallbackCame) {
    ManualClock time(kNow);
    // The ten-minute limit leaves room for the minute advanced below, and a time-out would show as
    // `failed`, not `cancelled`.
    WebAuthenticator returning(browser, callbacks, std::chrono::minutes(10), time);
    const auto open = [&returning] {
        return returning.open(QUrl(QStringLiteral("https://x.example")),
                              QStringLiteral("/auth/callback/apple"));
    };

    // Back, then off to the browser again within the grace: the wait goes on.
    QCoro::Task<QUrl> waiting = open();
    returning.personReturned();
    // One second short of the grace. Leaving must stop the count: if it ran on, the minute that
    // follows would take it 59 seconds past the grace and end the session.
    time.advance(WebAuthenticator::returnGrace - std::chrono::seconds(1));
    returning.personLeft();
    time.advance(std::chrono::minutes(1));
    ASSERT_NE(returning.session(), nullptr);
    // Back and staying: the sign-in ends as cancelled, quietly.
    returning.personReturned();
    // The grace counts anew from the second return, and reaching it exactly is enough to end the
    // wait.
    time.advance(WebAuthenticator::returnGrace);
    EXPECT_EQ(test::errorOf<WebAuthenticatorFailure>(std::move(waiting)).kind, Kind::cancelled);
    EXPECT_EQ(returning.session(), nullptr);

    // The callback that brings the person back wins over the grace.
    QCoro::Task<QUrl> finishing = open();
    // The return comes first and the callback second, with no time passing between them, so the
    // grace is still running when the address arrives.
    returning.personReturned();
    callbacks.deliver(QUrl(QStringLiteral("corvanevpn://auth/callback/apple?state=s")));
    EXPECT_EQ(test::await(std::move(finishing)),
              QUrl(QStringLiteral("corvanevpn://auth/callback/apple?state=s")));
    // Lets the grace of the finished session run out, to show that nothing is left for it to end.
    time.advance(WebAuthenticator::returnGrace);

    // Coming back with nothing running starts nothing.
    returning.personReturned();
    // Opened after the return, so this session must not inherit a grace from it. Only a return
    // during a session starts the count.
    QCoro::Task<QUrl> later = open();
    time.advance(WebAuthenticator::returnGrace);
    EXPECT_NE(returning.session(), nullptr);
    returning.cancel();
    EXPECT_EQ(test::errorOf<WebAuthenticatorFailure>(std::move(later)).kind, Kind::cancelled);
}
