/*
 * Turns team, member, invitation and billing values into the words, permissions and checkout order
 * of a team sheet. The functions keep nothing between calls, so a result depends on the arguments
 * alone. Inviting joins several of them: inviteAddresses yields the list whose size seatsNeeded
 * takes, and a seat count feeds seatsTitle and seatsOrder, while canBuySeats decides which text
 * seatsMessage gives. Details and billing are optional; without them the functions fall back on
 * the plain team, on no free seats or on the fallback currency.
 */
#include "Screens/Team/TeamSheetDecisions.h"

#include "Coding/RawValue.h"
#include "Security/TypedText.h"

#include <QRegularExpression>

#include <algorithm>

namespace corvane::TeamSheetText {

QString roleName(Team::Role role) {
    QString raw = rawValue(role);
    // Only the first letter is raised, so "admin" becomes "Admin". The raw value must not be
    // empty, since its first character is written in place.
    raw[0] = raw[0].toUpper();
    return raw;
}

QString subtitle(const Team& team, const std::optional<TeamDetails>& details) {
    // Without details neither the payer nor the seats are known, so the role stands alone.
    if (!details)
        return roleName(team.role);
    const QString payer = details->billedToYou ? QStringLiteral("You're the ") + rawValue(team.role).toLower()
                                               : QStringLiteral("Billed to ") + details->billingOwnerName;
    // The numbers are filled into the literal before it is joined to the payer, so a billing
    // owner's name that holds "%1" stays as it is. With 3 seats used of 5 paid the line ends in "3
    // of 5 seats used".
    return payer + QStringLiteral(" · %1 of %2 seats used").arg(details->seatsUsed).arg(details->paidSeats);
}

bool canManage(const Team& team, const std::optional<TeamDetails>& details) {
    // The role in the details wins over the one in the team when both are there.
    const Team::Role role = details ? details->team.role : team.role;
    return role == Team::Role::owner || role == Team::Role::admin;
}

std::optional<QString> renamedTo(const QString& typed, const std::optional<TeamDetails>& details) {
    const QString name = trimmedSpacesAndTabs(typed);
    // Compared after trimming, so a space typed after the current name still counts as unchanged.
    // Without details there is no name to compare with, and only a blank one is turned down.
    if (name.isEmpty() || (details && name == details->team.name))
        return std::nullopt;
    return name;
}

QStringList inviteAddresses(const QString& field) {
    QStringList addresses;
    // A line feed after a carriage return belongs to a line break of two characters, which
    // separates nothing.
    static const QRegularExpression separators(QStringLiteral("[, ]|(?<!\\r)\\n"));
    // "a@b, c" gives the pieces "a@b" and "c", and only the first is kept. A comma followed by a
    // space makes an empty piece, which is skipped. Duplicates stay in the list.
    for (const QString& piece : field.split(separators, Qt::SkipEmptyParts)) {
        const QString trimmed = trimmedSpacesAndTabs(piece);
        if (trimmed.contains(QLatin1Char('@')))
            addresses.append(trimmed);
    }
    return addresses;
}

QString inviteNotice(const QStringList& addresses) {
    if (addresses.size() == 1)
        return QStringLiteral("Invitation sent to ") + addresses.first() + QStringLiteral(".");
    return QStringLiteral("%1 invitations sent.").arg(addresses.size());
}

qint64 seatsNeeded(qsizetype addresses, const std::optional<TeamDetails>& details) {
    // Held at 0 when more seats are used than paid: 5 paid and 7 used count as none free, not as
    // -2, which would add two seats to the need. Without details every address needs a seat.
    const qint64 free = details ? std::max<qint64>(0, details->paidSeats - details->seatsUsed) : 0;
    // Four addresses with 2 free seats need 2 more. One address with 2 free would give -1, which
    // the lower bound turns into 1.
    return std::max<qint64>(1, qint64(addresses) - free);
}

QString seatsTitle(qint64 seats) {
    return QStringLiteral("Add %1 seat%2 first").arg(seats).arg(seats == 1 ? QString() : QStringLiteral("s"));
}

QString seatsMessage(const std::optional<TeamDetails>& details) {
    if (canBuySeats(details))
        return QStringLiteral(
            "Every person on your teams uses a paid seat. Add seats, then send the invitations.");
    // Missing details also end here, because canBuySeats is false without them; hence the second
    // look at details before the owner's name is read.
    return QStringLiteral("Every person uses a paid seat. Ask ") +
           (details ? details->billingOwnerName : QStringLiteral("the plan's owner")) +
           QStringLiteral(" to add seats.");
}

bool canBuySeats(const std::optional<TeamDetails>& details) {
    // This hangs on who is billed, not on the role: an admin who is not billed passes canManage
    // but not this.
    return details && details->billedToYou;
}

CheckoutOrder seatsOrder(const std::optional<TeamsBilling>& billing, const QString& fallbackCurrency,
                         qint64 seats) {
    QString currency = fallbackCurrency;
    // The subscription's currency replaces the fallback, so added seats are ordered in the
    // currency already billed. Each level may be absent, and the tests run from the outside in
    // because each one reads through the level before it.
    if (billing && billing->subscription && billing->subscription->billing)
        currency = billing->subscription->billing->amount.currency;
    CheckoutOrder order;
    order.kind = CheckoutOrder::Kind::seats;
    order.currency = currency;
    order.quantity = seats;
    return order;
}

QString initials(const TeamMember& member) {
    const QStringList words = member.name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString letters;
    // At most two words count: "ada maria lovelace" gives "AM". Taking the front needs a non-empty
    // word, which skipping the empty parts ensures even with double spaces.
    for (qsizetype index = 0; index < std::min<qsizetype>(2, words.size()); ++index)
        letters.append(words[index].front());
    // A member without a name gets the first character of the email; with neither, the result is
    // empty.
    if (letters.isEmpty() && !member.email.isEmpty())
        letters = member.email.front();
    return letters.toUpper();
}

QString memberTitle(const TeamMemberDetails& details) {
    return details.member.name.isEmpty() ? details.member.email : details.member.name;
}

QString memberDetail(const TeamMemberDetails& details) {
    // An invited member is shown by address alone, without device counts.
    if (details.member.invited)
        return QStringLiteral("Invited · ") + details.member.email;
    // One call: an address may itself hold "%2", which a later call would fill in.
    return QStringLiteral("%1 · %2 of %3 devices")
        .arg(details.member.email, QString::number(details.devicesInUse),
             QString::number(details.deviceLimit));
}

QList<qint64> defaultLimitChoices(qint64 stored) {
    // A copy, so that inserting the stored limit leaves the shared list of choices unchanged.
    QList<qint64> choices = deviceChoices();
    // The binary search relies on the choices being in ascending order. A stored 4 goes in before
    // 5, giving 1, 2, 3, 4, 5, 8, 10; a stored 12 goes to the end.
    if (!choices.contains(stored))
        choices.insert(std::lower_bound(choices.begin(), choices.end(), stored), stored);
    return choices;
}

QString invitationLine(const TeamInvitation& invitation) {
    const QString role =
        invitation.role == Team::Role::admin ? QStringLiteral("an admin") : QStringLiteral("a member");
    // Both values go in with one call, so a team name that holds "%2" is not filled in with the
    // role.
    return QStringLiteral("Join %1 as %2").arg(invitation.teamName, role);
}

bool canSaveAccess(bool seeded, bool loadFailed, bool busy) {
    return seeded && !loadFailed && !busy;
}

QString accessSaveLabel(bool busy) {
    return busy ? QStringLiteral("Saving…") : QStringLiteral("Save");
}

bool isManageable(const TeamMemberDetails& details, bool canManage) {
    // An owner's entry stays out of reach even for someone who may manage the team.
    return canManage && details.member.role != Team::Role::owner;
}

QString removalName(const TeamMemberDetails& details) {
    return memberTitle(details);
}

} // namespace corvane::TeamSheetText
