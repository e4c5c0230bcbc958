#pragma once

#include "Views/StepUp/FactorSheetFrame.h"

#include "Screens/StepUp/StepUpScreen.h"

#include "Models/SignIn/SecondFactor.h"

#include <QHash>

#include <functional>

class QLineEdit;
class QVBoxLayout;

namespace corvane {

class AppModel;
class CodeField;
class CorvaneVPNButton;
class MethodCard;
class PlainButton;
class StepUpFlow;

// The sheet in which a signed-in person confirms a sensitive change once more: the flow's method
// screen (or the choice of method), its error and a footer with "Choose another method" and
// "Cancel". Every request and rule is the flow's, which its screen owns; the sheet shows the
// screen and forwards clicks. Each method's screen is made once and shown while the flow is on
// it. When the flow confirms, the sheet asks to be closed and then runs `onConfirmed`, once. Over
// the application model it follows the account's methods as they load.
class StepUpView : public FactorSheetFrame {
    Q_OBJECT
public:
    // Takes the flow (made for this presentation only).
    StepUpView(StepUpFlow* flow, std::function<void()> onConfirmed, QWidget* parent = nullptr);
    // A fresh flow over the model, with the security-key prompt for passkeys.
    StepUpView(AppModel& model, std::function<void()> onConfirmed, QWidget* parent = nullptr);

    StepUpScreen& screen() const { return *m_screen; }
    StepUpFlow& flow() const { return m_screen->flow(); }

    static constexpr QSize kSize{480, 480};
    static constexpr int kCardSpacing = 8;
    static constexpr int kButtonHeight = 44;
    static constexpr int kFooterButtonHeight = 40;

protected:
    void showEvent(QShowEvent* event) override;

private:
    StepUpView(StepUpScreen* screen, std::function<void()> onConfirmed, QWidget* parent);
    QWidget* buildCards(QWidget* parent);
    QWidget* buildCode(QWidget* parent);
    QWidget* buildRecovery(QWidget* parent);
    QWidget* buildPasskey(QWidget* parent);
    QWidget* buildFooter();
    void apply(const StepUpShown& shown);
    void showMethods(const QList<SecondFactorMethod>& methods);
    void onConfirmed();

    StepUpScreen* m_screen;
    std::function<void()> m_onConfirmed;
    QWidget* m_cards;
    QVBoxLayout* m_cardStack;
    QHash<SecondFactorMethod, MethodCard*> m_cardsByMethod;
    QList<SecondFactorMethod> m_methodsShown;
    QWidget* m_codeBody;
    CodeField* m_code;
    PlainButton* m_resend;
    QWidget* m_recoveryBody;
    QLineEdit* m_recovery;
    CorvaneVPNButton* m_submit;
    QWidget* m_passkeyBody;
    CorvaneVPNButton* m_passkey;
    CorvaneVPNButton* m_otherMethod;
    bool m_reported = false;
};

} // namespace corvane
