/*
 * Signs in with Apple through a web page: signIn() gets a page address and a state from the API,
 * opens the page and has readCallback() check the address that comes back. A page that fails ends
 * as TaskCancelled or as SocialSignInFailure::apple().
 */
#include "Views/SignIn/AppleSignIn.h"

#include "SignIn/SocialSignInFailure.h"
#include "SignIn/TaskCancelled.h"
#include "SignIn/WebAuthenticatorFailure.h"

#include "Facade/Interfaces/SignInAPI.h"

#include <QPointer>

namespace corvane {

AppleSignIn::AppleSignIn(QObject* parent) : QObject(parent), m_web(new WebAuthenticator(this)) {}

AppleSignIn::AppleSignIn(WebAuthenticator* web, QObject* parent) : QObject(parent), m_web(web) {
    m_web->setParent(this);
}

AppleSignIn::Result AppleSignIn::readCallback(const QUrl& callback, const QString& startedState) {
    const auto lookup = WebAuthenticator::queryLookup(callback);
    // Read before the state, so a cancelled page counts as cancelled even without one.
    if (const std::optional<QString> error = lookup(QStringLiteral("error"))) {
        if (*error == QLatin1String("user_cancelled_authorize"))
            throw TaskCancelled();
        throw SocialSignInFailure::apple();
    }
    const std::optional<QString> state = lookup(QStringLiteral("state"));
    if (!state || *state != startedState)
        throw SocialSignInFailure::apple();
    return {*state, lookup(QStringLiteral("given_name")), lookup(QStringLiteral("family_name"))};
}

QCoro::Task<AppleSignIn::Result> AppleSignIn::signIn(const SignInAPI& api) {
    const QString path = QLatin1String(callbackPath);
    // Guards the first wait: if the authenticator is destroyed during it, the sign-in ends as
    // cancelled.
    const QPointer<WebAuthenticator> web(m_web);
    QCoro::Task<std::pair<QUrl, QString>> starting =
        api.startAppleWebSignIn(WebAuthenticator::callbackURL(path));
    const std::pair<QUrl, QString> started = co_await std::move(starting);
    if (!web)
        throw TaskCancelled();
    std::optional<QUrl> callback;
    try {
        QCoro::Task<QUrl> opening = web->open(started.first, path);
        callback = co_await std::move(opening);
    } catch (const WebAuthenticatorFailure& failure) {
        if (failure.kind == WebAuthenticatorFailure::Kind::cancelled)
            throw TaskCancelled();
        throw SocialSignInFailure::apple();
    } catch (...) {
        throw SocialSignInFailure::apple();
    }
    // Outside the try block, since its catch-all would turn a TaskCancelled from readCallback()
    // into a failure.
    co_return readCallback(*callback, started.second);
}

} // namespace corvane
