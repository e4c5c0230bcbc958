#pragma once

#include "Views/StepUp/FactorSheetFrame.h"
#include "Views/TwoFactor/TwoFactorSetupSteps.h"

#include <QCoroTask>

namespace corvane {

class AppModel;
class PageReads;
class TwoFactorSetupFlow;

// The sheet that adds a second factor: the choice between an authenticator app and a passkey, the
// QR code and key of an authenticator enrolment, its first code, the passkey's name, and the
// recovery codes the service issued, shown once. The flow does the requests; the sheet keeps the
// step, the passkey's name and what it last copied.
class TwoFactorSetupView : public FactorSheetFrame {
    Q_OBJECT
public:
    TwoFactorSetupView(AppModel& model, TwoFactorSetupStep step, QWidget* parent = nullptr);
    // Takes the flow.
    TwoFactorSetupView(TwoFactorSetupFlow* flow, TwoFactorSetupStep step, QWidget* parent = nullptr);

    TwoFactorSetupFlow& flow() const { return *m_flow; }
    const TwoFactorSetupStep& step() const { return m_step; }
    const std::optional<QString>& copied() const { return m_copied; }
    QString passkeyName();

    // The only way the step changes: a new step starts with an empty code, no error, nothing copied.
    void go(TwoFactorSetupStep step);
    void startAuthenticator();
    void confirm(TotpEnrolment enrolment);
    void createPasskey();
    void copyConcealed(const QString& text);

    static constexpr QSize kSize{480, 560};
    static constexpr int kOptionSpacing = 8;
    static constexpr int kButtonHeight = 40;

private:
    void buildStep();
    void buildFooter();
    void refresh();
    void finishEnrolment(const std::optional<QStringList>& codes);
    QCoro::Task<> runStartAuthenticator();
    QCoro::Task<> runConfirm(TotpEnrolment enrolment);
    QCoro::Task<> runCreatePasskey(QString name);

    TwoFactorSetupFlow* m_flow;
    TwoFactorSetupStep m_step;
    std::optional<QString> m_passkeyName;
    std::optional<QString> m_copied;
    // The flow's error belongs to the step it was set on; a new step hides it.
    bool m_errorHidden = false;
    PageReads* m_reads;
};

} // namespace corvane
