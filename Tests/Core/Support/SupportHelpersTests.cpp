/*
 * Checks two small helpers: one turns bytes into a list of two-digit hexadecimal texts, the other
 * decides which links may be opened. Both tests are tables of inputs and expected results, with
 * the hexadecimal one also run over every byte value.
 */
#include "Support/HexByteStrings.h"
#include "Support/OpenableLink.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(HexByteStrings, OneTextPerByte) {
    EXPECT_TRUE(hexByteStrings(QByteArray()).isEmpty());
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    EXPECT_EQ(hexByteStrings(QByteArray("\x00\x0f\x10\xab\xff", 5)),
              (QList<QString>{"00", "0f", "10", "ab", "ff"}));
    // Every byte value, against printf's "%02x".
    QByteArray all;
    // The counter is an int because an 8-bit one could never reach 256 and end the loop.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QList<QString> texts = hexByteStrings(all);
    ASSERT_EQ(texts.size(), 256);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(texts[b], QString::asprintf("%02x", b));
}

TEST(OpenableLink, OnlyWebOverTlsAndTheAppsOwnScheme) {
    const std::pair<const char*, bool> cases[] = {
        {"https://corvanevpn.example/plans", true},
        {"HTTPS://corvanevpn.example/plans", true},
        {"corvanevpn://connect?location=ng-lagos", true},
        {"corvanevpn:settings", true},
        {"http://corvanevpn.example/plans", false},
        {"https:plans", false}, // no host
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"smb://host/share", false},
        {"/relative/path", false},
        {"not a url", false},
        {"https://exa mple.com", false},
        {"", false},
    };
    // An accepted text must also pass the check on the parsed link, so the two functions can't
    // disagree on these cases.
    for (const auto& [text, openable] : cases) {
        const auto link = openableLink(QString::fromLatin1(text));
        EXPECT_EQ(link.has_value(), openable) << text;
        if (link) {
            EXPECT_TRUE(isOpenableLink(*link));
            EXPECT_EQ(link->toString(), QUrl(QString::fromLatin1(text)).toString()); // kept unchanged
        }
    }
    EXPECT_FALSE(isOpenableLink(QUrl()));
    EXPECT_FALSE(isOpenableLink(QUrl(QStringLiteral("ftp://corvanevpn.example/"))));
}
