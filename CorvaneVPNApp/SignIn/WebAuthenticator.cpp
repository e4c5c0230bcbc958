/*
 * Runs a sign-in in the browser as a coroutine: open starts a session, points m_session at it,
 * waits for it to finish, and returns the callback address or throws. cancel, also called by the
 * grace timer and the destructor, ends the session through that pointer, and the waiting open
 * reports the outcome. A newer open takes over the pointer while the older wait goes on with its
 * own session. queryLookup reads values out of the returned address.
 */
#include "SignIn/WebAuthenticator.h"

#include "Links/Links.h"
#include "SignIn/WebAuthenticatorFailure.h"

#include "Support/Clock.h"

#include "Bundle/Bundle.h"
#include "Log/Logger.h"
#include "WebAuthentication/SchemeCallbacks.h"
#include "WebAuthentication/UrlOpener.h"
#include "WebAuthentication/WebAuthenticationSession.h"

#include <QCoroSignal>
#include <QUrlQuery>

namespace corvane {

using platform::WebAuthenticationSession;
using Kind = WebAuthenticatorFailure::Kind;

namespace {

const platform::Logger& signInLog() {
    static const platform::Logger log(
        platform::Bundle::main().bundleIdentifier().value_or(QStringLiteral("com.hollin.corvanevpn")),
        QStringLiteral("sign-in"));
    return log;
}

QString describe(const std::optional<WebAuthenticationSession::Error>& error) {
    if (!error)
        return QStringLiteral("nil");
    switch (*error) {
    case WebAuthenticationSession::Error::canceledLogin:
        return QStringLiteral("canceled");
    case WebAuthenticationSession::Error::notOpened:
        return QStringLiteral("browser not opened");
    case WebAuthenticationSession::Error::timedOut:
        return QStringLiteral("timed out");
    }
    return QStringLiteral("unknown");
}

} // namespace

WebAuthenticator::WebAuthenticator(QObject* parent)
    : WebAuthenticator(std::make_shared<platform::DesktopUrlOpener>(), platform::SchemeCallbacks::instance(),
                       defaultTimeout, parent) {}

WebAuthenticator::WebAuthenticator(std::shared_ptr<platform::UrlOpener> opener,
                                   platform::SchemeCallbacks& callbacks, std::chrono::milliseconds timeout,
                                   QObject* parent)
    : WebAuthenticator(std::move(opener), callbacks, timeout, systemClock(), parent) {}

WebAuthenticator::WebAuthenticator(std::shared_ptr<platform::UrlOpener> opener,
                                   platform::SchemeCallbacks& callbacks, std::chrono::milliseconds timeout,
                                   Clock& clock, QObject* parent)
    : QObject(parent), m_opener(std::move(opener)), m_callbacks(callbacks), m_timeout(timeout),
      m_returnGrace(clock.makeTimer()) {
    m_returnGrace->setSingleShot(true);
    connect(m_returnGrace.get(), &ClockTimer::timeout, this, [this] {
        if (m_session) {
            signInLog().notice(QStringLiteral("web sign-in left unfinished in the browser"));
            cancel();
        }
    });
}

// Cancelling while the members still exist lets an open that resumes at once clear them. One that
// resumes after destruction finds its QPointer null and leaves them alone.
WebAuthenticator::~WebAuthenticator() {
    cancel();
}

bool WebAuthenticator::isAvailable() {
    return Links::dashboard().scheme() == QLatin1String("https");
}

QUrl WebAuthenticator::callbackURL(const QString& callbackPath) {
    return WebAuthenticationSession::callbackURL(callbackPath);
}

WebAuthenticationSession* WebAuthenticator::session() const {
    return m_session;
}

void WebAuthenticator::cancel() {
    m_returnGrace->stop();
    if (m_session)
        m_session->cancel();
}

void WebAuthenticator::personReturned() {
    // A count already running is not restarted: with returns at 0 and 3 seconds, the sign-in still
    // ends at 5 seconds.
    if (m_session && !m_returnGrace->isActive())
        m_returnGrace->start(returnGrace);
}

void WebAuthenticator::personLeft() {
    // Going back to the browser drops the count, so the next return gets the full grace again.
    m_returnGrace->stop();
}

QCoro::Task<QUrl> WebAuthenticator::open(QUrl url, QString callbackPath) {
    if (Links::dashboard().host().isEmpty())
        throw WebAuthenticatorFailure(Kind::failed);

    // The frame owns the session: replacing m_session with a newer one never strands this wait.
    const auto session = std::make_unique<WebAuthenticationSession>(std::move(url), std::move(callbackPath),
                                                                    m_opener, m_callbacks, m_timeout);
    // Set before start, so that cancel can reach the session from its first moment.
    m_session = session.get();
    if (!session->start()) {
        signInLog().error(QStringLiteral("web sign-in session didn't start"));
        m_session = nullptr;
        throw WebAuthenticatorFailure(Kind::failed);
    }

    // The authenticator may be destroyed during the wait, so its members are reached only through
    // this pointer afterwards.
    const QPointer<WebAuthenticator> self(this);
    // The session ends itself by its deadline; the wait's own bound only guards against a fault.
    if (!session->isFinished()) {
        // A session that finished during start has already sent its signal, and waiting for it
        // would last until the bound. With the default timeout that bound is 10 minutes and 5
        // seconds.
        auto finishing =
            qCoro(session.get(), &WebAuthenticationSession::finished, m_timeout + std::chrono::seconds(5));
        co_await std::move(finishing);
    }
    // If a newer open has replaced the session, the pointer and the grace timer belong to that one
    // and must stay untouched.
    if (self && self->m_session == session.get()) {
        self->m_session = nullptr;
        self->m_returnGrace->stop();
    }

    if (const std::optional<QUrl>& callback = session->callback())
        co_return *callback;
    // Only this end is reported as cancelled, and it is not logged as an error. Every other end
    // without a callback becomes failed.
    if (session->error() == WebAuthenticationSession::Error::canceledLogin)
        throw WebAuthenticatorFailure(Kind::cancelled);
    signInLog().error(QStringLiteral("web sign-in session ended: %1"),
                      {platform::publicValue(describe(session->error()))});
    throw WebAuthenticatorFailure(Kind::failed);
}

// For "code=a%2Bb&state=&x" the lookup gives "a+b" for code, the empty string for state and none
// for x.
std::function<std::optional<QString>(const QString&)> WebAuthenticator::queryLookup(const QUrl& callback) {
    struct Item {
        QString name;
        std::optional<QString> value;
    };
    QList<Item> items;
    if (callback.isValid() && callback.hasQuery()) {
        // Split by hand: QUrlQuery cannot tell "a" (no value) from "a=" (the empty value).
        const QStringList pairs = callback.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
        for (const QString& pair : pairs) {
            // Only the first "=" separates: "a=b=c" is the name "a" with the value "b=c".
            const qsizetype equals = pair.indexOf(QLatin1Char('='));
            // A "+" is the character itself here, as in any address's query; only "%20" is a space.
            const auto decoded = [](const QString& part) { return QUrl::fromPercentEncoding(part.toUtf8()); };
            if (equals < 0)
                items.append({decoded(pair), std::nullopt});
            else
                items.append({decoded(pair.left(equals)), decoded(pair.mid(equals + 1))});
        }
    }
    // The items are copied into the function, so it can outlive the address. The first match
    // decides even without a value: "code&code=2" gives none for code.
    return [items](const QString& name) -> std::optional<QString> {
        for (const Item& item : items)
            if (item.name == name)
                return item.value;
        return std::nullopt;
    };
}

} // namespace corvane
