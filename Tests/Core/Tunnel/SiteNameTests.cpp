/*
 * Pins down how typed or pasted text becomes a bare host name, or nothing when no acceptable host
 * is left. One table pairs each input with its expected result, and a single loop runs them all
 * and prints the input on a mismatch.
 */
#include "Tunnel/SiteName.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(SiteName, NormalisesWhatUsersTypeOrPaste) {
    // 249 + 4 makes 253 characters, the longest name accepted, and 250 + 4 is one too many. The
    // row with h253 and a dot is 254 long yet passes, so the trailing dot goes before the length
    // is measured.
    const QString h253 = QString(QLatin1Char('a')).repeated(249) + QStringLiteral(".com");
    const QString h254 = QString(QLatin1Char('a')).repeated(250) + QStringLiteral(".com");
    struct Row {
        QString text;
        std::optional<QString> expected;
    };
    // Just one trailing dot is dropped, so "example.com.." keeps the other. A hyphen is refused at
    // the very start but accepted before a dot or at the end. Names outside ASCII are refused, not
    // converted, while their xn-- form passes as it is.
    const QList<Row> rows = {
        {QStringLiteral("   "), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("  Example.COM \n"), QStringLiteral("example.com")},
        {QStringLiteral("HTTP://Shop.Example.com:8080/Path/Page?q=1#top"),
         QStringLiteral("shop.example.com")},
        {QStringLiteral("https://user:pw@news.example.org/"), QStringLiteral("news.example.org")},
        {QStringLiteral("example.com."), QStringLiteral("example.com")},
        {QStringLiteral("example.com.."), QStringLiteral("example.com.")},
        {QStringLiteral("a.b"), QStringLiteral("a.b")},
        {QStringLiteral("ab"), std::nullopt},
        {QStringLiteral("a."), std::nullopt},
        {h253, h253},
        {h254, std::nullopt},
        {h253 + QLatin1Char('.'), h253},
        {QStringLiteral("localhost"), std::nullopt},
        {QStringLiteral("my_site.com"), std::nullopt},
        {QStringLiteral("bücher.de"), std::nullopt},
        {QStringLiteral("https://BÜCHER.example/"), std::nullopt},
        {QStringLiteral("xn--bcher-kva.example"), QStringLiteral("xn--bcher-kva.example")},
        {QStringLiteral("-example.com"), std::nullopt},
        {QStringLiteral(".example.com"), std::nullopt},
        {QStringLiteral("example..com"), std::nullopt},
        {QStringLiteral("example-.com"), QStringLiteral("example-.com")},
        {QStringLiteral("example.com-"), QStringLiteral("example.com-")},
        {QStringLiteral("192.168.1.10"), QStringLiteral("192.168.1.10")},
        {QStringLiteral("ftp://files.example.net/pub"), QStringLiteral("files.example.net")},
        {QStringLiteral("http://"), std::nullopt},
        {QStringLiteral("exa mple.com"), std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SiteName::normalized(row.text), row.expected) << row.text.toStdString();
}
