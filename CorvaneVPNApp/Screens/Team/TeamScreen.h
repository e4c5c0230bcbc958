#pragma once

#include "Screens/ScreenModel.h"
#include "Screens/Team/TeamSheetDecisions.h"

#include "Billing/Checkout.h"
#include "Models/Teams/Team.h"
#include "Models/Teams/TeamsBilling.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {

class AppModel;
class BillingModel;
class TeamModel;

// One row of the team's members: a member or a pending invitation.
struct MemberShown {
    TeamMemberDetails details;
    QString initials;
    QString title;
    // "ada@x.org · 1 of 3 devices", "Invited · new@x.org".
    QString detail;
    // With the controls of a manager; else a pill.
    bool manageable = false;
    // The pill's word: "Invited" or the role's name.
    QString pill;
    bool operator==(const MemberShown&) const = default;
};

// Invitations that wait for seats.
struct SeatsShown {
    qint64 seats = 0;
    QString title;
    QString message;
    // The person pays for the team and can add them.
    bool canBuy = false;
    bool operator==(const SeatsShown&) const = default;
};

// What the person is asked before a change that can't be taken back.
struct TeamQuestion {
    enum class Kind { remove, leave, deleteTeam };
    Kind kind = Kind::remove;
    // Of the member to remove.
    QString memberID;
    // "remove-alert", "leave-alert", "delete-alert".
    QString name;
    QString title;
    QString message;
    QString button;
    bool operator==(const TeamQuestion&) const = default;
};

// What the team sheet shows of one team: who pays and the seats used, the members with their roles
// and device limits, what new members get; and its flows: inviting, renaming, changing a member's
// role or limit, resending or cancelling an invitation, removing a member, leaving or deleting
// the team. Every change shows a failure as the sheet's message, reloads the team and is repeated
// once the step-up it asked for is granted.
class TeamScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    Q_PROPERTY(std::optional<QString> message READ message NOTIFY messageChanged)
    Q_PROPERTY(std::optional<QString> notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(std::optional<SeatsShown> seats READ seats NOTIFY seatsChanged)
    Q_PROPERTY(bool canManage READ canManage NOTIFY canManageChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QList<MemberShown> members READ members NOTIFY membersChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY placeholderChanged)
    Q_PROPERTY(QString savedName READ savedName NOTIFY savedNameChanged)
    Q_PROPERTY(qint64 defaultLimit READ defaultLimit NOTIFY defaultLimitChanged)
    Q_PROPERTY(QList<qint64> defaultLimitChoices READ defaultLimitChoices NOTIFY defaultLimitChoicesChanged)
public:
    using Operation = std::function<QCoro::Task<>()>;

    TeamScreen(AppModel& model, BillingModel& billing, Team team, QObject* parent = nullptr);

    const Team& team() const { return m_team; }
    // The owner deletes the team; everyone else leaves it.
    bool isOwner() const { return m_team.role == Team::Role::owner; }
    const std::optional<TeamDetails>& details() const;
    TeamModel& teamModel() const { return *m_teamModel; }

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    // A failure, at the top of the sheet.
    std::optional<QString> message() const { return m_message; }
    // What a change did: "3 invitations sent."
    std::optional<QString> notice() const { return m_notice; }
    std::optional<SeatsShown> seats() const { return m_seats; }
    bool canManage() const { return m_canManage; }
    // A change is under way: the parts that change the team wait.
    bool busy() const { return m_busy; }
    QList<MemberShown> members() const { return m_members; }
    // In place of the members while there are none: "Loading…", "No one yet."; else empty.
    QString placeholder() const { return m_placeholder; }
    // The team's name as the service holds it.
    QString savedName() const { return m_savedName; }
    qint64 defaultLimit() const { return m_defaultLimit; }
    QList<qint64> defaultLimitChoices() const { return m_defaultLimitChoices; }

    // What a field's text allows.
    bool canRename(const QString& typed) const;
    bool canInvite(const QString& typed) const;

    // Loads the team; a failure keeps what was loaded and shows its sentence.
    void load();
    void invite(const QString& typed, Team::Role role, qint64 deviceLimit);
    void rename(const QString& typed);
    void setDefaultLimit(qint64 limit);
    void setRole(const QString& memberID, Team::Role role);
    void setDeviceLimit(const QString& memberID, qint64 limit);
    void resend(const QString& memberID);
    // Ask first (`questionAsked`); the answer comes back through `confirm`.
    void askToRemove(const QString& memberID);
    void askToLeave();
    void confirm(const TeamQuestion& question);
    // Opens the checkout for the seats the invitations wait for.
    void addSeats();
    // The step-up was granted: the change that asked for it runs again.
    void retry();

Q_SIGNALS:
    void titleChanged();
    void subtitleChanged();
    void messageChanged();
    void noticeChanged();
    void seatsChanged();
    void canManageChanged();
    void busyChanged();
    void membersChanged();
    void placeholderChanged();
    void savedNameChanged();
    void defaultLimitChanged();
    void defaultLimitChoicesChanged();

    void questionAsked(const TeamQuestion& question);
    void stepUpRequested();
    void checkoutRequested(const CheckoutOrder& order);
    // The invitations went out: the field they were typed in starts empty.
    void invitationsSent();
    // The team was left or deleted.
    void closeRequested();

private:
    void update() override;
    void perform(bool reload, Operation operation);
    std::optional<MemberShown> listed(const QString& memberID) const;
    QCoro::Task<> loadTeam();
    QCoro::Task<> runPerform(bool reload, Operation operation);
    QCoro::Task<> runInvite(QStringList addresses, Team::Role role, qint64 limit);
    QCoro::Task<> resendTo(QString memberID, QString email);
    QCoro::Task<> leaveOrDelete(bool deleting);

    AppModel& m_model;
    BillingModel& m_billing;
    Team m_team;
    TeamModel* m_teamModel;
    // Repeats the change that last asked for the step-up.
    std::function<void()> m_pending;
    // Seats the last invitations waited for.
    std::optional<qint64> m_seatsNeeded;

    Q_OBJECT_BINDABLE_PROPERTY(TeamScreen, QString, m_title, &TeamScreen::titleChanged)
    Q_OBJECT_BINDABLE_PROPERTY(TeamScreen, QString, m_subtitle, &TeamScreen::subtitleChanged)
    Q_OBJECT_BINDABLE_PROPERTY(TeamScreen, std::optional<QString>, m_message, &TeamScreen::messageChanged)
    Q_OBJECT_BINDABLE_PROPERTY(TeamScreen, std::optional<QString>, m_notice, &TeamScreen::noticeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(TeamScreen, std::optional<SeatsShown>, m_seats, &TeamScreen::seatsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(TeamScreen, bool, m_canManage, &TeamScreen::canManageChanged)
    Q_OBJECT_BINDABLE_PROPERTY(TeamScreen, bool, m_busy, &TeamScreen::busyChanged)
    Q_OBJECT_BINDABLE_PROPERTY(TeamScreen, QList<MemberShown>, m_members, &TeamScreen::membersChanged)
    Q_OBJECT_BINDABLE_PROPERTY(TeamScreen, QString, m_placeholder, &TeamScreen::placeholderChanged)
    Q_OBJECT_BINDABLE_PROPERTY(TeamScreen, QString, m_savedName, &TeamScreen::savedNameChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(TeamScreen, qint64, m_defaultLimit, 3,
                                         &TeamScreen::defaultLimitChanged)
    Q_OBJECT_BINDABLE_PROPERTY(TeamScreen, QList<qint64>, m_defaultLimitChoices,
                               &TeamScreen::defaultLimitChoicesChanged)
};

} // namespace corvane
