/*
 * Supplies the title, help text and symbol of each second-factor method, and spaces out an
 * enrolment's secret for reading. The three lookups are independent switches, so a new method
 * needs a case in each.
 */
#include "Models/SignIn/SecondFactor.h"

#include "Locale/TextCase.h"

namespace corvane {

QString title(SecondFactorMethod method) {
    // There is no default case, so compilers that warn about unhandled enumerators can point out a
    // missing method.
    switch (method) {
    case SecondFactorMethod::totp:
        return QStringLiteral("Authenticator app");
    case SecondFactorMethod::passkey:
        return QStringLiteral("Passkey");
    case SecondFactorMethod::recoveryCode:
        return QStringLiteral("Recovery code");
    case SecondFactorMethod::emailOtp:
        return QStringLiteral("Email code");
    }
    return {};
}

QString helpText(SecondFactorMethod method) {
    switch (method) {
    case SecondFactorMethod::totp:
        return QStringLiteral("Enter the 6-digit code from your app");
    case SecondFactorMethod::passkey:
        return QStringLiteral("Use your fingerprint, face or security key");
    case SecondFactorMethod::recoveryCode:
        return QStringLiteral("Use one of the codes you saved");
    case SecondFactorMethod::emailOtp:
        return QStringLiteral("Get a code by email");
    }
    return {};
}

QString symbolName(SecondFactorMethod method) {
    switch (method) {
    case SecondFactorMethod::totp:
        return QStringLiteral("key");
    case SecondFactorMethod::passkey:
        return QStringLiteral("touchid");
    case SecondFactorMethod::recoveryCode:
        return QStringLiteral("lifepreserver");
    case SecondFactorMethod::emailOtp:
        return QStringLiteral("envelope");
    }
    return {};
}

QString TotpEnrolment::groupedSecret() const {
    QString out;
    // The views refer to text held elsewhere, so they must not outlive it; the loop copies them
    // into out.
    const QList<QStringView> characters = locale::userCharacters(secret);
    for (qsizetype i = 0; i < characters.size(); ++i) {
        // The space goes before characters 4, 8 and so on: ten letters split as 4, 4 and 2.
        // Testing i > 0 avoids a leading space, and a full last run gets no trailing one.
        if (i > 0 && i % 4 == 0)
            out += QLatin1Char(' ');
        out += characters[i];
    }
    return out;
}

} // namespace corvane
