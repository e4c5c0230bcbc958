/*
 * Checks collecting a body held as bytes and one drawn from a stream, with and without a limit.
 * Chunks plays the source, and its count of requests shows how far a collection read.
 */
#include "AwaitTask.h"

#include <HTTP/Body.h>

#include <gtest/gtest.h>

using namespace corvane::platform::http;
using corvane::test::await;

namespace {

// Hands out its chunks in turn and counts how many were asked for; fails where told to.
class Chunks : public BodyStream {
public:
    // failAt is an index from zero; the default of -1 never matches, so nothing fails.
    explicit Chunks(QList<QByteArray> chunks, qsizetype failAt = -1)
        : m_chunks(std::move(chunks)), m_failAt(failAt) {}

    QCoro::Task<std::optional<QByteArray>> next() override {
        // Counted before the outcome is known, so a failed request and the one that finds the end
        // count too.
        const qsizetype index = m_asked++;
        if (index == m_failAt)
            throw std::runtime_error("connection reset");
        if (index >= m_chunks.size())
            co_return std::nullopt;
        co_return QByteArray(m_chunks[index]);
    }

    qsizetype asked() const { return m_asked; }

private:
    QList<QByteArray> m_chunks;
    qsizetype m_failAt;
    qsizetype m_asked = 0;
};

} // namespace

TEST(Body, BytesCanBeCollectedAgainAndCheckTheLimitFirst) {
    const Body body(QByteArray("{\"refreshToken\":\"r\"}"));
    EXPECT_EQ(body.length(), 20);
    EXPECT_TRUE(body.canBeReadAgain());
    EXPECT_EQ(await(body.collect()), "{\"refreshToken\":\"r\"}");
    // The body is 20 bytes long, so a limit of 20 still passes and 19 does not.
    EXPECT_EQ(await(body.collect(20)), "{\"refreshToken\":\"r\"}");
    EXPECT_THROW(await(body.collect(19)), BodyTooLongError);

    const Body copy = body;
    EXPECT_EQ(copy, body);
    // Equality goes by identity: a copy equals its source, but two bodies made separately from the
    // same bytes differ.
    EXPECT_NE(Body(QByteArray("same")), Body(QByteArray("same")));
}

TEST(Body, StreamIsReadOnceAndStopsAtTheLimit) {
    auto stream = std::make_shared<Chunks>(QList<QByteArray>{"ab", "cd", "ef"});
    const Body body = Body::fromStream(stream);
    EXPECT_FALSE(body.length().has_value());
    EXPECT_EQ(await(body.collect()), "abcdef");
    EXPECT_THROW(await(body.collect()), BodyConsumedError);

    auto longStream = std::make_shared<Chunks>(QList<QByteArray>{"ab", "cd", "ef", "gh"});
    try {
        // "ab" makes 2 bytes and "cd" makes 4, which is over 3, so "ef" and "gh" are never
        // requested.
        await(Body::fromStream(longStream).collect(3));
        FAIL() << "a body over the limit was collected";
    } catch (const BodyTooLongError& error) {
        EXPECT_EQ(error.limit(), 3);
        EXPECT_STREQ(error.what(), "The body is longer than the limit of 3 bytes.");
    }
    EXPECT_EQ(longStream->asked(), 2); // nothing read past the chunk that crossed the limit

    // A known length over the limit fails before anything is read.
    auto announced = std::make_shared<Chunks>(QList<QByteArray>{"abcdef"});
    EXPECT_THROW(await(Body::fromStream(announced, 6).collect(5)), BodyTooLongError);
    EXPECT_EQ(announced->asked(), 0);
}

TEST(Body, AFailedReadFailsTheCollection) {
    // "ab" arrives and the second request throws. The error reaches the caller in place of the
    // partial bytes.
    const Body body = Body::fromStream(std::make_shared<Chunks>(QList<QByteArray>{"ab", "cd"}, 1));
    EXPECT_THROW(await(body.collect()), std::runtime_error);
}
