#pragma once

#include "Views/SignIn/SignInStepParts.h"

namespace corvane {

class LabeledField;
class SignInErrorLine;
class SignInScreen;
struct SignInDoneShown;
struct SignInNameShown;

// The name of a new account: first and last name side by side, then Continue.
class SignInNameStep : public QWidget {
    Q_OBJECT
public:
    explicit SignInNameStep(SignInScreen& screen, QWidget* parent = nullptr);

private:
    void apply(const SignInNameShown& shown);

    LabeledField* m_first;
    LabeledField* m_last;
    SignInErrorLine* m_error;
    CorvaneVPNButton* m_continue;
};

// The last step while the session starts: where this computer stands among the account's devices.
class SignInDoneStep : public QWidget {
    Q_OBJECT
public:
    explicit SignInDoneStep(SignInScreen& screen, QWidget* parent = nullptr);

private:
    void apply(const SignInDoneShown& shown);

    SignInStepHeader* m_header;
    SignInErrorLine* m_error;
};

} // namespace corvane
