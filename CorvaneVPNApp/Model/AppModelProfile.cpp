#include "Model/AppModel.h"

#include "Model/ErrorDescription.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Problems/APIProblem.h"

namespace corvane {

// Every store below first checks that the session it was asked for still lasts: a reply that
// comes after a sign-out, a reset or another sign-in belongs to nobody here.

QCoro::Task<> AppModel::removeDevice(QString id) {
    const QPointer<AppModel> self(this);
    const qint64 generation = m_sessionGeneration;
    try {
        co_await m_api->removeDevice(id);
    } catch (const APIProblem& problem) {
        if (self && generation == m_sessionGeneration)
            setLoadError(problem.title);
        co_return;
    } catch (...) {
        if (self && generation == m_sessionGeneration) {
            const std::exception_ptr error = std::current_exception();
            m_log.error("removing a device: %1", {platform::publicValue(describeError(error))});
            setLoadError(localizedDescription(error).value_or(
                QStringLiteral("Couldn't remove the device. Try again.")));
        }
        co_return;
    }
    if (!self || generation != m_sessionGeneration)
        co_return;
    co_await reloadDevices(generation);
    if (!self || generation != m_sessionGeneration)
        co_return;
    co_await registerWhenAllowed();
}

QCoro::Task<bool> AppModel::renameDevice(QString id, QString name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        co_return false;
    const QPointer<AppModel> self(this);
    const qint64 generation = m_sessionGeneration;
    try {
        co_await m_api->renameDevice(id, trimmed);
    } catch (const APIProblem& problem) {
        if (self && generation == m_sessionGeneration)
            setLoadError(problem.type == QLatin1String("validation_error")
                             ? QStringLiteral("That name can't be used. Use up to 60 characters.")
                             : QStringLiteral("Couldn't rename the device. Try again."));
        co_return false;
    } catch (...) {
        if (self && generation == m_sessionGeneration)
            setLoadError(QStringLiteral("Couldn't rename the device. Try again."));
        co_return false;
    }
    if (self && generation == m_sessionGeneration)
        co_await reloadDevices(generation);
    co_return true;
}

QCoro::Task<> AppModel::renameThisMac(QString name) {
    if (m_deviceID)
        co_await renameDevice(*m_deviceID, std::move(name));
}

QCoro::Task<> AppModel::updateProfile(std::optional<QString> name, std::optional<QString> country,
                                      std::optional<QString> email) {
    const QPointer<AppModel> self(this);
    const qint64 generation = m_sessionGeneration;
    User user = co_await m_api->updateProfile(std::move(name), std::move(country), std::move(email));
    if (self && generation == m_sessionGeneration)
        setUser(std::move(user));
}

QCoro::Task<> AppModel::updateName(QString name) {
    const QPointer<AppModel> self(this);
    const qint64 generation = m_sessionGeneration;
    User user = co_await m_api->updateName(std::move(name));
    if (self && generation == m_sessionGeneration)
        setUser(std::move(user));
}

QCoro::Task<> AppModel::sendPhoneCode(QString phoneE164, PhoneChannel channel) {
    co_await m_api->sendPhoneCode(std::move(phoneE164), channel);
}

QCoro::Task<> AppModel::confirmPhone(QString phoneE164, QString code) {
    const QPointer<AppModel> self(this);
    const qint64 generation = m_sessionGeneration;
    User user = co_await m_api->confirmPhone(std::move(phoneE164), std::move(code));
    if (!self || generation != m_sessionGeneration)
        co_return;
    setUser(std::move(user));
    try {
        Access access = co_await m_api->getAccess();
        if (self && generation == m_sessionGeneration)
            setAccess(std::move(access));
    } catch (...) {
    }
}

QCoro::Task<> AppModel::reloadAccount() {
    const QPointer<AppModel> self(this);
    const qint64 generation = m_sessionGeneration;
    try {
        User user = co_await m_api->getMe();
        if (self && generation == m_sessionGeneration)
            setUser(std::move(user));
    } catch (...) {
    }
    if (self && generation == m_sessionGeneration)
        co_await refresh();
}

QCoro::Task<> AppModel::reloadDevices(qint64 generation) {
    const QPointer<AppModel> self(this);
    try {
        DeviceList list = co_await m_api->listDevices();
        if (self && generation == m_sessionGeneration)
            setDevices(std::move(list));
    } catch (...) {
    }
}

} // namespace corvane
