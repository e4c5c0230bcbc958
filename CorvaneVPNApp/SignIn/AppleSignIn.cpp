/*
 * Signs in through the browser in three stages: signIn() asks the service for an address and a
 * state, opens that address in the web authenticator, and gives the URL it ends on to
 * readCallback(), which answers with a Result or throws. Both waits run through guarded() with
 * this object as context, so its destruction surfaces as TaskCancelled.
 */
#include "SignIn/AppleSignIn.h"

#include "SignIn/SocialSignInFailure.h"
#include "SignIn/TaskCancelled.h"
#include "SignIn/WebAuthenticatorFailure.h"

#include "Facade/Interfaces/SignInAPI.h"

#include "Tasks/Launch.h"

namespace corvane {

AppleSignIn::AppleSignIn(QObject* parent) : QObject(parent), m_web(new WebAuthenticator(this)) {}

AppleSignIn::AppleSignIn(WebAuthenticator* web, QObject* parent) : QObject(parent), m_web(web) {
    // The Qt parent owns the authenticator from here on and deletes it with itself; `web` must not
    // be null.
    m_web->setParent(this);
}

AppleSignIn::Result AppleSignIn::readCallback(const QUrl& callback, const QString& startedState) {
    const auto lookup = WebAuthenticator::queryLookup(callback);
    // The error is read before the state, so a cancellation at Apple counts as one even when the
    // callback carries no state.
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
    // A sign-in whose object went away (with its authenticator) was cancelled.
    const QString path = QLatin1String(callbackPath);
    QCoro::Task<std::pair<QUrl, QString>> starting =
        api.startAppleWebSignIn(WebAuthenticator::callbackURL(path));
    std::optional<std::pair<QUrl, QString>> started;
    // Only the destroyed context is translated here; a failure of the service's start passes
    // through unchanged.
    try {
        started = co_await guarded(this, std::move(starting));
    } catch (const ContextDestroyed&) {
        throw TaskCancelled();
    }
    std::optional<QUrl> callback;
    try {
        QCoro::Task<QUrl> opening = m_web->open(started->first, path);
        callback = co_await guarded(this, std::move(opening));
    } catch (const ContextDestroyed&) {
        throw TaskCancelled();
    } catch (const WebAuthenticatorFailure& failure) {
        if (failure.kind == WebAuthenticatorFailure::Kind::cancelled)
            throw TaskCancelled();
        throw SocialSignInFailure::apple();
    } catch (...) {
        throw SocialSignInFailure::apple();
    }
    co_return readCallback(*callback, started->second);
}

} // namespace corvane
