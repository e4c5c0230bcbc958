/*
 * Pins the probe wire format to literal bytes, so a change on the client side can't go unnoticed.
 * Requests are checked as built, replies are parsed from a valid request plus one load byte and
 * from damaged variants of it, and fresh nonces are sampled for randomness. The death test covers
 * the precondition on the nonce's length.
 */
#include "Probing/ProbePacket.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Eight different bytes in rising order, so a reordered or truncated nonce would show.
const QByteArray nonce = QByteArray::fromHex("0102030405060708");

} // namespace

TEST(ProbePacket, RequestIsTheMagicAndTheNonceByteForByte) {
    const QByteArray request = ProbePacket::request(nonce);
    // The first eight bytes are the ASCII text CVPNPRB1 and the rest is the nonce.
    // QByteArray::fromHex skips the spaces.
    EXPECT_EQ(request, QByteArray::fromHex("43 56 50 4e 50 52 42 31 01 02 03 04 05 06 07 08"));
    EXPECT_EQ(request.size(), ProbePacket::requestLength);
    EXPECT_EQ(ProbePacket::replyLength, 17);
    EXPECT_EQ(ProbePacket::nonceLength, 8);
}

TEST(ProbePacket, RepliesAreAcceptedOnlyInTheirExactForm) {
    // A reply repeats the request and adds the load, here 0x2a, which is 42.
    const QByteArray valid = ProbePacket::request(nonce) + QByteArray::fromHex("2a");
    const auto parsed = ProbePacket::parseReply(valid);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->nonce, nonce);
    EXPECT_EQ(parsed->load, 42);

    QByteArray wrongMagic = valid;
    wrongMagic[0] = 'X';
    // Index 7 holds the magic's last character, '1'. With the first byte changed above, both ends
    // of the comparison are covered.
    QByteArray lowerMagic = valid;
    lowerMagic[7] = '2';
    // Loads from 0 to 100 are accepted, and 101 is the first one refused. 255 would be -1 if the
    // byte were read as signed, so it also guards against a check for the upper bound alone.
    const struct {
        const char* name;
        QByteArray datagram;
        std::optional<quint8> load;
    } cases[] = {
        {"load 0", ProbePacket::request(nonce) + QByteArray(1, '\x00'), 0},
        {"load 100", ProbePacket::request(nonce) + QByteArray(1, '\x64'), 100},
        {"load 101", ProbePacket::request(nonce) + QByteArray(1, '\x65'), std::nullopt},
        {"load 255", ProbePacket::request(nonce) + QByteArray(1, '\xff'), std::nullopt},
        {"16 bytes", ProbePacket::request(nonce), std::nullopt},
        {"18 bytes", valid + QByteArray(1, '\x00'), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
        {"first byte off", wrongMagic, std::nullopt},
        {"last magic byte off", lowerMagic, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto reply = ProbePacket::parseReply(c.datagram);
        // Stops here on a mismatch, so the expected load is dereferenced only when there is one.
        ASSERT_EQ(reply.has_value(), c.load.has_value()) << c.name;
        if (reply) {
            EXPECT_EQ(reply->load, *c.load) << c.name;
            EXPECT_EQ(reply->nonce, nonce) << c.name;
        }
    }
}

TEST(ProbePacket, NoncesAreEightIndependentBytes) {
    QSet<QByteArray> seen;
    for (int i = 0; i < 64; ++i) {
        const QByteArray n = ProbePacket::makeNonce();
        ASSERT_EQ(n.size(), 8);
        seen.insert(n);
    }
    // 64 nonces form 2016 pairs, so a chance repeat among 2^64 values is about 1 in 10^16.
    EXPECT_EQ(seen.size(), 64) << "64-bit nonces do not repeat in practice";
    // Every byte position takes many values: no byte is fixed or derived from another.
    for (int position = 0; position < 8; ++position) {
        QSet<char> values;
        for (const QByteArray& n : seen)
            values.insert(n[position]);
        // 64 random bytes take about 57 different values on average, so a limit of 16 won't fail
        // by chance.
        EXPECT_GT(values.size(), 16) << "byte " << position;
    }
}

TEST(ProbePacketDeathTest, ANonceOfAnotherLengthStopsTheProgram) {
    // This style runs the test binary afresh for the child process, which stays reliable when
    // other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Lengths 7 and 9 sit on either side of the required 8. The message on stderr must contain
    // "nonce", so a crash for another reason doesn't pass.
    EXPECT_DEATH(ProbePacket::request(QByteArray(7, 'x')), "nonce");
    EXPECT_DEATH(ProbePacket::request(QByteArray(9, 'x')), "nonce");
}
