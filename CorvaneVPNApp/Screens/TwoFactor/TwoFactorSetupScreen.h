#pragma once

#include "Screens/ScreenModel.h"
#include "Screens/TwoFactor/TwoFactorSetupDecisions.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class TwoFactorSetupFlow;

// What the two-factor setup sheet shows on its step: the header, the code as the flow holds it,
// the error of this step, the buttons' words and states and whether the sheet may be closed.
struct TwoFactorSetupShown {
    TwoFactorSetupStep step;
    TwoFactorSetupHeader header;
    bool busy = false;
    QString code;
    std::optional<QString> error;
    QString turnOnLabel;
    bool canTurnOn = false;
    QString createPasskeyLabel;
    bool footerEnabled = true;
    bool dismissible = true;
    // What was copied last (the key or the codes).
    std::optional<QString> copied;
    bool operator==(const TwoFactorSetupShown&) const = default;
};

// The screen of the sheet that adds a second factor, over the flow it owns: the step it stands on,
// the enrolments (authenticator app or passkey) as its work, and the recovery codes the service
// issued. Updated inside each change: a click shows its effect under it.
class TwoFactorSetupScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(TwoFactorSetupShown shown READ shown NOTIFY shownChanged)
public:
    // Takes the flow.
    TwoFactorSetupScreen(TwoFactorSetupFlow* flow, TwoFactorSetupStep step, QObject* parent = nullptr);

    TwoFactorSetupFlow& flow() const { return *m_flow; }
    const TwoFactorSetupStep& step() const { return m_step; }
    TwoFactorSetupShown shown() const { return m_shown; }

    // The only way the step changes: a new step starts with an empty code, no error, nothing copied.
    void go(TwoFactorSetupStep step);
    void setCode(const QString& code);
    void startAuthenticator();
    // Confirms the enrolment shown with the code typed.
    void confirm();
    void createPasskey(const QString& name);
    void copied(const QString& text);

Q_SIGNALS:
    void shownChanged();
    // The enrolment issued no new codes: the sheet is done.
    void finished();

private:
    void update() override;
    void finishEnrolment(const std::optional<QStringList>& codes);
    QCoro::Task<> runStartAuthenticator();
    QCoro::Task<> runConfirm(TotpEnrolment enrolment);
    QCoro::Task<> runCreatePasskey(QString name);

    TwoFactorSetupFlow* m_flow;
    TwoFactorSetupStep m_step;
    std::optional<QString> m_copied;
    // The flow's error belongs to the step it was set on; a new step hides it.
    bool m_errorHidden = false;

    Q_OBJECT_BINDABLE_PROPERTY(TwoFactorSetupScreen, TwoFactorSetupShown, m_shown,
                               &TwoFactorSetupScreen::shownChanged)
};

} // namespace corvane
