#pragma once

#include "Kit/Sheet/SheetFrame.h"

#include "Models/Teams/Team.h"
#include "Models/Teams/TeamsBilling.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

namespace corvane {

class AppModel;
class BillingModel;
class CorvaneVPNButton;
class Sheet;
class PlainButton;
class TeamModel;

// The sheet in which a person looks after one of their teams: who pays and the seats used, the
// invitations, the members with their roles and device limits, the team's name and what new
// members get, and leaving or deleting the team. Every change goes through one runner that shows
// a failure at the top, reloads the team and repeats a change after the step-up sheet.
class TeamSheet : public SheetFrame {
    Q_OBJECT
public:
    using Operation = std::function<QCoro::Task<>()>;

    TeamSheet(AppModel& model, BillingModel& billing, Team team, QWidget* parent = nullptr);

    const std::optional<TeamDetails>& details() const;
    const QList<TeamMemberDetails>& members() const;
    const std::optional<QString>& message() const { return m_message; }
    const std::optional<QString>& notice() const { return m_notice; }
    std::optional<qint64> seatsNeeded() const { return m_seatsNeeded; }
    Sheet* stepUpSheet() const { return m_stepUpSheet; }

    void perform(bool reload, Operation operation);
    void invite();
    void rename();
    void setDefaultLimit(qint64 limit);
    void askToRemove(const TeamMemberDetails& member);
    void askToLeave();

    static constexpr QSize kSize{680, 700};

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> load();
    QCoro::Task<> runPerform(bool reload, Operation operation);
    QCoro::Task<> runInvite(QStringList addresses, Team::Role role, qint64 limit);
    QCoro::Task<> leaveOrDelete(bool deleting);
    QCoro::Task<> resendTo(QString id, QString email);
    void rebuild();
    void refreshInline();
    QWidget* inviteSection();
    QWidget* membersSection();
    QWidget* memberRow(const TeamMemberDetails& member, bool manageable);
    QWidget* settingsSection();
    QWidget* exitRow();
    void confirm(const QString& name, const QString& title, const QString& text, const QString& button,
                 std::function<void()> action);

    AppModel& m_model;
    BillingModel& m_billing;
    Team m_team;
    TeamModel* m_teamModel;
    QString m_name;
    QString m_inviteEmails;
    Team::Role m_inviteRole = Team::Role::member;
    qint64 m_inviteLimit = 3;
    std::optional<qint64> m_seatsNeeded;
    // Repeats the change that last asked for the step-up.
    std::function<void()> m_pending;
    bool m_started = false;
    std::optional<QString> m_message;
    std::optional<QString> m_notice;

    QWidget* m_content = nullptr;
    PlainButton* m_saveName = nullptr;
    CorvaneVPNButton* m_inviteButton = nullptr;
    Sheet* m_stepUpSheet;
};

} // namespace corvane
