#pragma once

#include "Screens/Onboarding/AllowVPNDecisions.h"
#include "Screens/Onboarding/SettingsPane.h"
#include "Screens/ScreenModel.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {

class AppModel;

// What the permission screen asks of the desktop; the view gives the live ones, tests their own.
struct AllowVPNDesktop {
    std::function<bool()> installedCopyExists;
    // Moves this copy into ~/Applications: false when that failed (the copy then shows in the
    // file manager, to be moved by hand). The task holds what it needs: the screen may go meanwhile.
    std::function<QCoro::Task<bool>()> moveToApplications;
    SettingsOpener openSettings;
};

// What the permission screen shows: the request and its steps, or the way through turning the
// extension on while the model waits for that, what failed, and the flows behind its buttons.
class AllowVPNScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(bool showsApproval READ showsApproval NOTIFY showsApprovalChanged)
    Q_PROPERTY(bool refused READ refused NOTIFY refusedChanged)
    Q_PROPERTY(QString body READ body NOTIFY bodyChanged)
    Q_PROPERTY(QList<AllowVPNDecisions::Step> steps READ steps NOTIFY stepsChanged)
    Q_PROPERTY(std::optional<QString> failure READ failure NOTIFY failureChanged)
    Q_PROPERTY(bool settingsMissing READ settingsMissing NOTIFY settingsMissingChanged)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY primaryLabelChanged)
    Q_PROPERTY(bool primaryEnabled READ primaryEnabled NOTIFY primaryEnabledChanged)
public:
    AllowVPNScreen(AppModel& model, AllowVPNDesktop desktop,
                   std::optional<TunnelDriverError> failure = std::nullopt, QObject* parent = nullptr);

    const AllowVPNDecisions::State& state() const { return m_state; }

    // The approval's steps in place of the permission's, while the model waits for the approval.
    bool showsApproval() const { return m_showsApproval; }
    // The permission was refused: its notice shows in place of the body.
    bool refused() const { return m_refused; }
    // The body under the title while the permission was not refused.
    QString body() const { return m_body; }
    // The permission's steps (the approval's never change).
    QList<AllowVPNDecisions::Step> steps() const { return m_steps; }
    // The red line under the steps.
    std::optional<QString> failure() const { return m_failure; }
    // Where to go by hand, under what sent the person to the settings.
    bool settingsMissing() const { return m_settingsMissing; }
    QString primaryLabel() const { return m_primaryLabel; }
    bool primaryEnabled() const { return m_primaryEnabled; }

    // The main button: moves this copy where the extension refused to run from elsewhere, else asks.
    void primary();
    void allow();
    void move();
    // Opens the pane; where no settings program is known, the screen says where to go instead.
    void openSettings(SettingsPane pane);
    // "Not Now".
    void skip();
    // The screen came up: an approval the model still waits for is waited for again.
    void resumeApproval();
    // The person came back to the application: a copy may have been put into ~/Applications.
    void recheckInstalledCopy();

Q_SIGNALS:
    void showsApprovalChanged();
    void refusedChanged();
    void bodyChanged();
    void stepsChanged();
    void failureChanged();
    void settingsMissingChanged();
    void primaryLabelChanged();
    void primaryEnabledChanged();

private:
    void update() override;
    QCoro::Task<> runAllow();
    QCoro::Task<> runMove();

    AppModel& m_model;
    AllowVPNDesktop m_desktop;
    AllowVPNDecisions::State m_state;
    Q_OBJECT_BINDABLE_PROPERTY(AllowVPNScreen, bool, m_showsApproval, &AllowVPNScreen::showsApprovalChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AllowVPNScreen, bool, m_refused, &AllowVPNScreen::refusedChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AllowVPNScreen, QString, m_body, &AllowVPNScreen::bodyChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AllowVPNScreen, QList<AllowVPNDecisions::Step>, m_steps,
                               &AllowVPNScreen::stepsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AllowVPNScreen, std::optional<QString>, m_failure,
                               &AllowVPNScreen::failureChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AllowVPNScreen, bool, m_settingsMissing,
                               &AllowVPNScreen::settingsMissingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AllowVPNScreen, QString, m_primaryLabel, &AllowVPNScreen::primaryLabelChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AllowVPNScreen, bool, m_primaryEnabled, &AllowVPNScreen::primaryEnabledChanged)
};

} // namespace corvane
