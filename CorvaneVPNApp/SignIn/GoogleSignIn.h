#pragma once

#include "SignIn/WebAuthenticator.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <utility>

namespace corvane {

class SignInAPI;

// Google sign-in through the browser: asks the service for Google's page, opens it, and reads
// the code and the state from the callback. Throws what the service's start throws,
// WebAuthenticatorFailure `cancelled`, or SocialSignInFailure::google() for any other end,
// a callback with an error, without a code, or whose state is not the one the service gave.
class GoogleSignIn : public QObject {
    Q_OBJECT
public:
    static constexpr const char* callbackPath = "/auth/callback/google";

    explicit GoogleSignIn(QObject* parent = nullptr);
    // A browser of the caller's choice (tests).
    explicit GoogleSignIn(WebAuthenticator* web, QObject* parent = nullptr);

    static bool isAvailable() { return WebAuthenticator::isAvailable(); }

    WebAuthenticator& web() { return *m_web; }

    // The authorization code and the state, for the facade's completeGoogleSignIn.
    QCoro::Task<std::pair<QString, QString>> signIn(const SignInAPI& api);

private:
    WebAuthenticator* m_web;
};

} // namespace corvane
