#pragma once

#include "Screens/SignIn/SignInScreen.h"
#include "SignIn/SignInFlow.h"

#include <QHash>
#include <QWidget>

namespace corvane {

class AppModel;
class AppleSignIn;
class GoogleSignIn;
class NoticeCard;
class Text;

// The whole main window while the application is signed out: the brand panel beside the step
// panel, which shows the sign-in flow's current step. Every effect goes through the flow; the flow
// ends by starting the model's session, and the root view then replaces this screen. Every step is
// made once and shown while the flow is on it.
class SignInView : public QWidget {
    Q_OBJECT
public:
    // The passkey prompt asked for by the second-factor step; the default is a security key with its
    // PIN and touch prompts over this window.
    SignInView(AppModel& model, QWidget* parent = nullptr);
    SignInView(AppModel& model, SignInFlow::PasskeyAssertionFunction passkeyAssertion,
               QWidget* parent = nullptr);

    SignInScreen& screen() const { return *m_screen; }
    SignInFlow& flow() const { return m_screen->flow(); }

    // Whether the Apple and Google buttons are offered; tests and pictures may say.
    using Providers = SignInScreen::Providers;
    void setProviders(Providers providers) { m_screen->setProviders(providers); }

    static constexpr int kBrandWidth = 400;
    static constexpr int kBrandPadding = 48;
    static constexpr int kStepMaxWidth = 420;
    static constexpr int kStepPadding = 40;

    // Stops a running Apple or Google sign-in: the wait ends and nothing it brings back is taken.
    void cancelProviderSignIn() { m_screen->cancelProviderSignIn(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Coming back to this window tells a waiting browser sign-in that the person may have given up.
    void changeEvent(QEvent* event) override;

private:
    void showStep(SignInFlowStep step);
    void showNotice(const std::optional<SignInNotice>& notice);

    AppModel& m_model;
    SignInScreen* m_screen;
    QWidget* m_notice;
    NoticeCard* m_noticeCard;
    QHash<SignInFlowStep, QWidget*> m_steps;
};

} // namespace corvane
