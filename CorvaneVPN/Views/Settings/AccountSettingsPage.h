#pragma once

#include "Kit/Sheet/Confirm.h"

#include "Screens/Settings/AccountSettingsScreen.h"
#include "Views/Sheets/OpenMainWindow.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QGridLayout;

namespace corvane {

class AppModel;
class Avatar;
class CorvaneVPNButton;
class Sheet;
class Text;

// The account tab: who is signed in with a summary of plan, teams, two-factor and devices, each row
// with at most one action that leads into the main window or a sheet there; signing out behind a
// confirmation. Signed out it offers to sign in; while the application launches, a spinner. Each of
// the three is made once and shown while it applies.
class AccountSettingsPage : public QWidget {
    Q_OBJECT
public:
    AccountSettingsPage(AppModel& model, OpenMainWindow openMainWindow, QWidget* parent = nullptr);

    // Where "Set Up" of two-factor leads: the enrolment sheet over this page, at its choice of method.
    void setTwoFactorSetup(std::function<void()> setUp);
    Sheet* setupSheet() const { return m_setupSheet; }

    ConfirmSheet* signOutConfirmation() const { return m_confirm; }

    static constexpr int kHeight = 400;
    static constexpr int kGridWidth = 440;

private:
    // The widgets of one summary line, made once.
    struct Row {
        Text* label;
        Text* value;
        Text* detail;
        CorvaneVPNButton* action;
        std::optional<SettingsDecisions::RowAction> effect;
    };

    QWidget* signedIn();
    QWidget* signedOut();
    void addRow(const QString& name);
    void showRow(Row& row, const std::optional<AccountRowShown>& shown);
    void apply(const AccountShown& shown);
    void run(const SettingsDecisions::RowAction& action);
    void open(const NotificationDestination& destination);
    void present(const MacSheet& sheet);
    void confirmSignOut();

    AppModel& m_model;
    OpenMainWindow m_openMainWindow;
    std::function<void()> m_setUpTwoFactor;
    AccountSettingsScreen* m_screen;
    QWidget* m_launching;
    QWidget* m_signedOut;
    QWidget* m_signedIn;
    Avatar* m_avatar = nullptr;
    Text* m_name = nullptr;
    Text* m_email = nullptr;
    QGridLayout* m_grid = nullptr;
    QWidget* m_gridHolder = nullptr;
    QHash<QString, Row> m_rows;
    QPointer<ConfirmSheet> m_confirm;
    Sheet* m_setupSheet = nullptr;
};

} // namespace corvane
