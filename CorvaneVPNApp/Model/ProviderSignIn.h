#pragma once

#include "SignIn/SignInFlow.h"

namespace corvane {

class AppModel;
class AppleSignIn;
class GoogleSignIn;

// The browser sign-ins as the sign-in flow runs them: the provider's page through the service,
// then the service's completion as a sign-up when the account is new. A sign-in whose browser
// object or model has gone by the time it would go on was cancelled.
SignInFlow::ProviderOperation appleSignIn(AppModel& model, AppleSignIn& apple);
SignInFlow::ProviderOperation googleSignIn(AppModel& model, GoogleSignIn& google);

} // namespace corvane
