// The second factors and the signed-in sessions, as the account and security pages read them.

#include "Handlers/HandlerTable.h"

namespace corvane::development {

namespace {

using namespace Operations;

Reply getMfa(AccountState&, const Call&) {
    Schemas::MfaOverview overview;
    return ok<GetMfa>({overview});
}

// One session per signed-in token pair; the caller's own is the current one.
Reply listSessions(AccountState& account, const Call& call) {
    QList<Schemas::BrowserSession> sessions;
    for (qsizetype i = 0; i < account.sessions.size(); ++i) {
        Schemas::BrowserSession session;
        session.id = QStringLiteral("session_%1").arg(i + 1);
        session.current = account.sessions[i].accessToken == call.bearer;
        session.kind = Schemas::BrowserSession::KindPayload::app;
        session.label = QStringLiteral("CorvaneVPN app");
        session.location = QStringLiteral("Local");
        session.ipMasked = QStringLiteral("127.0.0.x");
        session.createdAt = account.now();
        session.lastActiveAt = account.now();
        sessions.append(session);
    }
    return ok<ListSessions>({sessions});
}

} // namespace

void addSecurityHandlers(HandlerTable& table) {
    table.on<GetMfa>(getMfa);
    table.on<ListSessions>(listSessions);
}

} // namespace corvane::development
