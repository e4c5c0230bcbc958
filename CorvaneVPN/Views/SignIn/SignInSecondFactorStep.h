#pragma once

#include "Views/SignIn/SignInStepParts.h"

#include "Models/SignIn/SecondFactor.h"

#include <QHash>
#include <QList>

class QLineEdit;
class QVBoxLayout;

namespace corvane {

class CodeField;
class MethodCard;
class SignInErrorLine;
class SignInScreen;
struct SignInSecondFactorShown;

// The second-factor step: the list of offered methods, or the chosen method's screen (passkey,
// recovery code or authenticator code), with the links back underneath. Each part is made once and
// shown while the flow is on it.
class SignInSecondFactorStep : public QWidget {
    Q_OBJECT
public:
    explicit SignInSecondFactorStep(SignInScreen& screen, QWidget* parent = nullptr);

private:
    QWidget* chooser(SignInScreen& screen);
    QWidget* passkeyBody(SignInScreen& screen);
    QWidget* recoveryBody(SignInScreen& screen);
    QWidget* authenticatorBody(SignInScreen& screen);
    QWidget* bottomLinks(SignInScreen& screen);
    void apply(const SignInSecondFactorShown& shown);
    void showMethods(const QList<SecondFactorMethod>& methods);

    SignInStepHeader* m_header;
    QWidget* m_chooser;
    QVBoxLayout* m_cardStack;
    QHash<SecondFactorMethod, MethodCard*> m_cards;
    QList<SecondFactorMethod> m_methodsShown;
    QWidget* m_passkeyBody;
    QWidget* m_recoveryBody;
    QWidget* m_authenticatorBody;
    SignInErrorLine* m_passkeyError;
    SignInErrorLine* m_recoveryError;
    SignInErrorLine* m_codeError;
    CorvaneVPNButton* m_passkey;
    QLineEdit* m_recovery;
    CorvaneVPNButton* m_recoveryContinue;
    CodeField* m_code;
    Text* m_checking;
    QWidget* m_otherMethod;
};

} // namespace corvane
