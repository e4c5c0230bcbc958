#include <TunnelProvider/Frame.h>
#include <TunnelProvider/PropertyListJson.h>

#include <gtest/gtest.h>

#include <QJsonArray>

namespace corvane::platform {
namespace {

QByteArray header(quint32 length) {
    QByteArray bytes;
    bytes.append(char(length >> 24))
        .append(char(length >> 16))
        .append(char(length >> 8))
        .append(char(length));
    return bytes;
}

TEST(FrameReader, ReadsFramesThatArriveInPiecesAndTogether) {
    const QJsonObject first{{"id", 1}, {"call", "status"}};
    const QJsonObject second{{"event", "status"}, {"status", "connected"}};
    const QByteArray stream = Frame::encode(first) + Frame::encode(second);

    FrameReader reader;
    QList<QJsonObject> read;
    for (char byte : stream) {
        reader.append(QByteArrayView(&byte, 1));
        while (const auto frame = reader.next())
            read.append(*frame);
    }
    EXPECT_EQ(read, (QList<QJsonObject>{first, second}));
    EXPECT_EQ(reader.buffered(), 0);

    FrameReader whole;
    whole.append(stream);
    EXPECT_EQ(whole.next(), first);
    EXPECT_EQ(whole.next(), second);
    EXPECT_EQ(whole.next(), std::nullopt);
}

TEST(FrameReader, RefusesMalformedFramesAndStaysFailed) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QList<Case> cases = {
        {"empty frame", header(0)},          {"oversized length", header(Frame::maximumSize + 1)},
        {"huge length", header(0xFFFFFFFF)}, {"not JSON", header(3) + "abc"},
        {"JSON array", header(2) + "[]"},    {"JSON text", header(4) + "\"hi\""},
    };
    for (const Case& c : cases) {
        FrameReader reader;
        bool failed = false;
        try {
            reader.append(c.bytes);
            while (reader.next()) {
            }
        } catch (const FrameError&) {
            failed = true;
        }
        EXPECT_TRUE(failed) << c.name;
        EXPECT_THROW(reader.next(), FrameError) << c.name;
        EXPECT_THROW(reader.append("x"), FrameError) << c.name;
    }
}

TEST(FrameReader, TruncatedFrameWaitsForTheRest) {
    const QByteArray frame = Frame::encode({{"id", 7}});
    FrameReader reader;
    reader.append(frame.left(frame.size() - 1));
    EXPECT_EQ(reader.next(), std::nullopt);
    reader.append(frame.right(1));
    EXPECT_EQ(reader.next(), (QJsonObject{{"id", 7}}));
}

TEST(Frame, RefusesToWriteAnOversizedObject) {
    const QJsonObject big{{"data", QString(Frame::maximumSize, QLatin1Char('a'))}};
    EXPECT_THROW(Frame::encode(big), FrameError);
}

TEST(PropertyListJson, RoundTripsEveryKindOfValue) {
    const QVariantMap map{
        {"flag", true},
        {"count", 42},
        {"ratio", 0.5},
        {"text", "smart"},
        {"bytes", QByteArray("\x00\x01\xFF", 3)},
        {"list", QVariantList{1, "two", QByteArray("3")}},
        {"nested", QVariantMap{{"inner", QByteArray()}}},
    };
    EXPECT_EQ(PropertyListJson::mapFromJson(PropertyListJson::mapToJson(map)), map);
    EXPECT_EQ(PropertyListJson::toJson(QVariant::fromValue(QObjectList())), std::nullopt);
    EXPECT_EQ(PropertyListJson::fromJson(QJsonObject{{"$data", "not base64!"}}), std::nullopt);
}

} // namespace
} // namespace corvane::platform
