#pragma once

#include "SignIn/SignInFlowStep.h"

#include "Models/SignIn/SecondFactor.h"

#include <QString>

#include <exception>
#include <optional>
#include <variant>

namespace corvane {

struct APIProblem;

// The one place where a failure of a sign-in, step-up or two-factor-setup job becomes the short
// sentence shown under the sheet's fields. The same failure reads differently by screen and step.
namespace AuthErrorCopy {

inline const QString networkMessage =
    QStringLiteral("Couldn't reach CorvaneVPN. Check your connection and try again.");
inline const QString serverMessage =
    QStringLiteral("CorvaneVPN is having trouble right now. Try again in a minute.");

// The screen a failure happened on, with the step and the second-factor method then in use.
struct Context {
    struct SignIn {
        SignInFlowStep step = SignInFlowStep::email;
        std::optional<SecondFactorMethod> method;

        bool operator==(const SignIn&) const = default;
    };
    struct StepUp {
        std::optional<SecondFactorMethod> method;

        bool operator==(const StepUp&) const = default;
    };
    struct TwoFactorSetup {
        bool operator==(const TwoFactorSetup&) const = default;
    };

    std::variant<SignIn, StepUp, TwoFactorSetup> value;

    static Context signIn(SignInFlowStep step, std::optional<SecondFactorMethod> method = std::nullopt) {
        return {SignIn{step, method}};
    }
    static Context stepUp(std::optional<SecondFactorMethod> method = std::nullopt) {
        return {StepUp{method}};
    }
    static Context twoFactorSetup() { return {TwoFactorSetup{}}; }

    bool operator==(const Context&) const = default;
};

// The sentence for any failure; none when the person cancelled and nothing is to be shown.
// `hasOtherMethods` (the account offers more than one second factor) only changes the passkey
// sentence. Never throws.
std::optional<QString> message(std::exception_ptr error, const Context& context, bool hasOtherMethods);

// The sentence for a problem the service reported; never empty.
QString problemMessage(const APIProblem& problem, const Context& context);

} // namespace AuthErrorCopy

} // namespace corvane
