/*
 * Offers each address of the application's scheme to the registered sessions, newest first, until
 * one takes it, and emits unclaimed() when none does.
 */
#include "WebAuthentication/SchemeCallbacks.h"

#include "WebAuthentication/WebAuthenticationSession.h"

namespace corvane::platform {

SchemeCallbacks& SchemeCallbacks::instance() {
    static SchemeCallbacks callbacks;
    return callbacks;
}

bool SchemeCallbacks::deliver(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String(scheme))
        return false;
    // The newest session first: it is the one the person is looking at.
    const QList<QPointer<WebAuthenticationSession>> sessions = m_sessions;
    // A session that takes the address calls remove() from inside take(), which changes
    // m_sessions; walking the copy keeps these iterators valid.
    for (auto it = sessions.crbegin(); it != sessions.crend(); ++it)
        if (*it && (*it)->take(url))
            return true;
    Q_EMIT unclaimed(address);
    return false;
}

void SchemeCallbacks::add(WebAuthenticationSession* session) {
    m_sessions.append(session);
}

void SchemeCallbacks::remove(WebAuthenticationSession* session) {
    m_sessions.removeIf(
        [session](const QPointer<WebAuthenticationSession>& held) { return !held || held == session; });
}

} // namespace corvane::platform
