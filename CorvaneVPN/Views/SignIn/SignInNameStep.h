#pragma once

#include "Views/SignIn/SignInStepParts.h"

namespace corvane {

class AppModel;
class LabeledField;
class SignInErrorLine;
class SignInFlow;

// The name of a new account: first and last name side by side, then Continue.
class SignInNameStep : public SignInStepView {
    Q_OBJECT
public:
    explicit SignInNameStep(SignInFlow& flow, QWidget* parent = nullptr);
    void refresh() override;

private:
    SignInFlow& m_flow;
    LabeledField* m_first;
    LabeledField* m_last;
    SignInErrorLine* m_error;
    CorvaneVPNButton* m_continue;
};

// The last step while the session starts: where this computer stands among the account's devices.
class SignInDoneStep : public SignInStepView {
    Q_OBJECT
public:
    SignInDoneStep(SignInFlow& flow, const AppModel& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SignInFlow& m_flow;
    const AppModel& m_model;
    SignInStepHeader* m_header;
    SignInErrorLine* m_error;
};

} // namespace corvane
