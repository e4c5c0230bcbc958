#pragma once

#include "SignIn/SignInFlow.h"

#include "Models/SignIn/SecondFactor.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane {

// What the sign-in screen shows, decided from the flow's state without widgets.
namespace SignInDecisions {

// The colour of a method's tile, by name; the view maps it to the palette.
enum class MethodTint { green, amber, violet, blue };

// A second-factor method as its card offers it.
struct MethodContent {
    QString symbol;
    MethodTint tint;
    QString title;
    QString subtitle;
    bool operator==(const MethodContent&) const = default;
};
MethodContent methodContent(SecondFactorMethod method);

// The title and subtitle over a chosen method's body.
struct Header {
    QString title;
    QString subtitle;
    bool operator==(const Header&) const = default;
};
Header methodHeader(SecondFactorMethod method);

// The code entry's text: digits of any script only, at most six.
QString cleanedCode(const QString& typed);
// The box the caret and the focus ring are in; none without focus.
std::optional<int> activeBox(int characters, bool focused);
inline constexpr int kCodeLength = 6;

// Labels of the e-mail step's buttons.
QString continueLabel(bool busy, std::optional<SignInFlow::Provider> waitingFor);
QString providerLabel(SignInFlow::Provider provider, std::optional<SignInFlow::Provider> waitingFor);

// Whole seconds until a new code may be asked for, rounded up; far below zero without a moment.
qint64 resendRemaining(const std::optional<QDateTime>& resendAt, const QDateTime& now);
// "resend in 30s", or none when the "send a new code" link shows.
std::optional<QString> resendCountdown(const std::optional<QDateTime>& resendAt, const QDateTime& now);

// The terms sentence as rich text with its two links, or the plain sentence when an address
// would break the markup.
QString termsText(const QUrl& terms, const QUrl& privacy);

// The done step's line about this computer's place among the account's devices; a plan without a
// device limit (below 1) names no limit.
QString doneSubtitle(qint64 used, qint64 limit);

// Busy labels of the second-factor and name steps.
QString passkeyLabel(bool busy);
QString recoveryContinueLabel(bool busy);
QString nameContinueLabel(bool busy);

} // namespace SignInDecisions

} // namespace corvane
