/*
 * Checks the value behaviour of account records: referrals with their invites, data exports,
 * signed-in sessions and exit addresses. The tests build one value, copy it, change a field or the
 * list order, and expect both equality and qHash to notice. Status texts are matched exactly, and
 * unknown ones give no value.
 */
#include "Models/Account/DataExport.h"
#include "Models/Account/ExitIP.h"
#include "Models/Account/Referral.h"
#include "Models/Account/SignedInSession.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace corvane;
using Status = ReferralInvite::Status;

namespace {

// One fixed UTC time shared by the records below, so that a difference between two of them comes
// from the field under test and not from the clock.
const QDateTime moment = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());

ReferralInvite invite(const char* id, Status status) {
    return {QString::fromLatin1(id), std::nullopt, status, 1024, moment};
}

// The fields are filled by position, so a reordered Referral could still compile here with its
// counts swapped. Only the invites vary between calls.
Referral referral(QList<ReferralInvite> invites) {
    return {true,
            QStringLiteral("ADA42"),
            QUrl(QStringLiteral("https://corvanevpn.example/r/ADA42")),
            5'368'709'120,
            2,
            1,
            0,
            0,
            10,
            false,
            true,
            std::move(invites)};
}

} // namespace

TEST(Referral, InviteStatusRawValues) {
    EXPECT_EQ(allCases<Status>(), (QList{Status::pending, Status::granted, Status::capped}));
    EXPECT_EQ(fromRawValue<Status>(u"granted"), Status::granted);
    for (const char16_t* text : {u"Granted", u"expired", u""})
        EXPECT_EQ(fromRawValue<Status>(text), std::nullopt) << QString::fromUtf16(text).toStdString();
}

TEST(Referral, EqualityFollowsInviteOrder) {
    EXPECT_EQ(referral({}), referral({}));
    EXPECT_TRUE(referral({}).invites.isEmpty());
    const Referral ab = referral({invite("a", Status::pending), invite("b", Status::granted)});
    const Referral ba = referral({invite("b", Status::granted), invite("a", Status::pending)});
    EXPECT_NE(ab, ba);
    // Unequal values may share a hash in general. These fixed inputs are expected not to, which
    // shows that the order of the invites feeds the hash.
    EXPECT_NE(qHash(ab), qHash(ba));
    EXPECT_EQ(qHash(ab), qHash(Referral(ab)));

    ReferralInvite named = invite("a", Status::pending);
    // The helper leaves the name absent, so this compares a present optional with an absent one.
    named.firstName = QStringLiteral("Bo");
    EXPECT_NE(named, invite("a", Status::pending));
}

TEST(AccountRecords, ExportSessionAndExitIP) {
    EXPECT_EQ(fromRawValue<DataExport::Status>(u"ready"), DataExport::Status::ready);
    EXPECT_EQ(fromRawValue<DataExport::Status>(u"Ready"), std::nullopt);
    const DataExport ready{QStringLiteral("x_1"), DataExport::Status::ready, moment, std::nullopt};
    DataExport dated = ready;
    // Status stays ready in both, so only the date, absent against present, separates them.
    dated.readyAt = moment.addSecs(60);
    EXPECT_NE(ready, dated);
    EXPECT_NE(qHash(ready), qHash(dated));

    const SignedInSession session{QStringLiteral("s_1"), QStringLiteral("Firefox on Linux"), false, false,
                                  moment};
    SignedInSession current = session;
    current.isCurrent = true;
    EXPECT_NE(session, current);
    EXPECT_NE(qHash(session), qHash(current));

    const ExitIP unknown{QStringLiteral("203.0.113.9"), std::nullopt, std::nullopt, std::nullopt, false};
    ExitIP ours = unknown;
    ours.locationCode = QStringLiteral("ng-lagos");
    ours.isProtected = true;
    EXPECT_NE(unknown, ours);
    EXPECT_NE(qHash(unknown), qHash(ours));
}
