#pragma once

#include "Screens/ScreenModel.h"
#include "Screens/SignIn/SignInDecisions.h"
#include "SignIn/SignInFlow.h"

#include "Models/SignIn/SecondFactor.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QProperty>
#include <QString>

#include <memory>
#include <optional>

namespace corvane {

class AppModel;
class AppleSignIn;
class Clock;
class ClockTimer;
class GoogleSignIn;
class WebAuthenticator;

// Why the service signed the person out, above the steps.
struct SignInNotice {
    QString title;
    QString message;
    bool operator==(const SignInNotice&) const = default;
};

struct SignInEmailShown {
    bool apple = false;
    bool google = false;
    QString appleLabel;
    QString googleLabel;
    bool providersEnabled = true;
    // The browser can't say that its page was closed: the person can stop the wait.
    bool cancelShown = false;
    QString email;
    std::optional<QString> error;
    QString continueLabel;
    bool canContinue = false;
    bool operator==(const SignInEmailShown&) const = default;
};

struct SignInCodeShown {
    QString sentTo;
    QString code;
    std::optional<QString> error;
    bool checking = false;
    // "resend in 30s" while the wait runs; the "send a new code" link after.
    std::optional<QString> resendCountdown;
    bool canResend = false;
    bool operator==(const SignInCodeShown&) const = default;
};

struct SignInSecondFactorShown {
    // None: the list of methods.
    std::optional<SecondFactorMethod> method;
    QList<SecondFactorMethod> methods;
    SignInDecisions::Header header;
    QString code;
    std::optional<QString> error;
    bool checking = false;
    QString passkeyLabel;
    bool passkeyEnabled = true;
    QString recoveryContinueLabel;
    bool canContinueRecovery = false;
    bool otherMethodsShown = false;
    bool operator==(const SignInSecondFactorShown&) const = default;
};

struct SignInNameShown {
    QString firstName;
    QString lastName;
    std::optional<QString> error;
    QString continueLabel;
    bool canContinue = false;
    bool operator==(const SignInNameShown&) const = default;
};

struct SignInDoneShown {
    QString subtitle;
    std::optional<QString> error;
    bool operator==(const SignInDoneShown&) const = default;
};

// What the sign-in window shows, one value per step, over the sign-in flow it owns. The view
// calls the flow's operations for what the person types and clicks; the screen adds the browser
// sign-ins, which the flow runs, and the moment the resend wait is measured against.
class SignInScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(SignInFlowStep step READ step NOTIFY stepChanged)
    Q_PROPERTY(std::optional<SignInNotice> notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(SignInEmailShown emailStep READ emailStep NOTIFY emailStepChanged)
    Q_PROPERTY(SignInCodeShown codeStep READ codeStep NOTIFY codeStepChanged)
    Q_PROPERTY(SignInSecondFactorShown secondFactorStep READ secondFactorStep NOTIFY secondFactorStepChanged)
    Q_PROPERTY(SignInNameShown nameStep READ nameStep NOTIFY nameStepChanged)
    Q_PROPERTY(SignInDoneShown doneStep READ doneStep NOTIFY doneStepChanged)
public:
    // Whether the Apple and Google buttons are offered.
    struct Providers {
        bool apple = false;
        bool google = false;
    };
    static Providers availableProviders();

    SignInScreen(AppModel& model, SignInFlow::PasskeyAssertionFunction passkeyAssertion, Clock& clock,
                 QObject* parent = nullptr);
    SignInScreen(AppModel& model, SignInFlow::PasskeyAssertionFunction passkeyAssertion,
                 QObject* parent = nullptr);
    ~SignInScreen() override;

    SignInFlow& flow() const { return *m_flow; }

    SignInFlowStep step() const { return m_step; }
    std::optional<SignInNotice> notice() const { return m_notice; }
    SignInEmailShown emailStep() const { return m_emailStep; }
    SignInCodeShown codeStep() const { return m_codeStep; }
    SignInSecondFactorShown secondFactorStep() const { return m_secondFactorStep; }
    SignInNameShown nameStep() const { return m_nameStep; }
    SignInDoneShown doneStep() const { return m_doneStep; }

    void setProviders(Providers providers);
    // A fixed instant (a picture's) for the resend wait, or the clock's again.
    void setFixedNow(std::optional<QDateTime> instant);

    // Starts an Apple or Google sign-in in the browser, unless work runs.
    void signInWithApple();
    void signInWithGoogle();
    // Stops a running Apple or Google sign-in: the wait ends and nothing it brings back is taken.
    void cancelProviderSignIn();
    // Coming back to the window tells a waiting browser sign-in that the person may have given up.
    void personReturned();
    void personLeft();
    // A code entry that is full: checked unless a check runs.
    void submitCodeWhenFree();
    void verifySecondFactorWhenFree();

    // The browsers behind the two buttons, made on first use.
    AppleSignIn& apple();
    GoogleSignIn& google();

Q_SIGNALS:
    void stepChanged();
    void noticeChanged();
    void emailStepChanged();
    void codeStepChanged();
    void secondFactorStepChanged();
    void nameStepChanged();
    void doneStepChanged();

private:
    void update() override;
    QDateTime now() const;
    QList<WebAuthenticator*> browsers() const;

    AppModel& m_model;
    Clock& m_clock;
    SignInFlow* m_flow;
    Providers m_providers;
    std::optional<QDateTime> m_fixedNow;
    // Moves the resend countdown on each second while it shows.
    std::unique_ptr<ClockTimer> m_tick;
    QPointer<AppleSignIn> m_apple;
    QPointer<GoogleSignIn> m_google;

    Q_OBJECT_BINDABLE_PROPERTY(SignInScreen, SignInFlowStep, m_step, &SignInScreen::stepChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SignInScreen, std::optional<SignInNotice>, m_notice,
                               &SignInScreen::noticeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SignInScreen, SignInEmailShown, m_emailStep, &SignInScreen::emailStepChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SignInScreen, SignInCodeShown, m_codeStep, &SignInScreen::codeStepChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SignInScreen, SignInSecondFactorShown, m_secondFactorStep,
                               &SignInScreen::secondFactorStepChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SignInScreen, SignInNameShown, m_nameStep, &SignInScreen::nameStepChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SignInScreen, SignInDoneShown, m_doneStep, &SignInScreen::doneStepChanged)
};

} // namespace corvane
