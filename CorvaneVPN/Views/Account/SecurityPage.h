#pragma once

#include "Kit/Support/KeyedRows.h"
#include "Views/Common/AccountComponents.h"

#include "Screens/Account/SecurityScreen.h"

#include <QDateTime>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace corvane {

class AppModel;
class Clock;
class CorvaneVPNButton;
class ListSection;
class PlainButton;
class Sheet;
class StatusPill;

// The account page about signing in: whether two-factor sign-in is on, the second factors with
// their removal, the recovery codes left and a new set, and where the account is signed in. Its
// widgets are made once and show what its screen says; the step-up, the enrolment of another way
// and the new codes open in sheets over it.
class SecurityPage : public QWidget {
    Q_OBJECT
public:
    explicit SecurityPage(AppModel& model, QWidget* parent = nullptr);
    // `clock` moves the sessions' relative times.
    SecurityPage(AppModel& model, Clock& clock, QWidget* parent = nullptr);
    ~SecurityPage() override;

    SecurityScreen* screen() const { return m_screen; }
    bool isBusy() const { return m_screen->isBusy(); }
    std::optional<ActionMessage> message() const { return m_screen->message(); }
    Sheet* stepUpSheet() const { return m_stepUpSheet; }
    Sheet* setupSheet() const { return m_setupSheet; }
    Sheet* codesSheet() const { return m_codesSheet; }

    static constexpr int kSpacing = 16;
    static constexpr int kSectionSpacing = 10;
    static constexpr qreal kRadius = 12;

private:
    QWidget* twoFactorCard();
    QWidget* factorsSection();
    QWidget* sessionsSection();
    void showFactors();
    void showSessions();
    void showBusy();
    void askToRemove(const MfaFactor& factor);
    void askToConfirm();
    void openSetup();
    void showCodes(const QStringList& codes);

    AppModel& m_model;
    SecurityScreen* m_screen;
    Sheet* m_setupSheet;
    Sheet* m_stepUpSheet;
    Sheet* m_codesSheet;

    CardTitle* m_twoFactorTitle = nullptr;
    StatusPill* m_onPill = nullptr;
    CorvaneVPNButton* m_setUp = nullptr;
    ListSection* m_factorsSection = nullptr;
    PlainButton* m_addAnother = nullptr;
    KeyedRows<QWidget> m_factorRows;
    Text* m_recoveryCount = nullptr;
    CorvaneVPNButton* m_newCodes = nullptr;
    ListSection* m_sessionsSection = nullptr;
    PlainButton* m_signOutOthers = nullptr;
    KeyedRows<QWidget> m_sessionRows;
    ActionMessageText* m_messageText;
};

} // namespace corvane
