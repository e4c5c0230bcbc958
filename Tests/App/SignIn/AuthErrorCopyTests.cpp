// The sentence for every failure of a sign-in, step-up or two-factor-setup job, by screen and step.

#include "SignIn/AuthErrorCopy.h"
#include "SignIn/AuthorizationError.h"
#include "SignIn/SocialSignInFailure.h"
#include "SignIn/TaskCancelled.h"
#include "SignIn/WebAuthenticatorFailure.h"

#include "HTTP/Transport.h"
#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace corvane;
using Context = AuthErrorCopy::Context;
using Method = SecondFactorMethod;
using Step = SignInFlowStep;

namespace {

// Builds a problem with a fixed title that none of the expected sentences contain, so a row fails
// if the service's own title is ever shown to the user. Status is 400 and the field errors are
// absent unless a row sets them.
APIProblem problem(const char* type, qint64 status = 400,
                   std::optional<QHash<QString, QString>> errors = {}) {
    return APIProblem(QString::fromLatin1(type), QStringLiteral("The service's own title"), status,
                      std::nullopt, std::nullopt, std::move(errors));
}

// One row: this problem, met in this context, must read as this text. The text is a plain UTF-8
// literal and becomes a QString only when the row is compared.
struct ProblemCase {
    APIProblem problem;
    Context context;
    const char* text;
};

// Both maps carry the same message and differ only in the key. At the email step they give
// different sentences, which proves that the field's name decides and its message doesn't.
const QHash<QString, QString> emailField{{QStringLiteral("email"), QStringLiteral("is invalid")}};
const QHash<QString, QString> otherField{{QStringLiteral("name"), QStringLiteral("is invalid")}};

// The sentences are spelled out here and not taken from AuthErrorCopy, so a change of wording has
// to be made in both places before the test passes again.
const char* const kServer = "CorvaneVPN is having trouble right now. Try again in a minute.";
const char* const kRecovery = "That recovery code didn't work. Check it and try again; each one works once.";
const char* const kNotRight = "That code isn't right. Try again.";
const char* const kTookTooLong = "This sign-in took too long. Start again with your email.";
// Stands for typed codes at the sign-in steps. A passkey, the email step, step-up and two-factor
// setup read as the sentence below for the same problem type.
const char* const kWrongCodes = "Too many wrong codes. Wait a few minutes, then try again.";
const char* const kTooManyTries = "Too many tries. Wait a few minutes, then try again.";
const char* const kDidNotWork = "That didn't work. Try again.";

// Rows copy emailField and otherField while the program starts, so those two must stay defined
// above this table. The rows also fix which rule wins. A known type can outrank the status:
// too_many_attempts with 500 still speaks of tries, not of a server in trouble. For
// validation_error the status counts: in setup, 500 reads as kServer. An unknown type goes by
// status first, so at the name step 503 gives kServer while 404 gives the sentence about saving
// the name.
const std::vector<ProblemCase> problemCases = {
    // invalid_code
    {problem("invalid_code"), Context::signIn(Step::twoFactor, Method::recoveryCode), kRecovery},
    {problem("invalid_code"), Context::signIn(Step::code),
     "That code isn't right. Check the email and try again."},
    {problem("invalid_code"), Context::signIn(Step::twoFactor, Method::totp), kNotRight},
    {problem("invalid_code"), Context::stepUp(Method::recoveryCode), kRecovery},
    {problem("invalid_code"), Context::stepUp(Method::emailOtp), kNotRight},
    {problem("invalid_code"), Context::twoFactorSetup(), kNotRight},
    // code_expired
    {problem("code_expired"), Context::signIn(Step::code), "This code has expired. Send a new one below."},
    {problem("code_expired"), Context::signIn(Step::twoFactor, Method::totp), kTookTooLong},
    {problem("code_expired"), Context::stepUp(Method::emailOtp), "This code has expired. Send a new one."},
    {problem("code_expired"), Context::twoFactorSetup(), "This setup has expired. Close it and start again."},
    // unauthorized is a sign-in matter only
    {problem("unauthorized", 401), Context::signIn(Step::twoFactor, Method::passkey), kTookTooLong},
    {problem("unauthorized", 401), Context::stepUp(Method::totp), kDidNotWork},
    {problem("unauthorized", 401), Context::twoFactorSetup(), kDidNotWork},
    // too_many_attempts: codes or tries; the status does not matter
    {problem("too_many_attempts", 429), Context::signIn(Step::code), kWrongCodes},
    {problem("too_many_attempts", 429), Context::signIn(Step::twoFactor, Method::totp), kWrongCodes},
    {problem("too_many_attempts", 429), Context::signIn(Step::twoFactor, Method::recoveryCode), kWrongCodes},
    {problem("too_many_attempts", 429), Context::signIn(Step::twoFactor, Method::passkey), kTooManyTries},
    {problem("too_many_attempts", 500), Context::signIn(Step::email), kTooManyTries},
    {problem("too_many_attempts", 429), Context::stepUp(Method::totp), kTooManyTries},
    {problem("too_many_attempts", 429), Context::twoFactorSetup(), kTooManyTries},
    // rate_limited: "a minute" when signing in only
    {problem("rate_limited", 429), Context::signIn(Step::email),
     "Too many tries. Wait a minute, then try again."},
    {problem("rate_limited", 429), Context::stepUp(), kTooManyTries},
    {problem("rate_limited", 429), Context::twoFactorSetup(), kTooManyTries},
    // validation_error
    {problem("validation_error", 422, emailField), Context::signIn(Step::email),
     "Enter a valid email address."},
    {problem("validation_error", 422, otherField), Context::signIn(Step::email),
     "Signing in didn't work. Make sure CorvaneVPN is up to date, then try again."},
    {problem("validation_error", 422), Context::signIn(Step::email),
     "Signing in didn't work. Make sure CorvaneVPN is up to date, then try again."},
    {problem("validation_error", 422, emailField), Context::signIn(Step::name),
     "Enter your first and last name, up to 120 letters in all."},
    {problem("validation_error", 422), Context::stepUp(), kDidNotWork},
    {problem("validation_error", 500), Context::twoFactorSetup(), kServer},
    // any other type, by status and step
    {problem("gone_fishing", 503), Context::signIn(Step::name), kServer},
    {problem("gone_fishing", 503), Context::stepUp(), kServer},
    {problem("gone_fishing", 503), Context::twoFactorSetup(), kServer},
    {problem("gone_fishing", 404), Context::signIn(Step::email), "Signing in didn't work. Try again."},
    {problem("gone_fishing", 404), Context::signIn(Step::done), "Signing in didn't work. Try again."},
    {problem("gone_fishing", 404), Context::signIn(Step::name), "We couldn't save your name. Try again."},
    {problem("gone_fishing", 404), Context::stepUp(), kDidNotWork},
    {problem("gone_fishing", 404), Context::twoFactorSetup(), kDidNotWork},
    // types are compared exactly
    {problem("Invalid_Code"), Context::signIn(Step::code), "Signing in didn't work. Try again."},
};

} // namespace

// Sends each row through both ways in: problemMessage() with the problem itself, and message()
// with the problem as a caught exception. A new type, step or method is covered by adding a row to
// the table, without touching this loop.
TEST(AuthErrorCopy, EveryProblemReadsAsItsScreenAndStepSay) {
    for (const ProblemCase& row : problemCases) {
        const QString expected = QString::fromUtf8(row.text);
        // EXPECT lets the loop go on after a mismatch, so one run reports all wrong rows. The
        // type, status and context index printed here are what identify the row.
        EXPECT_EQ(AuthErrorCopy::problemMessage(row.problem, row.context), expected)
            << row.problem.type.toStdString() << " " << row.problem.status << " in context #"
            << row.context.value.index();
        // Thrown, a problem reads the same, whatever the other methods.
        EXPECT_EQ(AuthErrorCopy::message(std::make_exception_ptr(row.problem), row.context, true), expected);
    }
}

// Covers what message() does with errors that aren't API problems. An empty optional means that
// nothing is to be shown, which is how a cancellation must end whichever of the three exception
// types reports it.
TEST(AuthErrorCopy, OtherFailuresReadByKindAndCancellationsReadAsNothing) {
    using Code = AuthorizationError::Code;
    const auto signIn = Context::signIn(Step::twoFactor, Method::passkey);
    struct Case {
        // An exception_ptr can hold unrelated types in one list, even the int in the last row,
        // which no handler for std::exception would catch.
        std::exception_ptr error;
        Context context;
        // Matters when an existing passkey couldn't be used: true offers another method, false
        // doesn't. The setup row passes true and still expects the short sentence, since there a
        // passkey was being created.
        bool hasOtherMethods;
        // Compared as an optional, so a missing message and an empty string are different results.
        std::optional<QString> text;
    };
    // Taken from the class, so the rows using it check that the network sentence is chosen, not
    // how it is worded.
    const QString network = AuthErrorCopy::networkMessage;
    // The same AuthorizationError code reads as "created" in setup and as "used" elsewhere. A
    // refusal shows its own text when its flag is false, even the text "invalid_code", which is
    // not looked up as a problem type; with true the server sentence replaces it. Errors of
    // unknown kinds fall back to the network sentence.
    const std::vector<Case> cases = {
        {std::make_exception_ptr(AuthorizationError(Code::canceled)), signIn, true, std::nullopt},
        {std::make_exception_ptr(AuthorizationError(Code::canceled)), Context::twoFactorSetup(), false,
         std::nullopt},
        {std::make_exception_ptr(AuthorizationError(Code::failed)), Context::twoFactorSetup(), true,
         QStringLiteral("Your passkey couldn't be created. Try again.")},
        {std::make_exception_ptr(AuthorizationError(Code::invalidResponse)), signIn, true,
         QStringLiteral("Your passkey couldn't be used. Try again, or choose another method.")},
        {std::make_exception_ptr(AuthorizationError(Code::failed)), Context::stepUp(), false,
         QStringLiteral("Your passkey couldn't be used. Try again.")},
        {std::make_exception_ptr(WebAuthenticatorFailure(WebAuthenticatorFailure::Kind::cancelled)), signIn,
         false, std::nullopt},
        {std::make_exception_ptr(WebAuthenticatorFailure(WebAuthenticatorFailure::Kind::failed)), signIn,
         false, network},
        {std::make_exception_ptr(TaskCancelled()), Context::stepUp(), false, std::nullopt},
        {std::make_exception_ptr(SocialSignInFailure::apple()), signIn, false,
         QStringLiteral("Sign in with Apple didn't finish. Try again, or use your email.")},
        {std::make_exception_ptr(SocialSignInFailure::google()), signIn, false,
         QStringLiteral("Google sign-in didn't finish. Try again, or use your email.")},
        {std::make_exception_ptr(SocialSignInFailure::refused(QStringLiteral("invalid_code"), false)),
         Context::signIn(Step::code), false, QStringLiteral("invalid_code")},
        {std::make_exception_ptr(SocialSignInFailure::refused(QStringLiteral("Account locked"), true)),
         signIn, false, AuthErrorCopy::serverMessage},
        {std::make_exception_ptr(platform::http::TransportError(
             platform::http::TransportError::Kind::timedOut, QStringLiteral("timed out"))),
         signIn, false, network},
        {std::make_exception_ptr(std::runtime_error("anything else")), Context::twoFactorSetup(), false,
         network},
        {std::make_exception_ptr(42), signIn, false, network},
    };
    // Counts by index because an exception_ptr has no readable form to print. The number starts at
    // zero, so "case 3" is the invalidResponse row.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(AuthErrorCopy::message(cases[i].error, cases[i].context, cases[i].hasOtherMethods),
                  cases[i].text)
            << "case " << i;
}
