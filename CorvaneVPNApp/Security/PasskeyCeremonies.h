#pragma once

#include "Models/SignIn/Passkey.h"

#include <QCoroTask>

#include <functional>

namespace corvane {

// What the flows call to show the passkey prompt; the views fill these with a body that makes a
// fresh PasskeyPrompt, awaits it and lets it go. They throw when the person dismisses the prompt
// or it fails.
using PasskeyAssertionFunction = std::function<QCoro::Task<PasskeyAssertion>(PasskeyRequest)>;
using PasskeyRegistrationFunction =
    std::function<QCoro::Task<PasskeyRegistration>(PasskeyRegistrationRequest)>;

} // namespace corvane
