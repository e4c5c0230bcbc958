/*
 * Decides the words, enabled states and next move of the two-factor setup sheet from the step, the
 * busy flag and what was typed. The functions hold no state; TwoFactorSetupScreen calls most of
 * them each time it rebuilds what it shows, and enrolmentOutcome once a request has ended.
 */
#include "Screens/TwoFactor/TwoFactorSetupDecisions.h"

#include "Locale/TextCase.h"

#include "Security/TypedText.h"

namespace corvane {

using Kind = TwoFactorSetupStep::Kind;

TwoFactorSetupHeader twoFactorSetupHeader(Kind step) {
    switch (step) {
    case Kind::choose:
        return {QStringLiteral("Set up two-factor sign-in"),
                QStringLiteral("Your email code proves you own the inbox. A second factor proves it's you.")};
    case Kind::scan:
        return {QStringLiteral("Add CorvaneVPN to your app"),
                QStringLiteral("Scan this QR code with your authenticator app, or enter the key.")};
    case Kind::code:
        return {QStringLiteral("Enter the code"),
                QStringLiteral("Type the 6-digit code your authenticator app shows for CorvaneVPN.")};
    case Kind::passkeyName:
        return {QStringLiteral("Name your passkey"),
                QStringLiteral("This name helps you recognise it later. Your security key asks for a touch "
                               "or its PIN next.")};
    // The last step leaves the switch for the return below, so the function ends in a return
    // whatever value comes in.
    case Kind::recovery:
        break;
    }
    return {QStringLiteral("Save your recovery codes"),
            QStringLiteral("If you lose your second factor, each code signs you in once. You won't see these "
                           "again.")};
}

bool twoFactorFooterEnabled(Kind step, bool busy) {
    // While busy, only scan, code and passkeyName lose their buttons.
    return !busy || step == Kind::choose || step == Kind::recovery;
}

bool twoFactorSetupDismissible(Kind step, bool busy) {
    // Tested before busy, because the codes must stay up even when nothing runs.
    if (step == Kind::recovery)
        return false;
    // A busy scan step may still be closed, and so may code and passkeyName while idle.
    return !(busy && (step == Kind::code || step == Kind::passkeyName));
}

QString turnOnLabel(bool busy) {
    return busy ? QStringLiteral("Checking…") : QStringLiteral("Turn On");
}

// Counted as the flow counts before it sends: in characters a person sees, not UTF-16 units.
bool canTurnOn(const QString& code, bool busy) {
    return !busy && locale::userCharacters(code).size() == 6;
}

QString createPasskeyLabel(bool busy) {
    return busy ? QStringLiteral("Waiting for your security key…") : QStringLiteral("Create Passkey");
}

bool canCreatePasskey(const QString& name, bool busy) {
    // A name made only of spaces and tabs counts as blank.
    return !busy && !trimmedSpacesAndTabs(name).isEmpty();
}

EnrolmentOutcome enrolmentOutcome(const std::optional<QStringList>& codes) {
    // No list means the request did not succeed, while an empty list means it succeeded without
    // new codes. The two must stay apart, and this test must come first because the next line
    // reads the list.
    if (!codes)
        return EnrolmentOutcome::stay;
    return codes->isEmpty() ? EnrolmentOutcome::close : EnrolmentOutcome::showCodes;
}

QString defaultPasskeyName(const QString& hostName) {
    // Trimmed first, so a host name of nothing but white space also falls back.
    const QString name = hostName.trimmed();
    return name.isEmpty() ? QStringLiteral("Computer") : name;
}

} // namespace corvane
