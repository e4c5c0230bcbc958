/*
 * Covers the values passed around while signing in and managing second factors: method and channel
 * names, card texts, secret grouping, the sign-in step and passkey data. Raw texts are matched
 * exactly, and lists compare by order. SignInStep holds one of two cases, and its accessors return
 * a pointer for the case it holds and null for the other. Where a hash is checked, it has to
 * separate the same values that equality does.
 */
#include "Models/SignIn/CodeSent.h"
#include "Models/SignIn/Passkey.h"
#include "Models/SignIn/SignInStep.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace corvane;
using Method = SecondFactorMethod;

TEST(SecondFactorMethod, RawValuesAndOrder) {
    // allCases fixes the order of the methods, so a newly inserted or moved case shows up here.
    EXPECT_EQ(allCases<Method>(),
              (QList{Method::totp, Method::passkey, Method::recoveryCode, Method::emailOtp}));
    EXPECT_EQ(fromRawValue<Method>(u"recovery_code"), Method::recoveryCode);
    EXPECT_EQ(fromRawValue<Method>(u"email_otp"), Method::emailOtp);
    // The raw value is the snake_case text, not the name of the case. Nothing is trimmed or
    // case-folded, so one stray space gives no value.
    for (const char16_t* text :
         {u"recoveryCode", u"RECOVERY_CODE", u" recovery_code", u"recovery_code ", u""})
        EXPECT_EQ(fromRawValue<Method>(text), std::nullopt) << QString::fromUtf16(text).toStdString();

    EXPECT_EQ(allCases<PhoneChannel>(), (QList{PhoneChannel::sms, PhoneChannel::whatsapp}));
    EXPECT_EQ(fromRawValue<PhoneChannel>(u"whatsapp"), PhoneChannel::whatsapp);
    EXPECT_EQ(fromRawValue<PhoneChannel>(u"WhatsApp"), std::nullopt);
    EXPECT_EQ(title(PhoneChannel::sms), QStringLiteral("SMS"));
    EXPECT_EQ(title(PhoneChannel::whatsapp), QStringLiteral("WhatsApp"));

    EXPECT_EQ(fromRawValue<MfaFactor::Kind>(u"passkey"), MfaFactor::Kind::passkey);
    // A recovery code is a sign-in method but not a kind of factor, so the same text is valid for
    // Method and unknown to MfaFactor::Kind.
    EXPECT_EQ(fromRawValue<MfaFactor::Kind>(u"recovery_code"), std::nullopt);
}

TEST(SecondFactorMethod, CardTexts) {
    struct Case {
        Method method;
        const char* title;
        const char* help;
        const char* symbol;
    };
    const Case cases[] = {
        {Method::totp, "Authenticator app", "Enter the 6-digit code from your app", "key"},
        {Method::passkey, "Passkey", "Use your fingerprint, face or security key", "touchid"},
        {Method::recoveryCode, "Recovery code", "Use one of the codes you saved", "lifepreserver"},
        {Method::emailOtp, "Email code", "Get a code by email", "envelope"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(title(c.method), QString::fromLatin1(c.title));
        EXPECT_EQ(helpText(c.method), QString::fromLatin1(c.help));
        EXPECT_EQ(symbolName(c.method), QString::fromLatin1(c.symbol));
    }
}

TEST(TotpEnrolment, GroupedSecret) {
    // A space goes between groups of four characters, with none at the end: ten letters give 4, 4
    // and 2, while exactly four or eight get no trailing space. In the emoji row A, B, the emoji
    // and C fill the first group although they take five UTF-16 units; counting units would break
    // the group before C.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"ABCDEFGHIJ", u"ABCD EFGH IJ"},
        {u"ABCD", u"ABCD"},
        {u"ABCDEFGH", u"ABCD EFGH"},
        {u"ABCDE", u"ABCD E"},
        {u"A", u"A"},
        {u"", u""},
        {u"AB\U0001F600CDE", u"AB\U0001F600C DE"}, // a character outside the BMP counts once
    };
    for (const auto& [secret, grouped] : cases) {
        const TotpEnrolment enrolment{QStringLiteral("e_1"), QString::fromUtf16(secret), QString()};
        EXPECT_EQ(enrolment.groupedSecret(), QString::fromUtf16(grouped))
            << QString::fromUtf16(secret).toStdString();
    }
}

TEST(SignInStep, EqualityByCaseAndPayload) {
    const User ada{QStringLiteral("u_1"), QStringLiteral("ada@example.com"), QStringLiteral("Ada"), false,
                   QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc())};
    const SignInStep returning = SignInStep::signedIn(ada, false);
    EXPECT_EQ(returning, SignInStep::signedIn(ada, false));
    EXPECT_NE(returning, SignInStep::signedIn(ada, true));
    // An ASSERT and not an EXPECT, because the pointer is dereferenced below and a null one must
    // end the test first.
    ASSERT_NE(returning.asSignedIn(), nullptr);
    EXPECT_EQ(returning.asSecondFactor(), nullptr);
    EXPECT_EQ(returning.asSignedIn()->user, ada);

    const SignInStep totpFirst =
        SignInStep::secondFactor(QStringLiteral("ch_1"), {Method::totp, Method::passkey});
    const SignInStep passkeyFirst =
        SignInStep::secondFactor(QStringLiteral("ch_1"), {Method::passkey, Method::totp});
    // The order of the offered methods is part of the value, so two challenges with the same token
    // and the same methods in another order differ.
    EXPECT_NE(totpFirst, passkeyFirst);
    EXPECT_NE(qHash(totpFirst), qHash(passkeyFirst));
    EXPECT_EQ(qHash(totpFirst), qHash(SignInStep(totpFirst)));
    EXPECT_NE(returning, totpFirst);

    // The same token in the other case is still another value.
    const SignInStep emptyChallenge = SignInStep::secondFactor(QString(), {});
    EXPECT_NE(emptyChallenge, SignInStep::signedIn(User{}, false));
}

TEST(Passkey, AnAbsentUserHandleIsNotAnEmptyOne) {
    const PasskeyAssertion none{"cred", "{}", "auth", "sig", std::nullopt};
    PasskeyAssertion empty = none;
    // The optional now holds an empty array, which differs from holding nothing, in equality as
    // well as in the hash.
    empty.userHandle = QByteArray();
    EXPECT_NE(none, empty);
    EXPECT_NE(qHash(none), qHash(empty));

    const PasskeyRequest request{QStringLiteral("corvanevpn.example"), "challenge", {"a", "b"}};
    // The credentials are compared as a list, so the same two ids in reverse order make another
    // request.
    EXPECT_NE(request, (PasskeyRequest{QStringLiteral("corvanevpn.example"), "challenge", {"b", "a"}}));
}

TEST(MfaOverview, ValuesAndConstant) {
    // Checked while compiling, so a changed set size stops the build instead of failing a run.
    static_assert(MfaOverview::recoveryCodeSetSize == 10);
    const MfaOverview off{false, {}, 0};
    // A default-constructed overview means the second factor is off, with no factors and no
    // recovery codes.
    EXPECT_EQ(off, MfaOverview());
    const MfaFactor key{QStringLiteral("f_1"), MfaFactor::Kind::passkey, QStringLiteral("YubiKey"),
                        QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc())};
    const MfaOverview on{true, {key}, 10};
    EXPECT_NE(off, on);
    EXPECT_NE(qHash(off), qHash(on));

    const CodeSent sent{QStringLiteral("a@example.com"), std::chrono::seconds(600), std::chrono::seconds(30)};
    CodeSent sooner = sent;
    // Only the wait before resending changes, while address and lifetime stay equal.
    sooner.resendAfter = std::chrono::seconds(10);
    EXPECT_NE(sent, sooner);
    EXPECT_NE(qHash(sent), qHash(sooner));
}
