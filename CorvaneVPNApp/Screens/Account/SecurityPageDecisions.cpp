/*
 * Turns the account's second factors, recovery codes and sessions into the words and choices the
 * security page shows. The functions hold no state and read no clock: the caller passes in the
 * current time and what it knows of the account. An overview that hasn't arrived is a case of its
 * own, which the text functions word without it and `twoFactorControl` answers with no control.
 */
#include "Screens/Account/SecurityPageDecisions.h"

#include "Locale/DateFormat.h"
#include "Locale/RelativeTime.h"
#include "Problems/APIProblem.h"

#include <algorithm>

namespace corvane::SecurityPageText {

QString factorName(const MfaFactor& factor) {
    if (!factor.label.isEmpty())
        return factor.label;
    return factor.kind == MfaFactor::Kind::passkey ? QStringLiteral("Passkey")
                                                   : QStringLiteral("Authenticator app");
}

QString twoFactorDetail(const std::optional<MfaOverview>& mfa) {
    if (mfa && mfa->enabled)
        return QStringLiteral(
            "Signing in on a new device asks for a second step as well as your email code.");
    return QStringLiteral(
        "Add a passkey or an authenticator app, so a stolen email alone can't get into your profile.");
}

// Unknown differs from off here: without an overview no set-up button is offered, though
// `twoFactorDetail` words both cases alike.
TwoFactorControl twoFactorControl(const std::optional<MfaOverview>& mfa) {
    if (!mfa)
        return TwoFactorControl::none;
    return mfa->enabled ? TwoFactorControl::onPill : TwoFactorControl::setUpButton;
}

qint64 recoveryCodeTotal(qint64 remaining, std::optional<qint64> issued) {
    // With 12 remaining and 10 issued the total is 12, so the count can't read "12 of 10".
    return std::max(remaining, issued.value_or(MfaOverview::recoveryCodeSetSize));
}

QString recoveryCount(qint64 remaining, qint64 total) {
    return QStringLiteral("%1 of %2").arg(remaining).arg(total);
}

bool recoveryCountIsLow(qint64 remaining) {
    return remaining <= 2;
}

QString newCodesLabel(bool busy) {
    return busy ? QStringLiteral("Getting Codes…") : QStringLiteral("Get New Codes");
}

QString removalTitle(const MfaFactor& factor) {
    return QStringLiteral("Remove ") + factorName(factor) + QStringLiteral("?");
}

QString removalMessage(const std::optional<MfaOverview>& mfa) {
    // The list still holds the factor about to go, so more than one means another is left. Without
    // an overview the stronger warning is given.
    if (mfa && mfa->factors.size() > 1)
        return QStringLiteral("You can still confirm it's you with your other ways.");
    return QStringLiteral(
        "It's your only one, so two-factor sign-in turns off and your recovery codes stop working.");
}

// False for an empty list as well as for one with the current session alone.
bool offersSignOutOthers(const QList<SignedInSession>& sessions) {
    return std::any_of(sessions.begin(), sessions.end(),
                       [](const SignedInSession& s) { return !s.isCurrent; });
}

QString sessionDetail(const SignedInSession& session, const QDateTime& now) {
    if (session.isCurrent)
        return QStringLiteral("This computer");
    return QStringLiteral("Active ") +
           locale::formatRelativeTime(session.lastActiveAt, now, locale::RelativePresentation::named);
}

// Rethrows the error to sort it by type, so `error` must not be null. The step-up is offered only
// if the caller can repeat the action; otherwise the same problem goes on to the status test and
// ends in a sentence.
Failure failure(const std::exception_ptr& error, bool repeatable) {
    const QString fallback = QStringLiteral("That didn't work. Check your connection and try again.");
    try {
        std::rethrow_exception(error);
    } catch (const APIProblem& problem) {
        if (problem.isStepUpRequired() && repeatable)
            return {true, {}};
        // A conflict is explained in the service's own words when it sends a detail, else by the
        // rule for team owners and admins.
        if (problem.status == 409)
            return {false,
                    problem.detail.value_or(QStringLiteral(
                        "Team owners and admins need two-factor sign-in, so they keep at least one way."))};
        return {false, fallback};
    } catch (...) {
        return {false, fallback};
    }
}

} // namespace corvane::SecurityPageText
