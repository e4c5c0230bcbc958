/*
 * Follows one call through the client runtime: a serializer turns the input into a request, the
 * middlewares pass it inward in list order to the transport, and the response travels back out
 * through them to a reader that makes the result. A canned transport stands at the end, giving
 * prepared answers and recording its calls. The failure tests break one stage at a time and check
 * what the resulting ClientError holds, which depends on how far the call had come. Secrets in the
 * sample data share one marker word, so that a single search can find a leak.
 */
#include "RuntimeTestSupport.h"

#include <HTTP/RuntimeErrors.h>

using namespace corvane::platform::http;
using namespace corvane::platform::http::test;
using corvane::test::await;

namespace {

const QUrl serverURL(QStringLiteral("https://api.example.test/v1"));

// The request of every call: a bearer and a body that both hold secrets.
RequestAndBody buildRequest(const QString& input) {
    // The input goes into the path as it is, so "outer-input" gives /things/outer-input and tests
    // can tell which call a request came from.
    Request request{"POST",
                    std::nullopt,
                    std::nullopt,
                    QStringLiteral("/things/") + input,
                    {{"Authorization", "Bearer sekrit-token"}, {"Accept", "application/json"}}};
    return {request, Body(QByteArray(R"({"refreshToken":"sekrit-refresh"})"))};
}

// Matches the serializer's signature but never returns, which makes a call fail before any request
// exists.
RequestAndBody refuseToBuild(const QString&) {
    throw std::invalid_argument("cannot encode the body");
}

// Reads the status, failing for the statuses that stand for the reader's failures.
QCoro::Task<int> readStatus(Response response, std::optional<Body> body) {
    // The body is read before the status is looked at, so the failures below happen with the
    // response already received.
    if (body)
        co_await body->collect();
    if (response.status == 415)
        throw UnexpectedContentTypeError(QStringLiteral("application/json"), QStringLiteral("text/html"));
    if (response.status == 299)
        throw MissingResponseBodyError();
    if (response.status == 422)
        throw std::runtime_error("malformed document");
    co_return response.status;
}

// Input, operation and reader are the same for every call made here; tests vary only the client
// and, where needed, the serializer.
QCoro::Task<int> call(RuntimeClient client, Serializer<QString> serializer = buildRequest) {
    return send<QString, int>(std::move(client), QStringLiteral("outer-input"), QStringLiteral("createThing"),
                              std::move(serializer), readStatus);
}

// Marks its way in and out in the log, and the request and response it passes on.
class Tracer : public Middleware {
public:
    Tracer(QString name, Log log) : m_name(std::move(name)), m_log(std::move(log)) {}

    QCoro::Task<ResponseAndBody> intercept(Request request, std::optional<Body> body, QUrl baseURL,
                                           QString operationID, MiddlewareNext next) override {
        m_log->append(m_name + QStringLiteral(">") + operationID);
        request.headerFields.append(QStringLiteral("X-Trace"), m_name);
        // What follows runs only if the inner stages succeed. When they throw, the exception
        // passes straight through, and the log has the way in but no way out.
        ResponseAndBody result = co_await next(std::move(request), std::move(body), std::move(baseURL));
        m_log->append(QStringLiteral("<") + m_name);
        // Adds one for each tracer passed, which lets a test count from the final status how many
        // of them handled the response.
        result.response.status += 1;
        co_return result;
    }

private:
    QString m_name;
    Log m_log;
};

// Fails without calling next, so neither the middlewares after it nor the transport see the
// request.
class Refuser : public Middleware {
public:
    QCoro::Task<ResponseAndBody> intercept(Request, std::optional<Body>, QUrl, QString,
                                           MiddlewareNext) override {
        throw std::runtime_error("refused by policy");
        // Never reached, but the co_return makes this function a coroutine. Without it the
        // exception would leave the plain call to intercept() instead of the awaited task.
        co_return ResponseAndBody{};
    }
};

// Sends the request once more with another bearer when the first answer is 401.
class Retrier : public Middleware {
public:
    QCoro::Task<ResponseAndBody> intercept(Request request, std::optional<Body> body, QUrl baseURL, QString,
                                           MiddlewareNext next) override {
        // Passes copies, because the request and the body are needed again if the answer is 401.
        ResponseAndBody first = co_await next(request, body, baseURL);
        if (first.response.status != 401)
            co_return first;
        // set() replaces the first bearer; append() would send both.
        request.headerFields.set(QStringLiteral("Authorization"), QStringLiteral("Bearer second"));
        // This is the last use, so the values can be moved. A second 401 would be returned as it
        // is, with no third try.
        co_return co_await next(std::move(request), std::move(body), std::move(baseURL));
    }
};

// Runs a call of its own whose request can't be built, and lets its failure through.
class NestedCaller : public Middleware {
public:
    explicit NestedCaller(std::shared_ptr<Transport> transport) : m_transport(std::move(transport)) {}

    QCoro::Task<ResponseAndBody> intercept(Request, std::optional<Body>, QUrl, QString,
                                           MiddlewareNext) override {
        // The inner client has its own base URL and no middlewares, so this class doesn't call
        // itself again.
        const RuntimeClient inner{QUrl(QStringLiteral("https://inner.example.test")), m_transport, {}};
        // Ends in a ClientError of its own, since the serializer throws; it leaves through the
        // outer call's middleware chain.
        co_await send<QString, int>(inner, QStringLiteral("inner-input"), QStringLiteral("refreshSession"),
                                    refuseToBuild, readStatus);
        co_return ResponseAndBody{};
    }

private:
    std::shared_ptr<Transport> m_transport;
};

} // namespace

TEST(RuntimeSend, MiddlewaresRunInListOrderFirstInLastOut) {
    const Log log = std::make_shared<QStringList>();
    const auto transport = std::make_shared<CannedTransport>(QList{answer(200)}, log);
    const RuntimeClient client{
        serverURL, transport, {std::make_shared<Tracer>("A", log), std::make_shared<Tracer>("B", log)}};

    // 200 from the transport becomes 201 in B and 202 in A.
    EXPECT_EQ(await(call(client)), 202); // each middleware saw and changed the response
    EXPECT_EQ(*log, (QStringList{"A>createThing", "B>createThing", "transport", "<B", "<A"}));
    ASSERT_EQ(transport->calls.size(), 1);
    const CannedTransport::Call& sent = transport->calls.first();
    // A ran first, so its field comes first, and the transport sees what both of them added.
    EXPECT_EQ(sent.request.headerFields.values(u"X-Trace"), (QStringList{"A", "B"}));
    EXPECT_EQ(sent.request.path, QStringLiteral("/things/outer-input"));
    EXPECT_EQ(sent.body, R"({"refreshToken":"sekrit-refresh"})");
    EXPECT_EQ(sent.baseURL, serverURL);
    EXPECT_EQ(sent.operationID, QStringLiteral("createThing"));
}

TEST(RuntimeSend, AMiddlewareMaySendTheSameBodyTwice) {
    // The answers are used up in order, 401 for the first sending and 200 for the second.
    const auto transport = std::make_shared<CannedTransport>(QList{answer(401), answer(200)});
    const RuntimeClient client{serverURL, transport, {std::make_shared<Retrier>()}};

    EXPECT_EQ(await(call(client)), 200);
    ASSERT_EQ(transport->calls.size(), 2);
    // Sending the body once must not use it up for the second time.
    EXPECT_EQ(transport->calls[0].body, transport->calls[1].body);
    EXPECT_EQ(transport->calls[1].request.headerFields.value(u"authorization"),
              QStringLiteral("Bearer second"));
}

TEST(RuntimeSend, AMiddlewareFailureCarriesTheRequestAndTheMiddlewaresOwnError) {
    const Log log = std::make_shared<QStringList>();
    const auto transport = std::make_shared<CannedTransport>(QList{answer(200)});
    // The tracer stands before the refuser, so the request has already been changed when the
    // failure happens.
    const RuntimeClient client{
        serverURL, transport, {std::make_shared<Tracer>("A", log), std::make_shared<Refuser>()}};

    const ClientError error = clientErrorOf(call(client));
    EXPECT_EQ(error.causeDescription(), QStringLiteral("Middleware of type 'Refuser' threw an error."));
    // Gives null unless the underlying error is of that type, so it has to be checked before the
    // next line reads through it.
    ASSERT_NE(error.underlyingErrorAs<std::runtime_error>(), nullptr);
    EXPECT_STREQ(error.underlyingErrorAs<std::runtime_error>()->what(), "refused by policy");
    EXPECT_EQ(error.operationID(), QStringLiteral("createThing"));
    // The input is kept as std::any, and the cast throws unless the type is exactly the one the
    // call was made with.
    EXPECT_EQ(std::any_cast<QString>(error.operationInput()), QStringLiteral("outer-input"));
    // The request as built, not as the middlewares before had changed it.
    EXPECT_EQ(error.request(), buildRequest(QStringLiteral("outer-input")).request);
    EXPECT_TRUE(error.requestBody().has_value());
    EXPECT_EQ(error.baseURL(), serverURL);
    // No response was received, so the error holds neither a response nor its body.
    EXPECT_FALSE(error.response().has_value());
    EXPECT_FALSE(error.responseBody().has_value());
    EXPECT_TRUE(transport->calls.isEmpty());
    // There is no "<A", as the failure skipped the tracer's way out.
    EXPECT_EQ(*log, QStringList{"A>createThing"});
}

TEST(RuntimeSend, ATransportFailureKeepsItsCauseThroughTheMiddlewares) {
    const Log log = std::make_shared<QStringList>();
    const auto transport = std::make_shared<CannedTransport>(QList{
        failure(TransportError(TransportError::Kind::cannotConnect, QStringLiteral("Connection refused")))});
    const RuntimeClient client{serverURL, transport, {std::make_shared<Tracer>("A", log)}};

    const ClientError error = clientErrorOf(call(client));
    // The exception also passes through tracer A, yet the cause still names the transport: a
    // middleware that merely lets a failure by isn't blamed for it.
    EXPECT_EQ(error.causeDescription(), QStringLiteral("Transport threw an error."));
    ASSERT_NE(error.underlyingErrorAs<TransportError>(), nullptr);
    EXPECT_EQ(error.underlyingErrorAs<TransportError>()->kind(), TransportError::Kind::cannotConnect);
    EXPECT_TRUE(error.request().has_value());
    EXPECT_FALSE(error.response().has_value());
    // Rethrowing gives back the original type, so a caller can catch a TransportError without
    // asking for the cause first.
    EXPECT_THROW(error.rethrowUnderlyingError(), TransportError);
}

TEST(RuntimeSend, ASerializerFailureSendsNothing) {
    const auto transport = std::make_shared<CannedTransport>(QList{answer(200)});
    const ClientError error = clientErrorOf(call(RuntimeClient{serverURL, transport, {}}, refuseToBuild));

    // An exception that isn't one of the runtime's own, thrown outside the middlewares and the
    // transport, gets this general cause.
    EXPECT_EQ(error.causeDescription(), QStringLiteral("Unknown"));
    EXPECT_NE(error.underlyingErrorAs<std::invalid_argument>(), nullptr);
    EXPECT_EQ(std::any_cast<QString>(error.operationInput()), QStringLiteral("outer-input"));
    // The call failed before there was a request, so beyond the operation and its input there is
    // nothing to report, not even the base URL.
    EXPECT_FALSE(error.request().has_value());
    EXPECT_FALSE(error.requestBody().has_value());
    EXPECT_FALSE(error.baseURL().has_value());
    EXPECT_TRUE(transport->calls.isEmpty());
}

TEST(RuntimeSend, ReaderFailuresCarryTheResponseAndTheirCause) {
    struct Case {
        int status;
        QString cause;
    };
    // 415 and 299 make the reader throw errors of the runtime, which bring their own cause text.
    // 422 makes it throw a plain runtime_error, whose message is not used as the cause.
    for (const Case& c :
         {Case{415, "Unexpected content type, expected: application/json, received: text/html"},
          Case{299, "Missing required response body"}, Case{422, "Unknown"}}) {
        const auto transport = std::make_shared<CannedTransport>(
            QList{answer(c.status, {{"Content-Type", "text/html"}}, "<html>")});
        const ClientError error = clientErrorOf(call(RuntimeClient{serverURL, transport, {}}));
        EXPECT_EQ(error.causeDescription(), c.cause);
        // The response had arrived before the reader failed, so the error holds it, and the next
        // line may read through it.
        ASSERT_TRUE(error.response().has_value());
        EXPECT_EQ(error.response()->status, c.status);
        EXPECT_TRUE(error.responseBody().has_value());
        EXPECT_TRUE(error.request().has_value());
        // The underlying error is the reader's failure itself.
        if (c.status == 415) {
            EXPECT_NE(error.underlyingErrorAs<UnexpectedContentTypeError>(), nullptr);
        } else if (c.status == 422) {
            EXPECT_NE(error.underlyingErrorAs<std::runtime_error>(), nullptr);
        }
    }
}

TEST(RuntimeSend, ANestedFailurePassesOnWithItsGapsFilled) {
    // Two transports, so that the test can show that neither the inner nor the outer call got as
    // far as sending.
    const auto innerTransport = std::make_shared<CannedTransport>(QList{answer(200)});
    const auto transport = std::make_shared<CannedTransport>(QList{answer(200)});
    const RuntimeClient client{serverURL, transport, {std::make_shared<NestedCaller>(innerTransport)}};

    const ClientError error = clientErrorOf(call(client));
    // Still the inner call's failure: its operation, input, cause and underlying error …
    EXPECT_EQ(error.operationID(), QStringLiteral("refreshSession"));
    EXPECT_EQ(std::any_cast<QString>(error.operationInput()), QStringLiteral("inner-input"));
    // The cause isn't "Middleware of type 'NestedCaller'": a failure that is already a ClientError
    // isn't wrapped again.
    EXPECT_EQ(error.causeDescription(), QStringLiteral("Unknown"));
    EXPECT_NE(error.underlyingErrorAs<std::invalid_argument>(), nullptr);
    // … with the request, body and base URL that it lacked taken from the outer call.
    EXPECT_EQ(error.request(), buildRequest(QStringLiteral("outer-input")).request);
    EXPECT_TRUE(error.requestBody().has_value());
    // The inner call failed in its serializer, before its own base URL was recorded, so the gap is
    // filled with the outer one and not with inner.example.test.
    EXPECT_EQ(error.baseURL(), serverURL);
    EXPECT_TRUE(innerTransport->calls.isEmpty());
    EXPECT_TRUE(transport->calls.isEmpty());
}

TEST(RuntimeSend, TheFailureDescriptionHoldsNoBodyAndNoCredential) {
    // With the bearer and the body that buildRequest() adds, there are four places a secret could
    // come from: a header and the body, on both the request and the response.
    const auto transport = std::make_shared<CannedTransport>(
        QList{answer(415, {{"Content-Type", "text/html"}, {"Set-Cookie", "session=sekrit-cookie"}},
                     R"({"sessionToken":"sekrit-session"})")});
    const ClientError error = clientErrorOf(call(RuntimeClient{serverURL, transport, {}}));

    const QString text = QString::fromUtf8(error.what());
    EXPECT_FALSE(text.contains(QStringLiteral("sekrit"))) << error.what();
    EXPECT_EQ(text, error.description());
    // The text must still be of use: it keeps the cause, operation, path, status and base URL. A
    // body appears only by its size, and {"refreshToken":"sekrit-refresh"} is 33 bytes long.
    for (const char* expected : {"cause description: 'Unexpected content type", "operationID: createThing",
                                 "POST /things/outer-input", "Authorization: <redacted>", "415",
                                 "https://api.example.test/v1", "requestBody: <33 bytes>"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << " missing from " << error.what();
}
