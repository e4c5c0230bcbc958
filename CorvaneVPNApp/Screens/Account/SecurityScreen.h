#pragma once

#include "Screens/Account/ActionMessage.h"
#include "Screens/Account/SecurityPageDecisions.h"
#include "Screens/ScreenModel.h"

#include <QList>
#include <QProperty>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

namespace corvane {

class AppModel;
class Clock;
class ScreenClock;

struct TwoFactorCardShown {
    QString detail;
    SecurityPageText::TwoFactorControl control = SecurityPageText::TwoFactorControl::none;
    bool operator==(const TwoFactorCardShown&) const = default;
};

// A second factor's row.
struct FactorShown {
    MfaFactor factor;
    QString name;
    QString added;
    bool operator==(const FactorShown&) const = default;
};

struct RecoveryCodesShown {
    QString count;
    bool low = false;
    bool operator==(const RecoveryCodesShown&) const = default;
};

// A row of "Where you're signed in"; only another session offers its sign-out.
struct SessionShown {
    SignedInSession session;
    QString detail;
    bool operator==(const SessionShown&) const = default;
};

// What the account page about signing in shows: whether two-factor sign-in is on, the second
// factors, the recovery codes left and where the account is signed in; and its work: removing a
// factor, a new set of codes, signing sessions out. Every change runs one at a time, ends in the
// result line, and turns the service's demand to confirm it's you into `stepUpRequested`, after
// which `resume()` repeats the action.
class SecurityScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(TwoFactorCardShown twoFactor READ twoFactor NOTIFY twoFactorChanged)
    Q_PROPERTY(QList<FactorShown> factors READ factors NOTIFY factorsChanged)
    Q_PROPERTY(RecoveryCodesShown recovery READ recovery NOTIFY recoveryChanged)
    Q_PROPERTY(QList<SessionShown> sessions READ sessions NOTIFY sessionsChanged)
    Q_PROPERTY(bool offersSignOutOthers READ offersSignOutOthers NOTIFY offersSignOutOthersChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(std::optional<ActionMessage> message READ message NOTIFY messageChanged)
public:
    // The actions repeated after the person confirms it's them.
    struct Remove {
        MfaFactor factor;
        bool operator==(const Remove&) const = default;
    };
    struct Add {
        bool operator==(const Add&) const = default;
    };
    struct NewCodes {
        bool operator==(const NewCodes&) const = default;
    };
    using Action = std::variant<Remove, Add, NewCodes>;

    SecurityScreen(AppModel& model, Clock& clock, QObject* parent = nullptr);
    ~SecurityScreen() override;

    TwoFactorCardShown twoFactor() const { return m_twoFactor; }
    // Empty without two-factor sign-in; the section with the recovery codes shows only with some.
    QList<FactorShown> factors() const { return m_factors; }
    RecoveryCodesShown recovery() const { return m_recovery; }
    QList<SessionShown> sessions() const { return m_sessions; }
    bool offersSignOutOthers() const { return m_offersSignOutOthers; }
    // An action is under way; every control waits.
    bool isBusy() const { return m_busy; }
    std::optional<ActionMessage> message() const { return m_message; }
    ScreenClock* clock() const { return m_clock; }

    // What the confirmation before a removal says.
    QString removalMessage() const;

    void removeFactor(const MfaFactor& factor);
    void getNewCodes();
    void signOut(const SignedInSession& session);
    void signOutOthers();
    // Another way is added after the person confirms it's them.
    void addAnotherWay();
    // Repeats the action that waited for the step-up.
    void resume();

Q_SIGNALS:
    void twoFactorChanged();
    void factorsChanged();
    void recoveryChanged();
    void sessionsChanged();
    void offersSignOutOthersChanged();
    void busyChanged();
    void messageChanged();
    // The service wants the person to confirm it's them before the action; `resume()` goes on.
    void stepUpRequested();
    // The enrolment of another way opens.
    void setupRequested();
    // A new set of codes, to be shown once.
    void codesIssued(const QStringList& codes);

private:
    void update() override;
    void run(std::optional<Action> repeat, std::optional<QString> success,
             std::function<QCoro::Task<>()> action);
    QCoro::Task<> runAction(std::optional<Action> repeat, std::optional<QString> success,
                            std::function<QCoro::Task<>()> action);
    QCoro::Task<> issueCodes();

    AppModel& m_model;
    ScreenClock* m_clock;
    std::optional<Action> m_pending;

    Q_OBJECT_BINDABLE_PROPERTY(SecurityScreen, TwoFactorCardShown, m_twoFactor,
                               &SecurityScreen::twoFactorChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SecurityScreen, QList<FactorShown>, m_factors, &SecurityScreen::factorsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SecurityScreen, RecoveryCodesShown, m_recovery,
                               &SecurityScreen::recoveryChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SecurityScreen, QList<SessionShown>, m_sessions,
                               &SecurityScreen::sessionsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SecurityScreen, bool, m_offersSignOutOthers,
                               &SecurityScreen::offersSignOutOthersChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SecurityScreen, bool, m_busy, &SecurityScreen::busyChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SecurityScreen, std::optional<ActionMessage>, m_message,
                               &SecurityScreen::messageChanged)
};

} // namespace corvane
