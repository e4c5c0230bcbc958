/*
 * Tests the records behind a notification inbox and push registration: read state, categories,
 * pages of items, the text form of a token, and equality with hashing. The enums go through tables
 * that pair a value with its raw text and symbol name. The inbox tests build on a helper that
 * yields an unread notification with the ID as its one varying part.
 */
#include "Models/Notifications/InboxNotification.h"
#include "Models/Notifications/Push.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace corvane;
using Category = NotificationCategory;

namespace {

// No read time is given, so the result starts unread. The fixed time makes two notifications with
// the same ID equal, which the page test needs in order to differ by order alone.
InboxNotification notification(const char* id) {
    return {QString::fromLatin1(id),
            Category::account,
            QStringLiteral("Payment received"),
            QStringLiteral("Thanks"),
            std::nullopt,
            std::nullopt,
            std::nullopt,
            QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc())};
}

} // namespace

TEST(InboxNotification, ReadAtAloneDecides) {
    InboxNotification n = notification("n_1");
    EXPECT_FALSE(n.isRead());
    n.readAt = QDateTime::fromSecsSinceEpoch(60, QTimeZone::utc());
    EXPECT_TRUE(n.isRead());
}

TEST(InboxNotification, CategoriesAndSymbols) {
    const std::tuple<Category, const char*, const char*> cases[] = {
        {Category::security, "security", "lock.shield.fill"},
        {Category::account, "account", "creditcard.fill"},
        {Category::renewal, "renewal", "arrow.clockwise"},
        {Category::announcement, "announcement", "megaphone.fill"},
        {Category::service, "service", "bell.fill"},
    };
    // A category without a row in the table fails here, before the loop indexes both lists side by
    // side. The casts keep the comparison signed, as size() of a QList is signed and std::size is
    // not.
    ASSERT_EQ(allCases<Category>().size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const auto& [category, raw, symbol] = cases[i];
        EXPECT_EQ(allCases<Category>()[i], category); // listed in this order
        EXPECT_EQ(fromRawValue<Category>(QString::fromLatin1(raw)), category);
        EXPECT_EQ(symbolName(category), QString::fromLatin1(symbol));
    }
    // A near miss such as a plural or a capital letter gives an empty result, not the closest
    // category.
    EXPECT_EQ(fromRawValue<Category>(u"announcements"), std::nullopt);
    EXPECT_EQ(fromRawValue<Category>(u"Security"), std::nullopt);
}

TEST(InboxPage, ItemOrderMatters) {
    const InboxPage ab{{notification("a"), notification("b")}, 1, 3, 42};
    const InboxPage ba{{notification("b"), notification("a")}, 1, 3, 42};
    EXPECT_NE(ab, ba);
    // Unequal values may share a hash in general. This pair shows that the position of an item
    // feeds into the hash; adding up the item hashes would give both pages the same one.
    EXPECT_NE(qHash(ab), qHash(ba));
    EXPECT_EQ(qHash(ab), qHash(InboxPage(ab)));
}

TEST(Push, PlatformsAndSymbols) {
    const std::tuple<PushPlatform, const char*, const char*> cases[] = {
        {PushPlatform::ios, "ios", "iphone"},
        {PushPlatform::macos, "macos", "laptopcomputer"},
        {PushPlatform::android, "android", "candybarphone"},
    };
    for (const auto& [platform, raw, symbol] : cases) {
        EXPECT_EQ(fromRawValue<PushPlatform>(QString::fromLatin1(raw)), platform);
        EXPECT_EQ(symbolName(platform), QString::fromLatin1(symbol));
    }
    EXPECT_EQ(fromRawValue<PushPlatform>(u"web"), std::nullopt);
    // The raw value is macos; the usual spelling of the name is not accepted.
    EXPECT_EQ(fromRawValue<PushPlatform>(u"macOS"), std::nullopt);
}

TEST(Push, TokenHex) {
    // The explicit length matters for the zero byte: without it the constructor would stop there
    // and yield an empty array. 0a keeps its leading zero, and letters come out in lower case.
    const std::pair<QByteArray, const char*> cases[] = {
        {QByteArray(), ""},
        {QByteArray("\x00", 1), "00"},
        {QByteArray("\x0a\xff\x10", 3), "0aff10"},
        {QByteArray::fromHex("deadbeef0001"), "deadbeef0001"},
    };
    for (const auto& [token, hex] : cases) {
        PushRegistration registration;
        registration.token = token;
        EXPECT_EQ(registration.tokenHex(), QString::fromLatin1(hex)) << hex;
        // Two digits per byte, which also holds for the empty token: 0 * 2 = 0.
        EXPECT_EQ(registration.tokenHex().size(), token.size() * 2);
    }
}

TEST(Push, EqualityOverEveryField) {
    const PushRegistration registration{QStringLiteral("inst_1"),
                                        "\x01\x02",
                                        QStringLiteral("com.hollin.corvanevpn"),
                                        false,
                                        QStringLiteral("1.0"),
                                        true,
                                        std::nullopt};
    // The copy differs just in an optional that goes from absent to set, so both equality and hash
    // have to take it in.
    PushRegistration withDevice = registration;
    withDevice.deviceID = QStringLiteral("dev_1");
    EXPECT_NE(registration, withDevice);
    EXPECT_NE(qHash(registration), qHash(withDevice));

    const PushPreferences all{true, true, true, true};
    PushPreferences quiet = all;
    // One flag out of four is turned off, which must be enough to change the value and its hash.
    quiet.announcements = false;
    EXPECT_NE(all, quiet);
    EXPECT_NE(qHash(all), qHash(quiet));
}
