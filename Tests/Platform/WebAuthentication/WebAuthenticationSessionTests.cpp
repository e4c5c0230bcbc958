// A browser session ends once: with its own callback, a cancel or its deadline.

#include "WebAuthentication/SchemeCallbacks.h"
#include "WebAuthentication/UrlOpener.h"
#include "WebAuthentication/WebAuthenticationSession.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace corvane::platform;

namespace {

// Stands in for the browser: it keeps each address it is asked to open and reports success, so a
// session starts without a page being shown.
struct RecordingOpener final : UrlOpener {
    bool open(const QUrl& url) override {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// Each test gets its own callbacks and opener. Sessions are locals of the test body, so they are
// destroyed before the callbacks they were given.
struct SessionTest : ::testing::Test {
    SchemeCallbacks callbacks;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();

    std::unique_ptr<WebAuthenticationSession>
    session(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        return std::make_unique<WebAuthenticationSession>(
            QUrl(QStringLiteral("https://accounts.example/auth")), QStringLiteral("/auth/callback/google"),
            opener, callbacks, timeout);
    }
};

} // namespace

TEST_F(SessionTest, OnlyItsOwnCallbackEndsASession) {
    const auto running = session();
    QSignalSpy finished(running.get(), &WebAuthenticationSession::finished);
    QSignalSpy unclaimed(&callbacks, &SchemeCallbacks::unclaimed);
    // Nobody waits for this address yet. The spy is already attached, so it counts as the first
    // unclaimed one.
    EXPECT_FALSE(callbacks.deliver(QUrl(QStringLiteral("corvanevpn://auth/callback/google?code=early"))))
        << "a session that was not started took an address";
    ASSERT_TRUE(running->start());
    EXPECT_EQ(opener->opened, QList<QUrl>{QUrl(QStringLiteral("https://accounts.example/auth"))});

    // Near misses: another last segment, another host, one segment too many, and the right host
    // and path under https. None of them may end the session.
    for (const char* other : {"corvanevpn://auth/callback/apple?code=x", "corvanevpn://pause",
                              "corvanevpn://auth/callback/google/more", "https://auth/callback/google"})
        callbacks.deliver(QUrl(QString::fromLatin1(other)));
    EXPECT_TRUE(finished.isEmpty());
    // The early address and the three corvanevpn ones from the loop make 4; the https one isn't
    // announced.
    EXPECT_EQ(unclaimed.size(), 4) << "the application's scheme is passed on, nothing else";

    EXPECT_TRUE(callbacks.deliver(QUrl(QStringLiteral("corvanevpn://auth/callback/google?code=c&state=s"))));
    // The first match has used up the session, so the same path is refused now. The cancel after
    // it must neither emit finished again nor replace the callback with an error.
    EXPECT_FALSE(callbacks.deliver(QUrl(QStringLiteral("corvanevpn://auth/callback/google?code=late"))));
    running->cancel();

    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(running->callback(), QUrl(QStringLiteral("corvanevpn://auth/callback/google?code=c&state=s")));
    EXPECT_EQ(running->error(), std::nullopt);
}

TEST_F(SessionTest, OnlyAWebPageIsOpened) {
    for (const char* address :
         {"file:///etc/passwd", "corvanevpn://pause", "ftp://a.example/x", "not an address"}) {
        WebAuthenticationSession other(QUrl(QString::fromLatin1(address)),
                                       QStringLiteral("/auth/callback/google"), opener, callbacks,
                                       std::chrono::seconds(5));
        EXPECT_FALSE(other.start()) << address;
    }
    EXPECT_TRUE(opener->opened.isEmpty());
    // A refused start must leave nothing waiting for the callback path, so even a matching address
    // finds no taker.
    EXPECT_FALSE(callbacks.deliver(QUrl(QStringLiteral("corvanevpn://auth/callback/google?code=c"))));
}

TEST_F(SessionTest, ACancelOrTheDeadlineEndsASessionWithoutAnAddress) {
    const auto cancelled = session();
    ASSERT_TRUE(cancelled->start());
    cancelled->cancel();
    // Read straight after cancel(), without running the event loop: a cancel takes effect at once.
    EXPECT_EQ(cancelled->error(), WebAuthenticationSession::Error::canceledLogin);
    EXPECT_FALSE(cancelled->start()) << "a session runs once";

    const auto late = session(std::chrono::milliseconds(20));
    QSignalSpy finished(late.get(), &WebAuthenticationSession::finished);
    ASSERT_TRUE(late->start());
    // The wait runs the event loop that the 20 ms deadline needs; 5000 ms is only the upper bound
    // for a slow machine.
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(late->error(), WebAuthenticationSession::Error::timedOut);
    EXPECT_EQ(late->callback(), std::nullopt);
}
