#pragma once

#include "Views/SignIn/SignInStepParts.h"

#include <functional>

class QLabel;

namespace corvane {

class LabeledField;
class SignInErrorLine;
class SignInFlow;

// The first step: Apple and Google where web sign-in is offered (with Cancel while the browser
// sign-in runs), the e-mail field, Continue and the terms line.
class SignInEmailStep : public SignInStepView {
    Q_OBJECT
public:
    struct Providers {
        bool apple = false;
        bool google = false;
        std::function<void()> signInWithApple;
        std::function<void()> signInWithGoogle;
        std::function<void()> cancel;
    };

    SignInEmailStep(SignInFlow& flow, Providers providers, QWidget* parent = nullptr);
    void refresh() override;

private:
    SignInFlow& m_flow;
    CorvaneVPNButton* m_apple = nullptr;
    CorvaneVPNButton* m_google = nullptr;
    CorvaneVPNButton* m_cancel = nullptr;
    LabeledField* m_email;
    SignInErrorLine* m_error;
    CorvaneVPNButton* m_continue;
};

} // namespace corvane
