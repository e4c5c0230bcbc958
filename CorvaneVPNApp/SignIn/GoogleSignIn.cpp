/*
 * Runs a browser sign-in that yields a code and a state. signIn() waits for the service's address
 * and state, then for the browser to reach the callback, and accepts the callback only if it has
 * no error, has a code and repeats the state. After the first wait it works from its locals alone,
 * because this object may be gone by then.
 */
#include "SignIn/GoogleSignIn.h"

#include "SignIn/SocialSignInFailure.h"
#include "SignIn/WebAuthenticatorFailure.h"

#include "Facade/Interfaces/SignInAPI.h"

#include <QPointer>

namespace corvane {

GoogleSignIn::GoogleSignIn(QObject* parent) : QObject(parent), m_web(new WebAuthenticator(this)) {}

GoogleSignIn::GoogleSignIn(WebAuthenticator* web, QObject* parent) : QObject(parent), m_web(web) {
    m_web->setParent(this);
}

QCoro::Task<std::pair<QString, QString>> GoogleSignIn::signIn(const SignInAPI& api) {
    const QString path = QLatin1String(callbackPath);
    // Turns null when the authenticator is destroyed, as happens along with this object; m_web
    // could not be read at that point.
    const QPointer<WebAuthenticator> web(m_web);
    QCoro::Task<std::pair<QUrl, QString>> starting =
        api.startGoogleSignIn(WebAuthenticator::callbackURL(path));
    const std::pair<QUrl, QString> started = co_await std::move(starting);
    const QUrl& authorization = started.first;
    const QString& state = started.second;
    if (!web)
        throw WebAuthenticatorFailure(WebAuthenticatorFailure::Kind::cancelled);

    std::optional<QUrl> callback;
    try {
        QCoro::Task<QUrl> opening = web->open(authorization, path);
        callback = co_await std::move(opening);
    } catch (const WebAuthenticatorFailure& failure) {
        // Rethrown as it is, so callers see WebAuthenticatorFailure here and not the TaskCancelled
        // that AppleSignIn throws.
        if (failure.kind == WebAuthenticatorFailure::Kind::cancelled)
            throw;
        throw SocialSignInFailure::google();
    } catch (...) {
        throw SocialSignInFailure::google();
    }

    const auto lookup = WebAuthenticator::queryLookup(*callback);
    if (lookup(QStringLiteral("error")))
        throw SocialSignInFailure::google();
    const std::optional<QString> code = lookup(QStringLiteral("code"));
    if (!code)
        throw SocialSignInFailure::google();
    const std::optional<QString> returned = lookup(QStringLiteral("state"));
    if (!returned || *returned != state)
        throw SocialSignInFailure::google();
    co_return std::pair{*code, state};
}

} // namespace corvane
