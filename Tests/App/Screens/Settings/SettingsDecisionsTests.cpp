// What the settings tabs show, decided from the model's values.

#include "Screens/Settings/SettingsDecisions.h"

#include "TrustedNetworks/TrustedNetwork.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

namespace D = SettingsDecisions;
using Action = std::optional<D::RowAction>;

TEST(GeneralSettings, HideDataUsageIsOfferedOnTheFreePlan) {
    EXPECT_TRUE(D::showsHideDataUsage(true));
    EXPECT_FALSE(D::showsHideDataUsage(false));
}

TEST(NetworkSettings, DetailsFollowThePlanTheKillSwitchAndTheRouters) {
    // The argument is true on the free plan, where the line has to say that the feature needs a
    // paid one.
    EXPECT_EQ(D::stayConnectedDetail(true), QStringLiteral("On paid plans."));
    EXPECT_EQ(D::localNetworkDetail(false), QStringLiteral("Always allowed while the kill switch is off."));
    // With no router address in the list the network is known by its name alone, which changes the
    // detail and brings a help text.
    TrustedNetwork byName{QStringLiteral("Cafe"), {}, std::nullopt, std::nullopt};
    EXPECT_EQ(D::trustedNetworkDetail(byName), QStringLiteral("Added by name, router not checked"));
    EXPECT_TRUE(D::trustedNetworkHelp(byName).has_value());
    TrustedNetwork home{QStringLiteral("Home"), {QStringLiteral("aa")}, true, std::nullopt};
    EXPECT_EQ(D::trustedNetworkDetail(home), QStringLiteral("1 router"));
    // A second address turns "1 router" into "2 routers", and the date set next is appended after
    // the dot.
    home.bssids << QStringLiteral("bb");
    // Noon UTC is still 5 March at any offset from twelve hours behind to just under twelve ahead,
    // so the machine's time zone hardly matters to the expected text.
    home.addedAt = QDateTime::fromString(QStringLiteral("2026-03-05T12:00:00Z"), Qt::ISODate);
    EXPECT_EQ(D::trustedNetworkHelp(home), std::nullopt);
    // The medium date of the person's locale; a session without one reads as American English.
    const struct {
        QLocale locale;
        QString text;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("2 routers · added Mar 5, 2026")},
        {QLocale::c(), QStringLiteral("2 routers · added Mar 5, 2026")},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral("2 routers · added 5 Mar 2026")},
    };
    for (const auto& c : cases) {
        // The text is formatted with the default locale, which belongs to the whole process. It is
        // set back after the loop, or the British date order of the last case would reach tests
        // that run later.
        QLocale::setDefault(c.locale);
        EXPECT_EQ(D::trustedNetworkDetail(home), c.text) << c.locale.name().toStdString();
    }
    QLocale::setDefault(QLocale::c());
}

// An App Store subscription is managed outside the app, so this flag decides whether a row offers
// billing.
Subscription subscription(Subscription::Status status, bool appStore, QString plan = QStringLiteral("plus")) {
    Subscription s;
    s.planCode = std::move(plan);
    s.status = status;
    s.isAppStore = appStore;
    return s;
}

Access access(bool active, Access::Source source, std::optional<QString> plan,
              std::optional<QString> team = {}) {
    Access a;
    a.active = active;
    a.source = source;
    a.planName = std::move(plan);
    a.teamName = std::move(team);
    return a;
}

TEST(AccountSettings, PlanTextAndAction) {
    using S = Subscription::Status;
    // The two actions open the same sheet and differ only in their title: "Renew" is for a plan
    // that has ended, "See Plans" for an account on the free plan or with none.
    const auto plans = Action(D::RowAction{QStringLiteral("See Plans"), D::PresentSheet{MacSheet::plans()}});
    const auto renew = Action(D::RowAction{QStringLiteral("Renew"), D::PresentSheet{MacSheet::plans()}});
    const auto billing =
        Action(D::RowAction{QStringLiteral("Billing"), D::PresentSheet{MacSheet::billing()}});
    const struct {
        const char* name;
        // Access gives the name of an active plan, or "Active" if it has none. A team name or an
        // App Store subscription adds its part after the dot. Without active access the lapsed
        // subscription's plan code is used, each word capitalised: "family PLUS" becomes "Family
        // Plus · ended".
        std::optional<Access> access;
        std::optional<Subscription> subscription;
        std::optional<Subscription> lapsed;
        bool isFree;
        QString text;
        // A card subscription leads to billing even when past due, since that is where it can be
        // paid. An active plan that is neither free nor paid by card here has no action at all.
        Action action;
    } cases[] = {
        {"active without a name", access(true, Access::Source::personalPlan, std::nullopt), std::nullopt,
         std::nullopt, false, "Active", std::nullopt},
        {"through a team",
         access(true, Access::Source::team, QStringLiteral("Teams"), QStringLiteral("Acme")), std::nullopt,
         std::nullopt, false, "Teams · through Acme", std::nullopt},
        {"team without a name", access(true, Access::Source::team, QStringLiteral("Plus")),
         subscription(S::active, true), std::nullopt, false, "Plus · App Store", std::nullopt},
        {"paid by card", access(true, Access::Source::personalPlan, QStringLiteral("Plus")),
         subscription(S::active, false), std::nullopt, false, "Plus", billing},
        {"free", access(true, Access::Source::personalPlan, QStringLiteral("Free")), std::nullopt,
         std::nullopt, true, "Free", plans},
        {"ended", access(false, Access::Source::none, std::nullopt), std::nullopt,
         subscription(S::expired, false), false, "Plus · ended", renew},
        {"ended, a plan of two words", access(false, Access::Source::none, std::nullopt), std::nullopt,
         subscription(S::expired, false, QStringLiteral("family PLUS")), false, "Family Plus · ended", renew},
        {"past due", access(false, Access::Source::none, std::nullopt), subscription(S::pastDue, false),
         std::nullopt, false, "No active plan", billing},
        {"nothing", access(false, Access::Source::none, std::nullopt), std::nullopt, std::nullopt, false,
         "No active plan", plans},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(D::planText(c.access, c.subscription, c.lapsed), c.text) << c.name;
        // A missing access counts as inactive, and testing it first keeps the empty optional from
        // being read.
        const bool active = c.access && c.access->active;
        EXPECT_EQ(D::planAction(c.subscription, active, c.isFree, c.lapsed), c.action) << c.name;
    }
}

TEST(AccountSettings, TeamsTwoFactorAndDevices) {
    Team acme;
    acme.name = QStringLiteral("Acme");
    acme.role = Team::Role::member;
    // No team means no text at all rather than an empty one, so the caller can leave the row out.
    EXPECT_EQ(D::teamText({}), std::nullopt);
    EXPECT_EQ(D::teamText({acme}), QStringLiteral("Acme · Member"));
    EXPECT_EQ(D::teamLabel({acme}), QStringLiteral("Team"));
    EXPECT_EQ(D::teamAction({acme}),
              (D::RowAction{QStringLiteral("View"), D::PresentSheet{MacSheet::team(acme)}}));
    // For a single team the role picks the verb: a member views it, an admin manages it.
    acme.role = Team::Role::admin;
    EXPECT_EQ(D::teamAction({acme}).title, QStringLiteral("Manage"));
    EXPECT_EQ(D::teamText({acme, acme, acme}), QStringLiteral("3 teams"));
    EXPECT_EQ(D::teamLabel({acme, acme}), QStringLiteral("Teams"));
    // With several teams no single sheet fits, so the action opens the user screen. It says "View"
    // although the role is admin in both.
    EXPECT_EQ(D::teamAction({acme, acme}),
              (D::RowAction{QStringLiteral("View"),
                            D::OpenDestination{NotificationDestination::screen(Screen::user)}}));

    // A missing overview and one that is not enabled are different cases: the first reads "Off"
    // but offers nothing to press, the second offers the set-up.
    EXPECT_EQ(D::twoFactorText(std::nullopt), QStringLiteral("Off"));
    EXPECT_EQ(D::twoFactorAction(std::nullopt), std::nullopt);
    MfaOverview mfa;
    EXPECT_EQ(D::twoFactorAction(mfa), (Action(D::RowAction{QStringLiteral("Set Up"), D::SetUpTwoFactor{}})));
    mfa.enabled = true;
    EXPECT_EQ(D::twoFactorText(mfa), QStringLiteral("On"));
    EXPECT_EQ(D::twoFactorAction(mfa)->title, QStringLiteral("Manage"));

    // Nothing in use out of nothing allowed still gives a full sentence.
    EXPECT_EQ(D::devicesText(0, 0), QStringLiteral("0 of 0 in use"));
}

} // namespace
} // namespace corvane
