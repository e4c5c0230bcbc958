#pragma once

#include "Screens/Account/AccountOverviewDecisions.h"
#include "Screens/ScreenModel.h"

#include <QList>
#include <QProperty>
#include <QSet>
#include <QString>

#include <optional>

namespace corvane {

class AppModel;

// The account page's header: the avatar's initials, the name and the address with the month the
// person joined.
struct AccountHeaderShown {
    QString initials;
    QString name;
    QString line;
    bool operator==(const AccountHeaderShown&) const = default;
};

struct PlanCardShown {
    AccountOverviewDecisions::Pill pill;
    QString title;
    std::optional<QString> detail;
    std::optional<AccountOverviewDecisions::PlanAction> action;
    bool operator==(const PlanCardShown&) const = default;
};

// "Your access": the devices in use, the dedicated IPs and the two-factor row.
struct AccessShown {
    QString devices;
    QString dedicatedIPs;
    AccountOverviewDecisions::Pill twoFactor;
    std::optional<AccountOverviewDecisions::TwoFactorButton> twoFactorButton;
    bool operator==(const AccessShown&) const = default;
};

// One member row of a team card.
struct TeamMemberShown {
    QString id;
    QString key;
    QString value;
    bool operator==(const TeamMemberShown&) const = default;
};

// A team card: its header, and its content once the members are known (a progress indicator
// until then).
struct TeamShown {
    Team team;
    QString summary;
    std::optional<QList<TeamMemberShown>> members;
    // The failure line above the members, and whether it offers "Retry".
    std::optional<QString> failure;
    bool offersRetry = false;
    QString buttonTitle;
    bool operator==(const TeamShown&) const = default;
};

// What the account page's header and its overview show: the plan card, "Your access", the add-on
// offers, a card per team with its members and signing this computer out; and their work: loading
// a team's members and signing out.
class AccountOverviewScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(AccountHeaderShown header READ header NOTIFY headerChanged)
    Q_PROPERTY(PlanCardShown plan READ plan NOTIFY planChanged)
    Q_PROPERTY(AccessShown access READ access NOTIFY accessChanged)
    Q_PROPERTY(AddonsCardRows addons READ addons NOTIFY addonsChanged)
    Q_PROPERTY(QList<TeamShown> teams READ teams NOTIFY teamsChanged)
    Q_PROPERTY(QString signOutDetail READ signOutDetail NOTIFY signOutDetailChanged)
public:
    explicit AccountOverviewScreen(AppModel& model, QObject* parent = nullptr);

    AccountHeaderShown header() const { return m_header; }
    PlanCardShown plan() const { return m_plan; }
    AccessShown access() const { return m_access; }
    AddonsCardRows addons() const { return m_addons; }
    QList<TeamShown> teams() const { return m_teams; }
    QString signOutDetail() const { return m_signOutDetail; }

    // The team's members, one load at a time per team; a new one only after the last answered.
    void loadMembers(const QString& teamID);
    bool isLoadingMembers(const QString& teamID) const { return m_loading.contains(teamID); }
    // Signs this computer out through the model: the work goes on when the page goes with it.
    void signOut();

Q_SIGNALS:
    void headerChanged();
    void planChanged();
    void accessChanged();
    void addonsChanged();
    void teamsChanged();
    void signOutDetailChanged();

private:
    void update() override;
    QCoro::Task<> runLoad(Team team);

    AppModel& m_model;
    QSet<QString> m_loading;

    Q_OBJECT_BINDABLE_PROPERTY(AccountOverviewScreen, AccountHeaderShown, m_header,
                               &AccountOverviewScreen::headerChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AccountOverviewScreen, PlanCardShown, m_plan,
                               &AccountOverviewScreen::planChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AccountOverviewScreen, AccessShown, m_access,
                               &AccountOverviewScreen::accessChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AccountOverviewScreen, AddonsCardRows, m_addons,
                               &AccountOverviewScreen::addonsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AccountOverviewScreen, QList<TeamShown>, m_teams,
                               &AccountOverviewScreen::teamsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AccountOverviewScreen, QString, m_signOutDetail,
                               &AccountOverviewScreen::signOutDetailChanged)
};

} // namespace corvane
