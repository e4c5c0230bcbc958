/*
 * Checks the client that reads recent blocks and opts in or out over HTTP/1.0, from its pure
 * parsing functions up to real connections on the loopback address. LocalHTTPServer plays a
 * well-behaved service, while RawService covers what such a server won't do. Failures arrive as
 * exceptions, which failureOf() turns into values to compare. The tests keep three kinds apart: a
 * refusing status, an answer that can't be read, and no usable connection or answer in time.
 */
#include "Tunnel/BlockPage.h"

#include "AwaitTask.h"
#include "LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

using namespace corvane;
using corvane::test::LocalHTTPServer;
using corvane::test::ScriptedResponse;
using Failure = BlockPage::Failure;

namespace {

// Uses the same day as the block times in the JSON texts below, so a test needs to give the time
// alone.
QDateTime utc(int hour, int minute, int second, int ms = 0) {
    return QDateTime(QDate(2026, 3, 5), QTime(hour, minute, second, ms), Qt::UTC);
}

// Runs the task to its end and returns its failure, or nothing if it succeeded. An exception of
// another type passes through and fails the test.
template <typename T> std::optional<Failure> failureOf(QCoro::Task<T> task) {
    try {
        test::await(std::move(task));
    } catch (const Failure& f) {
        return f;
    }
    return std::nullopt;
}

// A bare TCP service on 127.0.0.1 for what an HTTP server won't do: stay silent, close without a
// word, or stream without end. It reads the request head first.
class RawService : public QTcpServer {
public:
    enum class Mode { silent, closeAtOnce, reply, streamWithoutClosing };
    // Looked up when a request head is complete, so a test can change it between two calls to the
    // same service.
    Mode mode = Mode::silent;
    QByteArray reply;
    qsizetype streamBytes = 0;
    // The complete requests in order of arrival. An empty list shows that no full request head got
    // here.
    QList<QByteArray> requests;

    RawService() {
        // No port is given, so the system picks a free one and tests ask for it with serverPort().
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRead(socket); });
        });
    }

private:
    void onRead(QTcpSocket* socket) {
        // TCP may deliver the head in pieces, so they are collected for each socket until the
        // blank line that ends it. Taking the buffer out then stores the request and clears the
        // entry in one step.
        m_buffers[socket] += socket->readAll();
        if (!m_buffers[socket].contains("\r\n\r\n"))
            return;
        requests.append(m_buffers.take(socket));
        switch (mode) {
        case Mode::silent:
            break;
        case Mode::closeAtOnce:
            socket->disconnectFromHost();
            break;
        case Mode::reply:
            socket->write(reply);
            // The socket closes once the written bytes have gone out, so the reply isn't cut off.
            socket->disconnectFromHost();
            break;
        case Mode::streamWithoutClosing:
            // The connection stays open after the last byte, so the client can't rely on a close
            // to tell it that the answer has ended.
            socket->write("HTTP/1.0 200 OK\r\n\r\n" + QByteArray(streamBytes, 'x'));
            break;
        }
    }
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// No Content-Length is sent, so the body ends where the connection closes.
QByteArray httpReply(const QByteArray& statusLine, const QByteArray& body) {
    return statusLine + "\r\nContent-Type: application/json\r\n\r\n" + body;
}

} // namespace

TEST(BlockPage, RequestBytesAreExactHttp10) {
    EXPECT_EQ(BlockPage::requestBytes("DELETE", BlockPage::optInPath, BlockPage::host),
              QByteArray("DELETE /.well-known/corvanevpn/recent-blocks/opt-in HTTP/1.0\r\n"
                         "Host: 10.127.255.9\r\nAccept: application/json\r\nContent-Length: 0\r\n"
                         "User-Agent: CorvaneVPN\r\n\r\n"));
}

TEST(BlockPage, ParsesOnlyReadableResponses) {
    // Several spaces may precede the status code, and the first blank line ends the head. A later
    // blank line belongs to the body and is kept.
    const auto ok = BlockPage::parseResponse("HTTP/1.1   404 Not Found\r\nX: y\r\n\r\n{body}\r\n\r\nmore");
    EXPECT_EQ(ok.status, 404);
    EXPECT_EQ(ok.body, QByteArray("{body}\r\n\r\nmore"));
    EXPECT_EQ(BlockPage::parseResponse("HTTP/2 +204\r\n\r\n").status, 204);
    EXPECT_EQ(BlockPage::parseResponse("HTTP/1.0 200\r\n\r\n").body, QByteArray());

    // One defect for each entry: nothing at all, no blank line, no status, a wrong protocol name,
    // a letter in the number, a sign without digits, a number too large for an integer, and a head
    // that isn't valid UTF-8.
    for (const QByteArray& bytes :
         QList<QByteArray>{"", "HTTP/1.0 200 OK\r\nX: y\r\n", "HTTP/1.0\r\n\r\n", "HTTX/1.0 200 OK\r\n\r\n",
                           "HTTP/1.0 2o0 OK\r\n\r\n", "HTTP/1.0 - OK\r\n\r\n",
                           "HTTP/1.0 99999999999999999999 OK\r\n\r\n", "HTTP/1.0 200 \xff\xfe\r\n\r\n"}) {
        try {
            BlockPage::parseResponse(bytes);
            ADD_FAILURE() << "parsed: " << bytes.toStdString();
        } catch (const Failure& f) {
            EXPECT_EQ(f, Failure::malformed()) << bytes.toStdString();
        }
    }
}

TEST(BlockPage, ReadsBlockTimesInTheirForms) {
    struct Row {
        const char* text;
        std::optional<QDateTime> expected;
    };
    // Digits beyond the millisecond are cut off, so .123456 becomes 123 ms. An offset is converted
    // to UTC: 16:30 at +02:00 is 14:30. A date without a time isn't accepted.
    const QList<Row> rows = {
        {"2026-03-05T14:30:15.250Z", utc(14, 30, 15, 250)},
        {"2026-03-05T14:30:15.123456Z", utc(14, 30, 15, 123)},
        {"2026-03-05T16:30:15.123456+02:00", utc(14, 30, 15, 123)},
        {"2026-03-05T14:30:15Z", utc(14, 30, 15)},
        {"2026-03-05", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(BlockPage::parseBlockTime(QString::fromLatin1(row.text)), row.expected) << row.text;
}

TEST(BlockPage, DecodesTheListNewestFirst) {
    // The entries are deliberately out of order. The one whose time is present but unreadable is
    // dropped without spoiling the list, while the unknown zone "adult" keeps its entry and merely
    // loses its zone. Extra members are ignored.
    const QByteArray body = R"({"data":[
        {"domain":"old.example","zone":"threat","blockedAt":"2026-03-05T14:00:00Z"},
        {"domain":"dateless.example","blockedAt":"2026-03-05"},
        {"domain":"new.example","zone":"nrd","blockedAt":"2026-03-05T14:30:15.123456Z","extra":1},
        {"domain":"mid.example","zone":"adult","blockedAt":"2026-03-05T14:10:00.5Z"}],"other":true})";
    const QList<RecentBlock> blocks = BlockPage::decodeRecentBlocks(body);
    EXPECT_EQ(blocks, (QList<RecentBlock>{{"new.example", BlockZone::nrd, utc(14, 30, 15, 123)},
                                          {"mid.example", std::nullopt, utc(14, 10, 0, 500)},
                                          {"old.example", BlockZone::threat, utc(14, 0, 0)}}));

    for (const QByteArray& empty : QList<QByteArray>{R"({"data":null})", R"({})", R"({"data":[]})"})
        EXPECT_TRUE(BlockPage::decodeRecentBlocks(empty).isEmpty()) << empty.toStdString();

    // Unlike an unreadable time, a missing domain or a missing time makes the whole list
    // malformed, as does data that isn't an array.
    for (const QByteArray& bad :
         QList<QByteArray>{R"({"data":[{"blockedAt":"2026-03-05T14:00:00Z"}]})",
                           R"({"data":[{"domain":"a.b"}]})", R"({"data":{}})", "[]", "not json", ""}) {
        try {
            BlockPage::decodeRecentBlocks(bad);
            ADD_FAILURE() << "decoded: " << bad.toStdString();
        } catch (const Failure& f) {
            EXPECT_EQ(f, Failure::malformed());
        }
    }
}

TEST(BlockPage, TalksToARealHttpService) {
    LocalHTTPServer server;
    server.setClosesAfterAnswer(true);
    const BlockPage client(std::nullopt, 5, QStringLiteral("127.0.0.1"), server.port());
    const QJsonObject entry{
        {"domain", "bad.example"}, {"zone", "threat"}, {"blockedAt", "2026-03-05T14:30:15Z"}};
    server.on("GET", BlockPage::recentBlocksPath,
              ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", QJsonArray{entry}}})));
    // A 204 is a success for the opt-in, whereas the 503 must come back to the caller with its
    // number.
    server.on("POST", BlockPage::optInPath, ScriptedResponse{204, {}, {}});
    server.on("DELETE", BlockPage::optInPath, ScriptedResponse{503, {}, {}});

    EXPECT_EQ(test::await(client.recentBlocks()),
              (QList<RecentBlock>{{"bad.example", BlockZone::threat, utc(14, 30, 15)}}));
    EXPECT_NO_THROW(test::await(client.optIn()));
    EXPECT_EQ(failureOf(client.optOut()), Failure::status(503));

    const auto get = server.requests("GET", BlockPage::recentBlocksPath);
    ASSERT_EQ(get.size(), 1);
    EXPECT_EQ(get[0].header("Host"), QByteArray("127.0.0.1"));
    EXPECT_EQ(get[0].header("User-Agent"), QByteArray("CorvaneVPN"));
    EXPECT_EQ(server.requests("POST", BlockPage::optInPath).size(), 1);

    // The list is stricter than the opt-in: 204 is a failure here although it is a 2xx status. A
    // 404 counts as an empty list, and a 200 with a body that isn't JSON is malformed.
    server.on("GET", BlockPage::recentBlocksPath, ScriptedResponse{204, {}, {}});
    EXPECT_EQ(failureOf(client.recentBlocks()), Failure::status(204));
    server.on("GET", BlockPage::recentBlocksPath, ScriptedResponse{404, {}, {}});
    EXPECT_TRUE(test::await(client.recentBlocks()).isEmpty());
    server.on("GET", BlockPage::recentBlocksPath, ScriptedResponse{200, {}, "<html>oops</html>"});
    EXPECT_EQ(failureOf(client.recentBlocks()), Failure::malformed());
    server.on("GET", BlockPage::recentBlocksPath, ScriptedResponse{500, {}, {}});
    EXPECT_EQ(failureOf(client.recentBlocks()), Failure::status(500));

    // An answer later than the time-out is never waited for.
    server.on("POST", BlockPage::optInPath, ScriptedResponse{200, {}, {}, std::chrono::seconds(60)});
    // The server holds its answer back for 60 seconds, far beyond this client's short time-out, so
    // the call ends as unreachable.
    const BlockPage impatient(std::nullopt, 0.3, QStringLiteral("127.0.0.1"), server.port());
    EXPECT_EQ(failureOf(impatient.optIn()), Failure::unreachable());
}

TEST(BlockPage, TransportProblemsEndAsUnreachableOrMalformed) {
    RawService service;
    const BlockPage client(std::nullopt, 0.3, QStringLiteral("127.0.0.1"), service.serverPort());

    service.mode = RawService::Mode::silent;
    EXPECT_EQ(failureOf(client.recentBlocks()), Failure::unreachable()) << "time-out";
    ASSERT_EQ(service.requests.size(), 1);
    EXPECT_TRUE(service.requests[0].startsWith("GET /.well-known/corvanevpn/recent-blocks HTTP/1.0\r\n"));

    // The connection was made and closed properly, so this is an answer without content and not a
    // transport failure.
    service.mode = RawService::Mode::closeAtOnce;
    EXPECT_EQ(failureOf(client.optIn()), Failure::malformed()) << "a complete, empty answer";

    service.mode = RawService::Mode::reply;
    service.reply = httpReply("HTTP/1.1 200 OK",
                              R"({"data":[{"domain":"a.example","blockedAt":"2026-03-05T14:30:15Z"}]})");
    EXPECT_EQ(test::await(client.recentBlocks()).size(), 1);
    // Another 2xx status without a body is also enough for the opt-in.
    service.reply = httpReply("HTTP/1.1 201 Created", "");
    EXPECT_NO_THROW(test::await(client.optIn()));

    // The port has to be read before closing, because a closed server reports 0.
    const quint16 port = service.serverPort();
    service.close();
    const BlockPage refused(std::nullopt, 5, QStringLiteral("127.0.0.1"), port);
    EXPECT_EQ(failureOf(refused.recentBlocks()), Failure::unreachable()) << "nothing listening";
}

TEST(BlockPage, StopsReadingPastTheLimit) {
    RawService service;
    service.mode = RawService::Mode::streamWithoutClosing;
    // Far more than the client is willing to read. As the service never closes, a client without a
    // limit would wait for its time-out and report unreachable instead of malformed.
    service.streamBytes = 300000;
    const BlockPage client(std::nullopt, 10, QStringLiteral("127.0.0.1"), service.serverPort());
    // The answer is read up to the limit and parsed: a 200 whose cut body is no JSON.
    EXPECT_EQ(failureOf(client.recentBlocks()), Failure::malformed());
    EXPECT_FALSE(failureOf(client.optIn())) << "a 2xx head is enough for the opt-in";
}

TEST(BlockPage, CancellationEndsTheCallAsUnreachable) {
    RawService service;
    const BlockPage client(std::nullopt, 30, QStringLiteral("127.0.0.1"), service.serverPort());
    platform::http::CancellationToken token;
    // The timer fires once the await below runs the event loop, so the call is cancelled while
    // under way. The service stays silent by default, which leaves cancellation as what ends the
    // call early.
    QTimer::singleShot(0, [token] { token.cancel(); });
    EXPECT_EQ(failureOf(client.recentBlocks(token)), Failure::unreachable());

    platform::http::CancellationToken early;
    // Cancelled before the call is made, which must give the same result as cancelling it midway.
    early.cancel();
    EXPECT_EQ(failureOf(client.optOut(early)), Failure::unreachable());
}

TEST(BlockPage, ARequiredInterfaceWithoutAnAddressIsNeverBypassed) {
    RawService service;
    // The last member, left empty, means there is no address to send from. The service could be
    // reached over loopback, so its empty request list proves that the client didn't fall back to
    // another route.
    const platform::NetworkInterface none{QStringLiteral("tun9"), 99, platform::InterfaceType::other, {}};
    const BlockPage client(none, 5, QStringLiteral("127.0.0.1"), service.serverPort());
    EXPECT_EQ(failureOf(client.recentBlocks()), Failure::unreachable());
    EXPECT_TRUE(service.requests.isEmpty());
}
