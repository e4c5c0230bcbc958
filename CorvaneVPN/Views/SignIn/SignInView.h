#pragma once

#include "SignIn/SignInFlow.h"

#include "Problems/FailureReason.h"

#include "Kit/Support/BuiltFrom.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace corvane {

class AppModel;
class AppleSignIn;
class GoogleSignIn;
class PageReads;
class SignInStepView;
class WebAuthenticator;

// The whole main window while the application is signed out: the brand panel beside the step
// panel, which shows the sign-in flow's current step. Every effect goes through the flow; the flow
// ends by starting the model's session, and the root view then replaces this screen.
class SignInView : public QWidget {
    Q_OBJECT
public:
    // The passkey prompt asked for by the second-factor step; the default is a security key with its
    // PIN and touch prompts over this window.
    SignInView(AppModel& model, QWidget* parent = nullptr);
    SignInView(AppModel& model, SignInFlow::PasskeyAssertionFunction passkeyAssertion,
               QWidget* parent = nullptr);

    SignInFlow& flow() const { return *m_flow; }
    SignInStepView* currentStep() const { return m_step; }

    // Whether the Apple and Google buttons are offered; tests and pictures may say.
    struct Providers {
        bool apple = false;
        bool google = false;
    };
    static Providers availableProviders();
    void setProviders(Providers providers);
    // The browsers behind the two buttons, made on first use.
    AppleSignIn& apple();
    GoogleSignIn& google();

    static constexpr int kBrandWidth = 400;
    static constexpr int kBrandPadding = 48;
    static constexpr int kStepMaxWidth = 420;
    static constexpr int kStepPadding = 40;

    // Stops a running Apple or Google sign-in: the wait ends and nothing it brings back is taken.
    void cancelProviderSignIn();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Coming back to this window tells a waiting browser sign-in that the person may have given up.
    void changeEvent(QEvent* event) override;

private:
    // What the step on screen was made for: another step, method or list of methods makes a new one.
    struct StepShown {
        SignInFlow::Step step;
        std::optional<SecondFactorMethod> method;
        QList<SecondFactorMethod> methods;
        bool operator==(const StepShown&) const = default;
    };

    void refresh();
    void showNotice(const std::optional<FailureReason>& reason);
    void rebuildStep();
    void signInWithApple();
    void signInWithGoogle();
    QList<WebAuthenticator*> browsers() const;

    AppModel& m_model;
    SignInFlow* m_flow;
    Providers m_providers;
    QPointer<AppleSignIn> m_apple;
    QPointer<GoogleSignIn> m_google;
    QWidget* m_notice;
    QWidget* m_stepHolder;
    QVBoxLayout* m_stepStack;
    SignInStepView* m_step = nullptr;
    BuiltFrom<StepShown> m_stepFrom;
    BuiltFrom<std::optional<FailureReason>> m_noticeFrom;
    PageReads* m_reads;
};

} // namespace corvane
