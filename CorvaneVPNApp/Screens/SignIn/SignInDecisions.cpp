/*
 * Decides the labels, code text, countdown and links of the sign-in steps from plain values. The
 * functions hold no state and read no clock: the caller passes in the busy flag, the awaited
 * provider and the current moment, so equal input gives equal output under the same translation.
 * The code entry relies on two of them together, cleanedCode limiting the text to kCodeLength
 * characters and activeBox placing the caret by their number. The countdown text is built on
 * resendRemaining, which does the rounding.
 */
#include "Screens/SignIn/SignInDecisions.h"

#include <QCoreApplication>
#include <QUrl>

#include <cmath>
#include <limits>

namespace corvane::SignInDecisions {

namespace {
QString tr(const char* text) {
    return QCoreApplication::translate("SignInView", text);
}

// Digits of any script, and numerals such as a circled four or a Roman twelve.
bool isWholeNumber(char32_t ch) {
    // Both tests are needed. A circled four has a digit value but belongs to the category
    // Number_Other, while a Roman twelve has no digit value and is caught as Number_Letter.
    if (QChar::digitValue(ch) >= 0)
        return true;
    const QChar::Category category = QChar::category(ch);
    return category == QChar::Number_DecimalDigit || category == QChar::Number_Letter;
}

bool breaksMarkup(const QString& address) {
    return address.isEmpty() || address.contains(QLatin1Char('(')) || address.contains(QLatin1Char(')')) ||
           address.contains(QLatin1Char(' ')) || address.contains(QLatin1Char('"')) ||
           address.contains(QLatin1Char('<')) || address.contains(QLatin1Char('>'));
}
} // namespace

MethodContent methodContent(SecondFactorMethod method) {
    switch (method) {
    case SecondFactorMethod::passkey:
        return {QStringLiteral("touchid"), MethodTint::green, QStringLiteral("Passkey"),
                QStringLiteral("Use your fingerprint, face or security key")};
    case SecondFactorMethod::recoveryCode:
        return {QStringLiteral("lifepreserver"), MethodTint::amber, QStringLiteral("Recovery code"),
                QStringLiteral("Use one of the codes you saved")};
    case SecondFactorMethod::emailOtp:
        return {QStringLiteral("envelope.fill"), MethodTint::violet, QStringLiteral("Email code"),
                QStringLiteral("Get a code by email")};
    case SecondFactorMethod::totp:
        break;
    }
    return {QStringLiteral("key"), MethodTint::blue, QStringLiteral("Authenticator app"),
            QStringLiteral("Enter the 6-digit code from your app")};
}

Header methodHeader(SecondFactorMethod method) {
    switch (method) {
    case SecondFactorMethod::passkey:
        return {tr("Use your passkey"), tr("Confirm with your security key.")};
    case SecondFactorMethod::recoveryCode:
        return {tr("Use a recovery code"), tr("Enter one of the recovery codes you saved when you turned on "
                                              "two-factor. Each code works once.")};
    default:
        return {tr("Enter your authenticator code"),
                tr("Open your authenticator app and enter the 6-digit code for CorvaneVPN.")};
    }
}

// Drops everything else and keeps the first six numbers, so "12-34 5678" becomes "123456". Kept
// characters stay in their own script and aren't converted to ASCII digits.
QString cleanedCode(const QString& typed) {
    QString kept;
    int count = 0;
    // Walks over whole code points, because a digit outside the basic plane takes two QChars and
    // would otherwise be split and counted twice.
    for (const uint point : typed.toUcs4()) {
        if (count == kCodeLength)
            break;
        const char32_t ch = point;
        if (!isWholeNumber(ch))
            continue;
        kept += QString::fromUcs4(&ch, 1);
        ++count;
    }
    return kept;
}

std::optional<int> activeBox(int characters, bool focused) {
    if (!focused)
        return std::nullopt;
    // Boxes are numbered 0 to 5. Two characters put the caret in box 2, the next empty one; six
    // would give 6, so the full code stays in box 5.
    return std::min(characters, kCodeLength - 1);
}

// Busy also covers waiting for a provider, when no code is being sent, so the sending label needs
// both conditions.
QString continueLabel(bool busy, std::optional<SignInFlow::Provider> waitingFor) {
    return busy && !waitingFor ? tr("Sending code…") : tr("Continue");
}

QString providerLabel(SignInFlow::Provider provider, std::optional<SignInFlow::Provider> waitingFor) {
    // An empty optional is unequal to each provider, so without a wait both buttons keep their
    // normal labels.
    const bool waiting = waitingFor == provider;
    if (provider == SignInFlow::Provider::apple)
        return waiting ? tr("Waiting for Apple…") : tr("Continue with Apple");
    return waiting ? tr("Waiting for Google…") : tr("Continue with Google");
}

// With 29,400 ms left the division gives 29.4 and the result is 30. One millisecond still counts
// as 1, so 0 is reached only once the moment has come; later results are 0 or negative.
qint64 resendRemaining(const std::optional<QDateTime>& resendAt, const QDateTime& now) {
    if (!resendAt)
        return std::numeric_limits<qint32>::min();
    return qint64(std::ceil(double(now.msecsTo(*resendAt)) / 1000.0));
}

std::optional<QString> resendCountdown(const std::optional<QDateTime>& resendAt, const QDateTime& now) {
    const qint64 remaining = resendRemaining(resendAt, now);
    // Covers both a moment that has passed and the large negative value that stands for having
    // none.
    if (remaining < 1)
        return std::nullopt;
    return tr("resend in %1s").arg(remaining);
}

// One unusable address drops both links, so the sentence is either fully linked or plain.
QString termsText(const QUrl& terms, const QUrl& privacy) {
    const QString termsAddress = terms.toString(QUrl::FullyEncoded);
    const QString privacyAddress = privacy.toString(QUrl::FullyEncoded);
    if (!terms.isValid() || !privacy.isValid() || breaksMarkup(termsAddress) || breaksMarkup(privacyAddress))
        return tr("By continuing you agree to the terms of service and privacy policy.");
    // Both addresses go into a single arg call, which fills the markers in one pass. With chained
    // calls an encoded "%2F" in the first address would be read as the marker %2. Escaping turns
    // an ampersand in a query into an entity, as an HTML attribute needs.
    return tr("By continuing you agree to the <a href=\"%1\">terms of service</a> and "
              "<a href=\"%2\">privacy policy</a>.")
        .arg(termsAddress.toHtmlEscaped(), privacyAddress.toHtmlEscaped());
}

// With used 2 and limit 5 this is "device 2 of 5"; with limit 0 it is "device 2". A used count
// below 1 is tested first, so the limit doesn't matter until this computer has been counted.
QString doneSubtitle(qint64 used, qint64 limit) {
    // The device list is still loading: this computer is counted once it has come.
    if (used < 1)
        return tr("Counting your devices… Next, allow CorvaneVPN to add a VPN configuration.");
    if (limit < 1)
        return tr("This computer is device %1. Next, allow CorvaneVPN to add a VPN configuration.").arg(used);
    return tr("This computer is device %1 of %2. Next, allow CorvaneVPN to add a VPN configuration.")
        .arg(used)
        .arg(limit);
}

QString passkeyLabel(bool busy) {
    return busy ? tr("Waiting for your passkey…") : tr("Use passkey");
}

QString recoveryContinueLabel(bool busy) {
    return busy ? tr("Checking…") : tr("Continue");
}

QString nameContinueLabel(bool busy) {
    return busy ? tr("Saving…") : tr("Continue");
}

} // namespace corvane::SignInDecisions
