#pragma once

#include "Screens/ScreenModel.h"
#include "Screens/StepUp/StepUpDecisions.h"

#include "Models/SignIn/SecondFactor.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class StepUpFlow;

// What the step-up sheet shows: the flow's method screen (or the choice of method), what the
// person typed as the flow holds it, its error, and the footer's choice of another method.
struct StepUpShown {
    // None: the choice of method.
    std::optional<SecondFactorMethod> method;
    // The methods offered on the choice, in the account's order.
    QList<SecondFactorMethod> methods;
    StepUpPrompt prompt;
    QString code;
    std::optional<QString> error;
    bool busy = false;
    QString recoveryLabel;
    bool canSubmitRecovery = false;
    QString passkeyLabel;
    bool otherMethodsShown = false;
    bool operator==(const StepUpShown&) const = default;
};

// The screen of the sheet in which a signed-in person confirms a sensitive change once more, over
// the step-up flow it owns: every request is the flow's and ends with it. It follows the account's
// methods as they load when it is given the model. Updated inside each change: a click shows its
// effect under it.
class StepUpScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(StepUpShown shown READ shown NOTIFY shownChanged)
public:
    // Takes the flow; `account` (the application model, when given) announces the methods' changes.
    StepUpScreen(StepUpFlow* flow, QObject* account, QObject* parent = nullptr);

    StepUpFlow& flow() const { return *m_flow; }
    StepUpShown shown() const { return m_shown; }

    // The first showing picks the first screen (and sends the e-mail code when that is the only way).
    void start();
    void choose(std::optional<SecondFactorMethod> method);
    void setCode(const QString& code);
    void verify();
    // A full code entry: checked unless a check runs.
    void verifyWhenFree();
    void resend();
    void usePasskey();

Q_SIGNALS:
    void shownChanged();
    // The flow confirmed the person, once.
    void confirmed();

private:
    void update() override;

    StepUpFlow* m_flow;
    bool m_started = false;
    bool m_confirmed = false;

    Q_OBJECT_BINDABLE_PROPERTY(StepUpScreen, StepUpShown, m_shown, &StepUpScreen::shownChanged)
};

} // namespace corvane
