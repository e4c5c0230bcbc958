#pragma once

#include "Views/SignIn/SignInStepParts.h"

class QLineEdit;

namespace corvane {

class CodeField;
class SignInErrorLine;
class SignInFlow;

// The second-factor step: the list of offered methods, or the chosen method's screen (passkey,
// recovery code or authenticator code), with the links back underneath. Rebuilt when the method
// changes.
class SignInSecondFactorStep : public SignInStepView {
    Q_OBJECT
public:
    explicit SignInSecondFactorStep(SignInFlow& flow, QWidget* parent = nullptr);
    void refresh() override;

private:
    QWidget* chooser();
    QWidget* passkeyBody();
    QWidget* recoveryBody();
    QWidget* authenticatorBody();
    QWidget* bottomLinks(bool methodChosen);

    SignInFlow& m_flow;
    SignInErrorLine* m_error = nullptr;
    CorvaneVPNButton* m_passkey = nullptr;
    QLineEdit* m_recovery = nullptr;
    CorvaneVPNButton* m_recoveryContinue = nullptr;
    CodeField* m_code = nullptr;
    Text* m_checking = nullptr;
};

} // namespace corvane
