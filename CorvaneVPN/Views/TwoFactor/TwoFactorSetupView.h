#pragma once

#include "Views/StepUp/FactorSheetFrame.h"

#include "Screens/TwoFactor/TwoFactorSetupScreen.h"

#include <QHash>

class QLineEdit;
class QVBoxLayout;

namespace corvane {

class AppModel;
class CodeField;
class CorvaneVPNButton;
class KeyBox;
class QRCode;
class TwoFactorSetupFlow;

// The sheet that adds a second factor: the choice between an authenticator app and a passkey, the
// QR code and key of an authenticator enrolment, its first code, the passkey's name, and the
// recovery codes the service issued, shown once. Its screen owns the flow and keeps the step; each
// step is made once and shown while the setup is on it (the codes' box when the codes arrive).
class TwoFactorSetupView : public FactorSheetFrame {
    Q_OBJECT
public:
    TwoFactorSetupView(AppModel& model, TwoFactorSetupStep step, QWidget* parent = nullptr);
    // Takes the flow.
    TwoFactorSetupView(TwoFactorSetupFlow* flow, TwoFactorSetupStep step, QWidget* parent = nullptr);

    TwoFactorSetupScreen& screen() const { return *m_screen; }
    TwoFactorSetupFlow& flow() const { return m_screen->flow(); }
    const TwoFactorSetupStep& step() const { return m_screen->step(); }
    const std::optional<QString>& copied() const { return m_copied; }
    QString passkeyName() const;

    void go(TwoFactorSetupStep step) { m_screen->go(std::move(step)); }
    void startAuthenticator() { m_screen->startAuthenticator(); }
    void confirm() { m_screen->confirm(); }
    void createPasskey();
    void copyConcealed(const QString& text);

    static constexpr QSize kSize{480, 560};
    static constexpr int kOptionSpacing = 8;
    static constexpr int kButtonHeight = 40;

private:
    void buildSteps();
    void buildFooter();
    void apply(const TwoFactorSetupShown& shown);
    void showCreatePasskey();
    CorvaneVPNButton* footerButton(const char* name, const QString& text, int variant, QWidget* footer);

    TwoFactorSetupScreen* m_screen;
    std::optional<QString> m_copied;
    QHash<TwoFactorSetupStep::Kind, QWidget*> m_steps;
    QRCode* m_qrCode;
    KeyBox* m_key;
    CodeField* m_code;
    QLineEdit* m_passkeyName;
    QVBoxLayout* m_recoveryHolder;
    QWidget* m_recoveryCodes = nullptr;
    QStringList m_codesShown;
    CorvaneVPNButton* m_back;
    CorvaneVPNButton* m_copyAll;
    CorvaneVPNButton* m_cancel;
    CorvaneVPNButton* m_next;
    CorvaneVPNButton* m_turnOn;
    CorvaneVPNButton* m_create;
    CorvaneVPNButton* m_saved;
};

} // namespace corvane
