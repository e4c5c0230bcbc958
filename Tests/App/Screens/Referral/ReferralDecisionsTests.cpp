// What the invite page decides: which invitations show, the link, code and names, the claim's
// code, label and outcome.

#include "Screens/Referral/ReferralDecisions.h"

#include "Problems/APIProblem.h"
#include "Tasks/Launch.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvane {
namespace {

namespace D = ReferralDecisions;
using Status = ReferralInvite::Status;

// Checks the invite page's rules on plain values, without a screen, a model or a service. Lists of
// invitations, a link, typed codes and exceptions go in; the visible part, the texts and the
// enabled state come out. Failures are passed as exception pointers, the form in which a caught
// error can be handed on. The constant is 2^30 bytes, the unit the page's texts call 1GB.
constexpr qint64 GiB = 1'073'741'824;

// Makes granted invitations with ids counting from "0" and one fixed UTC time, so the results
// don't depend on the day of the run.
QList<ReferralInvite> invites(int count) {
    QList<ReferralInvite> made;
    for (int i = 0; i < count; ++i)
        made.append({QString::number(i), QStringLiteral("Friend %1").arg(i), Status::granted, GiB,
                     QDateTime(QDate(2027, 3, 5), QTime(12, 0), Qt::UTC)});
    return made;
}

// The limit is five: with exactly five there is no toggle, with six one is hidden and the label
// counts it, 6 - 5 = 1.
TEST(ReferralDecisions, FiveInvitesShowUntilTheToggleOpensTheRest) {
    EXPECT_EQ(D::visibleInvites(invites(5), false).size(), 5);
    EXPECT_FALSE(D::hasToggle(invites(5)));
    EXPECT_EQ(D::visibleInvites(invites(6), false).size(), 5);
    EXPECT_EQ(D::visibleInvites(invites(6), true).size(), 6);
    EXPECT_TRUE(D::hasToggle(invites(6)));
    EXPECT_EQ(D::toggleLabel(6, false), QStringLiteral("Show 1 More"));
    EXPECT_EQ(D::toggleLabel(6, true), QStringLiteral("Show Fewer"));
}

TEST(ReferralDecisions, LinkCodeAndNames) {
    EXPECT_EQ(D::displayLink(QUrl(QStringLiteral("https://www.corvanevpn.com/r/MIRA42"))),
              QStringLiteral("corvanevpn.com/r/MIRA42"));
    EXPECT_EQ(D::codeAccessibleName(QStringLiteral("MIRA42")), QStringLiteral("M I R A 4 2"));
    // Without a name the fallback "A friend" is used, and the initial comes from that fallback
    // too, hence "A".
    const ReferralInvite unnamed{QStringLiteral("x"), std::nullopt, Status::pending, 0, {}};
    EXPECT_EQ(D::inviteName(unnamed), QStringLiteral("A friend"));
    EXPECT_EQ(D::inviteInitial(unnamed), QStringLiteral("A"));
    EXPECT_EQ(D::inviteDetail(unnamed), QStringLiteral("Waiting for them to connect"));
    EXPECT_TRUE(D::inviteDetail(invites(1).first()).startsWith(QStringLiteral("Joined ")));
    Referral none;
    EXPECT_FALSE(D::showsFigures(none));
    // Pending invitations alone are enough to show the figures, even with everything else at its
    // default.
    none.pending = 2;
    EXPECT_TRUE(D::showsFigures(none));
}

// Because a newline isn't trimmed, "\nab " loses only its last space. The claim button needs text
// left after trimming and no claim under way, which is the first argument.
TEST(ReferralDecisions, TheClaimCodeIsTrimmedOfSpacesAndTabsOnlyAndUpperCased) {
    EXPECT_EQ(D::normalizedClaimCode(QStringLiteral("  ab12cd\t")), QStringLiteral("AB12CD"));
    EXPECT_EQ(D::normalizedClaimCode(QStringLiteral("\nab ")), QStringLiteral("\nAB"));
    EXPECT_FALSE(D::claimEnabled(false, QStringLiteral("   ")));
    EXPECT_FALSE(D::claimEnabled(true, QStringLiteral("AB")));
    EXPECT_TRUE(D::claimEnabled(false, QStringLiteral("ab")));
    EXPECT_EQ(D::claimButtonLabel(true), QStringLiteral("Adding…"));
    EXPECT_EQ(D::claimSuccessText(2 * GiB), QStringLiteral("2GB added to your data."));
}

// The message for the field "code" comes before the problem's title, and the title is used for a
// 409. A 500 hides its title behind the fixed sentence, as does an error that isn't an APIProblem.
// ContextDestroyed gives no text at all.
TEST(ReferralDecisions, AFailedClaimSpeaksTheServicesWordsOrTheFixedSentence) {
    const QString fixed = QStringLiteral("That didn't go through. Check your connection and try again.");
    // Taking the error as auto keeps its concrete type in the exception pointer, so it can be told
    // apart when rethrown.
    const auto text = [](auto error) { return D::claimFailureText(std::make_exception_ptr(error)); };
    EXPECT_EQ(
        text(APIProblem(
            QStringLiteral("conflict"), QStringLiteral("Code already used"), 409, std::nullopt, std::nullopt,
            QHash<QString, QString>{{QStringLiteral("code"), QStringLiteral("That code is yours")}})),
        QStringLiteral("That code is yours"));
    EXPECT_EQ(text(APIProblem(QStringLiteral("conflict"), QStringLiteral("Code already used"), 409)),
              QStringLiteral("Code already used"));
    EXPECT_EQ(text(APIProblem(QStringLiteral("internal"), QStringLiteral("Oops"), 500)), fixed);
    EXPECT_EQ(text(std::runtime_error("connection refused")), fixed);
    EXPECT_EQ(text(ContextDestroyed()), std::nullopt);
}

} // namespace
} // namespace corvane
