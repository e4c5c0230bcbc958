#pragma once

#include "Models/Account/User.h"
#include "Models/SignIn/SecondFactor.h"
#include "Support/ValueHash.h"

#include <QList>
#include <QString>

#include <variant>

namespace corvane {

// The outcome of a sign-in attempt.
struct SignInStep {
    // Complete; the session is already stored.
    struct SignedIn {
        User user;
        bool isNewUser = false; // the account was created by this sign-in

        bool operator==(const SignedIn&) const = default;
    };

    // The service wants a second factor before it opens a session.
    struct SecondFactor {
        QString challengeToken;            // names the pending sign-in in the verification call
        QList<SecondFactorMethod> methods; // in the service's order

        bool operator==(const SecondFactor&) const = default;
    };

    std::variant<SignedIn, SecondFactor> value;

    static SignInStep signedIn(User user, bool isNewUser) { return {SignedIn{std::move(user), isNewUser}}; }
    static SignInStep secondFactor(QString challengeToken, QList<SecondFactorMethod> methods) {
        return {SecondFactor{std::move(challengeToken), std::move(methods)}};
    }

    const SignedIn* asSignedIn() const { return std::get_if<SignedIn>(&value); }
    const SecondFactor* asSecondFactor() const { return std::get_if<SecondFactor>(&value); }

    bool operator==(const SignInStep&) const = default;
};

inline size_t qHash(const SignInStep::SignedIn& s, size_t seed = 0) {
    return hashFields(seed, s.user, s.isNewUser);
}
inline size_t qHash(const SignInStep::SecondFactor& s, size_t seed = 0) {
    return hashFields(seed, s.challengeToken, s.methods);
}
inline size_t qHash(const SignInStep& s, size_t seed = 0) {
    return std::visit([&](const auto& payload) { return hashFields(seed, s.value.index(), payload); },
                      s.value);
}

} // namespace corvane
