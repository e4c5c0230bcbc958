/*
 * Checks what a dedicated IP derives from its fields: the text for its address, whether it can be
 * connected to, whether it needs attention, whether it is limited to TCP, and how near its usage
 * is to the cap. The tables set just the fields under test on a default-constructed DedicatedIP,
 * so a row's outcome rests on those and the defaults. The last test fixes the exact strings the
 * enumerations are read from and written as.
 */
#include "Models/DedicatedIP.h"

#include <gtest/gtest.h>

using namespace corvane;
using Status = DedicatedIP::Status;
using Upstream = DedicatedIP::UpstreamState;
using Result = HealthCheck::Result;

namespace {

// Only the result varies between checks; the other fields are the same filler throughout.
HealthCheck check(Result result) {
    return {QStringLiteral("c"), QStringLiteral("Bank app"), HealthCheck::Kind::bank, result, QString(),
            QDateTime()};
}

} // namespace

TEST(DedicatedIP, AddressTextAndConnectability) {
    // An address that is present is shown even when the status is failed or quarantined; words
    // from the status stand in only while it is empty. Connecting needs both an active status and
    // an address, so active with an empty address still reads as setting up.
    const std::tuple<Status, const char*, const char16_t*, bool> cases[] = {
        {Status::active, "203.0.113.9", u"203.0.113.9", true},
        {Status::active, "", u"Setting up\u2026", false},
        {Status::provisioning, "", u"Setting up\u2026", false},
        {Status::failed, "", u"Couldn't set up", false},
        {Status::failed, "203.0.113.9", u"203.0.113.9", false},
        {Status::quarantined, "203.0.113.9", u"203.0.113.9", false},
    };
    for (const auto& [status, address, text, connectable] : cases) {
        DedicatedIP ip;
        ip.status = status;
        ip.address = QString::fromLatin1(address);
        EXPECT_EQ(ip.addressText(), QString::fromUtf16(text)) << rawValue(status).toStdString() << address;
        EXPECT_EQ(ip.isConnectable(), connectable) << rawValue(status).toStdString() << address;
    }
}

TEST(DedicatedIP, NeedsAttention) {
    struct Case {
        const char* name;
        QList<HealthCheck> checks;
        // nullopt means no upstream state is known, which by itself is no cause for attention.
        std::optional<Upstream> upstream;
        bool attention;
    };
    // A single warn or fail among passing checks is enough, and so is quotaExceeded or down, even
    // with passing checks or none. sharedFallback and unavailable do not count.
    const Case cases[] = {
        {"nothing known", {}, std::nullopt, false},
        {"all pass", {check(Result::pass), check(Result::pass)}, Upstream::up, false},
        {"one warn", {check(Result::pass), check(Result::warn), check(Result::pass)}, std::nullopt, true},
        {"one fail", {check(Result::fail)}, Upstream::up, true},
        {"quota exceeded", {check(Result::pass)}, Upstream::quotaExceeded, true},
        {"down", {}, Upstream::down, true},
        {"shared fallback", {check(Result::pass)}, Upstream::sharedFallback, false},
        {"unavailable", {}, Upstream::unavailable, false},
    };
    for (const auto& c : cases) {
        DedicatedIP ip;
        ip.checks = c.checks;
        ip.upstreamState = c.upstream;
        EXPECT_EQ(ip.needsAttention(), c.attention) << c.name;
    }
}

TEST(DedicatedIP, TcpOnlyAndOwners) {
    // udp has three states. Only an explicit false on a residential address means TCP only: an
    // unset value does not, and neither does false on a datacenter address.
    const std::tuple<DedicatedIP::Kind, std::optional<bool>, bool> cases[] = {
        {DedicatedIP::Kind::residential, std::nullopt, false},
        {DedicatedIP::Kind::residential, false, true},
        {DedicatedIP::Kind::residential, true, false},
        {DedicatedIP::Kind::datacenter, false, false},
    };
    for (const auto& [kind, udp, tcpOnly] : cases) {
        DedicatedIP ip;
        ip.kind = kind;
        ip.udp = udp;
        EXPECT_EQ(ip.isTCPOnly(), tcpOnly) << rawValue(kind).toStdString() << udp.value_or(2);
        EXPECT_EQ(ip.isResidential(), kind == DedicatedIP::Kind::residential);
    }

    const auto user = DedicatedIP::Owner::user(QStringLiteral("1"), QStringLiteral("Ada"));
    const auto team = DedicatedIP::Owner::team(QStringLiteral("1"), QStringLiteral("Ada"));
    // The id and name are identical, so only the kind of owner can make the two differ.
    EXPECT_NE(user, team);
    EXPECT_TRUE(user.isPersonal());
    EXPECT_FALSE(team.isPersonal());
}

TEST(DedicatedIP, UsageFraction) {
    // The fraction is used / cap held between 0 and 1: -5 of 100 or 10 of a zero cap gives 0, and
    // 150 of 100 gives 1. Nearness starts at exactly 0.8, so 79 of 100 is not near and 80 of 100
    // is.
    const std::tuple<qint64, qint64, double, bool> cases[] = {
        {10, 0, 0.0, false},  {10, -5, 0.0, false}, {0, 100, 0.0, false},  {79, 100, 0.79, false},
        {80, 100, 0.8, true}, {8, 10, 0.8, true},   {150, 100, 1.0, true}, {100, 100, 1.0, true},
    };
    for (const auto& [used, cap, fraction, near] : cases) {
        const DedicatedIP::Usage usage{used, cap, QDateTime(), false};
        EXPECT_DOUBLE_EQ(usage.fraction(), fraction) << used << "/" << cap;
        EXPECT_EQ(usage.isNearCap(), near) << used << "/" << cap;
    }
    // EXPECT_DOUBLE_EQ above accepts a few units in the last place; this one demands 1.0 to the
    // bit.
    EXPECT_EQ((DedicatedIP::Usage{150, 100, QDateTime(), false}).fraction(), 1.0) << "capped exactly";
}

TEST(DedicatedIP, EnumerationsTakeOnlyExactRawValues) {
    EXPECT_EQ(fromRawValue<Upstream>(u"quota_exceeded"), Upstream::quotaExceeded);
    EXPECT_EQ(rawValue(Upstream::sharedFallback), QStringLiteral("shared_fallback"));
    // Nothing is trimmed or case-folded, so a trailing space or a capital makes the text no match.
    for (const char16_t* text : {u"active ", u"Active", u"ACTIVE", u""})
        EXPECT_FALSE(fromRawValue<Status>(text)) << QString::fromUtf16(text).toStdString();
    // unknown is a raw value in its own right, not what unmatched text falls back to: the texts
    // above give no value at all.
    EXPECT_EQ(fromRawValue<Status>(u"unknown"), Status::unknown);
    // Adding or removing a kind fails here, a prompt to look at the code that depends on the set.
    EXPECT_EQ(allCases<HealthCheck::Kind>().size(), 4);
    EXPECT_EQ(fromRawValue<HealthCheck::Result>(u"warn"), Result::warn);
}
