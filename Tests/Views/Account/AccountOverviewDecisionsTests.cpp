/*
 * Feeds fixed subscriptions, access, dedicated IPs, two-factor states, teams and users to the
 * functions of AccountOverviewDecisions and compares the pills, texts and buttons they return. No
 * widget or model is built, so a failure here points at the decision and not at the page that
 * shows it. The plan, IP and team tests walk tables of inputs and expected results. The fixture
 * sets the default locale around each test, because the expected dates are written in US English.
 */
#include "Screens/Account/AccountOverviewDecisions.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace corvane {
namespace {

namespace A = AccountOverviewDecisions;
using Tone = StatusTone;
using Variant = A::ButtonLook;

class AccountOverviewDecisionsTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Leaves the C locale as the default, not the one found before the test, so code that runs
    // later in the same process has to set the locale it needs.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The lower-case plan code is what the cards turn into the title "Plus Annual". Noon UTC keeps
    // the date at March 5 in any zone from 12 hours behind UTC to just under 12 hours ahead.
    static Subscription subscription(Subscription::Status status, bool ends = false, bool appStore = false) {
        return Subscription{.planCode = QStringLiteral("plus annual"),
                            .status = status,
                            .currentPeriodEnd = QDateTime(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC),
                            .isAppStore = appStore,
                            .endsAtPeriodEnd = ends};
    }
};

TEST_F(AccountOverviewDecisionsTest, PlanCard) {
    const Subscription active = subscription(Subscription::Status::active);
    const Subscription ending = subscription(Subscription::Status::active, true);
    const Subscription appStore = subscription(Subscription::Status::trialing, false, true);
    const Subscription expired = subscription(Subscription::Status::expired);
    // Has no plan name, so the title falls back to "Teams"; teamNamed below differs just in that
    // field and gets "Business".
    Access team{.active = true, .source = Access::Source::team, .teamName = QStringLiteral("Acme")};
    Access teamNamed = team;
    teamNamed.planName = QStringLiteral("Business");
    Access free{.active = true, .source = Access::Source::personalPlan, .freeTier = true};
    // The limit is 10 × 1024³ bytes and the use is 512 × 1024² bytes, one twentieth of it.
    free.dataAllowance = DataAllowance{.limitBytes = 10'737'418'240, .usedBytes = 536'870'912};
    const MacSheet plans = MacSheet::plans();

    const struct {
        const char* name;
        // Filled by position. The first flag is set in the two "Free" rows, where it wins even
        // over an active subscription. With it off, the second flag separates "Active" and
        // "Ending" from "Ended" and "No plan". The last value is set just in the "ended" row,
        // which takes its title and date from the expired plan.
        A::PlanInputs inputs;
        A::Pill pill;
        const char* title;
        // std::nullopt means no detail at all; an empty string would not compare equal to it.
        std::optional<QString> detail;
        // Three outcomes are told apart: no action, a button that opens a sheet, and, for the App
        // Store, an action without button or sheet that carries a note instead.
        std::optional<A::PlanAction> action;
    } cases[] = {
        {"free, whatever the subscription says",
         {true, true, active, free, std::nullopt},
         {"Free", Tone::neutral},
         "Free",
         free.dataAllowance->usageText() + ". " + free.dataAllowance->resetText(),
         A::PlanAction{"See Plans", Variant::cta, plans, std::nullopt}},
        {"free without an allowance",
         {true, true, std::nullopt, std::nullopt, std::nullopt},
         {"Free", Tone::neutral},
         "Free",
         std::nullopt,
         A::PlanAction{"See Plans", Variant::cta, plans, std::nullopt}},
        {"active subscription",
         {false, true, active, std::nullopt, std::nullopt},
         {"Active", Tone::green},
         "Plus Annual",
         QStringLiteral("Renews Mar 5, 2025"),
         A::PlanAction{"Manage Billing", Variant::outline, MacSheet::billing(), std::nullopt}},
        {"ending",
         {false, true, ending, std::nullopt, std::nullopt},
         {"Ending", Tone::green},
         "Plus Annual",
         QStringLiteral("Ends Mar 5, 2025"),
         A::PlanAction{"Manage Billing", Variant::outline, MacSheet::billing(), {}}},
        {"billed through the App Store",
         {false, true, appStore, std::nullopt, std::nullopt},
         {"Active", Tone::green},
         "Plus Annual",
         QStringLiteral("Renews Mar 5, 2025 · Billed through the App Store"),
         A::PlanAction{std::nullopt, Variant::cta, std::nullopt,
                       QStringLiteral("Manage it in the App Store on your iPhone or iPad.")}},
        {"through a team",
         {false, true, std::nullopt, team, std::nullopt},
         {"Active", Tone::green},
         "Teams · through Acme",
         std::nullopt,
         std::nullopt},
        {"through a team with a plan name",
         {false, true, std::nullopt, teamNamed, std::nullopt},
         {"Active", Tone::green},
         "Business · through Acme",
         std::nullopt,
         std::nullopt},
        {"access not loaded yet",
         {false, true, std::nullopt, std::nullopt, std::nullopt},
         {"Active", Tone::green},
         "No plan yet",
         std::nullopt,
         std::nullopt},
        {"ended",
         {false, false, expired, Access{.active = false, .source = Access::Source::none}, expired},
         {"Ended", Tone::coral},
         "Plus Annual",
         QStringLiteral("Ended Mar 5, 2025. Renew it to connect again."),
         A::PlanAction{"Renew Plan", Variant::cta, plans, std::nullopt}},
        {"no plan at all",
         {false, false, std::nullopt, Access{.active = false, .source = Access::Source::none}, std::nullopt},
         {"No plan", Tone::amber},
         "No plan yet",
         QStringLiteral("Choose a plan to connect your devices."),
         A::PlanAction{"Choose a Plan", Variant::cta, plans, std::nullopt}},
    };
    // All four functions get the same inputs, so a row describes one whole card. EXPECT lets the
    // remaining rows run after a failure, and the name tells which row it was.
    for (const auto& c : cases) {
        EXPECT_EQ(A::planPill(c.inputs), c.pill) << c.name;
        EXPECT_EQ(A::planTitle(c.inputs), QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(A::planDetail(c.inputs), c.detail) << c.name;
        EXPECT_EQ(A::planAction(c.inputs), c.action) << c.name;
    }
}

// Personal addresses come first, then one count for each team in order of team name. For example,
// Mira's address, Zeta's and Mira's again give "2 personal · 1 from Zeta".
TEST_F(AccountOverviewDecisionsTest, DedicatedIPSummary) {
    // Sets the owner alone and leaves the other fields at their defaults, since the summary is
    // expected to depend on nothing else.
    const auto ip = [](DedicatedIP::Owner owner) {
        DedicatedIP d;
        d.owner = std::move(owner);
        return d;
    };
    const auto mine = ip(DedicatedIP::Owner::user("u", "Mira"));
    const auto zeta = ip(DedicatedIP::Owner::team("z", "Zeta"));
    // The lower-case name pins the sort order: it is case-sensitive, so "Zeta" comes before
    // "beta".
    const auto beta = ip(DedicatedIP::Owner::team("b", "beta"));
    const auto acme = ip(DedicatedIP::Owner::team("a", "Acme"));
    const auto bigBeta = ip(DedicatedIP::Owner::team("B", "Beta"));
    const struct {
        QList<DedicatedIP> ips;
        const char* text;
    } cases[] = {
        {{}, "None"},
        {{mine, zeta, mine}, "2 personal · 1 from Zeta"},
        {{bigBeta, acme, bigBeta}, "1 from Acme · 2 from Beta"},
        {{beta, zeta}, "1 from Zeta · 1 from beta"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(A::dedicatedIPSummary(c.ips), QString::fromUtf8(c.text)) << c.text;
}

TEST_F(AccountOverviewDecisionsTest, TwoFactorRow) {
    const MfaOverview on{.enabled = true};
    const MfaOverview off{.enabled = false};
    EXPECT_EQ(A::twoFactorPill(on), (A::Pill{"On", Tone::green}));
    EXPECT_EQ(A::twoFactorButton(on), A::TwoFactorButton::manage);
    EXPECT_EQ(A::twoFactorPill(off), (A::Pill{"Off", Tone::amber}));
    EXPECT_EQ(A::twoFactorButton(off), A::TwoFactorButton::setUp);
    // Not knowing the state shows the same pill as two-factor being off, but offers no button,
    // whereas a known "off" offers the setup.
    EXPECT_EQ(A::twoFactorPill(std::nullopt), (A::Pill{"Off", Tone::amber}));
    EXPECT_EQ(A::twoFactorButton(std::nullopt), std::nullopt);
}

TEST_F(AccountOverviewDecisionsTest, Teams) {
    const struct {
        Team::Role role;
        // The counts 0, 1 and 2 cover the plural: just 1 gives "member", while 0 gives "0
        // members".
        qint64 members;
        const char* summary;
        const char* failure;
        // Goes with the failure text: owners and admins may try again, while a plain member is
        // told that the list isn't for them, so a retry would be pointless.
        bool retry;
        const char* button;
    } cases[] = {
        {Team::Role::owner, 4, "You're the owner · 4 members", "Couldn't load the members.", true,
         "Manage the Team →"},
        {Team::Role::admin, 1, "You're the admin · 1 member", "Couldn't load the members.", true,
         "Manage the Team →"},
        {Team::Role::member, 0, "You're the member · 0 members",
         "Only owners and admins can see the member list here.", false, "Team Details →"},
        {Team::Role::member, 2, "You're the member · 2 members",
         "Only owners and admins can see the member list here.", false, "Team Details →"},
    };
    for (const auto& c : cases) {
        const Team team{.id = "t", .name = "Acme", .role = c.role, .memberCount = c.members};
        EXPECT_EQ(A::teamSummary(team), QString::fromUtf8(c.summary));
        EXPECT_EQ(A::membersFailure(c.role), QString::fromUtf8(c.failure));
        EXPECT_EQ(A::offersMembersRetry(c.role), c.retry);
        EXPECT_EQ(A::teamButtonTitle(c.role), QString::fromUtf8(c.button));
    }
    EXPECT_EQ(A::memberValue(TeamMember{.role = Team::Role::owner}), QStringLiteral("Owner"));
    EXPECT_EQ(A::memberValue(TeamMember{.role = Team::Role::admin}), QStringLiteral("Admin"));
    EXPECT_EQ(A::memberValue(TeamMember{.role = Team::Role::member}), QStringLiteral("Member"));
    // An open invitation hides the role: this admin shows as "Invited", not "Admin".
    EXPECT_EQ(A::memberValue(TeamMember{.role = Team::Role::admin, .invited = true}),
              QStringLiteral("Invited"));
    // An invitation has an address and no name yet.
    EXPECT_EQ(A::memberKey(TeamMember{.name = "Ada", .email = "ada@example.com"}), QStringLiteral("Ada"));
    EXPECT_EQ(A::memberKey(TeamMember{.name = "", .email = "new@example.com", .invited = true}),
              QStringLiteral("new@example.com"));
}

TEST_F(AccountOverviewDecisionsTest, HeaderAndCounts) {
    // A day in the middle of the month, so no time zone can move "Mar 2024" to another month.
    const User user{.email = QStringLiteral("mira@example.com"),
                    .createdAt = QDateTime(QDate(2024, 3, 18), QTime(10, 0), Qt::UTC)};
    EXPECT_EQ(A::memberSince(user), QStringLiteral("Mar 2024"));
    EXPECT_EQ(A::headerLine(user), QStringLiteral("mira@example.com · member since Mar 2024"));
    // Without a user the address and the month are empty and the fixed words between them stay.
    EXPECT_EQ(A::headerLine(std::nullopt), QStringLiteral(" · member since "));
    EXPECT_EQ(A::devicesInUse(3, 5), QStringLiteral("3 of 5 in use"));
    EXPECT_EQ(A::signOutDetail(5),
              QStringLiteral("Signing out stops the VPN and frees one of your 5 device slots."));
}

} // namespace
} // namespace corvane
