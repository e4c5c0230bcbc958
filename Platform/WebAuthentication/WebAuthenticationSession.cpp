/*
 * Runs one browser sign-in from start() to a single finished(). start() registers the session with
 * the callback router and opens the browser; the router then offers arriving addresses to take(),
 * which accepts only the expected callback. The callback, cancel() and the deadline all end in
 * finish(), where the first one wins and later ones do nothing.
 */
#include "WebAuthentication/WebAuthenticationSession.h"

#include "WebAuthentication/SchemeCallbacks.h"
#include "WebAuthentication/UrlOpener.h"

namespace corvane::platform {

WebAuthenticationSession::WebAuthenticationSession(QUrl url, QString callbackPath,
                                                   std::shared_ptr<UrlOpener> opener,
                                                   SchemeCallbacks& callbacks,
                                                   std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), m_url(std::move(url)), m_callbackPath(std::move(callbackPath)),
      m_opener(std::move(opener)), m_callbacks(callbacks) {
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(timeout);
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(std::nullopt, Error::timedOut); });
}

WebAuthenticationSession::~WebAuthenticationSession() {
    // A session destroyed while still running never went through finish(), so it leaves the router
    // here.
    m_callbacks.remove(this);
}

QUrl WebAuthenticationSession::callbackURL(const QString& callbackPath) {
    QUrl url;
    url.setScheme(QLatin1String(SchemeCallbacks::scheme));
    // The first segment becomes the host and the rest the path: "/auth/callback/google" gives host
    // "auth" and path "/callback/google"; "auth" alone gives an empty path.
    const QString trimmed = callbackPath.startsWith(QLatin1Char('/')) ? callbackPath.mid(1) : callbackPath;
    const qsizetype slash = trimmed.indexOf(QLatin1Char('/'));
    url.setHost(slash < 0 ? trimmed : trimmed.left(slash));
    url.setPath(slash < 0 ? QString() : trimmed.mid(slash));
    return url;
}

bool WebAuthenticationSession::start() {
    // Only a web page: the service's address never makes the desktop open a file or a program.
    const QString scheme = m_url.scheme();
    if (m_started || m_finished || !m_url.isValid() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return false;
    // Listening before the browser opens: its callback may come back at once.
    m_started = true;
    m_callbacks.add(this);
    if (!m_opener || !m_opener->open(m_url)) {
        m_started = false;
        m_callbacks.remove(this);
        return false;
    }
    // The callback may already have arrived inside open(); a finished session needs no deadline.
    if (!m_finished)
        m_deadline.start();
    return true;
}

void WebAuthenticationSession::cancel() {
    finish(std::nullopt, Error::canceledLogin);
}

bool WebAuthenticationSession::take(const QUrl& url) {
    if (!m_started || m_finished || url.scheme() != QLatin1String(SchemeCallbacks::scheme))
        return false;
    const QUrl expected = callbackURL(m_callbackPath);
    // Query and fragment are not compared, so they may differ from one callback to the next.
    if (url.host() != expected.host() || url.path() != expected.path())
        return false;
    finish(url, std::nullopt);
    return true;
}

void WebAuthenticationSession::finish(std::optional<QUrl> callback, std::optional<Error> error) {
    if (m_finished)
        return;
    m_finished = true;
    m_deadline.stop();
    m_callbacks.remove(this);
    // The result is stored before the signal, so a connected slot can read callback() and error().
    m_callback = std::move(callback);
    m_error = error;
    Q_EMIT finished();
}

} // namespace corvane::platform
