/*
 * Changes the account's devices and profile at the service and stores the replies. Failures take
 * three ways: the device actions turn them into a load error to show, the profile and phone
 * actions let them through to the caller, and the reloads only note them. A session ticket is
 * taken before the first wait and tested before a store, so the order of ticket, request, test and
 * store must be kept in new methods too.
 */
#include "Model/AppModel.h"

#include "Model/FailureLog.h"

#include "Model/ErrorDescription.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Problems/APIProblem.h"

namespace corvane {

// Every store below first checks that the session it was asked for still lasts: a reply that
// comes after a sign-out, a reset or another sign-in belongs to nobody here.

QCoro::Task<> AppModel::removeDevice(QString id) {
    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    try {
        co_await m_api->removeDevice(id);
    } catch (const APIProblem& problem) {
        // A problem named by the service is shown with the service's own title; other errors are
        // logged and get a localized text or the general one below.
        if (session.isCurrent())
            setLoadError(problem.title);
        co_return;
    } catch (...) {
        if (session.isCurrent()) {
            const std::exception_ptr error = std::current_exception();
            m_log.error("removing a device: %1", {platform::publicValue(describeError(error))});
            setLoadError(localizedDescription(error).value_or(
                QStringLiteral("Couldn't remove the device. Try again.")));
        }
        co_return;
    }
    if (!session.isCurrent())
        co_return;
    // The devices are loaded again before registration is tried, so that it runs with the list as
    // it stands after the removal.
    co_await reloadDevices(session);
    if (!session.isCurrent())
        co_return;
    co_await registerWhenAllowed();
}

// True means the service took the name, even if the session has ended since or the reload failed.
// The name "  Desk " is sent as "Desk"; one of spaces alone returns false with no request and no
// error text.
QCoro::Task<bool> AppModel::renameDevice(QString id, QString name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        co_return false;
    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    try {
        co_await m_api->renameDevice(id, trimmed);
    } catch (const APIProblem& problem) {
        if (session.isCurrent())
            setLoadError(problem.type == QLatin1String("validation_error")
                             ? QStringLiteral("That name can't be used. Use up to 60 characters.")
                             : QStringLiteral("Couldn't rename the device. Try again."));
        co_return false;
    } catch (...) {
        if (session.isCurrent())
            setLoadError(QStringLiteral("Couldn't rename the device. Try again."));
        co_return false;
    }
    if (session.isCurrent())
        co_await reloadDevices(session);
    co_return true;
}

// Does nothing until this device has an id. The result is dropped, but a failure still shows as
// the load error set by renameDevice.
QCoro::Task<> AppModel::renameThisMac(QString name) {
    if (m_deviceID)
        co_await renameDevice(*m_deviceID, std::move(name));
}

QCoro::Task<> AppModel::updateProfile(std::optional<QString> name, std::optional<QString> country,
                                      std::optional<QString> email) {
    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    // Not caught, so the caller learns of a failure and the stored user stays as it was.
    User user = co_await m_api->updateProfile(std::move(name), std::move(country), std::move(email));
    if (session.isCurrent())
        setUser(std::move(user));
}

QCoro::Task<> AppModel::updateName(QString name) {
    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    User user = co_await m_api->updateName(std::move(name));
    if (session.isCurrent())
        setUser(std::move(user));
}

QCoro::Task<> AppModel::sendPhoneCode(QString phoneE164, PhoneChannel channel) {
    co_await m_api->sendPhoneCode(std::move(phoneE164), channel);
}

QCoro::Task<> AppModel::confirmPhone(QString phoneE164, QString code) {
    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    User user = co_await m_api->confirmPhone(std::move(phoneE164), std::move(code));
    if (!session.isCurrent())
        co_return;
    setUser(std::move(user));
    // The phone is confirmed by now, so a failure to load the access is only noted and the caller
    // still sees success.
    try {
        Access access = co_await m_api->getAccess();
        if (session.isCurrent())
            setAccess(std::move(access));
    } catch (...) {
        noteFailure(QStringLiteral("access after the phone check"));
    }
}

QCoro::Task<> AppModel::reloadAccount() {
    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    try {
        User user = co_await m_api->getMe();
        if (session.isCurrent())
            setUser(std::move(user));
    } catch (...) {
        // A failed account load doesn't stop the refresh below, which loads other parts.
        noteFailure(QStringLiteral("account"));
    }
    if (session.isCurrent())
        co_await refresh();
}

// Takes the caller's ticket: one made here could belong to a later session and let in a list asked
// for on behalf of the earlier one. A failure keeps the devices already held.
QCoro::Task<> AppModel::reloadDevices(SessionTicket session) {
    const QPointer<AppModel> self(this);
    try {
        DeviceList list = co_await m_api->listDevices();
        if (session.isCurrent())
            setDevices(std::move(list));
    } catch (...) {
        noteFailure(QStringLiteral("devices"));
    }
}

} // namespace corvane
