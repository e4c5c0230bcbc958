#pragma once

#include "Security/PasskeyCeremonies.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace corvane {

class AppModel;

// The passkey ceremonies of the account-security flows, on a security key: every call makes its
// own prompt and key, used once and let go when the call ends; a dismissed or failed ceremony
// throws the prompt's error unchanged. `owner` is the window the PIN and touch prompts belong to.
QCoro::Task<PasskeyAssertion> passkeyAssertion(PasskeyRequest request, QUrl serviceURL,
                                               QPointer<QWidget> owner);
QCoro::Task<PasskeyRegistration> passkeyRegistration(PasskeyRegistrationRequest request, QUrl serviceURL,
                                                     QPointer<QWidget> owner);

// The same, bound to the model's service address, as the flows take them.
PasskeyAssertionFunction passkeyAssertionFor(const AppModel& model, QWidget* owner);
PasskeyRegistrationFunction passkeyRegistrationFor(const AppModel& model, QWidget* owner);

} // namespace corvane
