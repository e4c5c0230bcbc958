#pragma once

#include "Billing/BillingHost.h"

#include "Models/Teams/Team.h"
#include "Models/Teams/TeamsBilling.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

// One team as the service last described it, and every change to it. Whatever shows the team
// makes one and owns it. Loads keep their failure in loadError; a change is one facade call that
// rethrows the facade's error unchanged (views word it with purchaseErrorText) and stores nothing:
// its caller reloads. A change runs to its end even when the model has gone, so a closed sheet's
// change still reaches the service. Each property notifies only when its value changes. Main
// thread only.
class TeamModel final : public QObject {
    Q_OBJECT
public:
    static inline const QString loadFailedText =
        QStringLiteral("Couldn't load the team. Check your connection and try again.");

    TeamModel(BillingHost& host, Team team, QObject* parent = nullptr);

    const Team& team() const { return m_team; }
    const std::optional<TeamDetails>& details() const { return m_details; }
    // Members and pending invitations, in the service's order.
    const QList<TeamMemberDetails>& members() const { return m_members; }
    // loadFailedText when the last load failed; none once one has succeeded.
    const std::optional<QString>& loadError() const { return m_loadError; }

    // The details and the members, asked for at once and stored only when both came; a failure
    // keeps what was loaded before. Never throws.
    QCoro::Task<> load();
    // The members alone; a failure leaves none. Never throws.
    QCoro::Task<> loadMembers();

    QCoro::Task<> rename(QString name) const;
    // The devices each new member gets.
    QCoro::Task<> setDefaultDeviceLimit(qint64 limit) const;
    QCoro::Task<> setRole(QString memberId, Team::Role role) const;
    QCoro::Task<> setDeviceLimit(QString memberId, qint64 limit) const;
    // Removes a member or cancels an invitation.
    QCoro::Task<> remove(QString memberId) const;
    QCoro::Task<> resendInvite(QString memberId) const;
    QCoro::Task<> invite(QStringList addresses, Team::Role role, qint64 deviceLimit) const;
    // Leaves, or as its owner deletes, the team; then the account is refreshed, so that the team
    // goes from the rest of the application. A refused call refreshes nothing.
    QCoro::Task<> leave() const;
    QCoro::Task<> deleteTeam() const;

Q_SIGNALS:
    void detailsChanged();
    void membersChanged();
    void loadErrorChanged();

private:
    void setDetails(std::optional<TeamDetails> value);
    void setMembers(QList<TeamMemberDetails> value);
    void setLoadError(std::optional<QString> value);

    BillingHost& m_host;
    Team m_team;
    std::optional<TeamDetails> m_details;
    QList<TeamMemberDetails> m_members;
    std::optional<QString> m_loadError;
};

} // namespace corvane
