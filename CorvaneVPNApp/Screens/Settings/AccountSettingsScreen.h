#pragma once

#include "Screens/ScreenModel.h"
#include "Screens/Settings/SettingsDecisions.h"

#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class AppModel;

// One line of the account summary: its label, value, an optional line under the value and at most
// one action.
struct AccountRowShown {
    QString label;
    QString value;
    std::optional<QString> detail;
    std::optional<SettingsDecisions::RowAction> action;
    bool operator==(const AccountRowShown&) const = default;
};

struct AccountShown {
    enum class State { signedIn, launching, signedOut };
    State state = State::signedOut;
    QString name;
    QString email;
    QString initials;
    // No plan row without access, no team row without a team.
    std::optional<AccountRowShown> plan;
    std::optional<AccountRowShown> team;
    AccountRowShown twoFactor;
    AccountRowShown devices;
    bool operator==(const AccountShown&) const = default;
};

// What the account tab shows: who is signed in with a summary of plan, teams, two-factor and
// devices; the sign-in prompt when signed out; a spinner while the application launches.
class AccountSettingsScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(AccountShown account READ account NOTIFY accountChanged)
public:
    explicit AccountSettingsScreen(AppModel& model, QObject* parent = nullptr);

    AccountShown account() const { return m_account; }

Q_SIGNALS:
    void accountChanged();

private:
    void update() override;

    AppModel& m_model;
    Q_OBJECT_BINDABLE_PROPERTY(AccountSettingsScreen, AccountShown, m_account,
                               &AccountSettingsScreen::accountChanged)
};

} // namespace corvane
