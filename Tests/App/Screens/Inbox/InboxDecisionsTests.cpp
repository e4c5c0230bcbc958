// What the notifications page decides: the permission card, the empty card, dividers, Mark All
// Read, and where a notification's button leads.

#include "Screens/Inbox/InboxDecisions.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

namespace D = InboxDecisions;
using platform::AuthorizationStatus;

// Handed to each destination() call below; none of the links tried is this address.
const QUrl kDashboard(QStringLiteral("https://corvanevpn.com/account"));

// Sets just the id and the link; without a link the notification leads nowhere.
InboxNotification item(const QString& id, std::optional<QUrl> link = std::nullopt) {
    InboxNotification made;
    made.id = id;
    made.link = std::move(link);
    return made;
}

// No card appears while the status is unknown or once permission is granted in any of its three
// forms. The card's last field tells the two remaining cases apart: true when refused, false when
// not asked yet.
TEST(InboxDecisions, ThePermissionCardAsksOnlyWhileUnansweredOrRefused) {
    EXPECT_FALSE(D::permissionCard(std::nullopt));
    for (const auto status :
         {AuthorizationStatus::authorized, AuthorizationStatus::provisional, AuthorizationStatus::ephemeral})
        EXPECT_FALSE(D::permissionCard(status)) << int(status);
    EXPECT_EQ(
        D::permissionCard(AuthorizationStatus::denied),
        (D::PermissionCard{QStringLiteral("Notifications are off"), QStringLiteral("Open Settings"), true}));
    EXPECT_EQ(D::permissionCard(AuthorizationStatus::notDetermined),
              (D::PermissionCard{QStringLiteral("Get notified on this computer"), QStringLiteral("Turn On"),
                                 false}));
}

// The empty card needs a count of zero together with a false flag. A divider goes between rows and
// not below the last: with two rows, index 0 has one and index 1 has none.
TEST(InboxDecisions, EmptyCardDividersAndMarkAllRead) {
    EXPECT_TRUE(D::showsEmptyCard(0, false));
    EXPECT_FALSE(D::showsEmptyCard(0, true));
    EXPECT_FALSE(D::showsEmptyCard(1, false));
    EXPECT_FALSE(D::dividerAfter(0, 1));
    EXPECT_TRUE(D::dividerAfter(0, 2));
    EXPECT_FALSE(D::dividerAfter(1, 2));
    EXPECT_FALSE(D::markAllReadEnabled(0));
    EXPECT_TRUE(D::markAllReadEnabled(3));
}

// Different links may share a label: the user, account settings and referrals links all read "Open
// Profile", while a web address outside the app opens in the browser.
TEST(InboxDecisions, TheSheetsButtonNamesWhereTheLinkLeads) {
    const QList<std::pair<const char*, const char*>> cases = {
        {"corvanevpn://locations", "Open Locations"},
        {"corvanevpn://dedicated-ips", "Open Dedicated IPs"},
        {"corvanevpn://devices", "Manage Devices"},
        {"corvanevpn://user", "Open Profile"},
        {"corvanevpn://account/settings/security", "Open Profile"},
        {"corvanevpn://referrals", "Open Profile"},
        {"https://status.example.org/incident", "Open in Browser"},
    };
    for (const auto& [link, label] : cases) {
        const auto destination =
            D::destination(item(QStringLiteral("n"), QUrl(QString::fromLatin1(link))), kDashboard);
        // Stops the test here when there is no destination, because the next line dereferences it.
        ASSERT_TRUE(destination.has_value()) << link;
        EXPECT_EQ(D::destinationLabel(*destination), QString::fromLatin1(label)) << link;
    }
    // Two ways to have no destination: a notification without a link, and one whose link points to
    // the notifications page itself.
    EXPECT_FALSE(D::destination(item(QStringLiteral("n")), kDashboard));
    EXPECT_FALSE(D::destination(item(QStringLiteral("n"), QUrl(QStringLiteral("corvanevpn://notifications"))),
                                kDashboard));
}

} // namespace
} // namespace corvane
