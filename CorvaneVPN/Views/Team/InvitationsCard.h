#pragma once

#include "Models/Teams/TeamsBilling.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

namespace corvane {

class BillingModel;
class PageReads;

// "Join <team> as an admin" / "as a member": owners are invited as members.
QString invitationLine(const TeamInvitation& invitation);

// The user's pending team invitations, each to accept or decline; nothing at all when there are
// none. Shown, it asks the service for the invitations again.
class InvitationsCard : public QWidget {
    Q_OBJECT
public:
    explicit InvitationsCard(BillingModel& billing, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void run(std::function<QCoro::Task<>()> operation);
    QCoro::Task<> runOperation(std::function<QCoro::Task<>()> operation);
    QCoro::Task<> reload();

    BillingModel& m_billing;
    QWidget* m_content = nullptr;
    bool m_busy = false;
    bool m_wasEmpty = true;
    std::optional<QString> m_error;
    PageReads* m_reads;
};

} // namespace corvane
