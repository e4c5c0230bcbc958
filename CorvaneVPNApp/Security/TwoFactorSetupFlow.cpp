/*
 * Carries out the enrolments behind the setup sheet, each split in two: a public coroutine that
 * keeps busy, error and code, and a private one that makes the service calls. The public half
 * wraps the private one in guarded() and, on ContextDestroyed, returns without touching a member,
 * because the flow no longer exists. Other failures go through fail(), which turns them into the
 * error text and ends busy.
 */
#include "Security/TwoFactorSetupFlow.h"

#include "Security/AccountSecurityHost.h"
#include "Security/TypedText.h"
#include "SignIn/AuthErrorCopy.h"

#include "Facade/Interfaces/AccountAPI.h"
#include "Locale/TextCase.h"
#include "Tasks/Launch.h"

#include <QPointer>

namespace corvane {

TwoFactorSetupFlow::TwoFactorSetupFlow(AccountSecurityHost& host, PasskeyRegistrationFunction registerPasskey,
                                       QObject* parent)
    : QObject(parent), m_host(host), m_registerPasskey(std::move(registerPasskey)) {}

void TwoFactorSetupFlow::setCode(QString value) {
    if (m_code == value)
        return;
    m_code = std::move(value);
    Q_EMIT codeChanged();
}

void TwoFactorSetupFlow::setError(std::optional<QString> value) {
    if (m_error == value)
        return;
    m_error = std::move(value);
    Q_EMIT errorChanged();
}

void TwoFactorSetupFlow::setBusy(bool value) {
    if (m_busy == value)
        return;
    m_busy = value;
    Q_EMIT busyChanged();
}

void TwoFactorSetupFlow::begin() {
    setBusy(true);
    setError(std::nullopt);
}

void TwoFactorSetupFlow::fail(std::exception_ptr failure) {
    // The error is in place before busy falls, so a listener that reacts to busyChanged already
    // finds it.
    setError(AuthErrorCopy::message(failure, AuthErrorCopy::Context::twoFactorSetup(), false));
    setBusy(false);
}

std::optional<platform::QRCode> TwoFactorSetupFlow::qrCode(const TotpEnrolment& enrolment) {
    return platform::QRCode::encode(enrolment.otpauthURL.toUtf8());
}

QCoro::Task<std::optional<TotpEnrolment>> TwoFactorSetupFlow::startTotp() {
    begin();
    std::optional<TotpEnrolment> enrolment;
    std::exception_ptr failure;
    try {
        QCoro::Task<TotpEnrolment> starting = guarded(this, startTotpWork());
        enrolment = co_await std::move(starting);
    } catch (const ContextDestroyed&) {
        co_return std::nullopt; // the sheet is gone: nobody to tell
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        fail(failure);
        co_return std::nullopt;
    }
    setBusy(false);
    co_return enrolment;
}

QCoro::Task<std::optional<QStringList>> TwoFactorSetupFlow::confirmTotp(TotpEnrolment enrolment) {
    // The length is taken from the code as typed, untrimmed: "12345" with five characters and "123
    // 456" with seven both return here, with busy and the error unchanged.
    if (m_busy || locale::userCharacters(m_code).size() != 6)
        co_return std::nullopt;
    begin();
    std::optional<QStringList> codes;
    std::exception_ptr failure;
    try {
        // The code goes in by value, so typing while the request runs does not alter what is sent.
        QCoro::Task<QStringList> confirming = guarded(this, confirmTotpWork(std::move(enrolment), m_code));
        codes = co_await std::move(confirming);
    } catch (const ContextDestroyed&) {
        co_return std::nullopt;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A failure clears the code, so the next attempt starts from an empty field; success
        // leaves it in place.
        setCode(QString());
        fail(failure);
        co_return std::nullopt;
    }
    setBusy(false);
    co_return codes;
}

QCoro::Task<std::optional<QStringList>> TwoFactorSetupFlow::addPasskey(QString name) {
    const QString trimmed = trimmedSpacesAndTabs(name);
    // A name of spaces and tabs alone ends here, before the service or a key is asked for
    // anything.
    if (m_busy || trimmed.isEmpty())
        co_return std::nullopt;
    begin();
    std::optional<QStringList> codes;
    std::exception_ptr failure;
    try {
        QCoro::Task<QStringList> adding = guarded(this, addPasskeyWork(trimmed));
        codes = co_await std::move(adding);
    } catch (const ContextDestroyed&) {
        co_return std::nullopt;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        fail(failure);
        co_return std::nullopt;
    }
    setBusy(false);
    co_return codes;
}

// The work below touches only the host and what it was given: the flow may go while it waits.

QCoro::Task<TotpEnrolment> TwoFactorSetupFlow::startTotpWork() {
    // Not a coroutine itself: m_host is read during the call, while the flow exists, and the API's
    // own task is handed on.
    return m_host.accountAPI().startTotpEnrolment();
}

QCoro::Task<QStringList> TwoFactorSetupFlow::confirmTotpWork(TotpEnrolment enrolment, QString code) {
    // Bound before the first wait, since reading m_host later would go through a flow that may be
    // gone.
    AccountSecurityHost& host = m_host;
    QCoro::Task<QStringList> confirming =
        host.accountAPI().confirmTotpEnrolment(std::move(enrolment), std::move(code));
    const QStringList codes = co_await std::move(confirming);
    QCoro::Task<> reloading = host.reloadAccount();
    co_await std::move(reloading);
    co_return codes;
}

QCoro::Task<QStringList> TwoFactorSetupFlow::addPasskeyWork(QString name) {
    AccountSecurityHost& host = m_host;
    // A copy in the coroutine's own frame: m_registerPasskey dies with the flow, which may happen
    // while the service still prepares the request.
    const PasskeyRegistrationFunction registerPasskey = m_registerPasskey;
    QCoro::Task<PasskeyRegistrationRequest> beginning = host.accountAPI().beginPasskeyRegistration();
    PasskeyRegistrationRequest request = co_await std::move(beginning);
    QCoro::Task<PasskeyRegistration> creating = registerPasskey(std::move(request));
    PasskeyRegistration registration = co_await std::move(creating);
    QCoro::Task<QStringList> registering = host.accountAPI().registerPasskey(std::move(registration), name);
    const QStringList codes = co_await std::move(registering);
    QCoro::Task<> reloading = host.reloadAccount();
    co_await std::move(reloading);
    co_return codes;
}

} // namespace corvane
