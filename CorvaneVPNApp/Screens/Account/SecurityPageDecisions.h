#pragma once

#include "Models/Account/SignedInSession.h"
#include "Models/SignIn/SecondFactor.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace corvane {

// What the security page shows, decided apart from its widgets.
namespace SecurityPageText {

// The factor's label, or its kind's name when the label is empty (spaces are a label).
QString factorName(const MfaFactor& factor);
QString twoFactorDetail(const std::optional<MfaOverview>& mfa);

// The two-factor card's trailing control.
enum class TwoFactorControl { none, onPill, setUpButton };
TwoFactorControl twoFactorControl(const std::optional<MfaOverview>& mfa);

// The size of the set the remaining codes belong to: the set last issued in this session when
// there was one, else the usual size; never less than what remains.
qint64 recoveryCodeTotal(qint64 remaining, std::optional<qint64> issued);
QString recoveryCount(qint64 remaining, qint64 total);
bool recoveryCountIsLow(qint64 remaining);
QString newCodesLabel(bool busy);

QString removalTitle(const MfaFactor& factor);
QString removalMessage(const std::optional<MfaOverview>& mfa);

bool offersSignOutOthers(const QList<SignedInSession>& sessions);
// "This computer" for the current session, else "Active " and how long ago.
QString sessionDetail(const SignedInSession& session, const QDateTime& now);

// How a failed action ends: the step-up sheet (no text) or a failure sentence.
struct Failure {
    bool stepUp = false;
    QString text;
    friend bool operator==(const Failure&, const Failure&) = default;
};
Failure failure(const std::exception_ptr& error, bool repeatable);

} // namespace SecurityPageText

} // namespace corvane
