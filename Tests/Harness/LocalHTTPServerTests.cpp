/*
 * These tests drive a scripted HTTP server with a real Qt network client and check both what the
 * client receives and what the server recorded. Each request goes through one coroutine that turns
 * the network reply into a plain value, and the blocking await helper runs that coroutine to its
 * result. The helper has its own test for values, exceptions and timeouts, since the server tests
 * depend on it.
 */
#include "AwaitTask.h"
#include "LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace corvane::test;

namespace {

struct Reply {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

QCoro::Task<Reply> send(QNetworkAccessManager* manager, QNetworkRequest request, QByteArray method,
                        QByteArray body) {
    // The caller owns a reply from the manager. Holding it in the coroutine's frame keeps it alive
    // across the suspension and deletes it once its contents are copied out.
    std::unique_ptr<QNetworkReply> reply(manager->sendCustomRequest(request, method, body));
    co_await reply.get();
    // A request that ended without an HTTP response has no status attribute, and an invalid
    // variant converts to 0.
    co_return Reply{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                    reply->rawHeader("Content-Type")};
}

QCoro::Task<int> answerAfter(std::chrono::milliseconds delay, int value) {
    co_await QCoro::sleepFor(delay);
    co_return value;
}

QCoro::Task<int> untilFired(QTimer* trigger) {
    co_await trigger;
    co_return 1;
}

QCoro::Task<int> failAfterSuspending() {
    // Suspending first makes the exception surface on resumption from the event loop, not during
    // the initial call.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw std::logic_error("boom");
}

} // namespace

TEST(LocalHTTPServer, AnswersScriptsAndRecordsRequests) {
    LocalHTTPServer server;
    QNetworkAccessManager manager;
    server.on("POST", QStringLiteral("/v1/auth/sessions"),
              ScriptedResponse::json(201, QJsonDocument(QJsonObject{{QStringLiteral("ok"), true}})));

    QNetworkRequest request(server.baseUrl().resolved(QUrl(QStringLiteral("/v1/auth/sessions?x=1"))));
    request.setRawHeader("Authorization", "Bearer abc");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const Reply reply = await(send(&manager, request, "POST", R"({"email":"a@b.c"})"));

    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(reply.contentType, "application/json");
    EXPECT_EQ(QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("ok")), true);
    ASSERT_EQ(server.requests().size(), 1);
    const RecordedRequest seen = server.requests().first();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, QStringLiteral("/v1/auth/sessions"));
    EXPECT_EQ(seen.query.queryItemValue(QStringLiteral("x")), QStringLiteral("1"));
    // The header was set as "Authorization", so this lookup also shows that the case of the name
    // does not matter.
    EXPECT_EQ(seen.header("authorization"), "Bearer abc");
    EXPECT_EQ(seen.json().object().value(QStringLiteral("email")), QStringLiteral("a@b.c"));
}

TEST(LocalHTTPServer, UnscriptedIs404AndSequencesRepeatTheirLast) {
    LocalHTTPServer server;
    QNetworkAccessManager manager;
    // Two answers serve three requests: 503, then "now", then "now" again.
    server.sequence("GET", QStringLiteral("/s"),
                    {ScriptedResponse{503, {}, "later", {}}, ScriptedResponse{200, {}, "now", {}}});
    const QUrl url = server.baseUrl().resolved(QUrl(QStringLiteral("/s")));

    EXPECT_EQ(await(send(&manager, QNetworkRequest(url), "GET", {})).status, 503);
    EXPECT_EQ(await(send(&manager, QNetworkRequest(url), "GET", {})).body, "now");
    EXPECT_EQ(await(send(&manager, QNetworkRequest(url), "GET", {})).body, "now");
    const Reply missing = await(send(
        &manager, QNetworkRequest(server.baseUrl().resolved(QUrl(QStringLiteral("/none")))), "DELETE", {}));
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.contentType, "application/problem+json");
    // The filter leaves out the DELETE to /none, so three of the four requests count.
    EXPECT_EQ(server.requests(QByteArray("GET"), QStringLiteral("/s")).size(), 3);
}

TEST(AwaitTask, ReturnsValuesRethrowsErrorsAndTimesOut) {
    EXPECT_EQ(await(answerAfter(std::chrono::milliseconds(5), 7)), 7);
    EXPECT_THROW(await(failAfterSuspending()), std::logic_error);
    QTimer trigger;
    trigger.setSingleShot(true);
    // An hour is far beyond the 20 ms limit below, so only the timeout can end that wait.
    trigger.start(std::chrono::hours(1));
    EXPECT_THROW(await(untilFired(&trigger), std::chrono::milliseconds(20)), TaskTimeout);
    // Let the abandoned task end so that its frame is freed before the process ends.
    trigger.start(0);
    // Waiting 10 ms runs the event loop, which lets the restarted timer fire and the abandoned
    // coroutine finish while the timer still exists.
    await(answerAfter(std::chrono::milliseconds(10), 0));
}

TEST(LocalHTTPServer, DelayedAnswerOutlastsAShortClientTimeout) {
    LocalHTTPServer server;
    QNetworkAccessManager manager;
    server.on("GET", QStringLiteral("/slow"),
              ScriptedResponse{200, {}, "late", std::chrono::milliseconds(500)});
    QNetworkRequest request(server.baseUrl().resolved(QUrl(QStringLiteral("/slow"))));
    // The client gives up after 50 ms, well before the scripted 500 ms, so no status arrives and
    // the reply reads 0.
    request.setTransferTimeout(50);
    const Reply reply = await(send(&manager, request, "GET", {}));
    EXPECT_EQ(reply.status, 0) << "the client gave up before the server answered";
}
