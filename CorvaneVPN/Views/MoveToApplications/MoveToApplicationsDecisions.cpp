/*
 * Picks the words and the automatic start of the move prompt from plain values, without touching a
 * widget or the disk.
 */
#include "Views/MoveToApplications/MoveToApplicationsDecisions.h"

namespace corvane::MoveToApplicationsDecisions {

QString explanation(AppMover::Plan plan) {
    if (plan == AppMover::Plan::openInstalled)
        return QStringLiteral(
            "CorvaneVPN is already in your ~/Applications folder. Open it from there; this copy quits.");
    return QStringLiteral(
        "CorvaneVPN starts its tunnel extension only from ~/Applications. It copies itself there and "
        "opens from there.");
}

QString mainLabel(AppMover::Plan plan, bool busy) {
    // A running move outranks the plan, so both plans share this label.
    if (busy)
        return QStringLiteral("Opening…");
    // Plans other than openInstalled get the move label.
    return plan == AppMover::Plan::openInstalled ? QStringLiteral("Open from Applications")
                                                 : QStringLiteral("Move to Applications");
}

bool opensOnItsOwn(AppMover::Plan plan, bool busy, bool snapshot, bool installedCopyIsOurs) {
    // One false condition is enough to leave the choice to a click.
    return plan == AppMover::Plan::openInstalled && !busy && !snapshot && installedCopyIsOurs;
}

} // namespace corvane::MoveToApplicationsDecisions
