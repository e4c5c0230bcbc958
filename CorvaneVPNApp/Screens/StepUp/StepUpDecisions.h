#pragma once

#include "Models/SignIn/SecondFactor.h"

#include <QString>

#include <optional>

namespace corvane {

// What the step-up sheet shows for the flow's method (none: the choice of method).
struct StepUpPrompt {
    enum class Controls { methodCards, codeField, recoveryField, codeFieldAndResend, passkeyButton };

    QString title;
    QString text;
    Controls controls = Controls::methodCards;

    friend bool operator==(const StepUpPrompt&, const StepUpPrompt&) = default;
};

StepUpPrompt stepUpPrompt(std::optional<SecondFactorMethod> method, const std::optional<QString>& sentTo);

// The recovery screen's "Continue": its label and whether it can be clicked.
QString recoveryButtonLabel(bool busy);
bool canSubmitRecoveryCode(const QString& code, bool busy);
QString passkeyButtonLabel(bool busy);
// "Choose another method" shows on a method screen when the account offers more than one.
bool showsOtherMethods(std::optional<SecondFactorMethod> method, bool hasOtherMethods);

} // namespace corvane
