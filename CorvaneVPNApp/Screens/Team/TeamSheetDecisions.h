#pragma once

#include "Billing/Checkout.h"
#include "Models/Teams/Team.h"
#include "Models/Teams/TeamsBilling.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

// What the team sheet shows and sends, apart from its widgets.
namespace TeamSheetText {

// "Owner", "Admin", "Member".
QString roleName(Team::Role role);
QString subtitle(const Team& team, const std::optional<TeamDetails>& details);
bool canManage(const Team& team, const std::optional<TeamDetails>& details);

// The name to send for a rename: the typed name trimmed; none when it is blank or unchanged.
std::optional<QString> renamedTo(const QString& typed, const std::optional<TeamDetails>& details);

// The addresses of the invite field: split at commas, spaces and line feeds, trimmed, those with
// an at sign, in order.
QStringList inviteAddresses(const QString& field);
QString inviteNotice(const QStringList& addresses);
// Seats to add before the invitations can go out: the addresses beyond the free seats, at least 1.
qint64 seatsNeeded(qsizetype addresses, const std::optional<TeamDetails>& details);
QString seatsTitle(qint64 seats);
QString seatsMessage(const std::optional<TeamDetails>& details);
bool canBuySeats(const std::optional<TeamDetails>& details);
CheckoutOrder seatsOrder(const std::optional<TeamsBilling>& billing, const QString& fallbackCurrency,
                         qint64 seats);

QString initials(const TeamMember& member);
QString memberTitle(const TeamMemberDetails& details);
QString memberDetail(const TeamMemberDetails& details);
bool isManageable(const TeamMemberDetails& details, bool canManage);
QString removalName(const TeamMemberDetails& details);

inline const QList<qint64>& deviceChoices() {
    static const QList<qint64> choices{1, 2, 3, 5, 8, 10};
    return choices;
}
// "Join <team> as an admin" / "as a member": owners are invited as members.
QString invitationLine(const TeamInvitation& invitation);

// Whether the access sheet may save: only once the member list has come in and the ticks taken
// from the address, so that a save never sends an empty list by accident, nor re-sends the list
// the program holds (which may be stale) when the members could not be loaded.
bool canSaveAccess(bool seeded, bool loadFailed, bool busy);
QString accessSaveLabel(bool busy);

// The default-limit picker's options: the choices, and the stored limit among them in order when
// it is none of them, so that the picker shows what is stored.
QList<qint64> defaultLimitChoices(qint64 stored);

} // namespace TeamSheetText

} // namespace corvane
