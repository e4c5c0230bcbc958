/*
 * Checks that an answer long enough to be decoded on a worker thread gives the same values, errors
 * and headers as a short one decoded on the calling thread. A canned transport supplies the bytes,
 * and a test-only operation decodes into a value that also records its thread, so each result
 * shows where it was made. Long answers are built from short ones by adding padding, which lets
 * the two be compared directly. The last test blocks the shared worker to destroy a caller while
 * its answer is still waiting.
 */
#include "FrameTestOperations.h"

#include "API/Operations/Client.h"
#include "API/Runtime/AsideDecoding.h"

#include "AwaitTask.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>
#include <QThread>

#include <typeinfo>

using namespace frametest;
using corvane::Client;
using corvane::test::await;
namespace http = corvane::platform::http;

namespace {

// A thing together with the thread that decoded it.
struct Sighted {
    DataThing thing;
    QThread* decodedOn = nullptr;
    // The thread is left out of the comparison, because a short and a long answer should be equal
    // in content while their threads differ.
    friend bool operator==(const Sighted& a, const Sighted& b) { return a.thing == b.thing; }
};

} // namespace

// Decodes the plain thing with its own coder and adds the current thread. The specialisation has
// to be declared before Json<Sighted> is used below, or the general template would be picked.
template <> struct corvane::coding::JsonCoder<Sighted> {
    static Sighted decode(const QJsonValue& value, const DecodeContext& context) {
        return {JsonCoder<DataThing>::decode(value, context), QThread::currentThread()};
    }
};

namespace {

struct GetSighted {
    // The id is borrowed from an existing operation. Here it is only compared between two failures
    // of this same operation, so its value does not matter.
    static constexpr OperationID id = OperationID::getCheckout;
    using AcceptableContentType = JsonContentTypes;
    using Input = GetThing::Input;
    using Output = corvane::api::Output<Status<200, Json<Sighted>>, ProblemCase<404>, ProblemCase<500>>;
};

// Answers every call at once with the body it was given last.
class Answering : public http::Transport {
public:
    QCoro::Task<http::ResponseAndBody> send(http::Request, std::optional<http::Body>, QUrl, QString,
                                            http::CancellationToken) override {
        // The fields are read when the call is made, so a test must set them before sending. The
        // Cache-Control header is there for the operation that declares it as a response header.
        co_return http::ResponseAndBody{
            {status, {{"Content-Type", contentType}, {"Cache-Control", "no-store"}}}, http::Body(body)};
    }

    int status = 200;
    QString contentType = QStringLiteral("application/json");
    QByteArray body;
};

struct Fixture {
    // Declared before the client because members are initialised in this order and the client is
    // built from the transport.
    std::shared_ptr<Answering> transport = std::make_shared<Answering>();
    Client client{QUrl(QStringLiteral("https://service.test/v1")), ClientConfiguration{}, transport, {}};

    GetSighted::Output send(int status, const QByteArray& body,
                            const char* contentType = "application/json") {
        transport->status = status;
        transport->contentType = QString::fromLatin1(contentType);
        transport->body = body;
        return await(client.send<GetSighted>({{"c1"}, {}}));
    }
};

const QByteArray thingJson =
    R"({"data":{"id":"t1","url":"https://x.test/a","createdAt":"2024-05-01T09:30:00.250Z"}})";

// The same object, long enough to be decoded aside: an unknown member in front changes nothing
// that is read, and nothing of the error a broken one fails with.
QByteArray lengthened(const QByteArray& object) {
    // The first character is cut off and replaced below, so the input has to start with a brace.
    // For example {"id":1} becomes {"padding":"xx...","id":1}. An empty object would end in a
    // stray comma and no longer parse. The padding alone is asideDecodingBytes long, so the result
    // is always longer than that.
    EXPECT_TRUE(object.startsWith('{'));
    return R"({"padding":")" + QByteArray(corvane::api::asideDecodingBytes, 'x') + R"(",)" + object.mid(1);
}

} // namespace

TEST(AsideDecoding, ALongAnswerDecodesOnAWorkerToWhatAShortOneGives) {
    Fixture f;
    const GetSighted::Output shortOne = f.send(200, thingJson);
    const GetSighted::Output longOne = f.send(200, lengthened(thingJson));

    EXPECT_EQ(longOne.ok().body.json, shortOne.ok().body.json);
    // Equality alone would also hold if both were wrong in the same way, so one date is checked
    // against a fixed value, with .250 read as 250 milliseconds.
    EXPECT_EQ(shortOne.ok().body.json.thing.data.createdAt,
              QDateTime(QDate(2024, 5, 1), QTime(9, 30, 0, 250), Qt::UTC));
    EXPECT_EQ(shortOne.ok().body.json.decodedOn, QThread::currentThread());
    EXPECT_NE(longOne.ok().body.json.decodedOn, QThread::currentThread());

    // A problem case's document, and the response headers an operation declares, read the same.
    const QByteArray problem = R"({"type":"not_found","status":404})";
    constexpr const char* problemType = "application/problem+json";
    EXPECT_EQ(f.send(404, lengthened(problem), problemType).notFound().body,
              f.send(404, problem, problemType).notFound().body);

    // The result is dropped: this call only puts the long 200 answer back into the transport,
    // which still holds the short 404 problem.
    f.send(200, lengthened(thingJson));
    const auto listed = await(f.client.send<ListThings>({}));
    EXPECT_EQ(listed.ok().body.json.data.id, QStringLiteral("t1"));
    EXPECT_EQ(listed.ok().headers.cacheControl, QStringLiteral("no-store"));
}

TEST(AsideDecoding, ALongBrokenAnswerFailsAsAShortOneDoes) {
    struct Case {
        const char* what;
        int status;
        const char* contentType;
        QByteArray body;
    };
    // Each body starts with a brace and has something after it, so it can be lengthened and stays
    // broken in the same way.
    const Case cases[] = {
        {"not JSON", 200, "application/json", R"({"data":{"id":"t1",)"},
        {"a member of the wrong kind", 200, "application/json",
         R"({"data":{"id":7,"url":"u","createdAt":"2024-05-01T09:30:00Z"}})"},
        {"a required member missing", 200, "application/json", R"({"data":{"id":"t1","url":"u"}})"},
        {"a bad date", 200, "application/json", R"({"data":{"id":"t1","url":"u","createdAt":"May"}})"},
        {"another content type", 200, "text/html", R"({"data":"<html>"})"},
        {"a broken problem document", 500, "application/problem+json", R"({"type":5})"},
    };
    Fixture f;
    const auto failureOf = [&f](const Case& c, const QByteArray& body) {
        f.transport->status = c.status;
        f.transport->contentType = QString::fromLatin1(c.contentType);
        f.transport->body = body;
        return corvane::test::errorOf<http::ClientError>(f.client.send<GetSighted>({{"c1"}, {}}));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const http::ClientError shortOne = failureOf(c, c.body);
        const http::ClientError longOne = failureOf(c, lengthened(c.body));

        EXPECT_EQ(longOne.causeDescription(), shortOne.causeDescription());
        EXPECT_EQ(longOne.operationID(), shortOne.operationID());
        ASSERT_TRUE(longOne.response().has_value());
        EXPECT_EQ(longOne.response()->status, c.status);
        EXPECT_EQ(longOne.response(), shortOne.response());
        // Rethrowing a null exception pointer is undefined behaviour, so both are checked first.
        ASSERT_TRUE(longOne.underlyingError() && shortOne.underlyingError());
        // An exception pointer can only be looked into by rethrowing it. The second rethrow is
        // nested so that both exceptions are alive at once, and typeid on the references compares
        // their real types, not std::exception.
        try {
            std::rethrow_exception(shortOne.underlyingError());
        } catch (const std::exception& expected) {
            try {
                std::rethrow_exception(longOne.underlyingError());
            } catch (const std::exception& actual) {
                EXPECT_EQ(typeid(actual), typeid(expected));
                EXPECT_STREQ(actual.what(), expected.what());
            }
        }
    }
}

namespace {

// Asks for a thing and keeps what came, as a page would.
class Caller : public QObject {
public:
    QCoro::Task<> fetch(const Client& client) {
        // Turns null when this object is destroyed, so the resumed coroutine can tell without
        // touching a member. The client may be gone by then as well, and is not used after the
        // await.
        QPointer<Caller> self(this);
        QCoro::Task<GetSighted::Output> sending = client.send<GetSighted>({{"c1"}, {}});
        GetSighted::Output output = co_await std::move(sending);
        if (!self)
            co_return;
        received = output.ok().body.json;
        resumedOn = QThread::currentThread();
    }

    std::optional<Sighted> received;
    QThread* resumedOn = nullptr;
};

} // namespace

// The worker is held busy until both calls wait for it; then one caller goes, with its task and
// the client, and the other stays.
TEST(AsideDecoding, ACallerGoneBeforeItsAnswerIsDecodedIsLeftAlone) {
    QSemaphore gate;
    // Blocks the worker until the gate opens. After 10 seconds it gives up and returns false, so a
    // mistake fails the test and does not hang it.
    std::function<bool()> hold = [&gate] { return gate.tryAcquire(1, 10'000); };
    // Queued before the two fetches, so their decoding has to wait behind it.
    QCoro::Task<bool> holding = corvane::api::decodingWorker().run<bool>(std::move(hold));

    auto f = std::make_unique<Fixture>();
    f->transport->body = lengthened(thingJson);
    auto gone = std::make_unique<Caller>();
    Caller stays;
    // Held in an optional so that the task can be destroyed in the middle of the test.
    std::optional<QCoro::Task<>> goneTask(gone->fetch(f->client));
    QCoro::Task<> staysTask = stays.fetch(f->client);
    EXPECT_FALSE(goneTask->isReady());
    // All three go while the worker is still held. Opening the gate earlier could let the decoding
    // finish first, and the case would not be exercised.
    goneTask.reset();
    gone.reset();
    f.reset();

    gate.release();
    EXPECT_TRUE(await(std::move(holding)));
    await(std::move(staysTask));
    await(corvane::api::decodingWorker().drained());
    // Runs whatever the worker posted back to this thread, so that a late delivery to the departed
    // caller would happen inside the test.
    QCoreApplication::processEvents();

    ASSERT_TRUE(stays.received.has_value());
    EXPECT_EQ(stays.received->thing.data.id, QStringLiteral("t1"));
    EXPECT_NE(stays.received->decodedOn, QThread::currentThread());
    EXPECT_EQ(stays.resumedOn, QThread::currentThread());
}
