#pragma once

#include <QList>

#include <optional>

namespace corvane {

// The steps of the sign-in window, numbered from 1 as they are stored and compared.
enum class SignInFlowStep { email = 1, code = 2, twoFactor = 3, name = 4, done = 5 };

// The step with that number; none for any other number.
inline std::optional<SignInFlowStep> signInFlowStep(int rawValue) {
    if (rawValue < int(SignInFlowStep::email) || rawValue > int(SignInFlowStep::done))
        return std::nullopt;
    return SignInFlowStep(rawValue);
}

inline QList<SignInFlowStep> allSignInFlowSteps() {
    return {SignInFlowStep::email, SignInFlowStep::code, SignInFlowStep::twoFactor, SignInFlowStep::name,
            SignInFlowStep::done};
}

} // namespace corvane
