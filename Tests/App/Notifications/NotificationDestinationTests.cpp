// Links from the service, a push or another program lead to a place in the application, or nowhere.

#include "Notifications/NotificationDestination.h"
#include "Notifications/PushPayload.h"

#include <gtest/gtest.h>

using namespace corvane;
using D = NotificationDestination;

namespace {

// The dashboard address that the links are compared with. Its host decides: the tables below map
// links with another port, and links whose path doesn't begin with /account/.
const QUrl kDashboard(QStringLiteral("https://my.corvane.example/account/"));

// One row of a table. An expected std::nullopt means that the link is refused, which is a
// different result from a web destination.
struct Case {
    const char* link;
    std::optional<D> expected;
};

// Spells out a destination for the failure messages, payload included, so that a wrong account
// page can be told from a wrong kind. The invite is what remains after the other three kinds, so a
// kind added later would also print as "invite" until it gets a branch here.
std::string describe(const std::optional<D>& destination) {
    if (!destination)
        return "refused";
    if (const auto* s = destination->as<D::ScreenPage>())
        return "screen(" + std::string(rawValue(s->screen).toUtf8()) + ")";
    if (const auto* a = destination->as<D::Account>())
        return "account(" + std::string(rawValue(a->page).toUtf8()) + ")";
    if (const auto* w = destination->as<D::Web>())
        return "web(" + w->url.toString().toStdString() + ")";
    return "invite";
}

// Sends each row through fromLink with the same dashboard. EXPECT is used rather than ASSERT so
// that one wrong row doesn't hide the rows after it, and the message repeats the link because all
// rows fail at the same source line.
void expectTable(const QList<Case>& cases) {
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.link);
        const auto result = D::fromLink(text, kDashboard);
        EXPECT_EQ(result, c.expected)
            << c.link << ": got " << describe(result) << ", wanted " << describe(c.expected);
    }
}

// Builds the expected web destination from the same text as the link: a link that stays web keeps
// its whole address, so even "/../devices" is expected unresolved.
D web(const char* link) {
    return D::web(QUrl(QString::fromUtf8(link)));
}

} // namespace

// The host picks the destination, and a host that isn't known falls back to the connect screen
// instead of being refused. The scheme has no such fallback: "CorvaneVPN" in mixed case gives no
// destination.
TEST(NotificationDestination, AppLinksNameAScreenAPageOrTheInvite) {
    // Under "account" the first path segment names the page and later ones are ignored:
    // "/privacy/more" gives privacy. A first segment that is no page, such as "Security" or
    // "%2E%2E", gives the user screen, even when a real page name follows it.
    expectTable({
        {"corvanevpn://account/security", D::account(AccountPage::security)},
        {"corvanevpn://account/privacy/more", D::account(AccountPage::privacy)},
        {"corvanevpn://account/profile?x=1", D::account(AccountPage::profile)},
        {"corvanevpn://account", D::screen(Screen::user)},
        {"corvanevpn://account/", D::screen(Screen::user)},
        {"corvanevpn://account/Security", D::screen(Screen::user)},
        {"corvanevpn://account/%2E%2E/security", D::screen(Screen::user)},
        {"corvanevpn://referrals", D::invite()},
        {"corvanevpn://referral", D::screen(Screen::connect)},
        // Hosts are compared as written, in exact case.
        {"corvanevpn://Devices", D::screen(Screen::connect)},
        {"corvanevpn://ACCOUNT/security", D::screen(Screen::connect)},
        {"CorvaneVPN://devices", std::nullopt},
        {"corvanevpn://invite", D::screen(Screen::connect)},
        {"corvanevpn://location", D::screen(Screen::connect)},
        {"corvanevpn://settings", D::screen(Screen::connect)},
        {"corvanevpn://pause?minutes=5", D::screen(Screen::connect)},
        {"corvanevpn://", D::screen(Screen::connect)},
        {"corvanevpn:devices", D::screen(Screen::connect)},
        {"corvanevpn://plans", D::screen(Screen::user)},
        {"corvanevpn://billing", D::screen(Screen::user)},
        {"corvanevpn://user", D::screen(Screen::user)},
        {"corvanevpn://locations?code=de&x=%00", D::screen(Screen::locations)},
        {"corvanevpn://dedicated-ips", D::screen(Screen::dedicatedIPs)},
        {"corvanevpn://devices/../../etc/passwd", D::screen(Screen::devices)},
        {"corvanevpn://notifications", D::screen(Screen::notifications)},
    });
}

// An https link is mapped back when its host equals the dashboard's, whatever the case of its
// letters and whatever the port. The first path segment then decides, so "/a/devices" and
// "/../devices" stay web links although they end in a known word.
TEST(NotificationDestination, DashboardLinksLeadBackIntoTheApplicationAndOtherWebLinksStayWeb) {
    // For "/settings" the first "tab" value counts: "tab=privacy&tab=security" opens privacy. A
    // missing, empty or unknown tab, or one in the wrong case, opens the profile page.
    expectTable({
        {"https://MY.CORVANE.EXAMPLE/devices", D::screen(Screen::devices)},
        {"https://my.corvane.example:8443/dedicated-ips/x", D::screen(Screen::dedicatedIPs)},
        {"https://my.corvane.example/settings?tab=privacy&tab=security", D::account(AccountPage::privacy)},
        {"https://my.corvane.example/settings?tab=Security", D::account(AccountPage::profile)},
        {"https://my.corvane.example/settings?tab", D::account(AccountPage::profile)},
        {"https://my.corvane.example/settings", D::account(AccountPage::profile)},
        {"https://my.corvane.example/billing", D::screen(Screen::user)},
        {"https://my.corvane.example/plans", D::screen(Screen::user)},
        {"https://my.corvane.example/invite", D::invite()},
        {"https://my.corvane.example/referrals", D::invite()},
        {"https://my.corvane.example/notifications", D::screen(Screen::notifications)},
        {"https://my.corvane.example/", web("https://my.corvane.example/")},
        {"https://my.corvane.example/help", web("https://my.corvane.example/help")},
        {"https://my.corvane.example/a/devices", web("https://my.corvane.example/a/devices")},
        {"https://my.corvane.example/../devices", web("https://my.corvane.example/../devices")},
        // Another host is never the dashboard, however it is dressed up.
        {"https://my.corvane.example.evil.test/devices", web("https://my.corvane.example.evil.test/devices")},
        {"https://evil.test/my.corvane.example/devices", web("https://evil.test/my.corvane.example/devices")},
        {"https://example.org/devices", web("https://example.org/devices")},
    });
}

// What passes is the application's own scheme and https. The dashboard's host doesn't rescue an
// http link or one without a scheme, and a longer scheme that merely begins with "corvanevpn" is
// another scheme.
TEST(NotificationDestination, OtherSchemesAndNonLinksAreRefused) {
    expectTable({
        {"", std::nullopt},
        {"devices", std::nullopt},
        {"//my.corvane.example/devices", std::nullopt},
        {"http://my.corvane.example/devices", std::nullopt},
        {"mailto:help@corvane.example", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"corvanevpnx://devices", std::nullopt},
        {"data:text/html,<b>hi</b>", std::nullopt},
    });
    // fromURL also takes the absence of an address, and answers it with the absence of a
    // destination.
    EXPECT_EQ(D::fromURL(std::nullopt, kDashboard), std::nullopt);
}

TEST(NotificationDestination, OverLongLinksAreReadByTheSameRules) {
    const QString padding(200'000, QLatin1Char('a'));
    // The padding is the second path segment here, so the first one, "devices", still decides.
    EXPECT_EQ(D::fromURL(QUrl(QStringLiteral("corvanevpn://devices/") + padding), kDashboard),
              D::screen(Screen::devices));
    // A host longer than any name may be makes no address at all.
    EXPECT_EQ(D::fromURL(QUrl(QStringLiteral("corvanevpn://") + padding), kDashboard), std::nullopt);
    // Here the padding is itself the first segment and matches no known word, so the link stays
    // web and must carry all of its 200,000 padding characters, not a shortened address.
    const QUrl longWeb(QStringLiteral("https://my.corvane.example/") + padding);
    EXPECT_EQ(D::fromURL(longWeb, kDashboard), D::web(longWeb));
}

TEST(NotificationDestination, AWebLinkNeedsADashboardWithAHostToMapBack) {
    const QUrl link(QStringLiteral("https://my.corvane.example/devices"));
    // Without a scheme QUrl reads "my.corvane.example" as a relative path, so this dashboard has
    // no host, and the link stays web although the text looks the same as its host.
    EXPECT_EQ(D::fromURL(link, QUrl(QStringLiteral("my.corvane.example"))), D::web(link));
    EXPECT_EQ(D::fromURL(link, QUrl()), D::web(link));
}

TEST(NotificationDestination, EqualityComparesCaseAndPayload) {
    EXPECT_EQ(D::web(QUrl(QStringLiteral("https://a.example/x"))),
              D::web(QUrl(QStringLiteral("https://a.example/x"))));
    // Both lead to the user's own data, but a screen and an account page are different cases and
    // must not compare equal.
    EXPECT_NE(D::screen(Screen::user), D::account(AccountPage::profile));
    EXPECT_EQ(D::invite(), D::invite());
    // The order is checked too, because QList compares element by element.
    EXPECT_EQ(allCases<AccountPage>(),
              (QList<AccountPage>{AccountPage::profile, AccountPage::security, AccountPage::privacy}));
    // Raw values are matched in exact case, in line with the "tab=Security" and "account/Security"
    // rows above, which don't reach the security page.
    EXPECT_EQ(fromRawValue<AccountPage>(QStringLiteral("Privacy")), std::nullopt);
}
