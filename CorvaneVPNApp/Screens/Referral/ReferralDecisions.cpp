/*
 * Decides what the invite page lists and says, and turns a typed code or a failed claim into what
 * the screen uses. The functions keep no state. Three of them share one threshold: up to five
 * invitations show whole, longer lists start with five and get a toggle, so visibleInvites(),
 * hasToggle() and toggleLabel() must change together.
 */
#include "Screens/Referral/ReferralDecisions.h"

#include "Model/ReferralCopy.h"

#include "Problems/APIProblem.h"
#include "Tasks/Launch.h"

#include <QLocale>

namespace corvane::ReferralDecisions {

QList<ReferralInvite> visibleInvites(const QList<ReferralInvite>& invites, bool showingAll) {
    if (showingAll || invites.size() < 6)
        return invites;
    return invites.mid(0, 5);
}

bool hasToggle(const QList<ReferralInvite>& invites) {
    return invites.size() >= 6;
}

QString toggleLabel(qsizetype count, bool showingAll) {
    if (showingAll)
        return QStringLiteral("Show Fewer");
    // The count is that of the whole list, not of the part shown: 8 gives "Show 3 More".
    return QStringLiteral("Show ") + QString::number(count - 5) + QStringLiteral(" More");
}

QString displayLink(const QUrl& link) {
    return link.toString().remove(QStringLiteral("https://")).remove(QStringLiteral("www."));
}

QString codeAccessibleName(const QString& code) {
    QStringList characters;
    for (const QChar character : code)
        characters.append(character);
    return characters.join(QLatin1Char(' '));
}

QString inviteName(const ReferralInvite& invite) {
    return invite.firstName && !invite.firstName->isEmpty() ? *invite.firstName : ReferralCopy::unnamedFriend;
}

QString inviteInitial(const ReferralInvite& invite) {
    return inviteName(invite).left(1).toUpper();
}

QString inviteDetail(const ReferralInvite& invite) {
    if (invite.status == ReferralInvite::Status::pending)
        return QStringLiteral("Waiting for them to connect");
    // The date is taken after the change to local time: 23:30 UTC on 3 May reads as 4 May at
    // UTC+2.
    return QStringLiteral("Joined ") +
           QLocale().toString(invite.joinedAt.toLocalTime().date(), QStringLiteral("d MMM"));
}

bool showsFigures(const Referral& referral) {
    return referral.earnedBytes > 0 || referral.balanceBytes > 0 || referral.pending > 0;
}

// Inner blanks stay: " ab 1" becomes "AB 1". A text of blanks alone moves start up to end and
// gives an empty string, which claimEnabled() refuses.
QString normalizedClaimCode(const QString& typed) {
    qsizetype start = 0;
    qsizetype end = typed.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(typed[start]))
        ++start;
    while (end > start && blank(typed[end - 1]))
        --end;
    return typed.mid(start, end - start).toUpper();
}

QString claimButtonLabel(bool busy) {
    return busy ? QStringLiteral("Adding…") : QStringLiteral("Add Code");
}

bool claimEnabled(bool busy, const QString& typed) {
    return !busy && !normalizedClaimCode(typed).isEmpty();
}

QString claimSuccessText(qint64 bytes) {
    return ReferralCopy::amount(bytes) + QStringLiteral(" added to your data.");
}

std::optional<QString> claimFailureText(std::exception_ptr error) {
    const QString fallback = QStringLiteral("That didn't go through. Check your connection and try again.");
    try {
        std::rethrow_exception(error);
    } catch (const ContextDestroyed&) {
        return std::nullopt;
    } catch (const APIProblem& problem) {
        // A 503 gets the general line; a 422 shows its "code" field error if there is one, else
        // the problem's title.
        if (problem.status > 499)
            return fallback;
        if (problem.errors && problem.errors->contains(QStringLiteral("code")))
            return problem.errors->value(QStringLiteral("code"));
        return problem.title;
    } catch (...) {
        return fallback;
    }
}

} // namespace corvane::ReferralDecisions
