#pragma once

#include "SignIn/WebAuthenticator.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace corvane {

class SignInAPI;

// Sign in with Apple through the browser: the service starts Apple's page for the dashboard's
// callback, the browser ends on that callback, and the callback's query says how it went. Throws
// what the service's start throws, TaskCancelled when the person closed the page or cancelled at
// Apple, and SocialSignInFailure::apple() for every other end (an error in the callback, a state
// that is missing or not the one the service gave, a browser that did not start).
class AppleSignIn : public QObject {
    Q_OBJECT
public:
    static constexpr const char* callbackPath = "/auth/callback/apple";

    struct Result {
        QString state;
        std::optional<QString> givenName;
        std::optional<QString> familyName;
        bool operator==(const Result&) const = default;
    };

    explicit AppleSignIn(QObject* parent = nullptr);
    // A browser of the caller's choice (tests).
    explicit AppleSignIn(WebAuthenticator* web, QObject* parent = nullptr);

    static bool isAvailable() { return WebAuthenticator::isAvailable(); }

    WebAuthenticator& web() { return *m_web; }

    QCoro::Task<Result> signIn(const SignInAPI& api);

    // What the callback says, for the state the service started with.
    static Result readCallback(const QUrl& callback, const QString& startedState);

private:
    WebAuthenticator* m_web;
};

} // namespace corvane
