/*
 * Checks the JSON form used for the tunnel, with device configurations, raw bytes and plain
 * numbers. Most tests encode a value, look for exact pieces of text and read it back; others alter
 * the bytes first to see what decoding accepts. The sample configuration is built so that the
 * coding rules show up in its output.
 */
#include "Coding/TunnelCoding.h"

#include "Models/DeviceConfig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;

namespace {

// The second peer's keepalive is 2^53 + 1, which a double can't hold: a coder passing through
// double would give 9007199254740992. The slashes in addresses and key bring out the escaping, and
// the two empty optionals at the end show what happens to absent values.
DeviceConfig sampleConfig() {
    return {QStringLiteral("dev-1"),
            {QStringLiteral("10.64.0.2/32"), QStringLiteral("fd00::2/128")},
            {QStringLiteral("10.64.0.1")},
            {WireGuardPeer{QStringLiteral("node-7"),
                           WireGuardPeer::Role::primary,
                           QStringLiteral("203.0.113.7:51820"),
                           QStringLiteral("a/b+c="),
                           {QStringLiteral("0.0.0.0/0")},
                           25},
             WireGuardPeer{QStringLiteral("node-8"),
                           WireGuardPeer::Role::backup,
                           QStringLiteral("203.0.113.8:51820"),
                           QStringLiteral("key"),
                           {},
                           9007199254740993}},
            QStringLiteral("198.51.100.4"),
            QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15), Qt::UTC),
            std::nullopt,
            std::nullopt};
}

// Hands the caught error back by value so that its kind and path can be compared. If decoding
// succeeds, the test is marked as failed and a typeMismatch error with an empty path is returned.
coding::DecodingError decodingFailure(const QByteArray& bytes) {
    try {
        decodeFromTunnel<DeviceConfig>(bytes);
    } catch (const coding::DecodingError& e) {
        return e;
    }
    ADD_FAILURE() << "decoded: " << bytes.toStdString();
    return coding::DecodingError(coding::DecodingError::Kind::typeMismatch, {}, {});
}

} // namespace

TEST(TunnelCoding, DeviceConfigRoundTripsByteStable) {
    const DeviceConfig config = sampleConfig();
    const QByteArray bytes = config.jsonData();
    EXPECT_EQ(bytes, encodeForTunnel(config));
    EXPECT_TRUE(bytes.contains(R"("issuedAt":"2026-03-05T14:30:15Z")")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(R"("allowedIPs":["0.0.0.0\/0"])")) << "solidus written escaped";
    EXPECT_TRUE(bytes.contains(R"("persistentKeepalive":9007199254740993)")) << "64-bit integers exact";
    // Empty optionals leave no member behind, not even a null one.
    EXPECT_FALSE(bytes.contains("protection"));
    EXPECT_FALSE(bytes.contains("pauseDNS"));
    EXPECT_FALSE(bytes.contains(' ')) << "compact";

    const DeviceConfig read = DeviceConfig::fromJsonData(bytes);
    EXPECT_EQ(read, config);
    EXPECT_EQ(read.jsonData(), bytes);
}

TEST(TunnelCoding, DatesLoseTheirFractionAndOnlyTheWrittenFormIsRead) {
    DeviceConfig config = sampleConfig();
    // With 999 ms added, rounding would give :16 while cutting gives :15. The offset of two hours
    // changes only how the same instant is expressed.
    config.issuedAt = config.issuedAt.addMSecs(999).toOffsetFromUtc(7200);
    const DeviceConfig read = DeviceConfig::fromJsonData(config.jsonData());
    EXPECT_EQ(read.issuedAt, sampleConfig().issuedAt) << "UTC, cut to the whole second";
    EXPECT_NE(read, config);

    const QByteArray good = sampleConfig().jsonData();
    for (const char* other : {"2026-03-05T14:30:15.000Z", "2026-03-05T16:30:15+02:00", "2026-03-05t14:30:15z",
                              "2026-03-05 14:30:15Z", "2026-03-05T14:30:15", "1772721015", "2026-03-05"}) {
        // Only the text between the quotes is swapped, so even 1772721015 arrives as a string and
        // the failure is dataCorrupted, not a type mismatch.
        QByteArray bytes = good;
        bytes.replace("2026-03-05T14:30:15Z", other);
        const coding::DecodingError e = decodingFailure(bytes);
        EXPECT_EQ(e.kind(), coding::DecodingError::Kind::dataCorrupted) << other;
        EXPECT_EQ(e.codingPath(), QStringLiteral("issuedAt")) << other;
    }
}

TEST(TunnelCoding, SolidusIsReadEscapedOrPlain) {
    QByteArray plain = sampleConfig().jsonData();
    plain.replace("\\/", "/");
    EXPECT_EQ(DeviceConfig::fromJsonData(plain), sampleConfig());
}

TEST(TunnelCoding, BytesAreStandardBase64AndNonFiniteNumbersAreRefused) {
    // The length is passed because the bytes include a zero, which would otherwise end the array.
    // The leading fb ff encodes to "+" and "/", the two characters in which base64url differs.
    const QByteArray bytes("\xfb\xff\x00\x10", 4);
    const QByteArray written = encodeForTunnel(bytes);
    EXPECT_EQ(written, QByteArray(R"("+\/8AEA==")"));
    EXPECT_EQ(decodeFromTunnel<QByteArray>(written), bytes);
    EXPECT_THROW(decodeFromTunnel<QByteArray>(R"("-_8AEA==")"), coding::DecodingError) << "not base64url";

    // JSON has no way to write NaN or infinity, so encoding throws, also when the number sits
    // inside a list.
    EXPECT_THROW(encodeForTunnel(std::nan("")), coding::EncodingError);
    EXPECT_THROW(encodeForTunnel(QList<double>{1.0, INFINITY}), coding::EncodingError);
    EXPECT_EQ(encodeForTunnel(1.5), QByteArray("1.5"));
}
