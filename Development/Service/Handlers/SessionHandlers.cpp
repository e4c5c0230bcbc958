// Where the account is signed in, and ending those sign-ins. A device's configuration token is no
// sign-in of its own and is never listed or ended here.

#include "Handlers/HandlerTable.h"

namespace corvane::development {

namespace {

using namespace Operations;

bool isListed(const SignedInTokens& tokens) {
    return !tokens.id.isEmpty();
}

Reply listSessions(AccountState& account, const Call& call) {
    QList<Schemas::BrowserSession> list;
    for (const SignedInTokens& tokens : account.sessions) {
        if (!isListed(tokens))
            continue;
        Schemas::BrowserSession session;
        session.createdAt = tokens.createdAt;
        session.current = tokens.accessToken == call.bearer;
        session.id = tokens.id;
        session.ipMasked = QStringLiteral("127.0.0.x");
        session.kind = tokens.inBrowser ? Schemas::BrowserSession::KindPayload::browser
                                        : Schemas::BrowserSession::KindPayload::app;
        session.label = tokens.label;
        session.lastActiveAt = session.current ? account.now() : tokens.lastActiveAt;
        session.location = QStringLiteral("Lagos, Nigeria");
        list.append(session);
    }
    return ok<ListSessions>({list});
}

Reply revokeSession(AccountState& account, const Call& call) {
    const QString id = call.pathParameters.value(0);
    const auto it = std::find_if(account.sessions.cbegin(), account.sessions.cend(),
                                 [&](const SignedInTokens& t) { return isListed(t) && t.id == id; });
    if (it == account.sessions.cend())
        throw notFound(QStringLiteral("The session"));
    // Ending the session in use is signing out, which has its own way.
    if (it->accessToken == call.bearer)
        throw Problem(409, QStringLiteral("conflict"), QStringLiteral("This is the session in use."));
    account.sessions.erase(it);
    return done<RevokeSession>();
}

Reply revokeOtherSessions(AccountState& account, const Call& call) {
    account.sessions.removeIf(
        [&](const SignedInTokens& t) { return isListed(t) && t.accessToken != call.bearer; });
    return done<RevokeOtherSessions>();
}

} // namespace

void addSessionHandlers(HandlerTable& table) {
    table.on<ListSessions>(listSessions);
    table.on<RevokeSession>(revokeSession);
    table.on<RevokeOtherSessions>(revokeOtherSessions);
}

} // namespace corvane::development
