/*
 * Runs the network transport against peers on the loopback interface and checks what reaches them,
 * what comes back and which kind of failure a broken exchange ends with. Tests mostly build a
 * request, pass it to a coroutine that sends it and collects the body, and block until that ends;
 * those that need the head and the body apart call send() themselves. Responses have to be
 * scripted before the exchange starts, and the server's record of requests also serves to prove
 * that nothing was sent. The last test needs no peer, as it only joins URLs.
 */
#include "AwaitTask.h"
#include "LocalHTTPServer.h"
#include "StreamingPeer.h"

#include <HTTP/NetworkTransport.h>

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace corvane::platform::http;
using corvane::test::await;
using corvane::test::LocalHTTPServer;
using corvane::test::RecordedRequest;
using corvane::test::ScriptedResponse;

namespace {

// Leaves both optional members unset, so where the request goes is decided by the base URL handed
// over when it is sent.
Request request(QByteArray method, QString path, HeaderFields fields = {}) {
    return {std::move(method), std::nullopt, std::nullopt, std::move(path), std::move(fields)};
}

// Holds the body as plain bytes, already read to its end, so tests can compare it without awaiting
// anything more.
struct Received {
    Response response;
    QByteArray body;
};

// Sends and then reads the whole body in one task, so a failure during either half comes out of
// the same await. The transport is held by reference and must outlive the task; the other
// arguments are taken by value, so temporaries may be passed.
QCoro::Task<Received> exchange(NetworkTransport& transport, Request request, std::optional<Body> body,
                               QUrl baseURL, CancellationToken cancellation = {}) {
    const ResponseAndBody answer =
        co_await transport.send(std::move(request), std::move(body), std::move(baseURL),
                                QStringLiteral("testOperation"), std::move(cancellation));
    QByteArray bytes;
    // An answer may come without a body, which then counts as empty bytes.
    if (answer.body)
        bytes = co_await answer.body->collect();
    co_return Received{answer.response, bytes};
}

// Runs the task to its end and turns the expected exception into a value to compare. Exceptions of
// other types pass through and fail the test under their own name.
TransportError::Kind failureKindOf(QCoro::Task<Received> task) {
    try {
        await(std::move(task));
    } catch (const TransportError& error) {
        return error.kind();
    }
    // Reached only when the exchange succeeded. Throwing keeps a success from being taken for some
    // kind of failure.
    throw std::logic_error("the exchange did not fail with a TransportError");
}

// A peer that answers every request with a head announcing 100 bytes and sends only a few of
// them, then hangs up or goes quiet.
class HalfAnswer {
public:
    explicit HalfAnswer(bool hangUp) {
        // Port 0 lets the system pick a free port, so tests running side by side don't collide;
        // url() reads the chosen one back.
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("no port for the half-answering peer");
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, hangUp] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            // With the socket as context the connection ends when the socket does. The socket
            // belongs to the server, so it goes away with the peer.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, hangUp] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                // The body so far is the 4 bytes {"da out of the 100 announced, so the client can
                // tell that 96 are still owed when the connection ends.
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"da");
                socket->flush();
                // The socket closes only after the bytes already written have gone out, so the
                // client still gets the head before the loss. Without a hang-up the connection
                // stays open and silent.
                if (hangUp)
                    socket->disconnectFromHost();
            });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(m_server.serverPort())); }

private:
    QTcpServer m_server;
};

// Puts /v1 into the base, so requests name paths without it while the server's scripts and records
// use the full path: /me is seen as /v1/me.
QUrl apiURL(const LocalHTTPServer& server) {
    return QUrl(server.baseUrl().toString() + QStringLiteral("/v1"));
}

} // namespace

TEST(NetworkTransport, SendsMethodPathQueryHeadersAndBodyAsBuilt) {
    LocalHTTPServer server;
    NetworkTransport transport({std::chrono::seconds(10), {{"User-Agent", "CorvaneVPN/1.2.3 (Linux)"}}});
    // The line breaks, the indentation and the escaped slash would not survive parsing and writing
    // the document again, so equality at the end shows that the bytes went through untouched.
    const QByteArray json = "{\n    \"name\": \"a\\/b\"\n}";
    // The escapes must stay as they are: a decoded %2F would split the path segment in two, and a
    // decoded %26 would turn the one query item q into two.
    const Request sent =
        request("PATCH", QStringLiteral("/me/sessions/a%20b%2Fc%C3%A9?q=%26x%3Dy&flag=false"),
                {{"Accept", "application/json, application/problem+json; q=0.500"},
                 {"Idempotency-Key", "3F2504E0-4F89-11D3-9A0C-0305E82C3301"},
                 {"Content-Type", "application/json; charset=utf-8"},
                 {"Content-Length", QString::number(json.size())}});

    const Received received = await(exchange(transport, sent, Body(json), apiURL(server)));

    EXPECT_EQ(received.response.status, 404); // unscripted, and an answer all the same
    ASSERT_EQ(server.requests().size(), 1);
    const RecordedRequest seen = server.requests().first();
    EXPECT_EQ(seen.method, "PATCH");
    EXPECT_EQ(seen.target, "/v1/me/sessions/a%20b%2Fc%C3%A9?q=%26x%3Dy&flag=false");
    // Decoded only after the query is split, q gives "&x=y" and flag remains an item of its own.
    EXPECT_EQ(seen.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("&x=y"));
    EXPECT_EQ(seen.header("Accept"), "application/json, application/problem+json; q=0.500");
    EXPECT_EQ(seen.header("Idempotency-Key"), "3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    EXPECT_EQ(seen.header("Content-Type"), "application/json; charset=utf-8");
    // The request declares the length itself, 22 for this document, and it must match the body
    // sent.
    EXPECT_EQ(seen.header("Content-Length"), QByteArray::number(json.size()));
    // This field comes from the transport's settings, as the request holds no User-Agent.
    EXPECT_EQ(seen.header("User-Agent"), "CorvaneVPN/1.2.3 (Linux)");
    EXPECT_EQ(seen.body, json);
}

TEST(NetworkTransport, ARequestWithoutBodyHasNoContentHeaders) {
    LocalHTTPServer server;
    NetworkTransport transport;
    // POST is the telling case, since a client might well add a length or a type to it even
    // without a body. The server is shared by the passes, so the last record is the one just made.
    for (const QByteArray method : {"GET", "POST", "DELETE"}) {
        await(exchange(transport, request(method, QStringLiteral("/auth/logout")), std::nullopt,
                       apiURL(server)));
        const RecordedRequest seen = server.requests().last();
        EXPECT_EQ(seen.method, method);
        EXPECT_TRUE(seen.header("Content-Length").isEmpty()) << method.data();
        EXPECT_TRUE(seen.header("Content-Type").isEmpty()) << method.data();
        EXPECT_TRUE(seen.body.isEmpty()) << method.data();
    }
}

TEST(NetworkTransport, ReadsStatusHeadersAndBodyAndFollowsNoRedirect) {
    LocalHTTPServer server;
    NetworkTransport transport;
    server.on(
        "POST", QStringLiteral("/v1/devices"),
        ScriptedResponse{
            201, {{"Content-Type", "application/json"}, {"Cache-Control", "max-age=60"}}, "{\"id\":1}", {}});
    server.on("GET", QStringLiteral("/v1/problem"),
              ScriptedResponse::problem(409, "conflict", QStringLiteral("taken")));
    // The target is a path on the same server, so a client that followed redirects could reach it.
    server.on("GET", QStringLiteral("/v1/moved"),
              ScriptedResponse{302, {{"Location", server.baseUrl().toEncoded() + "/v1/devices"}}, {}, {}});

    const Received created =
        await(exchange(transport, request("POST", QStringLiteral("/devices")), Body("{}"), apiURL(server)));
    EXPECT_EQ(created.response.status, 201);
    EXPECT_EQ(created.response.headerFields.value(u"content-type"), QStringLiteral("application/json"));
    EXPECT_EQ(created.response.headerFields.value(u"CACHE-CONTROL"), QStringLiteral("max-age=60"));
    EXPECT_EQ(created.body, "{\"id\":1}");

    const Received problem =
        await(exchange(transport, request("GET", QStringLiteral("/problem")), std::nullopt, apiURL(server)));
    EXPECT_EQ(problem.response.status, 409);
    EXPECT_EQ(problem.response.headerFields.value(u"Content-Type"),
              QStringLiteral("application/problem+json"));
    EXPECT_TRUE(problem.body.contains("taken"));

    const Received moved =
        await(exchange(transport, request("GET", QStringLiteral("/moved")), std::nullopt, apiURL(server)));
    // The redirect is handed over as the answer, with its own status, and acting on Location is
    // left to the caller.
    EXPECT_EQ(moved.response.status, 302);
    EXPECT_EQ(server.requests(QByteArray("POST"), QStringLiteral("/v1/devices")).size(), 1);
}

TEST(NetworkTransport, ErrorStatusesAreAnswersWithTheirBodies) {
    LocalHTTPServer server;
    NetworkTransport transport;
    // An error status must not throw: if it did, await() would rethrow and the loop would end
    // there. Only an exchange that brings no usable response is a TransportError.
    for (int status : {400, 401, 403, 404, 407, 410, 418, 422, 429, 500, 501, 502, 503, 599}) {
        const QString path = QStringLiteral("/v1/status/%1").arg(status);
        server.on("GET", path,
                  ScriptedResponse{
                      status, {{"Content-Type", "text/plain"}}, "body of " + QByteArray::number(status), {}});
        // mid(3) drops the "/v1" that the base URL supplies again: "/v1/status/400" is requested
        // as "/status/400".
        const Received received =
            await(exchange(transport, request("GET", path.mid(3)), std::nullopt, apiURL(server)));
        EXPECT_EQ(received.response.status, status);
        EXPECT_EQ(received.body, "body of " + QByteArray::number(status));
    }
}

TEST(NetworkTransport, TheBodyStreamsAndStopsAtTheCallersLimit) {
    LocalHTTPServer server;
    NetworkTransport transport;
    // Two MiB, 2097152 bytes, is twice the limit of 1048576 used below, so the read has to stop
    // part way.
    const QByteArray big(2 * 1024 * 1024, 'x');
    server.on("GET", QStringLiteral("/v1/export"),
              ScriptedResponse{200, {{"Content-Type", "application/json"}}, big, {}});

    // Calls send() directly because exchange() would collect the body at once and without a limit.
    const ResponseAndBody answer =
        await(transport.send(request("GET", QStringLiteral("/export")), std::nullopt, apiURL(server),
                             QStringLiteral("downloadDataExport"), {}));
    ASSERT_TRUE(answer.body.has_value());
    EXPECT_THROW(await(answer.body->collect(1024 * 1024)), BodyTooLongError);
    // The read that hit the limit has used the body up. A second one fails instead of going on
    // from where the first stopped.
    EXPECT_THROW(await(answer.body->collect()), BodyConsumedError);

    // A new request gets a new body, and the download given up before doesn't keep the transport
    // from reading this one whole.
    const Received whole =
        await(exchange(transport, request("GET", QStringLiteral("/export")), std::nullopt, apiURL(server)));
    EXPECT_EQ(whole.body.size(), big.size());
}

TEST(NetworkTransport, ABodyThatBreaksOffStallsOrIsCancelledFailsTheRead) {
    struct Case {
        bool hangUp;
        bool cancel;
        TransportError::Kind kind;
    };
    // The peer hangs up, goes quiet until the time-out, or goes quiet and has the call cancelled.
    // The client sees the same 4 bytes each time, so the kind alone tells the cases apart.
    for (const Case& c : {Case{true, false, TransportError::Kind::connectionLost},
                          Case{false, false, TransportError::Kind::timedOut},
                          Case{false, true, TransportError::Kind::cancelled}}) {
        HalfAnswer peer(c.hangUp);
        // Short enough to keep the stalled case quick; the 300 ms run against the silence after
        // the first bytes.
        NetworkTransport transport({std::chrono::milliseconds(300), {}});
        const CancellationToken cancellation;
        // The head is complete although the body never will be, so sending succeeds with status
        // 200 and the failure waits for the read.
        const ResponseAndBody answer =
            await(transport.send(request("GET", QStringLiteral("/me")), std::nullopt, peer.url(),
                                 QStringLiteral("getMe"), cancellation));
        EXPECT_EQ(answer.response.status, 200);
        // The token passed to send() still governs the body after the head has arrived, and
        // cancelling this copy reaches the one the transport got.
        if (c.cancel)
            cancellation.cancel();
        try {
            await(answer.body->collect());
            // Collecting must throw. A normal return would mean that 4 bytes passed for a body of
            // 100.
            ADD_FAILURE() << "a broken body was read whole";
        } catch (const TransportError& error) {
            EXPECT_EQ(error.kind(), c.kind) << error.what();
        }
    }
}

TEST(NetworkTransport, CookiesAreNeitherKeptNorSent) {
    LocalHTTPServer server;
    NetworkTransport transport;
    server.on("GET", QStringLiteral("/v1/me"),
              ScriptedResponse{200, {{"Set-Cookie", "session=abc; Path=/"}}, "{}", {}});

    await(exchange(transport, request("GET", QStringLiteral("/me")), std::nullopt, apiURL(server)));
    // The first answer set a cookie for the whole host, so this second request to the same path is
    // the one that would carry it back.
    await(exchange(transport, request("GET", QStringLiteral("/me")), std::nullopt, apiURL(server)));
    // Has to hold before last() is read, and shows that both calls really went to the server.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(server.requests().last().header("Cookie").isEmpty());
}

TEST(NetworkTransport, ConnectionRefusedIsATransportFailure) {
    quint16 closedPort = 0;
    {
        // Borrows a free port from the system and gives it back at the end of the block, so that
        // nothing should be listening there when the client connects.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    NetworkTransport transport;
    const QUrl base(QStringLiteral("http://127.0.0.1:%1/v1").arg(closedPort));
    EXPECT_EQ(failureKindOf(exchange(transport, request("GET", QStringLiteral("/me")), std::nullopt, base)),
              TransportError::Kind::cannotConnect);
}

TEST(NetworkTransport, SilenceBeyondTheTimeOutIsATransportFailure) {
    LocalHTTPServer server;
    // The answer is scripted to come after five minutes, so the 200 ms without a byte run out
    // first.
    NetworkTransport transport({std::chrono::milliseconds(200), {}});
    server.on("GET", QStringLiteral("/v1/slow"), ScriptedResponse{200, {}, "late", std::chrono::minutes(5)});

    EXPECT_EQ(failureKindOf(
                  exchange(transport, request("GET", QStringLiteral("/slow")), std::nullopt, apiURL(server))),
              TransportError::Kind::timedOut);
}

// Each byte comes well inside the idle time-out, so only the whole exchange's deadline ends it, or,
// without a deadline, a window that brings less than the minimum throughput; a call still running
// after a while is cancelled instead, which fails the test.
TEST(NetworkTransport, ABodyThatTricklesEndsAtTheDeadlineOrBelowTheMinimumThroughput) {
    // Both cases allow 5 s of idle time, which gaps of about 50 ms never use up. The first ends
    // after 600 ms in all; in the second a window of 300 ms brings only some six bytes, far below
    // what is asked.
    const struct {
        const char* name;
        NetworkTransportSettings settings;
    } cases[] = {
        {"deadline", {std::chrono::seconds(5), {}, std::chrono::milliseconds(600)}},
        {"minimum throughput",
         {std::chrono::seconds(5),
          {},
          std::nullopt,
          MinimumThroughput{1000, std::chrono::milliseconds(300)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        corvane::test::StreamingPeer peer(corvane::test::StreamingPeer::Pace::trickle,
                                          std::chrono::milliseconds(50));
        NetworkTransport transport(c.settings);
        const CancellationToken giveUp;
        // The timer isn't stopped when the exchange ends, so it may fire after this pass of the
        // loop. It therefore holds its own copy of the token, not a reference.
        QTimer::singleShot(std::chrono::seconds(20), [giveUp] { giveUp.cancel(); });
        EXPECT_EQ(failureKindOf(exchange(transport, request("GET", QStringLiteral("/me")), std::nullopt,
                                         peer.url(), giveUp)),
                  TransportError::Kind::timedOut);
        // Shows that the body had started to flow, so the time-out ended a running transfer and
        // not a silent connection.
        EXPECT_GT(peer.written(), 2);
    }
}

TEST(NetworkTransport, CancellationEndsTheExchangeAtOnce) {
    LocalHTTPServer server;
    NetworkTransport transport;
    server.on("GET", QStringLiteral("/v1/slow"), ScriptedResponse{200, {}, "late", std::chrono::minutes(5)});
    const CancellationToken cancellation;
    // Cancelling from the server's signal makes sure that the request is already out and the
    // client is waiting; a timer could fire too early or too late.
    QObject::connect(&server, &LocalHTTPServer::requestReceived, &server,
                     [cancellation] { cancellation.cancel(); });

    EXPECT_EQ(failureKindOf(exchange(transport, request("GET", QStringLiteral("/slow")), std::nullopt,
                                     apiURL(server), cancellation)),
              TransportError::Kind::cancelled);
    EXPECT_EQ(server.requests().size(), 1);

    // A call that starts cancelled sends nothing.
    EXPECT_EQ(failureKindOf(exchange(transport, request("GET", QStringLiteral("/me")), std::nullopt,
                                     apiURL(server), cancellation)),
              TransportError::Kind::cancelled);
    // The token stays cancelled once used, and the count stays at the one request from before.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(NetworkTransport, RefusesHeaderInjectionAndSendsNothing) {
    LocalHTTPServer server;
    NetworkTransport transport;
    // Written out as it stands, the value would end its line after "Bearer a" and begin a second
    // field, X-Admin. The field list takes it without complaint; the refusal comes when it is
    // sent.
    const Request injected =
        request("GET", QStringLiteral("/me"), {{"Authorization", "Bearer a\r\nX-Admin: yes"}});
    EXPECT_EQ(failureKindOf(exchange(transport, injected, std::nullopt, apiURL(server))),
              TransportError::Kind::invalidRequest);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(NetworkTransport, RequestPathIsAppendedToTheBasePath) {
    struct Case {
        const char* base;
        const char* path;
        const char* url;
    };
    // A trailing slash on the base doesn't double, a base without a path adds none, and the base's
    // own query is dropped while the request's is kept.
    for (const Case& c :
         {Case{"https://api.example.test/v1", "/me/sessions?limit=5",
               "https://api.example.test/v1/me/sessions?limit=5"},
          Case{"https://api.example.test/v1/", "/me", "https://api.example.test/v1/me"},
          Case{"http://127.0.0.1:8080", "/me/a%2Fb", "http://127.0.0.1:8080/me/a%2Fb"},
          Case{"https://api.example.test/v1?ignored=1", "/me", "https://api.example.test/v1/me"}}) {
        const QUrl url =
            requestURL(QUrl(QString::fromLatin1(c.base)), request("GET", QString::fromLatin1(c.path)));
        // Compared in encoded form, so that a %2F turned into a plain slash would show.
        EXPECT_EQ(url.toEncoded(), QByteArray(c.url)) << c.base << " + " << c.path;
    }
}
