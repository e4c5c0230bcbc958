/*
 * Feeds link texts and ready-made QUrls to ProtectionLink::parse and compares the optional result
 * with a link built by the pause and report factories. A bad minutes value still gives a pause,
 * with a fallback length, whereas a wrong scheme, a wrong host or an unusable domain gives no link
 * at all. The equality test at the end matters to the tables before it: an operator that ignored
 * the payload would let a wrong length or zone pass.
 */
#include "Protection/ProtectionLink.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

struct LinkCase {
    const char* url;
    // std::nullopt means that parse refuses the link, which differs from accepting it with a
    // fallback value.
    std::optional<ProtectionLink> expected;
};

void expectLinks(std::initializer_list<LinkCase> cases) {
    for (const LinkCase& c : cases) {
        // The trace names the URL in a failure, since one EXPECT line serves the whole table.
        SCOPED_TRACE(c.url);
        EXPECT_EQ(ProtectionLink::parse(QString::fromUtf8(c.url)), c.expected);
    }
}

// A count that is unreadable, zero or negative becomes 15, and one above 60 is cut to 60. The two
// longest values straddle the qint64 limit: 9223372036854775807 still reads as a number and is cut
// to 60, while one more overflows and falls back to 15. %20 puts a space before the digits, which
// spoils the number, but a plus sign counts as a sign, plain or as %2B.
TEST(ProtectionLinkParse, PauseMinutesFallBackTo15AndStopAt60) {
    const auto pause = [](qint64 minutes) { return std::optional(ProtectionLink::pause(minutes)); };
    expectLinks({
        {"corvanevpn://pause", pause(15)},
        {"corvanevpn://pause?minutes=", pause(15)},
        {"corvanevpn://pause?minutes", pause(15)},
        {"corvanevpn://pause?minutes=0", pause(15)},
        {"corvanevpn://pause?minutes=-5", pause(15)},
        {"corvanevpn://pause?minutes=abc", pause(15)},
        {"corvanevpn://pause?minutes=5.0", pause(15)},
        {"corvanevpn://pause?minutes=+", pause(15)},
        {"corvanevpn://pause?minutes=%2030", pause(15)},
        {"corvanevpn://pause?minutes=9223372036854775808", pause(15)},
        {"corvanevpn://pause?minutes=1", pause(1)},
        {"corvanevpn://pause?minutes=+30", pause(30)},
        {"corvanevpn://pause?minutes=%2B30", pause(30)},
        {"corvanevpn://pause?minutes=60", pause(60)},
        {"corvanevpn://pause?minutes=61", pause(60)},
        {"corvanevpn://pause?minutes=1000", pause(60)},
        {"corvanevpn://pause?minutes=9223372036854775807", pause(60)},
        // Only the first item of a name counts, even without a value.
        {"corvanevpn://pause?minutes&minutes=30", pause(15)},
        {"corvanevpn://pause?minutes=20&minutes=5", pause(20)},
        {"corvanevpn://pause?Minutes=30", pause(15)},
        {"corvanevpn://pause/some/path?other=1&minutes=20#part", pause(20)},
        {"corvanevpn://user@pause:99?minutes=20", pause(20)},
    });
}

// QUrl lowercases scheme and host, so a comparison made after that step alone would accept the
// first two rows. Without the two slashes, as in corvanevpn:pause, the word is a path and the link
// has no host.
TEST(ProtectionLinkParse, SchemeAndHostAreComparedExactly) {
    expectLinks({
        {"corvanevpn://PAUSE?minutes=5", std::nullopt},
        {"CorvaneVPN://pause?minutes=5", std::nullopt},
        {"corvanevpn://pa%75se?minutes=5", std::nullopt},
        {"corvanevpn:pause?minutes=5", std::nullopt},
        {"https://pause?minutes=5", std::nullopt},
        {"corvanevpn://settings/protection", std::nullopt},
        {"corvanevpn://", std::nullopt},
        {"not a url", std::nullopt},
        {"", std::nullopt},
    });
}

// The domain is lowercased, loses its final dot and is taken out of a full URL. An unknown zone is
// dropped and the report survives, but a domain without a dot refuses the link.
TEST(ProtectionLinkParse, ReportNeedsASiteNameAndKeepsAKnownZone) {
    const auto report = [](const char* domain, std::optional<BlockZone> zone) {
        return std::optional(ProtectionLink::report(QString::fromUtf8(domain), zone));
    };
    expectLinks({
        {"corvanevpn://report?domain=Shop.Example.COM.", report("shop.example.com", std::nullopt)},
        {"corvanevpn://report?domain=shop.example.com&zone=nrd", report("shop.example.com", BlockZone::nrd)},
        {"corvanevpn://report?zone=threat&domain=https%3A%2F%2Fshop.example.com%2Fcart",
         report("shop.example.com", BlockZone::threat)},
        {"corvanevpn://report?domain=shop.example.com&zone=NRD", report("shop.example.com", std::nullopt)},
        {"corvanevpn://report?domain=shop.example.com&zone=malware",
         report("shop.example.com", std::nullopt)},
        {"corvanevpn://report?domain=shop.example.com&zone", report("shop.example.com", std::nullopt)},
        {"corvanevpn://report", std::nullopt},
        {"corvanevpn://report?domain=", std::nullopt},
        {"corvanevpn://report?domain", std::nullopt},
        {"corvanevpn://report?domain=localhost", std::nullopt},
        {"corvanevpn://report?Domain=shop.example.com", std::nullopt},
    });
}

TEST(ProtectionLinkParse, AURLTakesTheSamePathAsItsText) {
    EXPECT_EQ(ProtectionLink::parse(QUrl(QStringLiteral("corvanevpn://pause?minutes=%2B30"))),
              ProtectionLink::pause(30));
    EXPECT_EQ(ProtectionLink::parse(QUrl(QStringLiteral("corvanevpn://report?domain=a.example&zone=threat"))),
              ProtectionLink::report(QStringLiteral("a.example"), BlockZone::threat));
    EXPECT_EQ(ProtectionLink::parse(QUrl(QStringLiteral("corvanevpn://notifications"))), std::nullopt);
}

TEST(ProtectionLinkEquality, ComparesCaseAndPayload) {
    EXPECT_EQ(ProtectionLink::pause(5), ProtectionLink::pause(5));
    EXPECT_NE(ProtectionLink::pause(5), ProtectionLink::pause(6));
    // An absent zone is a payload of its own and must not equal a given one.
    EXPECT_NE(ProtectionLink::report(QStringLiteral("a.example")),
              ProtectionLink::report(QStringLiteral("a.example"), BlockZone::nrd));
    EXPECT_NE(ProtectionLink(ProtectionLink::Pause{15}), ProtectionLink::report(QStringLiteral("a.example")));
}

} // namespace
} // namespace corvane
