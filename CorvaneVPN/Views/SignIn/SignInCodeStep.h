#pragma once

#include "Views/SignIn/SignInStepParts.h"

class QTimer;

namespace corvane {

class CodeField;
class PlainButton;
class SignInErrorLine;
class SignInFlow;
class SignInStepHeader;

// The code step: back to the e-mail, the six boxes, and the line that offers a new code once the
// service's resend delay has passed (redrawn each second while shown). The subtitle's colours are
// written into its text, so it is redrawn when the appearance changes.
class SignInCodeStep : public SignInStepView {
    Q_OBJECT
public:
    explicit SignInCodeStep(SignInFlow& flow, QWidget* parent = nullptr);
    void refresh() override;

    CodeField* codeField() const { return m_code; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    SignInFlow& m_flow;
    SignInStepHeader* m_header;
    CodeField* m_code;
    SignInErrorLine* m_error;
    Text* m_checking;
    Text* m_countdown;
    PlainButton* m_resend;
    QTimer* m_tick;
};

} // namespace corvane
