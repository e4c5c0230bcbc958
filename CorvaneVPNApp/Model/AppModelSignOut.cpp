#include "Model/AppModel.h"

#include "Model/FailureLog.h"

#include "Tunnel/TunnelDriver.h"

#include "Facade/CorvaneVPNAPI.h"

namespace corvane {

QCoro::Task<> AppModel::signOut() {
    const QPointer<AppModel> self(this);
    // What the session still has in flight lands nowhere from here on: a refusal it meets on the
    // way out ends nothing early. That showed the signed-out screens while this still worked, and
    // this one's end would then end a sign-in made meanwhile.
    m_leavingGeneration = ++m_sessionGeneration;
    // The extension forgets its secrets while it may still run, before the tunnel stops.
    co_await m_tunnel->forgetSecrets();
    if (!self)
        co_return;
    disconnect();
    if (const std::optional<QString> device = m_deviceID) {
        try {
            co_await m_api->removeDevice(*device);
        } catch (...) {
            noteFailure(QStringLiteral("device removal at sign-out"));
        }
        if (!self)
            co_return;
    }
    co_await m_api->logout();
    if (!self)
        co_return;
    co_await forgetDeviceIdentity();
    if (!self)
        co_return;
    co_await resetSession();
}

QCoro::Task<> AppModel::deleteProfile() {
    const QPointer<AppModel> self(this);
    // Refused: the person stays signed in, and connected.
    co_await m_api->deleteMe();
    if (!self)
        co_return;
    // As for a sign-out, once the service has taken the deletion.
    m_leavingGeneration = ++m_sessionGeneration;
    co_await m_tunnel->forgetSecrets();
    if (!self)
        co_return;
    disconnect();
    // The device went away with the account.
    co_await m_api->logout();
    if (!self)
        co_return;
    co_await forgetDeviceIdentity();
    if (!self)
        co_return;
    co_await resetSession();
}

} // namespace corvane
