/*
 * Sends operations through the real network transport to a local server and checks what comes out
 * at both ends. A call serializes its input, passes the middleware, crosses the socket, and
 * returns as a typed output or as a ClientError that wraps the cause. Most tests use the Fixture,
 * which joins server, recorder and client, so a test can compare the output, the requests received
 * and the operations noted. The failure test also calls a port where nothing listens, and the last
 * test replaces the server with a peer whose answer does not end.
 */
#include "FrameTestOperations.h"

#include "API/Operations/Client.h"
#include "HTTP/NetworkTransport.h"

#include "AwaitTask.h"
#include "LocalHTTPServer.h"
#include "StreamingPeer.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTimer>

using namespace frametest;
using corvane::Client;
using corvane::test::await;
using corvane::test::LocalHTTPServer;
using corvane::test::ScriptedResponse;
namespace http = corvane::platform::http;

namespace {

// Notes the operation of every request that passes.
class OperationRecorder : public http::Middleware {
public:
    // Passes the request on unchanged and hands back whatever next produces, so recording does not
    // alter the exchange under test.
    QCoro::Task<http::ResponseAndBody> intercept(http::Request request, std::optional<http::Body> body,
                                                 QUrl baseURL, QString operationID,
                                                 http::MiddlewareNext next) override {
        // Noted before the await and before request is moved into next, because its method must
        // not be read after the move. An entry looks like "getDedicatedIp GET".
        seen.append(operationID + QLatin1Char(' ') + QString::fromLatin1(request.method));
        co_return co_await next(std::move(request), std::move(body), std::move(baseURL));
    }

    QStringList seen;
};

struct Fixture {
    // Declared first because members are initialized in declaration order and client needs the
    // server's address. Destruction runs in reverse, so the client goes before the server.
    LocalHTTPServer server;
    // Shared with the client's middleware list, which lets a test read seen after the client has
    // used the recorder.
    std::shared_ptr<OperationRecorder> recorder = std::make_shared<OperationRecorder>();
    // The base URL ends in "/v1", so the paths scripted on this server have to include that
    // prefix.
    Client client{QUrl(server.baseUrl().toString() + QStringLiteral("/v1")),
                  ClientConfiguration{},
                  std::make_shared<http::NetworkTransport>(),
                  {recorder}};
};

// Takes ownership of the task, since errorOf consumes it, and leaves the result type to deduction
// so that calls with different outputs can share it.
template <typename T> http::ClientError clientErrorOf(QCoro::Task<T> task) {
    return corvane::test::errorOf<http::ClientError>(std::move(task));
}

} // namespace

TEST(ClientWire, SendsTheOperationAndReadsItsDocumentedCase) {
    Fixture f;
    f.server.on("POST", QStringLiteral("/v1/devices"),
                ScriptedResponse{
                    201,
                    {{"Content-Type", "application/json; charset=utf-8"}},
                    R"({"data":{"id":"d 1","url":"https://x.test","createdAt":"2024-05-01T09:30:00.250Z"}})",
                    {}});
    CreateThing::Input input;
    input.headers.idempotencyKey = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    // Filled in declaration order: redirectUri, name, note, and an empty at.
    input.body.json = {QStringLiteral("corvanevpn://cb"), QStringLiteral("Mac"), QStringLiteral("n"),
                       std::nullopt};

    const CreateThing::Output output = await(f.client.send<CreateThing>(input));

    EXPECT_EQ(output.created().body.json.data.id, QStringLiteral("d 1"));
    // The fraction .250 has to arrive as 250 milliseconds.
    EXPECT_EQ(output.created().body.json.data.createdAt,
              QDateTime(QDate(2024, 5, 1), QTime(9, 30, 0, 250), Qt::UTC));
    ASSERT_EQ(f.server.requests().size(), 1);
    const auto seen = f.server.requests().first();
    EXPECT_EQ(seen.target, "/v1/devices");
    EXPECT_EQ(seen.header("Accept"), "application/json, application/problem+json");
    EXPECT_EQ(seen.header("Idempotency-Key"), "3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    EXPECT_EQ(seen.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(seen.header("Content-Length"), QByteArray::number(seen.body.size()));
    // The exact bytes matter here: four spaces of indentation, keys in alphabetical order although
    // the input was filled in another one, slashes written as \/ and no "at" key for the empty
    // optional.
    EXPECT_EQ(
        seen.body,
        "{\n    \"name\": \"Mac\",\n    \"note\": \"n\",\n    \"redirectUri\": \"corvanevpn:\\/\\/cb\"\n}");
    // The recorder sees the identifier from the operation table, not the name of the C++ type.
    EXPECT_EQ(f.recorder->seen, QStringList{"registerDevice POST"});
}

TEST(ClientWire, PathAndQueryGoOutEncoded) {
    Fixture f;
    // Nothing is scripted for these two calls and their outputs are dropped, because only the
    // requests are of interest. The third query value is empty and must vanish from the target.
    await(f.client.send<ListThings>({{10, QStringLiteral("a b&c"), std::nullopt, Kind::sharedIp}, {}}));
    await(f.client.send<ChangeMember>({{"team/1", QStringLiteral("mé")}, {}, {{"t"}}}));

    ASSERT_EQ(f.server.requests().size(), 2);
    // In the cursor "a b&c" the space becomes %20 and the ampersand %26; a bare ampersand would
    // end the value at "a b" and start another parameter.
    EXPECT_EQ(f.server.requests()[0].target, "/v1/invoices?limit=10&cursor=a%20b%26c&kind=shared_ip");
    EXPECT_EQ(f.server.requests()[1].method, "PATCH");
    // The slash stays inside its segment as %2F, and é goes out as its two UTF-8 bytes, %C3%A9.
    EXPECT_EQ(f.server.requests()[1].target, "/v1/teams/team%2F1/members/m%C3%A9");
}

TEST(ClientWire, OperationsSharingAShapeSendTheirOwnIdentifierAndMethod) {
    Fixture f;
    const auto dataThing = ScriptedResponse::json(
        200, QJsonDocument(QJsonObject{
                 {"data", QJsonObject{{"id", "ip1"}, {"url", "u"}, {"createdAt", "2024-05-01T09:30:00Z"}}}}));
    f.server.on("GET", QStringLiteral("/v1/dedicated-ips/ip1"), dataThing);
    f.server.on("DELETE", QStringLiteral("/v1/dedicated-ips/ip1"), dataThing);

    // The first inner braces fill the path and the second leave the headers at their defaults.
    EXPECT_EQ(await(f.client.send<GetIp>({{"ip1"}, {}})).ok().body.json.data.id, QStringLiteral("ip1"));
    EXPECT_NO_THROW(await(f.client.send<ReleaseIp>({{"ip1"}, {}})).ok());
    // Both types come from one template, so the identifier and the method are all that can tell
    // the calls apart.
    EXPECT_EQ(f.recorder->seen, (QStringList{"getDedicatedIp GET", "releaseDedicatedIp DELETE"}));
}

TEST(ClientWire, UndocumentedStatusesAndNoContentComeBackAsValues) {
    Fixture f;
    f.server.on("GET", QStringLiteral("/v1/checkout/ck1"),
                ScriptedResponse{418, {{"Content-Type", "text/plain"}}, "teapot", {}});
    f.server.on("POST", QStringLiteral("/v1/auth/logout"), ScriptedResponse{204, {}, {}, {}});

    const GetThing::Output teapot = await(f.client.send<GetThing>({{"ck1"}, {}}));
    ASSERT_TRUE(teapot.isUndocumented());
    EXPECT_EQ(teapot.statusCode(), 418);
    // An undocumented answer keeps its body as a stream to collect, and the text arrives as it was
    // sent, with no JSON expected.
    EXPECT_EQ(await(teapot.getIf<Undocumented>()->body->collect()), "teapot");

    // The input leaves out the optional body, so the request must not announce a length either.
    EXPECT_NO_THROW(await(f.client.send<EndSession>({})).noContent());
    EXPECT_TRUE(f.server.requests().last().header("Content-Length").isEmpty());
}

TEST(ClientWire, ARefusedPathParameterFailsBeforeAnythingIsSent) {
    Fixture f;
    // As a path segment, ".." means the parent, so "/me/sessions/.." could be resolved to "/me/"
    // and address something else.
    const http::ClientError error = clientErrorOf(f.client.send<EndOneSession>({{".."}, {}}));

    EXPECT_EQ(error.operationID(), QStringLiteral("revokeSession"));
    EXPECT_EQ(error.causeDescription(), QStringLiteral("Unknown"));
    // Asserted rather than expected, because the next line dereferences the pointer.
    ASSERT_NE(error.underlyingErrorAs<InvalidPathParameterError>(), nullptr);
    EXPECT_EQ(error.underlyingErrorAs<InvalidPathParameterError>()->parameter(), QStringLiteral("sessionId"));
    // The failure comes while the request is still being built, so the error has none to show, and
    // neither the recorder nor the server has seen the call.
    EXPECT_FALSE(error.request().has_value());
    EXPECT_TRUE(f.server.requests().isEmpty());
    EXPECT_TRUE(f.recorder->seen.isEmpty());
}

TEST(ClientWire, ReaderAndTransportFailuresReachTheCallerWrapped) {
    Fixture f;
    f.server.on("GET", QStringLiteral("/v1/checkout/html"),
                ScriptedResponse{200, {{"Content-Type", "text/html"}}, "<html>sekrit</html>", {}});
    const http::ClientError html = clientErrorOf(f.client.send<GetThing>({{"html"}, {}}));
    EXPECT_EQ(html.causeDescription(),
              QStringLiteral("Unexpected content type, expected: application/json, received: text/html"));
    EXPECT_EQ(html.response()->status, 200);
    // The message names the content types but must not quote the body it refused.
    EXPECT_FALSE(QString::fromUtf8(html.what()).contains(QStringLiteral("sekrit")));

    // Over the network a documented status without a body arrives with an empty one.
    for (const int status : {200, 404}) {
        const QString path = QStringLiteral("/v1/checkout/empty%1").arg(status);
        f.server.on("GET", path, ScriptedResponse{status, {{"Content-Type", "application/json"}}, {}, {}});
        const http::ClientError empty =
            clientErrorOf(f.client.send<GetThing>({{QStringLiteral("empty%1").arg(status)}, {}}));
        // The 200 and the 404 are both documented with content, so an empty body is an error for
        // the problem case as much as for the success.
        EXPECT_EQ(empty.causeDescription(), QStringLiteral("Missing required response body")) << status;
        EXPECT_NE(empty.underlyingErrorAs<http::MissingResponseBodyError>(), nullptr) << status;
        EXPECT_EQ(empty.response()->status, status);
    }

    quint16 closedPort = 0;
    {
        QTcpServer probe;
        // Port 0 lets the system choose a free port. The probe closes at the end of the block,
        // which leaves a number where nothing is expected to listen.
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const Client closed(QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(closedPort)), {},
                        std::make_shared<http::NetworkTransport>(), {});
    const http::ClientError refused = clientErrorOf(closed.send<GetThing>({{"x"}, {}}));
    EXPECT_EQ(refused.causeDescription(), QStringLiteral("Transport threw an error."));
    ASSERT_NE(refused.underlyingErrorAs<http::TransportError>(), nullptr);
    EXPECT_EQ(refused.underlyingErrorAs<http::TransportError>()->kind(),
              http::TransportError::Kind::cannotConnect);
}

// A body that never ends stops at its operation's cap: small for the service's records, larger for
// documents. A call that still runs after a while is cancelled, which fails the test.
TEST(ClientWire, AnEndlessAnswerStopsAtItsOperationsCap) {
    corvane::test::StreamingPeer peer(corvane::test::StreamingPeer::Pace::endless);
    const Client client{peer.url(), ClientConfiguration{}, std::make_shared<http::NetworkTransport>(), {}};
    // Gives the limit carried by the error, or -1 when the call failed for another reason, so that
    // a different failure cannot pass for the cap.
    const auto limitOf = [](auto task) {
        const http::ClientError error = clientErrorOf(std::move(task));
        const auto* tooLong = error.underlyingErrorAs<http::BodyTooLongError>();
        return tooLong ? tooLong->limit() : -1;
    };
    http::CancellationToken giveUp;
    // The timer holds a copy of the token passed to both calls below, so together they have 20
    // seconds.
    QTimer::singleShot(std::chrono::seconds(20), [giveUp] { giveUp.cancel(); });
    EXPECT_EQ(limitOf(client.getMe({}, giveUp)), corvane::api::maxAnswerBytes);
    corvane::Operations::DownloadDataExport::Input exportInput;
    exportInput.path.exportId = QStringLiteral("e1");
    EXPECT_EQ(limitOf(client.downloadDataExport(exportInput, giveUp)), corvane::api::maxDocumentBytes);
    // Keeps the two checks above distinct: with equal caps they could not show that each operation
    // uses its own.
    EXPECT_LT(corvane::api::maxAnswerBytes, corvane::api::maxDocumentBytes);
}
