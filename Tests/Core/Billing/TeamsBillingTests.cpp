/*
 * Checks the value types behind web payments and team billing. Each test takes one record, changes
 * a single field in a copy and expects both equality and the hash to notice. Optional parts get
 * special attention, since a missing link, subscription or activity time has to differ from a
 * present one. For records with an id, the tests also show that the id stays the same while the
 * content changes.
 */
#include "Billing/WebPayments.h"
#include "Models/Teams/TeamsBilling.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

const QDateTime moment = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());

// Fields not set here keep the defaults of Subscription.
Subscription teamsPlan() {
    Subscription s;
    s.planCode = QStringLiteral("teams");
    s.status = Subscription::Status::active;
    s.deviceLimit = 10;
    s.currentPeriodEnd = moment;
    return s;
}

} // namespace

TEST(WebPayments, AnAbsentLinkDiffersFromAPresentOne) {
    const WebPayments paused{false, QStringLiteral("Payments are paused"), std::nullopt,
                             QUrl(QStringLiteral("https://play.example/app"))};
    // The original stays const and the change goes into a copy, so the link is the only difference
    // between the two.
    WebPayments withAppStore = paused;
    withAppStore.appStoreURL = QUrl(QStringLiteral("https://apps.example/app"));
    EXPECT_NE(paused, withAppStore);
    EXPECT_NE(qHash(paused), qHash(withAppStore));
    EXPECT_EQ(qHash(paused), qHash(WebPayments(paused)));
}

TEST(TeamsBilling, SubscriptionIsPartOfEquality) {
    const TeamsBilling none{std::nullopt, 5, 3, 5, 1};
    EXPECT_EQ(none, (TeamsBilling{std::nullopt, 5, 3, 5, 1}));
    EXPECT_NE(none, (TeamsBilling{std::nullopt, 5, 3, 4, 1}));

    const TeamsBilling paid{teamsPlan(), 5, 3, 5, 1};
    EXPECT_NE(none, paid);
    EXPECT_NE(qHash(none), qHash(paid));

    TeamsBilling lapsed = paid;
    // The optional holds its subscription inside the object, so writing through the copy leaves
    // paid as it was; the last check relies on that.
    lapsed.subscription->status = Subscription::Status::expired;
    EXPECT_NE(paid, lapsed);
    EXPECT_EQ(paid.subscription->status, Subscription::Status::active); // copies are independent
}

TEST(TeamRecords, IdentityIsNotEquality) {
    const Team team{QStringLiteral("team_1"),
                    QStringLiteral("Ops"),
                    Team::Role::owner,
                    3,
                    true,
                    PhishingProtection::standard,
                    true};
    const TeamDetails details{team, true, QStringLiteral("Ada"), 3, 5, 5};
    TeamDetails grown = details;
    grown.paidSeats = 6;
    // The id ignores the seat count, which went from 5 to 6. Use the id to find a team's row again
    // and equality to decide whether it needs updating.
    EXPECT_EQ(details.id(), grown.id());
    EXPECT_NE(details, grown);
    EXPECT_NE(qHash(details), qHash(grown));

    const TeamMemberDetails member{{QStringLiteral("m_1"), QStringLiteral("Bo"),
                                    QStringLiteral("bo@example.com"), Team::Role::member, false},
                                   3,
                                   1,
                                   false,
                                   std::nullopt};
    TeamMemberDetails active = member;
    // A member without any recorded activity is a different value from one with a time, though
    // both keep the id m_1.
    active.lastActiveAt = moment;
    EXPECT_EQ(member.id(), active.id());
    EXPECT_NE(member, active);
    EXPECT_NE(qHash(member), qHash(active));

    const TeamInvitation invitation{QStringLiteral("inv_1"),
                                    QStringLiteral("Ops"),
                                    Team::Role::admin,
                                    3,
                                    QStringLiteral("Admins can see your devices."),
                                    QStringLiteral("v1")};
    TeamInvitation revised = invitation;
    // The notice text is unchanged; a new version alone makes it a different invitation.
    revised.visibilityNoticeVersion = QStringLiteral("v2");
    EXPECT_NE(invitation, revised);
    EXPECT_NE(qHash(invitation), qHash(revised));
}
