#pragma once

#include "Models/Account/User.h"
#include "Models/SignIn/CodeSent.h"
#include "Models/SignIn/Passkey.h"
#include "Models/SignIn/SecondFactor.h"
#include "Models/SignIn/SignInStep.h"

#include "HTTP/CancellationToken.h"

#include <qcorotask.h>

#include <QString>
#include <QUrl>
#include <optional>
#include <utility>

namespace corvane {

// Sign-in, the second factor of a sign-in, and step-up of a signed-in person before a sensitive
// action. An "authenticated" answer stores the session before the call returns; every sign-up flag
// picks the intent "sign_in_or_up" over "sign_in". A call that completes a sign-in takes the
// token of the work that asked for it: once that is cancelled (the person went another way),
// its answer keeps no session and the call fails as cancelled.
//
// Application models take this narrow part of the service API; CorvaneVPNAPI implements it, tests
// fake it. Calls are made on the main thread; see CorvaneVPNAPI for how failures arrive.
class SignInAPI {
public:
    virtual ~SignInAPI() = default;

    // Sign-in. An "authenticated" answer stores the session before the call returns; every
    // sign-up flag here picks the intent "sign_in_or_up" over "sign_in".
    virtual QCoro::Task<CodeSent> requestOtp(QString email) const = 0;
    virtual QCoro::Task<SignInStep> verifyOtp(QString email, QString code, bool signUp,
                                              platform::http::CancellationToken cancellation = {}) const = 0;
    // The provider's page to open and the state that its return must carry.
    virtual QCoro::Task<std::pair<QUrl, QString>> startGoogleSignIn(QUrl callbackURL) const = 0;
    virtual QCoro::Task<SignInStep>
    completeGoogleSignIn(QString code, QString state, bool signUp,
                         platform::http::CancellationToken cancellation = {}) const = 0;
    virtual QCoro::Task<SignInStep>
    completeAppleSignIn(QString identityToken, QString authorizationCode, QString nonce, bool signUp,
                        platform::http::CancellationToken cancellation = {}) const = 0;
    virtual QCoro::Task<std::pair<QUrl, QString>> startAppleWebSignIn(QUrl callbackURL) const = 0;
    virtual QCoro::Task<SignInStep>
    completeAppleWebSignIn(QString state, bool signUp,
                           platform::http::CancellationToken cancellation = {}) const = 0;
    virtual QCoro::Task<User> getMe() const = 0;
    virtual QCoro::Task<User> refreshAndGetMe() const = 0;
    // Ends the session at the service as far as it can and then here; never fails.
    virtual QCoro::Task<> logout() const = 0;
    // Second factor of a sign-in, and step-up of a signed-in person before a sensitive action.
    virtual QCoro::Task<User>
    verifySecondFactor(QString challengeToken, SecondFactorMethod method, QString code,
                       platform::http::CancellationToken cancellation = {}) const = 0;
    virtual QCoro::Task<PasskeyRequest>
    beginPasskeyAssertion(std::optional<QString> challengeToken) const = 0;
    virtual QCoro::Task<User>
    verifySecondFactorPasskey(QString challengeToken, PasskeyAssertion assertion,
                              platform::http::CancellationToken cancellation = {}) const = 0;
    virtual QCoro::Task<CodeSent> requestStepUpOtp() const = 0;
    virtual QCoro::Task<> verifyStepUp(SecondFactorMethod method, QString code) const = 0;
    virtual QCoro::Task<> verifyStepUpPasskey(PasskeyAssertion assertion) const = 0;
};

} // namespace corvane
