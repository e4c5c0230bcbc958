#pragma once

#include "Views/SignIn/SignInStepParts.h"

class QLabel;

namespace corvane {

class LabeledField;
class SignInErrorLine;
class SignInScreen;
struct SignInEmailShown;

// The first step: Apple and Google where web sign-in is offered (with Cancel while the browser
// sign-in runs), the e-mail field, Continue and the terms line.
class SignInEmailStep : public QWidget {
    Q_OBJECT
public:
    explicit SignInEmailStep(SignInScreen& screen, QWidget* parent = nullptr);

private:
    void apply(const SignInEmailShown& shown);

    CorvaneVPNButton* m_apple;
    CorvaneVPNButton* m_google;
    CorvaneVPNButton* m_cancel;
    QWidget* m_divider;
    LabeledField* m_email;
    SignInErrorLine* m_error;
    CorvaneVPNButton* m_continue;
};

} // namespace corvane
