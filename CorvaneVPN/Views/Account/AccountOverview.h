#pragma once

#include "Kit/Support/KeyedRows.h"

#include "Screens/Account/AccountOverviewScreen.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;

namespace corvane {

class AccountTabBinding;
class BillingModel;
class Card;
class CorvaneVPNButton;
class DisclosureCard;
class PlainButton;
class StatusPill;
class Text;

// The account page's first tab: the plan card, "Your access", the add-on offers, pending team
// invitations, a card per team with its members, and signing this computer out. Its widgets are
// made once and show what the overview's screen says; a team card that stays keeps its widgets,
// open or closed. The page presents the sign-out confirmation and the two-factor setup.
class AccountOverview : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> confirmSignOut;
        std::function<void()> setUpTwoFactor;
    };

    AccountOverview(AccountOverviewScreen& screen, BillingModel& billing, AccountTabBinding& tab,
                    Actions actions, QWidget* parent = nullptr);
    ~AccountOverview() override;

    Card* planCard() const { return m_planCard; }
    // The team's card; null when the account has no such team.
    DisclosureCard* teamCard(const QString& teamID) const;

private:
    QWidget* makePlanCard();
    QWidget* makeAccessSection();
    QWidget* makeTeamCards();
    QWidget* makeSignOutCard();
    void showPlan(const PlanCardShown& plan);
    void showAccess(const AccessShown& access);
    void showTeams(const QList<TeamShown>& teams);

    AccountOverviewScreen& m_screen;
    AccountTabBinding& m_tab;
    Actions m_actions;

    Card* m_planCard = nullptr;
    StatusPill* m_planPill = nullptr;
    Text* m_planTitle = nullptr;
    Text* m_planDetail = nullptr;
    CorvaneVPNButton* m_planAction = nullptr;
    Text* m_planNote = nullptr;
    Text* m_devices = nullptr;
    Text* m_dedicatedIPs = nullptr;
    StatusPill* m_twoFactorPill = nullptr;
    PlainButton* m_manageTwoFactor = nullptr;
    PlainButton* m_setUpTwoFactor = nullptr;
    QWidget* m_teams = nullptr;
    KeyedRows<QWidget> m_teamCards;
    Text* m_signOutDetail = nullptr;
};

// A team card's content: the failure line, the members and the team button; a progress indicator
// that asks the screen for the list while it has none.
class TeamMembersContent : public QWidget {
    Q_OBJECT
public:
    TeamMembersContent(AccountOverviewScreen& screen, const QString& teamID, QWidget* parent = nullptr);
    ~TeamMembersContent() override;

    void show(const TeamShown& team);

protected:
    void showEvent(QShowEvent* event) override;

private:
    AccountOverviewScreen& m_screen;
    QString m_teamID;
    bool m_hasMembers = false;
    QWidget* m_progress;
    QWidget* m_failure;
    Text* m_failureText;
    QAbstractButton* m_retry;
    KeyedRows<QWidget> m_members;
    QWidget* m_buttonRow;
    PlainButton* m_details;
};

} // namespace corvane
