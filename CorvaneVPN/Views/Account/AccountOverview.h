#pragma once

#include "Kit/Support/QueuedCall.h"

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
    void scheduleSync();
    void sync();
    QWidget* planCard();
    QWidget* accessSection();
    QWidget* teamCards();
    QWidget* signOutCard();

    AppModel& m_model;
    AccountTabBinding& m_tab;
    Actions m_actions;
    QueuedCall m_syncLater{this, [this] { sync(); }};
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
    void scheduleSync();
    void sync();
    void load();
    QCoro::Task<> runLoad(Team team);

    AppModel& m_model;
    QString m_teamID;
    bool m_loading = false;
    QueuedCall m_syncLater{this, [this] { sync(); }};
    ContentSlot* m_body;
};

} // namespace corvane
