/*
 * Drives SessionStore through sign-in, refresh, failure and sign-out, comparing what it answers
 * from memory with what lies in the secret store. Time is a fixed instant, so token lifetimes are
 * exact. With the manual refresher a refresh stays pending in manual.calls until the test succeeds
 * or fails it, which lets further callers, a sign-out or a new sign-in land in the middle. Such
 * tests therefore start their tasks first, settle the call, and only then await the results. The
 * fail flags of the flaky store make single keychain operations fail at a chosen moment.
 */
#include "FacadeTestSupport.h"

#include "Defaults/Defaults.h"
#include "Facade/Session/SessionStore.h"
#include "HTTP/Transport.h"
#include "Problems/APIProblem.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;

namespace {

// Expiries in these tests are offsets from this instant, so no result depends on how long a test
// takes.
const QDateTime kNow = at(1'800'000'000);

struct SessionFixture {
    std::shared_ptr<FlakySecretStore> secrets = std::make_shared<FlakySecretStore>();
    QDateTime now = kNow;
    ManualRefresher manual;
    // Declared last so that it is destroyed first, while the clock value, the refresher and the
    // secrets it uses still exist.
    std::unique_ptr<SessionStore> store;

    explicit SessionFixture(SignOutMarker marker = {}) {
        // The clock captures this, so a fixture has to stay at the address where it was built.
        store = std::make_unique<SessionStore>(
            secrets, [this] { return now; }, std::move(marker));
        store->setRefresher(manual.refresher());
    }

    // A negative secondsLeft makes a session whose access token has already expired: -1 puts the
    // expiry one second before now, so the next validAccessToken has to refresh.
    void signIn(qint64 secondsLeft, const QString& refreshToken = QStringLiteral("refresh-1")) {
        await(store->store({QStringLiteral("access-1"), now.addSecs(secondsLeft)}, refreshToken));
    }
    // Looks into the backing items instead of asking SessionStore, whose answer may come from
    // memory, so a test can tell the two apart.
    std::optional<QString> storedRefreshToken() const {
        return secrets->items.readString(Secret::refreshToken);
    }
};

// Counts the reads that reach the secret store and notes the threads they came from.
class WatchedSecretStore final : public SecretStore {
public:
    FlakySecretStore inner;

    std::optional<QByteArray> read(Secret secret) const override {
        note();
        return inner.read(secret);
    }
    void write(const QByteArray& data, Secret secret) override {
        note();
        inner.write(data, secret);
    }
    void remove(Secret secret) override {
        note();
        inner.remove(secret);
    }
    int calls() const {
        const QMutexLocker lock(&m_mutex);
        // One entry is kept per call, not per distinct thread, so the length of the list is the
        // number of calls.
        return int(m_threads.size());
    }
    // Also true when nothing has been recorded, so it says something only together with a check of
    // calls().
    bool allOffTheMainThread() const {
        const QMutexLocker lock(&m_mutex);
        return std::none_of(m_threads.begin(), m_threads.end(),
                            [](QThread* t) { return t == QCoreApplication::instance()->thread(); });
    }

private:
    // Runs before the inner store is asked, so an operation that then throws is counted too. The
    // lock is needed because the calls come from other threads than the one that reads the count.
    void note() const {
        const QMutexLocker lock(&m_mutex);
        m_threads.append(QThread::currentThread());
    }
    // Mutable because read() is const and still has to record its thread.
    mutable QMutex m_mutex;
    mutable QList<QThread*> m_threads;
};

// The new token has an hour left, far above the one-minute limit, so it can be handed out without
// a further refresh. Leaving out refreshToken stands for a reply that brings no new one.
RefreshResult refreshed(const QString& access, std::optional<QString> refreshToken = std::nullopt) {
    return {{access, kNow.addSecs(3600)}, std::move(refreshToken)};
}

} // namespace

TEST(SessionStore, HandsOutTheAccessTokenOnlyWithMoreThanAMinuteLeft) {
    struct Case {
        qint64 msecsLeft;
        bool refreshes;
    };
    // The limit is exclusive: 60,500 ms left is enough, exactly 60,000 ms is not. A token with 1
    // ms left is still valid but is refreshed like the one that expired five seconds ago.
    for (const Case& c : {Case{60'500, false}, Case{60'000, true}, Case{1, true}, Case{-5'000, true}}) {
        SCOPED_TRACE(c.msecsLeft);
        SessionFixture f;
        await(f.store->store({QStringLiteral("access-1"), kNow.addMSecs(c.msecsLeft)},
                             QStringLiteral("refresh-1")));

        // A QCoro task starts running when it is called and goes on to its first suspension, so a
        // needed refresh is already in manual.calls before anything is awaited.
        QCoro::Task<QString> token = f.store->validAccessToken();
        if (c.refreshes) {
            ASSERT_EQ(f.manual.calls.size(), 1);
            EXPECT_EQ(f.manual.tokens.first(), QStringLiteral("refresh-1"));
            f.manual.calls[0].succeed(refreshed(QStringLiteral("access-2")));
        }
        EXPECT_EQ(await(std::move(token)),
                  c.refreshes ? QStringLiteral("access-2") : QStringLiteral("access-1"));
        EXPECT_EQ(f.manual.calls.size(), c.refreshes ? 1 : 0);
    }
}

TEST(SessionStore, ManyCallersShareOneRefreshAndItsToken) {
    SessionFixture f;
    f.signIn(-1);

    std::vector<QCoro::Task<QString>> callers;
    for (int i = 0; i < 10; ++i)
        callers.push_back(f.store->validAccessToken());
    // An explicit refresh joins the one under way instead of starting another. That makes eleven
    // tasks waiting on a single call.
    QCoro::Task<AccessToken> forced = f.store->refresh();
    ASSERT_EQ(f.manual.calls.size(), 1);
    EXPECT_TRUE(f.store->isRefreshing());

    f.manual.calls[0].succeed(refreshed(QStringLiteral("access-2"), QStringLiteral("refresh-2")));

    for (auto& caller : callers)
        EXPECT_EQ(await(std::move(caller)), QStringLiteral("access-2"));
    EXPECT_EQ(await(std::move(forced)).value, QStringLiteral("access-2"));
    EXPECT_FALSE(f.store->isRefreshing());
    EXPECT_EQ(f.storedRefreshToken(), QStringLiteral("refresh-2"));
    // The new token is used without another refresh.
    EXPECT_EQ(await(f.store->validAccessToken()), QStringLiteral("access-2"));
    EXPECT_EQ(f.manual.calls.size(), 1);
}

TEST(SessionStore, ARefreshWithoutANewRefreshTokenKeepsTheStoredOne) {
    SessionFixture f;
    f.signIn(-1);
    QCoro::Task<AccessToken> refresh = f.store->refresh();
    // The reply carries no refresh token, which must not be taken as an order to clear the stored
    // one.
    f.manual.calls[0].succeed(refreshed(QStringLiteral("access-2")));

    EXPECT_EQ(await(std::move(refresh)).value, QStringLiteral("access-2"));
    EXPECT_EQ(f.storedRefreshToken(), QStringLiteral("refresh-1"));
    EXPECT_EQ(f.store->accessToken()->value, QStringLiteral("access-2"));
}

TEST(SessionStore, ARejectedRefreshSignsOutAndEveryCallerSeesSignedOut) {
    // The first four are refused by their 4xx status. The last has status 500 and counts as a
    // rejection only through its type, "unauthorized".
    const QList<APIProblem> rejections{
        APIProblem(QStringLiteral("unauthorized"), QStringLiteral("Unauthorized"), 401),
        APIProblem(QStringLiteral("validation_error"), QStringLiteral("Bad"), 400),
        APIProblem(QStringLiteral("forbidden"), QStringLiteral("Forbidden"), 403),
        APIProblem(QStringLiteral("not_found"), QStringLiteral("Not Found"), 404),
        APIProblem(QStringLiteral("unauthorized"), QStringLiteral("Odd"), 500),
    };
    for (const APIProblem& rejection : rejections) {
        SCOPED_TRACE(rejection.status);
        SessionFixture f;
        f.signIn(-1);
        QCoro::Task<AccessToken> starter = f.store->refresh();
        QCoro::Task<QString> waiter = f.store->validAccessToken();
        QCoro::Task<AccessToken> secondWaiter = f.store->refresh();

        f.manual.calls[0].fail(std::make_exception_ptr(rejection));

        // The server's APIProblem doesn't reach the callers. The one that started the refresh and
        // the two that joined it get the same signedOut error.
        EXPECT_EQ(errorOf<SessionError>(std::move(starter)), SessionError::signedOut());
        EXPECT_EQ(errorOf<SessionError>(std::move(waiter)), SessionError::signedOut());
        EXPECT_EQ(errorOf<SessionError>(std::move(secondWaiter)), SessionError::signedOut());
        EXPECT_FALSE(f.store->accessToken());
        EXPECT_FALSE(f.storedRefreshToken());
        EXPECT_FALSE(f.store->isSignedIn());
        EXPECT_FALSE(f.store->isRefreshing());
    }
}

TEST(SessionStore, OtherRefreshFailuresKeepTheSessionForALaterTry) {
    // 408 and 429 are 4xx statuses too, but they say nothing against the refresh token, so they
    // belong with the server errors and the timeout: the session must outlive them.
    const QList<std::exception_ptr> failures{
        std::make_exception_ptr(APIProblem(QStringLiteral("rate_limited"), QStringLiteral("Slow down"), 429)),
        std::make_exception_ptr(
            APIProblem(QStringLiteral("http_408"), QStringLiteral("Request Timeout"), 408)),
        std::make_exception_ptr(APIProblem(QStringLiteral("internal_error"), QStringLiteral("Oops"), 500)),
        std::make_exception_ptr(APIProblem(QStringLiteral("service_busy"), QStringLiteral("Busy"), 503)),
        std::make_exception_ptr(platform::http::TransportError(platform::http::TransportError::Kind::timedOut,
                                                               QStringLiteral("timed out"))),
    };
    for (qsizetype i = 0; i < failures.size(); ++i) {
        SCOPED_TRACE(i);
        SessionFixture f;
        f.signIn(-1);
        QCoro::Task<AccessToken> starter = f.store->refresh();
        QCoro::Task<QString> waiter = f.store->validAccessToken();

        f.manual.calls[0].fail(failures[i]);

        // The very error, for every caller.
        EXPECT_EQ(failureOf(std::move(starter)), failures[i]);
        // Two exception_ptr values are equal only if they refer to the same exception object, so a
        // copy with equal contents would not pass.
        EXPECT_EQ(failureOf(std::move(waiter)), failures[i]);
        EXPECT_EQ(f.store->accessToken()->value, QStringLiteral("access-1"));
        EXPECT_EQ(f.storedRefreshToken(), QStringLiteral("refresh-1"));
        EXPECT_FALSE(f.store->isRefreshing());

        // The failed refresh must no longer count as running, or this call would join it and no
        // second request would appear.
        QCoro::Task<AccessToken> retry = f.store->refresh();
        ASSERT_EQ(f.manual.calls.size(), 2);
        f.manual.calls[1].succeed(refreshed(QStringLiteral("access-2")));
        EXPECT_EQ(await(std::move(retry)).value, QStringLiteral("access-2"));
    }
}

TEST(SessionStore, WithoutRefresherOrRefreshTokenThereIsNoSession) {
    {
        SessionFixture f;
        f.signIn(-1);
        // Without a refresher the call ends in signedOut, yet nothing is deleted: the refresh
        // token is still there, so isSignedIn stays true.
        f.store->setRefresher({});
        EXPECT_EQ(errorOf<SessionError>(f.store->validAccessToken()), SessionError::signedOut());
        EXPECT_TRUE(f.store->isSignedIn());
    }
    {
        SessionFixture f;
        // Nobody has signed in, so there is no token to send and the refresher must not be called
        // at all.
        EXPECT_EQ(errorOf<SessionError>(f.store->refresh()), SessionError::signedOut());
        EXPECT_TRUE(f.manual.calls.isEmpty());
    }
    {
        // A token the store never held itself and cannot read is no session.
        SessionFixture f;
        // Written straight into the backing items, so the store has no copy in memory and depends
        // on the read that fails next.
        f.secrets->items.writeString(QStringLiteral("refresh-1"), Secret::refreshToken);
        f.secrets->failReads = true;
        EXPECT_FALSE(f.store->isSignedIn());
        EXPECT_FALSE(f.store->refreshToken());
        EXPECT_EQ(errorOf<SessionError>(f.store->refresh()), SessionError::signedOut());
        EXPECT_TRUE(f.manual.calls.isEmpty());
    }
}

TEST(SessionStore, StoringASessionWritesTheRefreshTokenAfterKeepingTheAccessToken) {
    SessionFixture f;
    f.signIn(3600);
    EXPECT_TRUE(f.store->isSignedIn());
    EXPECT_EQ(f.store->refreshToken(), QStringLiteral("refresh-1"));

    // Without a refresh token the stored one stays.
    await(f.store->store({QStringLiteral("access-2"), kNow.addSecs(3600)}, std::nullopt));
    EXPECT_EQ(f.storedRefreshToken(), QStringLiteral("refresh-1"));

    // The access token is set before the write and the remembered refresh token only after it. A
    // failed write therefore reaches the caller as a KeychainError with access-3 already in use,
    // while memory and keychain both still say refresh-1.
    f.secrets->failWrites = true;
    EXPECT_EQ(errorOf<KeychainError>(f.store->store({QStringLiteral("access-3"), kNow.addSecs(3600)},
                                                    QStringLiteral("refresh-3")))
                  .operation,
              QStringLiteral("write refresh-token"));
    EXPECT_EQ(f.store->accessToken()->value, QStringLiteral("access-3"));
    EXPECT_EQ(f.storedRefreshToken(), QStringLiteral("refresh-1"));
    EXPECT_EQ(f.store->refreshToken(), QStringLiteral("refresh-1"));
    // setRefreshToken ignores a failed write.
    EXPECT_NO_THROW(await(f.store->setRefreshToken(QStringLiteral("refresh-4"))));
    EXPECT_EQ(f.storedRefreshToken(), QStringLiteral("refresh-1"));
    EXPECT_EQ(f.store->refreshToken(), QStringLiteral("refresh-1"));
    f.secrets->failWrites = false;
    await(f.store->setRefreshToken(QStringLiteral("refresh-5")));
    EXPECT_EQ(f.storedRefreshToken(), QStringLiteral("refresh-5"));
    EXPECT_EQ(f.store->refreshToken(), QStringLiteral("refresh-5"));
}

TEST(SessionStore, ARefreshedTokenThatCannotBeStoredFailsEveryCallerButIsKeptInMemory) {
    SessionFixture f;
    f.signIn(-1);
    QCoro::Task<AccessToken> starter = f.store->refresh();
    QCoro::Task<QString> waiter = f.store->validAccessToken();
    // Set only now because the sign-in above needed its own write to succeed. The write that fails
    // is the one for refresh-2, made once the reply arrives.
    f.secrets->failWrites = true;

    f.manual.calls[0].succeed(refreshed(QStringLiteral("access-2"), QStringLiteral("refresh-2")));

    EXPECT_EQ(errorOf<KeychainError>(std::move(starter)).operation, QStringLiteral("write refresh-token"));
    EXPECT_EQ(errorOf<KeychainError>(std::move(waiter)).operation, QStringLiteral("write refresh-token"));
    // Unlike a rejected refresh, a failed write doesn't end the session: the new access token
    // stays usable although each caller got an error.
    EXPECT_EQ(f.store->accessToken()->value, QStringLiteral("access-2"));
    EXPECT_EQ(f.storedRefreshToken(), QStringLiteral("refresh-1"));
}

TEST(SessionStore, ASignOutDuringARefreshIsNeverUndoneByIt) {
    SessionFixture f;
    f.signIn(-1);
    QCoro::Task<AccessToken> starter = f.store->refresh();
    QCoro::Task<QString> waiter = f.store->validAccessToken();

    // Ended at once, before the keychain has deleted the token.
    QCoro::Task<> signingOut = f.store->signOut();
    EXPECT_FALSE(f.store->isSignedIn());
    EXPECT_FALSE(f.store->accessToken());
    await(std::move(signingOut));
    // A caller that asks after the sign-out starts nothing: there is no refresh token any more.
    EXPECT_EQ(errorOf<SessionError>(f.store->validAccessToken()), SessionError::signedOut());

    // The reply arrives for a session that has ended. Neither of its tokens may be kept, or the
    // user would be signed in again without having asked for it.
    f.manual.calls[0].succeed(refreshed(QStringLiteral("access-2"), QStringLiteral("refresh-2")));

    EXPECT_EQ(errorOf<SessionError>(std::move(starter)), SessionError::signedOut());
    EXPECT_EQ(errorOf<SessionError>(std::move(waiter)), SessionError::signedOut());
    EXPECT_FALSE(f.store->accessToken());
    EXPECT_FALSE(f.storedRefreshToken());
    EXPECT_FALSE(f.store->isSignedIn());
    // Still the one call from before the sign-out, so the validAccessToken made after it never
    // reached the refresher.
    EXPECT_EQ(f.manual.calls.size(), 1);
}

TEST(SessionStore, ANewSignInDuringARefreshWinsOverTheOldSession) {
    SessionFixture f;
    f.signIn(-1);
    // This caller starts under the old session and is still waiting when the new one is stored.
    QCoro::Task<QString> waiter = f.store->validAccessToken();

    await(f.store->store({QStringLiteral("access-new"), kNow.addSecs(3600)}, QStringLiteral("refresh-new")));
    f.manual.calls[0].succeed(refreshed(QStringLiteral("access-old"), QStringLiteral("refresh-old")));

    // The late reply is dropped, but the waiter doesn't fail: it gets the token of the session
    // that is current by then, not access-old and not signedOut.
    EXPECT_EQ(await(std::move(waiter)), QStringLiteral("access-new"));
    EXPECT_EQ(f.store->accessToken()->value, QStringLiteral("access-new"));
    EXPECT_EQ(f.storedRefreshToken(), QStringLiteral("refresh-new"));
}

TEST(SessionStore, ASignOutWhoseDeleteFailedStaysSignedOutInThisAndLaterRuns) {
    QTemporaryDir dir;
    // The defaults and the secrets outlive the stores below, so each block with its own
    // SessionStore acts as one run of the app and only what was saved carries over.
    platform::Defaults defaults(QStringLiteral("session-test"), dir.filePath(QStringLiteral("suite.plist")));
    // The marker's key is made from a server's suffix, which keeps the sign-out of one server
    // apart from the sessions of others.
    const QString key = SignOutMarker::key(QStringLiteral(".127.0.0.1:8080"));
    auto secrets = std::make_shared<FlakySecretStore>();
    ManualRefresher manual;
    {
        SessionStore store(
            secrets, [] { return kNow; }, SignOutMarker(&defaults, key));
        store.setRefresher(manual.refresher());
        await(store.store({QStringLiteral("access-1"), kNow.addSecs(3600)}, QStringLiteral("refresh-1")));
        // Set after the sign-in, so that the sign-out's delete is the operation that fails.
        secrets->failRemoves = true;

        await(store.signOut());

        EXPECT_EQ(secrets->items.readString(Secret::refreshToken),
                  QStringLiteral("refresh-1")); // still there
        EXPECT_FALSE(store.isSignedIn());
        EXPECT_FALSE(store.refreshToken());
        EXPECT_EQ(errorOf<SessionError>(store.validAccessToken()), SessionError::signedOut());
        EXPECT_TRUE(manual.calls.isEmpty());
    }
    {
        // A later start while the keychain still refuses deletes: the token stays unused.
        SessionStore store(
            secrets, [] { return kNow; }, SignOutMarker(&defaults, key));
        // With a refresher in place, the signedOut below can only come from the marker and not
        // from a store that has no way to refresh.
        store.setRefresher(manual.refresher());
        await(store.load());
        EXPECT_FALSE(store.isSignedIn());
        EXPECT_EQ(errorOf<SessionError>(store.refresh()), SessionError::signedOut());
        EXPECT_TRUE(manual.calls.isEmpty());
    }
    {
        // Another server's session is not affected by this one's marker.
        SessionStore other(
            std::make_shared<FlakySecretStore>(), [] { return kNow; },
            SignOutMarker(&defaults, SignOutMarker::key(QString())));
        await(other.store({QStringLiteral("a"), kNow.addSecs(3600)}, QStringLiteral("r")));
        EXPECT_TRUE(other.isSignedIn());
    }
    secrets->failRemoves = false;
    {
        // Once deleting works again the token goes at start, and a new sign-in is a session again.
        SessionStore store(
            secrets, [] { return kNow; }, SignOutMarker(&defaults, key));
        // Loading with the marker set tries the delete again, which now succeeds and removes
        // refresh-1.
        await(store.load());
        EXPECT_FALSE(secrets->items.read(Secret::refreshToken));
        EXPECT_FALSE(store.isSignedIn());
        // A new sign-in has to clear the marker as well. If it stayed, the next run would take
        // refresh-2 for a token left over from a sign-out.
        await(store.store({QStringLiteral("access-2"), kNow.addSecs(3600)}, QStringLiteral("refresh-2")));
        EXPECT_TRUE(store.isSignedIn());
    }
    SessionStore later(
        secrets, [] { return kNow; }, SignOutMarker(&defaults, key));
    // There was no load() before this: refreshToken() reads the keychain itself when the store has
    // nothing in memory yet.
    EXPECT_EQ(later.refreshToken(), QStringLiteral("refresh-2"));
}

TEST(SessionStore, ARejectedRefreshWhoseDeleteFailedLeavesTheTokenUnused) {
    SessionFixture f;
    f.signIn(-1);
    // The fixture's marker is given no Defaults here, so this covers the running store alone:
    // refresh-1 can't be deleted and still must not be used again.
    f.secrets->failRemoves = true;
    QCoro::Task<AccessToken> refresh = f.store->refresh();
    f.manual.calls[0].fail(std::make_exception_ptr(
        APIProblem(QStringLiteral("unauthorized"), QStringLiteral("Unauthorized"), 401)));

    EXPECT_EQ(errorOf<SessionError>(std::move(refresh)), SessionError::signedOut());
    EXPECT_FALSE(f.store->isSignedIn());
    EXPECT_EQ(errorOf<SessionError>(f.store->refresh()), SessionError::signedOut());
    // The second refresh() ended in signedOut without sending the undeleted token.
    EXPECT_EQ(f.manual.calls.size(), 1);
}

TEST(SessionStore, AuthFailuresAreTheRejectionsOfTheRefreshToken) {
    struct Case {
        const char* type;
        qint64 status;
        bool rejects;
    };
    // There are two ways to be a rejection: the type "unauthorized", even with status 200 or 503,
    // or a status from 400 to 499 other than 408 and 429. 399 and 500 test the edges of that
    // range.
    for (const Case& c :
         {Case{"unauthorized", 401, true}, Case{"x", 401, true}, Case{"unauthorized", 503, true},
          Case{"unauthorized", 200, true}, Case{"x", 400, true}, Case{"x", 499, true}, Case{"x", 408, false},
          Case{"x", 429, false}, Case{"x", 500, false}, Case{"x", 399, false}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.type)).arg(c.status).toStdString());
        EXPECT_EQ(SessionStore::isAuthFailure(APIProblem(QLatin1String(c.type), QString(), c.status)),
                  c.rejects);
    }
}

TEST(SessionStore, LoadingReadsTheKeychainOnceOffTheMainThreadAndAnswersFromMemory) {
    auto secrets = std::make_shared<WatchedSecretStore>();
    secrets->inner.items.writeString(QStringLiteral("refresh-1"), Secret::refreshToken);
    SessionStore store(secrets, [] { return kNow; });

    await(store.load());
    EXPECT_TRUE(store.isSignedIn());
    EXPECT_EQ(store.refreshToken(), QStringLiteral("refresh-1"));
    EXPECT_TRUE(store.isSignedIn());
    await(store.load());

    // The one call is the read made by the first load(). Both isSignedIn() calls, refreshToken()
    // and the second load() are answered from memory.
    EXPECT_EQ(secrets->calls(), 1);
    EXPECT_TRUE(secrets->allOffTheMainThread());
}

TEST(SessionStore, AFailedKeychainReadIsLoggedAndAskedAgainLater) {
    // Created before the store so that it is already listening when the read fails.
    const test::LogCapture log;
    auto secrets = std::make_shared<FlakySecretStore>();
    secrets->items.writeString(QStringLiteral("refresh-1"), Secret::refreshToken);
    secrets->failReads = true;
    SessionStore store(secrets, [] { return kNow; });

    await(store.load());
    // Answered without another wait for the keychain, which just failed.
    EXPECT_FALSE(store.isSignedIn());
    EXPECT_FALSE(store.refreshToken());
    const QStringList lines = log.lines().filter(QStringLiteral("Couldn't read the refresh token"));
    // One line for three questions: load() logs the failure, and the two getters neither read nor
    // log again. The next check makes sure the token itself stays out of the log.
    EXPECT_EQ(lines.size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("refresh-1")).isEmpty());

    secrets->failReads = false;
    // A failed read is not remembered as "no token", so another load() asks the keychain again and
    // finds the session.
    await(store.load());
    EXPECT_TRUE(store.isSignedIn());
}

TEST(SessionStore, AStoreWritesOffTheMainThreadAndASignOutMeanwhileWins) {
    auto secrets = std::make_shared<WatchedSecretStore>();
    SessionStore store(secrets, [] { return kNow; });

    await(store.store({QStringLiteral("access-1"), kNow.addSecs(3600)}, QStringLiteral("refresh-1")));
    EXPECT_TRUE(store.isSignedIn());
    EXPECT_EQ(secrets->inner.items.readString(Secret::refreshToken), QStringLiteral("refresh-1"));
    // The write is the only call: isSignedIn() knows the token from the store() and doesn't read
    // it back.
    EXPECT_EQ(secrets->calls(), 1);
    EXPECT_TRUE(secrets->allOffTheMainThread());

    QCoro::Task<> storing =
        store.store({QStringLiteral("access-2"), kNow.addSecs(3600)}, QStringLiteral("refresh-2"));
    // Called while the store above has not been awaited, so both are under way together. The
    // delete has to take effect after the write of refresh-2, or the token would stay in the
    // keychain after the sign-out.
    QCoro::Task<> signingOut = store.signOut();
    await(std::move(storing));
    await(std::move(signingOut));
    EXPECT_FALSE(store.isSignedIn());
    EXPECT_FALSE(store.accessToken());
    EXPECT_FALSE(secrets->inner.items.read(Secret::refreshToken));

    secrets->inner.failWrites = true;
    EXPECT_EQ(errorOf<KeychainError>(
                  store.store({QStringLiteral("access-3"), kNow.addSecs(3600)}, QStringLiteral("refresh-3")))
                  .operation,
              QStringLiteral("write refresh-token"));
    // The sign-out left no older refresh token to fall back on, so a sign-in whose write fails
    // doesn't make a session.
    EXPECT_FALSE(store.isSignedIn());
    EXPECT_TRUE(secrets->allOffTheMainThread());
}
