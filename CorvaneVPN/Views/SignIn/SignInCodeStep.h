#pragma once

#include "Views/SignIn/SignInStepParts.h"

namespace corvane {

class CodeField;
class PlainButton;
class SignInErrorLine;
class SignInScreen;
class SignInStepHeader;
struct SignInCodeShown;

// The code step: back to the e-mail, the six boxes, and the line that offers a new code once the
// service's resend delay has passed. The subtitle's colours are written into its text, so it is
// written again when the appearance changes.
class SignInCodeStep : public QWidget {
    Q_OBJECT
public:
    explicit SignInCodeStep(SignInScreen& screen, QWidget* parent = nullptr);

    CodeField* codeField() const { return m_code; }

private:
    void apply(const SignInCodeShown& shown);

    SignInStepHeader* m_header;
    CodeField* m_code;
    SignInErrorLine* m_error;
    Text* m_checking;
    Text* m_countdown;
    PlainButton* m_resend;
};

} // namespace corvane
