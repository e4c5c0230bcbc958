#pragma once

#include "Screens/ScreenModel.h"

#include "Models/Teams/TeamsBilling.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {

class BillingModel;

// One pending invitation as shown.
struct InvitationShown {
    TeamInvitation invitation;
    // "Join Ops as an admin".
    QString line;
    bool operator==(const InvitationShown&) const = default;
};

// The person's pending team invitations, each to accept or decline, and the failure of the last
// answer; the failure goes with the last invitation.
class InvitationsScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(QList<InvitationShown> invitations READ invitations NOTIFY invitationsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(std::optional<QString> error READ error NOTIFY errorChanged)
public:
    explicit InvitationsScreen(BillingModel& billing, QObject* parent = nullptr);

    QList<InvitationShown> invitations() const { return m_invitations; }
    // An answer is under way: no other is given meanwhile.
    bool busy() const { return m_busy; }
    std::optional<QString> error() const { return m_error; }

    void accept(const QString& invitationID);
    void decline(const QString& invitationID);
    // Asks the service for the invitations again; a failure is silent.
    void reload();

Q_SIGNALS:
    void invitationsChanged();
    void busyChanged();
    void errorChanged();

private:
    void update() override;
    std::optional<TeamInvitation> listed(const QString& invitationID) const;
    void answer(std::function<QCoro::Task<>()> operation);
    QCoro::Task<> runAnswer(std::function<QCoro::Task<>()> operation);
    QCoro::Task<> runReload();

    BillingModel& m_billing;
    Q_OBJECT_BINDABLE_PROPERTY(InvitationsScreen, QList<InvitationShown>, m_invitations,
                               &InvitationsScreen::invitationsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(InvitationsScreen, bool, m_busy, &InvitationsScreen::busyChanged)
    Q_OBJECT_BINDABLE_PROPERTY(InvitationsScreen, std::optional<QString>, m_error,
                               &InvitationsScreen::errorChanged)
};

} // namespace corvane
