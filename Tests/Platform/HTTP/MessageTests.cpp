/*
 * Pins down how header fields behave as an ordered list whose names compare without case, which
 * names and values count as valid, which reason phrase a status gets, and how a request or
 * response reads as text. In the first test each step works on the fields that the step before
 * left behind, so its steps can't be reordered.
 */
#include <HTTP/Message.h>

#include <gtest/gtest.h>

using namespace corvane::platform::http;

TEST(HeaderFields, NamesMatchWithoutCaseAndOrderIsKept) {
    HeaderFields fields{{"Accept", "a"}, {"X-Trace", "1"}, {"accept", "b"}};
    EXPECT_EQ(fields.value(u"ACCEPT"), QStringLiteral("a"));
    EXPECT_EQ(fields.values(u"accept"), (QStringList{"a", "b"}));
    // A missing name gives no value at all, which callers can tell from a field with an empty
    // value.
    EXPECT_FALSE(fields.value(u"Content-Type").has_value());

    // set() keeps the first field's place and drops the others of that name.
    fields.set(QStringLiteral("ACCEPT"), QStringLiteral("c"));
    // Of the two Accept fields "a" and "b" one is left, holding "c" in first place. The names here
    // are in lower case on purpose: equality ignores their case too.
    EXPECT_EQ(fields, (HeaderFields{{"accept", "c"}, {"x-trace", "1"}}));
    fields.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    // A name not yet present goes to the end.
    EXPECT_EQ(fields.fields().last(), (HeaderField{"Content-Type", "application/json"}));

    fields.append(QStringLiteral("X-Trace"), QStringLiteral("2"));
    EXPECT_EQ(fields.values(u"x-trace"), (QStringList{"1", "2"}));
    fields.remove(u"X-TRACE");
    EXPECT_FALSE(fields.contains(u"X-Trace"));
    // Both X-Trace fields are gone, "1" and "2", which leaves Accept and Content-Type.
    EXPECT_EQ(fields.size(), 2);
    // The same two fields in the other order are not equal, so order is part of equality.
    EXPECT_NE(fields, (HeaderFields{{"Content-Type", "application/json"}, {"Accept", "c"}}));
}

TEST(HeaderFields, ValidNamesAndValues) {
    EXPECT_TRUE(HeaderFields::isValidName(u"Idempotency-Key"));
    EXPECT_TRUE(HeaderFields::isValidName(u"x_a.b~c!"));
    for (const char16_t* name : {u"", u"Bad Name", u"Bad:Name", u"Bad\r\nName", u"Näme"})
        EXPECT_FALSE(HeaderFields::isValidName(name)) << QString::fromUtf16(name).toStdString();

    EXPECT_TRUE(HeaderFields::isValidValue(u"Bearer abc\tdef"));
    // The length 3 is given because a null-terminated read would stop after "a" and test a valid
    // value instead.
    for (const QString& value : {QStringLiteral("a\r\nInjected: yes"), QStringLiteral("a\nb"),
                                 QString::fromUtf16(u"a\0b", 3), QStringLiteral("\u20ac")})
        EXPECT_FALSE(HeaderFields::isValidValue(value)) << value.toStdString();
}

TEST(HTTPMessage, ReasonPhrases) {
    // The last two have no phrase, and the answer for them is an empty string, not a failure.
    const std::pair<int, const char*> cases[] = {
        {402, "Payment Required"},
        {404, "Not Found"},
        {418, "I'm a teapot"},
        {423, "Locked"},
        {425, "Too Early"},
        {429, "Too Many Requests"},
        {451, "Unavailable For Legal Reasons"},
        {502, "Bad Gateway"},
        {507, "Insufficient Storage"},
        {799, ""},
        {419, ""},
    };
    for (const auto& [status, phrase] : cases)
        EXPECT_EQ(reasonPhrase(status), QString::fromLatin1(phrase)) << status;
}

TEST(HTTPMessage, DescriptionsNeverShowCredentials) {
    // The lower-case "authorization" checks that redaction matches names without case; Accept
    // shows that other values stay readable.
    const Request request{"POST",
                          std::nullopt,
                          std::nullopt,
                          QStringLiteral("/auth/refresh"),
                          {{"authorization", "Bearer sekrit-token"},
                           {"Cookie", "session=sekrit-cookie"},
                           {"Accept", "application/json"}}};
    const QString text = describe(request);
    EXPECT_EQ(text, QStringLiteral("POST /auth/refresh [authorization: <redacted>; Cookie: <redacted>; "
                                   "Accept: application/json]"));

    const Response response{200, {{"Set-Cookie", "sekrit=1"}, {"Content-Type", "application/json"}}};
    EXPECT_EQ(describe(response),
              QStringLiteral("200 [Set-Cookie: <redacted>; Content-Type: application/json]"));
}
