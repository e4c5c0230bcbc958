/*
 * Stateless functions that turn the step-up flow's method, code and busy flag into the sheet's
 * wording, its set of controls and its button states. The screen calls them again on each update,
 * so what is shown depends on the arguments alone.
 */
#include "Screens/StepUp/StepUpDecisions.h"

#include "Security/TypedText.h"

namespace corvane {

StepUpPrompt stepUpPrompt(std::optional<SecondFactorMethod> method, const std::optional<QString>& sentTo) {
    using C = StepUpPrompt::Controls;
    // Handled before the switch, because reading an empty optional there would be undefined.
    if (!method)
        return {QStringLiteral("Confirm it's you"),
                QStringLiteral("Choose how you'd like to confirm this change."), C::methodCards};
    switch (*method) {
    case SecondFactorMethod::totp:
        return {QStringLiteral("Enter your authenticator code"),
                QStringLiteral("Open your authenticator app and enter the 6-digit code for CorvaneVPN."),
                C::codeField};
    case SecondFactorMethod::recoveryCode:
        return {QStringLiteral("Use a recovery code"),
                QStringLiteral("Enter one of the recovery codes you saved. Each code works once."),
                C::recoveryField};
    case SecondFactorMethod::emailOtp:
        return {QStringLiteral("Check your email"),
                sentTo ? QStringLiteral("We sent a 6-digit code to ") + *sentTo +
                             QStringLiteral(". It may take a minute.")
                       : QStringLiteral("Sending a code to your email…"),
                C::codeFieldAndResend};
    // Leaves the switch for the final return, so every path gives a prompt.
    case SecondFactorMethod::passkey:
        break;
    }
    return {QStringLiteral("Use your passkey"), QStringLiteral("Confirm with your security key."),
            C::passkeyButton};
}

QString recoveryButtonLabel(bool busy) {
    return busy ? QStringLiteral("Checking…") : QStringLiteral("Continue");
}

// Spaces and tabs alone count as no code: "  " is refused, " ab " is accepted.
bool canSubmitRecoveryCode(const QString& code, bool busy) {
    return !busy && !trimmedSpacesAndTabs(code).isEmpty();
}

QString passkeyButtonLabel(bool busy) {
    return busy ? QStringLiteral("Waiting for your passkey…") : QStringLiteral("Use passkey");
}

bool showsOtherMethods(std::optional<SecondFactorMethod> method, bool hasOtherMethods) {
    return method.has_value() && hasOtherMethods;
}

} // namespace corvane
