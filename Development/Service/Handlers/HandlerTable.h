#pragma once

// Which operations the development service answers, and how: one entry per operation, registered
// by the operation's own type. An operation without an entry answers 501.

#include "AccountState.h"
#include "Exchange.h"

#include <QHash>

#include <functional>

namespace corvane::development {

using Handler = std::function<Reply(AccountState&, const Call&)>;
// Where the service tells the person running it something (the sign-in codes).
using Announce = std::function<void(const QString&)>;

class HandlerTable {
public:
    template <api::Operation Op> void on(Handler handler) {
        m_handlers.insert(int(Op::id), std::move(handler));
    }
    const Handler* find(api::OperationID id) const {
        const auto it = m_handlers.constFind(int(id));
        return it == m_handlers.constEnd() ? nullptr : &*it;
    }

private:
    QHash<int, Handler> m_handlers;
};

// Each group of operations, in its own file.
void addSignInHandlers(HandlerTable& table, Announce announce);
void addAccountHandlers(HandlerTable& table);
void addDeviceHandlers(HandlerTable& table);
void addLocationHandlers(HandlerTable& table);
void addBillingHandlers(HandlerTable& table);
void addTeamHandlers(HandlerTable& table);
void addDedicatedIpHandlers(HandlerTable& table);
void addSessionHandlers(HandlerTable& table);
void addMfaHandlers(HandlerTable& table);
void addSubscriptionHandlers(HandlerTable& table);
void addTeamsBillingHandlers(HandlerTable& table);
void addPushInstallationHandlers(HandlerTable& table);
void addInvoiceHandlers(HandlerTable& table);
void addDataExportHandlers(HandlerTable& table);
void addThreatHandlers(HandlerTable& table);
void addPhoneHandlers(HandlerTable& table, Announce announce);

inline HandlerTable allHandlers(Announce announce) {
    HandlerTable table;
    addSignInHandlers(table, announce);
    addPhoneHandlers(table, std::move(announce));
    addAccountHandlers(table);
    addDeviceHandlers(table);
    addLocationHandlers(table);
    addBillingHandlers(table);
    addTeamHandlers(table);
    addDedicatedIpHandlers(table);
    addSessionHandlers(table);
    addMfaHandlers(table);
    addSubscriptionHandlers(table);
    addTeamsBillingHandlers(table);
    addPushInstallationHandlers(table);
    addInvoiceHandlers(table);
    addDataExportHandlers(table);
    addThreatHandlers(table);
    return table;
}

} // namespace corvane::development
