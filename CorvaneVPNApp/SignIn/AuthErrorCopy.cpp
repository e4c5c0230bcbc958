/*
 * Turns a caught failure into the sentence to show, or into nothing for a cancellation. message()
 * rethrows the exception to sort it by type and passes service problems to problemMessage(), which
 * picks a wording function by the alternative the context holds. Those functions compare the
 * problem's type string first and fall back to its status, so a known type decides the sentence
 * even when the status is 500 or more.
 */
#include "SignIn/AuthErrorCopy.h"

#include "SignIn/AuthorizationError.h"
#include "SignIn/SocialSignInFailure.h"
#include "SignIn/TaskCancelled.h"
#include "SignIn/WebAuthenticatorFailure.h"

#include "Problems/APIProblem.h"

namespace corvane::AuthErrorCopy {

namespace {

using Step = SignInFlowStep;
using Method = SecondFactorMethod;

const QString tooManyTries = QStringLiteral("Too many tries. Wait a few minutes, then try again.");
const QString codeNotRight = QStringLiteral("That code isn't right. Try again.");
const QString recoveryCodeNotRight =
    QStringLiteral("That recovery code didn't work. Check it and try again; each one works once.");
const QString tookTooLong = QStringLiteral("This sign-in took too long. Start again with your email.");
const QString didNotWork = QStringLiteral("That didn't work. Try again.");

// Tests run from the named types to the status and last to the step. For example, an unknown type
// with status 503 at the name step gives serverMessage, while the same type with status 409 gives
// the sentence about saving the name.
QString signInProblem(const APIProblem& problem, const Context::SignIn& at) {
    const QString& type = problem.type;
    if (type == QLatin1String("invalid_code")) {
        // The method is tested before the step, so a recovery code gets its own sentence whatever
        // the step is.
        if (at.method == Method::recoveryCode)
            return recoveryCodeNotRight;
        if (at.step == Step::code)
            return QStringLiteral("That code isn't right. Check the email and try again.");
        return codeNotRight;
    }
    // At the code step a new code can replace the expired one; at any other step the person has to
    // start over from the email.
    if (type == QLatin1String("code_expired"))
        return at.step == Step::code ? QStringLiteral("This code has expired. Send a new one below.")
                                     : tookTooLong;
    if (type == QLatin1String("unauthorized"))
        return tookTooLong;
    if (type == QLatin1String("too_many_attempts")) {
        // Wrong codes are mentioned only at the code step or for the totp and recovery code
        // methods; a passkey, or no method at all, gets the general sentence.
        if (at.step == Step::code || at.method == Method::totp || at.method == Method::recoveryCode)
            return QStringLiteral("Too many wrong codes. Wait a few minutes, then try again.");
        return tooManyTries;
    }
    if (type == QLatin1String("rate_limited"))
        return QStringLiteral("Too many tries. Wait a minute, then try again.");
    if (type == QLatin1String("validation_error")) {
        // The address is blamed only when the service named the email field; `errors` may be
        // absent, so it is tested before it is searched. Otherwise the email step ends at the last
        // sentence of this block.
        if (at.step == Step::email && problem.errors && problem.errors->contains(QStringLiteral("email")))
            return QStringLiteral("Enter a valid email address.");
        if (at.step == Step::name)
            return QStringLiteral("Enter your first and last name, up to 120 letters in all.");
        return QStringLiteral("Signing in didn't work. Make sure CorvaneVPN is up to date, then try again.");
    }
    if (problem.status >= 500)
        return serverMessage;
    if (at.step == Step::name)
        return QStringLiteral("We couldn't save your name. Try again.");
    return QStringLiteral("Signing in didn't work. Try again.");
}

// An empty method compares unequal to recoveryCode, so a wrong code with no method set reads as
// codeNotRight.
QString stepUpProblem(const APIProblem& problem, const Context::StepUp& at) {
    const QString& type = problem.type;
    if (type == QLatin1String("invalid_code"))
        return at.method == Method::recoveryCode ? recoveryCodeNotRight : codeNotRight;
    if (type == QLatin1String("code_expired"))
        return QStringLiteral("This code has expired. Send a new one.");
    if (type == QLatin1String("too_many_attempts") || type == QLatin1String("rate_limited"))
        return tooManyTries;
    return problem.status >= 500 ? serverMessage : didNotWork;
}

QString twoFactorSetupProblem(const APIProblem& problem) {
    const QString& type = problem.type;
    if (type == QLatin1String("invalid_code"))
        return codeNotRight;
    if (type == QLatin1String("code_expired"))
        return QStringLiteral("This setup has expired. Close it and start again.");
    if (type == QLatin1String("too_many_attempts") || type == QLatin1String("rate_limited"))
        return tooManyTries;
    return problem.status >= 500 ? serverMessage : didNotWork;
}

} // namespace

QString problemMessage(const APIProblem& problem, const Context& context) {
    // get_if() gives null for any alternative not held, so the last return stands for
    // TwoFactorSetup. An alternative added to the variant would also end there until it gets a
    // branch of its own.
    if (const auto* signIn = std::get_if<Context::SignIn>(&context.value))
        return signInProblem(problem, *signIn);
    if (const auto* stepUp = std::get_if<Context::StepUp>(&context.value))
        return stepUpProblem(problem, *stepUp);
    return twoFactorSetupProblem(problem);
}

std::optional<QString> message(std::exception_ptr error, const Context& context, bool hasOtherMethods) {
    // std::rethrow_exception() requires a non-null pointer, so an empty one is answered before it
    // is reached.
    if (!error)
        return networkMessage;
    try {
        std::rethrow_exception(error);
    } catch (const APIProblem& problem) {
        return problemMessage(problem, context);
    } catch (const AuthorizationError& failure) {
        if (failure.code == AuthorizationError::Code::canceled)
            return std::nullopt;
        // Setup creates a passkey instead of using one, so this is tested first and
        // hasOtherMethods plays no part in it.
        if (std::holds_alternative<Context::TwoFactorSetup>(context.value))
            return QStringLiteral("Your passkey couldn't be created. Try again.");
        return hasOtherMethods
                   ? QStringLiteral("Your passkey couldn't be used. Try again, or choose another method.")
                   : QStringLiteral("Your passkey couldn't be used. Try again.");
    } catch (const WebAuthenticatorFailure& failure) {
        if (failure.kind == WebAuthenticatorFailure::Kind::cancelled)
            return std::nullopt;
        return networkMessage;
    } catch (const TaskCancelled&) {
        return std::nullopt;
    } catch (const SocialSignInFailure& failure) {
        return failure.message();
    } catch (...) {
        return networkMessage;
    }
}

} // namespace corvane::AuthErrorCopy
