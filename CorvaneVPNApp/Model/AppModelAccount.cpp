/*
 * Claims referral codes and loads the referral shown to the user. Both coroutines take a session
 * ticket before their first await and test it after each later one, so a reply that arrives once
 * the session has changed is not stored. A failed claim reaches the caller, whereas failures in
 * the reloads after it are only noted.
 */
#include "Model/AppModel.h"

#include "Model/FailureLog.h"

#include "Facade/CorvaneVPNAPI.h"
#include "SignIn/TaskCancelled.h"
#include "Tasks/Launch.h"

#include "HTTP/ClientError.h"
#include "HTTP/Transport.h"

namespace corvane {

namespace {

// Rethrows the stored exception to learn its type, so the pointer must not be null. A cancellation
// counts whether it comes as TaskCancelled, as a transport error, or as a client error wrapping
// one.
bool isCancellation(std::exception_ptr error) {
    using platform::http::TransportError;
    try {
        std::rethrow_exception(error);
    } catch (const TaskCancelled&) {
        return true;
    } catch (const TransportError& failure) {
        return failure.kind() == TransportError::Kind::cancelled;
    } catch (const platform::http::ClientError& failure) {
        const TransportError* cause = failure.underlyingErrorAs<TransportError>();
        return cause && cause->kind() == TransportError::Kind::cancelled;
    } catch (...) {
        return false;
    }
}

} // namespace

QCoro::Task<qint64> AppModel::claimReferral(QString code) {
    const SessionTicket session = sessionTicket();
    const qint64 reward = co_await guarded(this, m_api->claimReferral(std::move(code)));
    // The reward counts whatever the reloads do; a failed one keeps what was shown.
    if (!session.isCurrent())
        co_return reward;
    try {
        Access access = co_await m_api->getAccess();
        if (!session.isCurrent())
            co_return reward;
        setAccess(std::move(access));
    } catch (...) {
        if (session.isCurrent())
            noteFailure(m_log, QStringLiteral("access after a referral claim"));
    }
    // The access reload may have failed above; the referral is still fetched as long as the
    // session holds.
    if (!session.isCurrent())
        co_return reward;
    try {
        Referral referral = co_await m_api->getReferral();
        if (session.isCurrent())
            setReferral(std::move(referral));
    } catch (...) {
        if (session.isCurrent())
            noteFailure(m_log, QStringLiteral("referral after a claim"));
    }
    co_return reward;
}

QCoro::Task<> AppModel::loadReferral() {
    const SessionTicket session = sessionTicket();
    std::exception_ptr error;
    try {
        Referral referral = co_await m_api->getReferral();
        if (!session.isCurrent())
            co_return;
        setReferral(std::move(referral));
        setReferralFailed(false);
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    // A cancelled load leaves the flag as it was, so an earlier failure stays marked until a load
    // succeeds.
    if (session.isCurrent() && !isCancellation(error))
        setReferralFailed(true);
}

} // namespace corvane
