// Sign in with Apple through the browser, against a local service and a browser the test plays:
// the service's start, the page opened, and how the ends are told apart (the person cancelled,
// against a sign-in that failed).

#include "SignIn/AppleSignIn.h"

#include "SignIn/SocialSignInFailure.h"
#include "SignIn/TaskCancelled.h"

#include "AwaitTask.h"
#include "LocalHTTPServer.h"
#include "ViewTestSupport.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "Problems/APIProblem.h"
#include "Secrets/InMemorySecretStore.h"
#include "WebAuthentication/SchemeCallbacks.h"
#include "WebAuthentication/UrlOpener.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTimer>

namespace corvane::test {
namespace {

// Runs the browser sign-in from end to end inside the test process. The local server answers the
// start request with a page address and a state, FakeBrowser records that page and later delivers
// a callback through SchemeCallbacks, and signIn() ends with a result or an exception. The
// fixture's parts are shared by the cases of a test, so the loop over the ways to end resets the
// browser before each one.
const QString kStart = QStringLiteral("/v1/auth/oauth/apple");
const QUrl kApplePage(QStringLiteral("https://appleid.example/auth/authorize?client_id=c"));

// The person's browser: records what it opened and then does what the test set, later, as the
// person would.
class FakeBrowser final : public platform::UrlOpener {
public:
    bool open(const QUrl& url) override {
        // Recorded before the refusal below, so the list shows the attempt even when no browser
        // opens.
        opened.append(url);
        if (!opens)
            return false;
        // Runs from the event loop after open() has returned, so the callback never arrives while
        // the caller is still inside the call.
        if (then)
            QTimer::singleShot(0, then);
        return true;
    }

    bool opens = true;
    std::function<void()> then;
    QList<QUrl> opened;
};

// The cases below reach into the fixture, so it is open.
struct AppleSignInTest : ViewTest {
    // The server picks its own address, so the client is built here from it, after the members it
    // uses.
    AppleSignInTest() {
        api = std::make_shared<CorvaneVPNAPI>(QUrl(server.baseUrl().toString() + QStringLiteral("/v1")),
                                              session);
    }

    // Answers the start request with the page to open and the state that the callback has to bring
    // back.
    void answerStart(const QString& state) {
        server.on(
            "POST", kStart,
            ScriptedResponse::json(200, QJsonDocument(QJsonObject{
                                            {"data", QJsonObject{{"authorizationUrl", kApplePage.toString()},
                                                                 {"state", state}}}})));
    }
    // The browser comes back through the desktop with the callback and that query.
    void comesBackWith(const QString& query) {
        const QUrl callback(QStringLiteral("corvanevpn://auth/callback/apple") + query);
        // Captured as a pointer with a copy of the address, so the stored function needs nothing
        // of this call once it has returned.
        platform::SchemeCallbacks* router = &callbacks;
        browser->then = [router, callback] { router->deliver(callback); };
    }

    LocalHTTPServer server;
    std::shared_ptr<InMemorySecretStore> secrets = std::make_shared<InMemorySecretStore>();
    std::shared_ptr<SessionStore> session =
        std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
    std::shared_ptr<CorvaneVPNAPI> api;
    platform::SchemeCallbacks callbacks;
    std::shared_ptr<FakeBrowser> browser = std::make_shared<FakeBrowser>();
    WebAuthenticator* web = new WebAuthenticator(browser, callbacks, std::chrono::seconds(5));
    AppleSignIn apple{web};
};

TEST_F(AppleSignInTest, TheServiceStartsThePageAndTheCallbackCarriesTheNames) {
    answerStart(QStringLiteral("a-1"));
    comesBackWith(QStringLiteral("?state=a-1&given_name=Ada&family_name=Lovelace"));

    const AppleSignIn::Result result = await(apple.signIn(*api));

    EXPECT_EQ(result, (AppleSignIn::Result{QStringLiteral("a-1"), QStringLiteral("Ada"),
                                           QStringLiteral("Lovelace")}));
    EXPECT_EQ(browser->opened, QList<QUrl>{kApplePage});
    ASSERT_EQ(server.requests("POST", kStart).size(), 1);
    // The address sent to the service has to be the one the callback is awaited on, otherwise the
    // browser would come back to nobody.
    EXPECT_EQ(server.requests("POST", kStart).first().json()["redirectUri"].toString(),
              WebAuthenticator::callbackURL(QString::fromLatin1(AppleSignIn::callbackPath)).toString());
}

// The two ends arrive as different exception types: TaskCancelled when the person gave up,
// SocialSignInFailure when the sign-in broke.
TEST_F(AppleSignInTest, ACancelledSignInIsToldFromAFailedOne) {
    enum class End { cancelled, failed };
    struct Case {
        const char* name;
        std::function<void(AppleSignInTest&)> prepare;
        End end;
    };
    // The service hands out state a-1 each time. A callback with a-2 belongs to another sign-in
    // and fails, and of the two error codes only user_cancelled_authorize counts as the person's
    // own choice.
    const Case cases[] = {
        {"the page closed in the browser",
         [](AppleSignInTest& t) {
             WebAuthenticator* web = t.web;
             t.browser->then = [web] { web->cancel(); };
         },
         End::cancelled},
        {"cancelled at Apple",
         [](AppleSignInTest& t) { t.comesBackWith(QStringLiteral("?error=user_cancelled_authorize")); },
         End::cancelled},
        {"refused at Apple",
         [](AppleSignInTest& t) { t.comesBackWith(QStringLiteral("?error=access_denied&state=a-1")); },
         End::failed},
        {"another sign-in's state", [](AppleSignInTest& t) { t.comesBackWith(QStringLiteral("?state=a-2")); },
         End::failed},
        {"no browser", [](AppleSignInTest& t) { t.browser->opens = false; }, End::failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerStart(QStringLiteral("a-1"));
        // The cases share one browser, so what the previous one set is undone before the next
        // prepares its own.
        browser->opens = true;
        browser->then = {};
        c.prepare(*this);
        try {
            await(apple.signIn(*api));
            // Reached only if signIn() returned a result, which none of these cases may do. An
            // exception of another type leaves the loop and fails the test.
            ADD_FAILURE() << "it signed in";
        } catch (const TaskCancelled&) {
            EXPECT_EQ(c.end, End::cancelled);
        } catch (const SocialSignInFailure& failure) {
            EXPECT_EQ(c.end, End::failed);
            EXPECT_EQ(failure, SocialSignInFailure::apple());
        }
        // Holds for the case without a browser too, because the attempt is recorded before it is
        // refused.
        EXPECT_EQ(browser->opened.last(), kApplePage);
    }
}

TEST_F(AppleSignInTest, ARefusedStartOpensNoPageAndReachesTheCaller) {
    server.on("POST", kStart, ScriptedResponse::problem(503, "unavailable"));
    // The service's own problem passes through as it is and is not turned into a
    // SocialSignInFailure.
    EXPECT_THROW(await(apple.signIn(*api)), APIProblem);
    EXPECT_TRUE(browser->opened.isEmpty());
}

} // namespace
} // namespace corvane::test
