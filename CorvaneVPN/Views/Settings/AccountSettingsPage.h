#pragma once

#include "Kit/Sheet/Confirm.h"

#include "Views/Settings/SettingsDecisions.h"
#include "Views/Sheets/OpenMainWindow.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace corvane {

class AppModel;
class PageReads;
class PageSheet;

// The account tab: who is signed in with a summary of plan, teams, two-factor and devices, each row
// with at most one action that leads into the main window or a sheet there; signing out behind a
// confirmation. Signed out it offers to sign in; while the application launches, a spinner.
class AccountSettingsPage : public QWidget {
    Q_OBJECT
public:
    AccountSettingsPage(AppModel& model, OpenMainWindow openMainWindow, QWidget* parent = nullptr);

    // Where "Set Up" of two-factor leads: the enrolment sheet over this page, at its choice of method.
    void setTwoFactorSetup(std::function<void()> setUp);
    PageSheet* setupSheet() const { return m_setupSheet; }

    ConfirmSheet* signOutConfirmation() const { return m_confirm; }

    static constexpr int kHeight = 400;
    static constexpr int kGridWidth = 440;

private:
    void rebuild();
    QWidget* signedIn();
    QWidget* signedOut();
    QWidget* launching();
    void run(const SettingsDecisions::RowAction& action);
    void open(const NotificationDestination& destination);
    void present(const MacSheet& sheet);
    void confirmSignOut();

    AppModel& m_model;
    OpenMainWindow m_openMainWindow;
    std::function<void()> m_setUpTwoFactor;
    QWidget* m_content = nullptr;
    PageReads* m_reads;
    QPointer<ConfirmSheet> m_confirm;
    PageSheet* m_setupSheet = nullptr;
};

} // namespace corvane
