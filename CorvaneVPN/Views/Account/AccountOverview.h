#pragma once

#include "Views/Account/AccountOverviewDecisions.h"

#include "Kit/Support/BuiltFrom.h"

#include "Models/Teams/Team.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QWidget>

#include <functional>

namespace corvane {

class AccountTabBinding;
class AppModel;
class BillingModel;
class ContentSlot;

// The account page's first tab: the plan card, "Your access", the add-on offers, pending team
// invitations, a card per team with its members, and signing this computer out. It keeps no state
// of its own; the page presents the sign-out confirmation and the two-factor setup.
class AccountOverview : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> confirmSignOut;
        std::function<void()> setUpTwoFactor;
    };

    AccountOverview(AppModel& model, BillingModel& billing, AccountTabBinding& tab, Actions actions,
                    QWidget* parent = nullptr);

    ContentSlot* planSlot() const { return m_plan; }
    ContentSlot* accessSlot() const { return m_access; }
    ContentSlot* teamsSlot() const { return m_teams; }

private:
    // What the access rows show.
    struct AccessRows {
        QString devices;
        QString dedicatedIPs;
        std::optional<MfaOverview> mfa;
        bool operator==(const AccessRows&) const = default;
    };

    // Builds again only the parts whose inputs changed.
    void sync();
    QWidget* planCard();
    QWidget* accessSection();
    QWidget* teamCards();
    QWidget* signOutCard();

    AppModel& m_model;
    AccountTabBinding& m_tab;
    Actions m_actions;
    BuiltFrom<AccountOverviewDecisions::PlanInputs> m_planFrom;
    BuiltFrom<AccessRows> m_accessFrom;
    BuiltFrom<QList<Team>> m_teamsFrom;
    BuiltFrom<qint64> m_signOutFrom;
    // The teams whose cards the person opened, kept when the cards are made again.
    QSet<QString> m_openTeams;
    ContentSlot* m_plan;
    ContentSlot* m_access;
    ContentSlot* m_teams;
    ContentSlot* m_signOut;
};

// A team card's content: the failure line, the members and the team button; a progress indicator
// that asks the model for the list while it has none.
class TeamMembersContent : public QWidget {
    Q_OBJECT
public:
    TeamMembersContent(AppModel& model, const Team& team, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What the card's content shows of the model.
    struct Shown {
        Team team;
        std::optional<QList<TeamMember>> members;
        bool failed = false;
        bool operator==(const Shown&) const = default;
    };

    void sync();
    void load();
    QCoro::Task<> runLoad(Team team);

    AppModel& m_model;
    QString m_teamID;
    bool m_loading = false;
    // Another team's members arriving leaves this card as it is.
    BuiltFrom<Shown> m_shown;
    ContentSlot* m_body;
};

} // namespace corvane
