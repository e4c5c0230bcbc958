// The sidebar's rows and account card, from the page shown and what the model holds.

#include "Screens/Main/SidebarDecisions.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Checks the functions that turn a page, an unread count and the account's values into sidebar
// rows, badge texts and the account card. They take plain values and return specs that compare
// with ==, so no model or event loop is involved. The row tests cover order and selection, the
// badge test the shortening of large counts, and the card test the wording for each plan
// situation.
TEST(SidebarDecisionsTest, ScreenRowsInOrderWithTheirSelectionAndBadge) {
    const QList<SidebarRowSpec> rows = sidebarScreenRows(MainPage::screen(Screen::devices), 7);
    const QStringList titles{"Connect", "Locations", "Dedicated IPs", "Devices", "Notifications", "Account"};
    const QStringList icons{
        "power", "globe", "mappin.and.ellipse", "laptopcomputer.and.iphone", "bell", "person.crop.circle"};
    // The loop below uses the row index for the title and icon lists too, so a different size has
    // to end the test here.
    ASSERT_EQ(rows.size(), 6);
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].title, titles[i]);
        EXPECT_EQ(rows[i].icon, icons[i]);
        // Index 3 is Devices, the page passed in, and index 4 is Notifications, the one row that
        // receives the unread count of 7; the others carry 0.
        EXPECT_EQ(rows[i].selected, i == 3) << i;
        EXPECT_EQ(rows[i].badge, i == 4 ? 7 : 0) << i;
    }
    EXPECT_FALSE(sidebarInviteRow(MainPage::screen(Screen::devices)).selected);
}

TEST(SidebarDecisionsTest, OnlyTheInviteRowIsSelectedOnTheInvitePage) {
    for (const SidebarRowSpec& row : sidebarScreenRows(MainPage::invite(), 0))
        EXPECT_FALSE(row.selected) << row.title.toStdString();
    EXPECT_TRUE(sidebarInviteRow(MainPage::invite()).selected);
    EXPECT_FALSE(sidebarSettingsRow().selected);
    // The settings row has no page to match against the one shown, which is why its function takes
    // no page and the row is not selected.
    EXPECT_FALSE(sidebarSettingsRow().page.has_value());
}

TEST(SidebarDecisionsTest, Badges) {
    const struct {
        qint64 count;
        // No text means no badge, for 0 and below. Counts up to 99 show as they are, and from 100
        // on the text is 99+.
        std::optional<QString> text;
        const char* spoken;
    } cases[] = {
        {-1, std::nullopt, "-1 unread"},
        {0, std::nullopt, "0 unread"},
        {7, QStringLiteral("7"), "7 unread"},
        {99, QStringLiteral("99"), "99 unread"},
        {100, QStringLiteral("99+"), "100 unread"},
        {1234, QStringLiteral("99+"), "1234 unread"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(badgeText(c.count), c.text) << c.count;
        // The spoken label is not shortened: 100 shows as 99+ but is read as 100 unread.
        EXPECT_EQ(badgeAccessibleLabel(c.count), QLatin1String(c.spoken));
    }
}

TEST(SidebarDecisionsTest, AccountCard) {
    const QString mac = QStringLiteral("Ada's MacBook");
    const QString own = QStringLiteral("workstation");
    const struct {
        const char* name;
        // In order: the device's name in the account's list, the computer's own name, whether
        // there is access, devices in use, the device limit, and whether a plan has ended. A limit
        // of 0 or below means no limit.
        AccountCardInputs inputs;
        // In order: the name, the devices line, the plan text and its button. The devices line
        // appears only with access, the last two only without it, so a card shows one or the
        // other.
        AccountCardSpec card;
    } cases[] = {
        {"active",
         {mac, own, true, 3, 5, false},
         {mac, QStringLiteral("3 of 5 devices"), std::nullopt, std::nullopt}},
        {"the computer's own name before the list names it",
         {std::nullopt, own, true, 0, 5, false},
         {own, QStringLiteral("0 of 5 devices"), std::nullopt, std::nullopt}},
        // A plan without a device limit never reads "3 of 0 devices".
        {"no limit", {mac, own, true, 3, 0, false}, {mac, QStringLiteral("3 devices · Active plan"), {}, {}}},
        {"no limit, one device",
         {mac, own, true, 1, -1, false},
         {mac, QStringLiteral("1 device · Active plan"), {}, {}}},
        {"no limit, none in use",
         {mac, own, true, 0, 0, false},
         {mac, QStringLiteral("Active plan"), {}, {}}},
        {"no plan",
         {mac, own, false, 1, 5, false},
         {mac, std::nullopt, QStringLiteral("No active plan · "), QStringLiteral("See Plans")}},
        {"plan ended",
         {mac, own, false, 1, 5, true},
         {mac, std::nullopt, QStringLiteral("Plan ended · "), QStringLiteral("Renew")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accountCard(c.inputs), c.card) << c.name;
}

} // namespace
} // namespace corvane
