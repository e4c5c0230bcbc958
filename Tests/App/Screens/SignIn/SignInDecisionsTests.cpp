// What the sign-in screen shows, decided without widgets.

#include "Screens/SignIn/SignInDecisions.h"
#include "SignIn/AppleSignIn.h"

#include "SignIn/SocialSignInFailure.h"
#include "SignIn/TaskCancelled.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace corvane {
namespace {

namespace D = SignInDecisions;

// Each row pairs typed text with what cleanedCode() keeps. The limit of six counts kept digits,
// not typed characters: "123-456" has seven characters and still gives all six digits, while
// "1234567" loses its seventh. Digits of other scripts stay as they were typed and are not turned
// into ASCII ones, and empty input gives an empty string.
TEST(SignInCodeInput, KeepsDigitsOfAnyScriptAndAtMostSix) {
    const struct {
        QString typed;
        QString kept;
    } cases[] = {
        {QStringLiteral("12a"), QStringLiteral("12")},
        {QStringLiteral("1234567"), QStringLiteral("123456")},
        {QStringLiteral("123-456"), QStringLiteral("123456")},
        {QStringLiteral("123 456"), QStringLiteral("123456")},
        {QStringLiteral(" 12.3,4 "), QStringLiteral("1234")},
        {QString::fromUtf8("1\u2463\u0663"),
         QString::fromUtf8("1\u2463\u0663")},                  // circled four, Arabic-Indic three
        {QString::fromUtf8("\u00BD12"), QStringLiteral("12")}, // a fraction is no whole number
        {QString(), QString()},
    };
    // All rows share one assertion, so the typed text is printed to tell which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(D::cleanedCode(c.typed), c.kept) << c.typed.toStdString();
}

// Boxes are numbered from 0 to 5, so the count of typed digits is also the index of the next empty
// box: after three digits box 3 is active. A full code would point at box 6, which does not exist,
// so the last box, 5, stays active. Without focus there is no active box at all, whatever was
// typed.
TEST(SignInCodeInput, ActiveBoxFollowsTheTypedLengthOnlyWithFocus) {
    EXPECT_EQ(D::activeBox(0, true), 0);
    EXPECT_EQ(D::activeBox(3, true), 3);
    EXPECT_EQ(D::activeBox(6, true), 5);
    EXPECT_EQ(D::activeBox(3, false), std::nullopt);
}

// At most one button at a time tells of the wait. The other buttons keep their usual label, so a
// person can see which action is still running.
TEST(SignInLabels, ButtonsSayWhatTheFlowIsWaitingFor) {
    using Provider = SignInFlow::Provider;
    EXPECT_EQ(D::continueLabel(false, std::nullopt), QStringLiteral("Continue"));
    EXPECT_EQ(D::continueLabel(true, std::nullopt), QStringLiteral("Sending code…"));
    // The flow is busy here too, but with Apple, so the e-mail button must not claim that a code
    // is being sent.
    EXPECT_EQ(D::continueLabel(true, Provider::apple), QStringLiteral("Continue"));
    // The first argument is the button's own provider and the second the one being waited for. The
    // waiting text appears when the two are equal; with Google and Apple the Google button keeps
    // its usual label.
    EXPECT_EQ(D::providerLabel(Provider::apple, Provider::apple), QStringLiteral("Waiting for Apple…"));
    EXPECT_EQ(D::providerLabel(Provider::google, Provider::apple), QStringLiteral("Continue with Google"));
    EXPECT_EQ(D::providerLabel(Provider::google, Provider::google), QStringLiteral("Waiting for Google…"));
    EXPECT_EQ(D::passkeyLabel(true), QStringLiteral("Waiting for your passkey…"));
    EXPECT_EQ(D::recoveryContinueLabel(true), QStringLiteral("Checking…"));
    EXPECT_EQ(D::nameContinueLabel(true), QStringLiteral("Saving…"));
    EXPECT_EQ(D::nameContinueLabel(false), QStringLiteral("Continue"));
}

// Part of a second counts as a whole one: 29.2 seconds left reads 30s and 0.2 seconds left reads
// 1s. Rounding down would show "0s" while the wait is still on.
TEST(SignInResendLine, CountsWholeSecondsRoundedUp) {
    // Both instants are handed in, so the results don't depend on when the test runs.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    EXPECT_EQ(D::resendCountdown(now.addSecs(30), now), QStringLiteral("resend in 30s"));
    EXPECT_EQ(D::resendCountdown(now.addMSecs(29'200), now), QStringLiteral("resend in 30s"));
    EXPECT_EQ(D::resendCountdown(now.addMSecs(200), now), QStringLiteral("resend in 1s"));
    // The line vanishes at the very instant the wait ends, not a second later. An end in the past
    // and no end at all give the same empty answer, so a caller needs a single check.
    EXPECT_EQ(D::resendCountdown(now, now), std::nullopt);
    EXPECT_EQ(D::resendCountdown(now.addSecs(-5), now), std::nullopt);
    EXPECT_EQ(D::resendCountdown(std::nullopt, now), std::nullopt);
}

// The addresses are written into link markup, so one that could break it is not used.
TEST(SignInTerms, LinksBothPagesUnlessAnAddressBreaksTheMarkup) {
    const QString linked = D::termsText(QUrl(QStringLiteral("https://corvanevpn.com/terms")),
                                        QUrl(QStringLiteral("https://corvanevpn.com/privacy")));
    EXPECT_TRUE(linked.contains(QStringLiteral("href=\"https://corvanevpn.com/terms\"")));
    EXPECT_TRUE(linked.contains(QStringLiteral("href=\"https://corvanevpn.com/privacy\"")));
    // The ")" in the first address is enough to drop both links, although the second address is
    // fine. The sentence stays readable as plain text instead of being half linked.
    EXPECT_EQ(
        D::termsText(QUrl(QStringLiteral("https://corvanevpn.com/a)b")), QUrl(QStringLiteral("https://x/p"))),
        QStringLiteral("By continuing you agree to the terms of service and privacy policy."));
}

TEST(SignInDoneStep, NamesTheLimitOnlyWhenThePlanHasOne) {
    EXPECT_EQ(
        D::doneSubtitle(3, 5),
        QStringLiteral("This computer is device 3 of 5. Next, allow CorvaneVPN to add a VPN configuration."));
    // A plan without a device limit never reads "device 3 of 0".
    EXPECT_EQ(
        D::doneSubtitle(3, 0),
        QStringLiteral("This computer is device 3. Next, allow CorvaneVPN to add a VPN configuration."));
    // A negative limit is treated like zero, as no limit, so the "of" part is left out.
    EXPECT_EQ(
        D::doneSubtitle(1, -1),
        QStringLiteral("This computer is device 1. Next, allow CorvaneVPN to add a VPN configuration."));
    // While the device list loads nothing is counted yet: never "device 0 of 5".
    for (const qint64 limit : {5, 0})
        EXPECT_EQ(
            D::doneSubtitle(0, limit),
            QStringLiteral("Counting your devices… Next, allow CorvaneVPN to add a VPN configuration."));
}

// methodContent() describes a method as a card in the list, and methodHeader() is the heading once
// that method is chosen. The passkey shows the difference: its card and its header have different
// subtitles, so the two must not be merged.
TEST(SignInMethods, EachMethodHasItsCardAndHeader) {
    EXPECT_EQ(D::methodContent(SecondFactorMethod::totp).title, QStringLiteral("Authenticator app"));
    EXPECT_EQ(D::methodContent(SecondFactorMethod::passkey).subtitle,
              QStringLiteral("Use your fingerprint, face or security key"));
    EXPECT_EQ(D::methodContent(SecondFactorMethod::recoveryCode).symbol, QStringLiteral("lifepreserver"));
    EXPECT_EQ(D::methodContent(SecondFactorMethod::emailOtp).title, QStringLiteral("Email code"));
    EXPECT_EQ(D::methodHeader(SecondFactorMethod::passkey).title, QStringLiteral("Use your passkey"));
    EXPECT_EQ(D::methodHeader(SecondFactorMethod::passkey).subtitle,
              QStringLiteral("Confirm with your security key."));
    EXPECT_EQ(D::methodHeader(SecondFactorMethod::recoveryCode).title, QStringLiteral("Use a recovery code"));
    EXPECT_EQ(D::methodHeader(SecondFactorMethod::totp).title,
              QStringLiteral("Enter your authenticator code"));
}

// How the Apple callback's query is read.
TEST(AppleSignInCallback, AcceptsOnlyTheStartedStateWithoutAnError) {
    // The state this sign-in was started with. A callback has to bring the same value back to be
    // accepted.
    const QString state = QStringLiteral("s-1");
    // Appends the query to a fixed callback address, so the cases below differ in nothing but
    // their query. An empty string gives an address without any query.
    const auto read = [&](const char* query) {
        return AppleSignIn::readCallback(
            QUrl(QStringLiteral("corvanevpn://auth/callback/apple") + QString::fromLatin1(query)), state);
    };
    // An accepted callback returns the state with the names it carried. A missing name comes back
    // as nullopt, not as an empty string, so callers can tell that none was given.
    EXPECT_EQ(read("?state=s-1&given_name=Ada&family_name=Lovelace"),
              (AppleSignIn::Result{state, QStringLiteral("Ada"), QStringLiteral("Lovelace")}));
    EXPECT_EQ(read("?state=s-1&given_name=Ada"),
              (AppleSignIn::Result{state, QStringLiteral("Ada"), std::nullopt}));
    EXPECT_EQ(read("?state=s-1"), (AppleSignIn::Result{state, std::nullopt, std::nullopt}));
    // Cancelling at the provider ends as TaskCancelled, a different type from a failed sign-in.
    // The next case has no state and is still a cancellation, so the error has to be looked at
    // before the state is compared.
    EXPECT_THROW(read("?error=user_cancelled_authorize&state=s-1"), TaskCancelled);
    // The first "error" counts.
    EXPECT_THROW(read("?error=user_cancelled_authorize&error=denied"), TaskCancelled);
    // Four refusals share one result: an error other than the cancellation, a foreign state, a
    // missing state and no query at all.
    for (const char* refused : {"?error=access_denied&state=s-1", "?state=other", "?given_name=Ada", ""}) {
        try {
            read(refused);
            // A call that returns normally never reaches the catch block, so without this line an
            // accepted callback would pass unnoticed.
            ADD_FAILURE() << refused << " was accepted";
        } catch (const SocialSignInFailure& failure) {
            EXPECT_EQ(failure, SocialSignInFailure::apple()) << refused;
        }
    }
}

} // namespace
} // namespace corvane
