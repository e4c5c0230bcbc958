#pragma once

#include "Kit/Support/KeyedRows.h"

#include <QWidget>

namespace corvane {

class BillingModel;
class InvitationBlock;
class InvitationsScreen;

// The user's pending team invitations, each to accept or decline; nothing at all when there are
// none. Shown, or when invitations arrive while it shows, it asks the service for them again. An
// invitation's block is made when it arrives and kept while it waits.
class InvitationsCard : public QWidget {
    Q_OBJECT
public:
    explicit InvitationsCard(BillingModel& billing, QWidget* parent = nullptr);

    InvitationsScreen& screen() const { return *m_screen; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showInvitations();

    InvitationsScreen* m_screen;
    KeyedRows<InvitationBlock> m_blocks;
    bool m_wasEmpty = true;
};

} // namespace corvane
