/*
 * Checks the framing between app and extension: a four-byte length, then a JSON object that may
 * carry a payload as raw text. Frame::encode and FrameReader are run against each other, and the
 * reader also against bytes made by hand. A reader keeps state: bytes are appended, then next() is
 * called until it has no whole frame left, and after an error it stays unusable, so each case
 * starts a new one. Message payloads travel in such frames, while the property list tests convert
 * values to JSON and back without them.
 */
#include <TunnelProvider/Frame.h>
#include <TunnelProvider/MessagePayload.h>
#include <TunnelProvider/PropertyListJson.h>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace corvane::platform {
namespace {

// Writes the length with the highest byte first; each cast keeps the low eight bits, so 300
// becomes 00 00 01 2C. It takes lengths that no valid frame has.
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
    // next() is asked after every byte, so it must return nothing, without failing, until a
    // frame's last byte is in.
    for (char byte : stream) {
        reader.append(QByteArrayView(&byte, 1));
        while (const auto frame = reader.next())
            read.append(frame->object);
    }
    EXPECT_EQ(read, (QList<QJsonObject>{first, second}));
    EXPECT_EQ(reader.buffered(), 0);

    FrameReader whole;
    whole.append(stream);
    // Both frames are already buffered; each call takes one, in order, and the third finds none.
    EXPECT_EQ(whole.next(), ReceivedFrame{first});
    EXPECT_EQ(whole.next(), ReceivedFrame{second});
    EXPECT_EQ(whole.next(), std::nullopt);
}

TEST(FrameReader, RefusesMalformedFramesAndStaysFailed) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The oversized cases hold only a header, so they must fail before any body arrives. The last
    // two are valid JSON but not objects.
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
            // If the bytes were taken for an unfinished frame, next() would return nothing, the
            // loop would end and `failed` would stay false.
            while (reader.next()) {
            }
        } catch (const FrameError&) {
            failed = true;
        }
        EXPECT_TRUE(failed) << c.name;
        // With the frame boundary lost, later bytes can't be placed, so neither reading nor
        // appending may resume.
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
    EXPECT_EQ(reader.next(), (ReceivedFrame{{{"id", 7}}}));
}

TEST(FrameReader, HandsOnAPayloadAsWritten) {
    struct Case {
        const char* name;
        QJsonObject object;
        QByteArray payload;
    };
    // The first payload has an escaped quote and braces inside a string. The second has no other
    // members beside it, so no comma may be left over.
    const QList<Case> cases = {
        {"with members", {{"reply", 3}, {"status", "connected"}}, R"({"x":"a\"}{b","y":[{},[]]})"},
        {"alone", {}, "[1,2,3]"},
        {"empty object", {{"id", 1}}, "{}"},
    };
    for (const Case& c : cases) {
        const QByteArray frame = Frame::encode(c.object, c.payload);
        // With the payload inside, the body must still be one JSON object that an ordinary parser
        // accepts.
        EXPECT_TRUE(QJsonDocument::fromJson(frame.sliced(Frame::headerSize)).isObject()) << c.name;
        FrameReader reader;
        reader.append(frame);
        EXPECT_EQ(reader.next(), (ReceivedFrame{c.object, c.payload})) << c.name;
    }
}

TEST(FrameReader, RefusesAPayloadThatDoesNotEnd) {
    // In order: the outer object is never closed, the payload is text, a stray character follows
    // it, a comma leads nowhere, and one brace is left over.
    for (const QByteArray json : {R"({"payload":{"a":1,"id":2})", R"({"payload":"text","id":2})",
                                  R"({"payload":{}x})", R"({"payload":{},})", R"({"payload":[]}})"}) {
        FrameReader reader;
        reader.append(header(quint32(json.size())) + json);
        EXPECT_THROW(reader.next(), FrameError) << json.constData();
    }
}

TEST(MessagePayload, CarriesJSONTextVerbatimAndOtherBytesAsBase64) {
    // The explicit length keeps the bytes from ending at the leading zero.
    const QList<QByteArray> cases = {R"({"status":{}})", QByteArray("\x00\xFFnot json", 10), "plain", ""};
    for (const QByteArray& bytes : cases) {
        QJsonObject object{{"call", "message"}};
        // Bytes that can't be a payload are put into `object` instead and nothing is returned, so
        // this must run before the object is encoded.
        const QByteArray payload = MessagePayload::attach(object, bytes);
        EXPECT_EQ(payload.isEmpty(), !Frame::isPayload(bytes)) << bytes.constData();
        FrameReader reader;
        reader.append(Frame::encode(object, payload));
        EXPECT_EQ(MessagePayload::read(*reader.next()), bytes) << bytes.constData();
    }
    // With neither a payload nor "data" there is no message, which differs from an empty one.
    // "data" that can't be decoded is an error.
    EXPECT_EQ(MessagePayload::read((ReceivedFrame{{{"reply", 1}}})), std::nullopt);
    EXPECT_THROW(MessagePayload::read(ReceivedFrame{{{"data", "not base64!"}}}), FrameError);
    EXPECT_THROW(MessagePayload::read(ReceivedFrame{{{"data", 5}}}), FrameError);
}

TEST(Frame, RefusesToWriteAnOversizedObject) {
    // The text alone reaches the limit, so the quotes, braces and key around it push the frame
    // over.
    const QJsonObject big{{"data", QString(Frame::maximumSize, QLatin1Char('a'))}};
    EXPECT_THROW(Frame::encode(big), FrameError);
    const QByteArray bigPayload = "[\"" + QByteArray(Frame::maximumSize, 'a') + "\"]";
    EXPECT_THROW(Frame::encode({{"id", 1}}, bigPayload), FrameError);
}

TEST(PropertyListJson, RoundTripsEveryKindOfValue) {
    // JSON has no type for bytes, so they need a marked form ("$data" with base64) to come back as
    // bytes and not as text, even when empty or nested.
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
    // A list of objects has no JSON form and gives no value at all.
    EXPECT_EQ(PropertyListJson::toJson(QVariant::fromValue(QObjectList())), std::nullopt);
    EXPECT_EQ(PropertyListJson::fromJson(QJsonObject{{"$data", "not base64!"}}), std::nullopt);
}

} // namespace
} // namespace corvane::platform
