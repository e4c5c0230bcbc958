/*
 * Runs ExtensionLink against a local socket server in the same process, whose answer function
 * plays a sound or a broken extension. A test builds the Peer first, opens a link to its path,
 * makes a call and checks the reply or the kind of error. Link and peer share one event loop, so
 * waiting for a call has to keep that loop turning or the peer would never get to answer. The last
 * tests have no Peer, only a path with no socket or with a dead one.
 */
#include <TunnelProvider/ExtensionLink.h>
#include <TunnelProvider/Frame.h>
#include <TunnelProvider/TunnelProviderError.h>

#include "AwaitTask.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <functional>

namespace corvane::platform {
namespace {

using namespace std::chrono_literals;

// A peer on a real socket that answers each received chunk as the test says.
class Peer {
public:
    using Answer = std::function<void(QLocalSocket*, const QByteArray&)>;

    // The answer gets whatever one read delivers, not a whole frame. The tests count on their
    // short requests arriving in one piece.
    explicit Peer(Answer answer) : m_answer(std::move(answer)) {
        m_path = m_dir.filePath("peer.sock");
        EXPECT_TRUE(m_server.listen(m_path));
        QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
            QLocalSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QLocalSocket::readyRead,
                             [this, socket] { m_answer(socket, socket->readAll()); });
        });
    }
    QString path() const { return m_path; }

private:
    // Declared before the server and so destroyed after it: the socket is closed before its folder
    // is removed.
    QTemporaryDir m_dir;
    QString m_path;
    QLocalServer m_server;
    Answer m_answer;
};

// Makes a plain status call that is expected to fail, and returns the kind of the error it ended
// with.
TunnelProviderError::Kind failureOf(ExtensionLink& link, std::chrono::milliseconds deadline = 2s) {
    return test::errorOf<TunnelProviderError>(link.call({{"call", "status"}}, deadline)).kind();
}

TEST(ExtensionLink, CallGetsItsReply) {
    Peer peer([](QLocalSocket* socket, const QByteArray& bytes) {
        FrameReader reader;
        reader.append(bytes);
        const ReceivedFrame request = *reader.next();
        // The event goes out ahead of the reply, so the link has to pass it on and still keep the
        // call waiting for the frame with its id.
        socket->write(Frame::encode({{"event", "status"}, {"status", "connecting"}}));
        // The payload comes back with a member added, as a reply to a message would.
        QByteArray answer = request.payload.value_or("{}");
        // Position 1 is just behind the opening brace, so {"a":... becomes {"seen":true,"a":...
        answer.insert(1, "\"seen\":true,");
        socket->write(
            Frame::encode({{"reply", request.object.value("id")}, {"status", "connected"}}, answer));
    });
    ExtensionLink link(peer.path());
    QList<QJsonObject> events;
    QObject::connect(&link, &ExtensionLink::event, [&](const QJsonObject& e) { events.append(e); });
    // The text value holds braces, a bracket and an escaped quote, so finding the payload's end by
    // counting braces without regard to strings would go wrong.
    const ReceivedFrame reply =
        test::await(link.call({{"call", "message"}}, 2s, R"({"a":"}{\"[","b":[1,{}]})"));
    EXPECT_EQ(reply.object.value("status"), "connected");
    EXPECT_EQ(reply.payload, R"({"seen":true,"a":"}{\"[","b":[1,{}]})");
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].value("status"), "connecting");
}

TEST(ExtensionLink, PeersThatBreakTheProtocolEndTheCall) {
    struct Case {
        const char* name;
        Peer::Answer answer;
        TunnelProviderError::Kind kind;
    };
    // The first four bytes of a frame are its length, so "HTTP" reads as 0x48545450, over a
    // billion. It has to be refused on the length alone: waiting for that many bytes would end as
    // timedOut instead.
    QList<Case> cases = {
        {"garbage", [](QLocalSocket* s, const QByteArray&) { s->write("HTTP/1.1 200 OK\r\n\r\n"); },
         TunnelProviderError::Kind::malformed},
        {"oversized frame",
         [](QLocalSocket* s, const QByteArray&) { s->write(QByteArray("\x7F\xFF\xFF\xFF", 4)); },
         TunnelProviderError::Kind::malformed},
        {"frame of neither kind",
         [](QLocalSocket* s, const QByteArray&) {
             s->write(Frame::encode({{"x", 1}}));
         },
         TunnelProviderError::Kind::malformed},
        {"silence", [](QLocalSocket*, const QByteArray&) {}, TunnelProviderError::Kind::timedOut},
        {"hangs up", [](QLocalSocket* s, const QByteArray&) { s->disconnectFromServer(); },
         TunnelProviderError::Kind::linkClosed},
        {"error reply",
         [](QLocalSocket* s, const QByteArray& bytes) {
             FrameReader reader;
             reader.append(bytes);
             // The id is copied from the request, because an error reply ends only the call it
             // names.
             s->write(Frame::encode({{"reply", reader.next()->object.value("id")}, {"error", "no"}}));
         },
         TunnelProviderError::Kind::refused},
        {"payload that doesn't end",
         [](QLocalSocket* s, const QByteArray&) {
             const QByteArray json = R"({"payload":{"a":[1,2},"reply":1})";
             // A length header by hand, since Frame::encode takes objects and can't write broken
             // JSON. The text is 32 bytes long, so the header is 00 00 00 20; one length byte is
             // enough only up to 255.
             s->write(QByteArray(3, '\0') + char(json.size()) + json);
         },
         TunnelProviderError::Kind::malformed},
    };
    // A reply number that is no call's id: out of every integer's range, or fractional.
    for (const char* number : {"1e300", "-1e300", "1.5", "9223372036854775808"}) {
        // Casting a double that is out of the integer's range is undefined in C++, so such a
        // number must be turned down before any cast. 9223372036854775808 is 2^63, one past the
        // largest signed 64-bit value, and 1.5 would be cut to 1, which could pass for an id.
        const QByteArray json = QByteArray(R"({"reply":)") + number + "}";
        cases.append({number,
                      [json](QLocalSocket* s, const QByteArray&) {
                          // The text is captured by value because the answer runs after this pass
                          // of the loop has ended.
                          s->write(QByteArray(3, '\0') + char(json.size()) + json);
                      },
                      TunnelProviderError::Kind::malformed});
    }
    for (const Case& c : cases) {
        Peer peer(c.answer);
        ExtensionLink link(peer.path());
        // The silent peer uses up the whole deadline, so it is kept short. The other cases have to
        // fail on what the peer did, before it runs out.
        EXPECT_EQ(failureOf(link, 300ms), c.kind) << c.name;
        // A refusal is a proper answer and may leave the link open. After the other failures, a
        // timeout included, the link must be closed.
        EXPECT_FALSE(link.isOpen() && c.kind != TunnelProviderError::Kind::refused) << c.name;
    }
}

TEST(ExtensionLink, RefusesAPeerOfAnotherUser) {
    Peer peer([](QLocalSocket* s, const QByteArray&) { s->write(Frame::encode({{"reply", 1}})); });
    // The peer runs as this user, so expecting the next user id makes it a stranger. It would
    // answer if asked, so the failure comes from the check of its owner.
    ExtensionLink link(peer.path(), getuid() + 1);
    EXPECT_EQ(failureOf(link), TunnelProviderError::Kind::peerRefused);
    EXPECT_FALSE(link.isOpen());
}

TEST(ExtensionLink, NoSocketMeansNotRunning) {
    QTemporaryDir dir;
    ExtensionLink link(dir.filePath("absent.sock"));
    EXPECT_EQ(failureOf(link), TunnelProviderError::Kind::notRunning);
}

TEST(ExtensionLink, SocketLeftBehindMeansNotRunningAtOnce) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("stale.sock"));
    // Bound and closed without listening: what an extension that was killed leaves.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and the copy stops one byte short, so the path stays terminated.
    std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    // bind creates the socket file and close doesn't remove it, so a connection finds the path but
    // is turned away.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ExtensionLink link(QFile::decodeName(path));
    // A deadline far beyond the test's own wait: the failure must not wait for it.
    EXPECT_EQ(failureOf(link, 10min), TunnelProviderError::Kind::notRunning);
}

} // namespace
} // namespace corvane::platform
