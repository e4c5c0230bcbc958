#pragma once

#include "Models/SignIn/SecondFactor.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

// Where the two-factor setup stands: the choice of factor, an authenticator enrolment shown for
// scanning or confirmed with its first code, the passkey's name, or the recovery codes issued.
struct TwoFactorSetupStep {
    enum class Kind { choose, scan, code, passkeyName, recovery };

    Kind kind = Kind::choose;
    std::optional<TotpEnrolment> enrolment; // scan, code
    QStringList codes;                      // recovery

    static TwoFactorSetupStep choose() { return {}; }
    static TwoFactorSetupStep scan(TotpEnrolment e) { return {Kind::scan, std::move(e), {}}; }
    static TwoFactorSetupStep code(TotpEnrolment e) { return {Kind::code, std::move(e), {}}; }
    static TwoFactorSetupStep passkeyName() { return {Kind::passkeyName, std::nullopt, {}}; }
    static TwoFactorSetupStep recovery(QStringList c) { return {Kind::recovery, std::nullopt, std::move(c)}; }

    friend bool operator==(const TwoFactorSetupStep&, const TwoFactorSetupStep&) = default;
};

struct TwoFactorSetupHeader {
    QString title;
    QString text;
    friend bool operator==(const TwoFactorSetupHeader&, const TwoFactorSetupHeader&) = default;
};

TwoFactorSetupHeader twoFactorSetupHeader(TwoFactorSetupStep::Kind step);

// The footer's buttons take clicks unless a request runs on a step that sends one.
bool twoFactorFooterEnabled(TwoFactorSetupStep::Kind step, bool busy);
// The sheet may be closed from outside (scrim) except while an enrolment that issues recovery codes
// runs and while the codes show, so that codes the service issued are never lost unseen.
bool twoFactorSetupDismissible(TwoFactorSetupStep::Kind step, bool busy);

QString turnOnLabel(bool busy);
bool canTurnOn(const QString& code, bool busy);
QString createPasskeyLabel(bool busy);
bool canCreatePasskey(const QString& name, bool busy);

// What follows a confirmation or a passkey creation: stay (it failed or was refused), close (no
// new codes) or show the codes.
enum class EnrolmentOutcome { stay, close, showCodes };
EnrolmentOutcome enrolmentOutcome(const std::optional<QStringList>& codes);

// The name a new passkey starts with: the computer's name, or "Computer" when it has none.
QString defaultPasskeyName(const QString& hostName);

} // namespace corvane
