/*
 * Picks the sentence shown for a failed provider sign-in: a refusal gives its own title or the
 * general server message, Apple and Google a fixed text each.
 */
#include "SignIn/SocialSignInFailure.h"

#include "SignIn/AuthErrorCopy.h"

namespace corvane {

QString SocialSignInFailure::message() const {
    if (const auto* refused = std::get_if<Refused>(&m_value))
        return refused->serverError ? AuthErrorCopy::serverMessage : refused->title;
    if (std::holds_alternative<Apple>(m_value))
        return QStringLiteral("Sign in with Apple didn't finish. Try again, or use your email.");
    return QStringLiteral("Google sign-in didn't finish. Try again, or use your email.");
}

} // namespace corvane
