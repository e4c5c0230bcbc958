/*
 * Runs a passkey ceremony on a security key as a coroutine that builds a prompter, a key and a
 * prompt, awaits the prompt's task and drops them all when it ends. The bound forms return
 * closures that start such a coroutine at each call.
 */
#include "Views/Common/PasskeyAssertion.h"

#include "Views/Common/SecurityKeyPrompter.h"

#include "Model/AppModel.h"
#include "Passkeys/Fido2SecurityKey.h"
#include "Security/PasskeyPrompt.h"

namespace corvane {

QCoro::Task<PasskeyAssertion> passkeyAssertion(PasskeyRequest request, QUrl serviceURL,
                                               QPointer<QWidget> owner) {
    // Lives in the coroutine's frame, so it outlasts the wait below. Declared first, it is
    // destroyed last, after the prompt that works with its callbacks.
    SecurityKeyPrompter prompter(owner.data());
    auto key = std::make_shared<platform::passkeys::Fido2SecurityKey>(prompter.prompts());
    PasskeyPrompt prompt(key, std::move(serviceURL));
    QCoro::Task<PasskeyAssertion> asking = prompt.assertion(std::move(request));
    co_return co_await std::move(asking);
}

QCoro::Task<PasskeyRegistration> passkeyRegistration(PasskeyRegistrationRequest request, QUrl serviceURL,
                                                     QPointer<QWidget> owner) {
    SecurityKeyPrompter prompter(owner.data());
    auto key = std::make_shared<platform::passkeys::Fido2SecurityKey>(prompter.prompts());
    PasskeyPrompt prompt(key, std::move(serviceURL));
    QCoro::Task<PasskeyRegistration> creating = prompt.registerPasskey(std::move(request));
    co_return co_await std::move(creating);
}

PasskeyAssertionFunction passkeyAssertionFor(const AppModel& model, QWidget* owner) {
    // The address is copied and the owner held by a `QPointer`, so the closure may outlive both
    // the model and the window.
    return [url = model.serviceURL(), owner = QPointer<QWidget>(owner)](PasskeyRequest request) {
        return passkeyAssertion(std::move(request), url, owner);
    };
}

PasskeyRegistrationFunction passkeyRegistrationFor(const AppModel& model, QWidget* owner) {
    return [url = model.serviceURL(), owner = QPointer<QWidget>(owner)](PasskeyRegistrationRequest request) {
        return passkeyRegistration(std::move(request), url, owner);
    };
}

} // namespace corvane
