/*
 * Checks how an exception from a connection attempt is turned into an outcome: a failure with a
 * reason, a wait for a starting location, or silence. Errors are wrapped as exception_ptr and
 * given to ConnectFailure::from() along with a flag saying whether a newer attempt has overtaken
 * this one. The tests then read the effect, the reason and the log line of the result. No model or
 * server is involved, so each case stands on its own.
 */
#include "Model/ConnectFailure.h"
#include "Secrets/KeychainError.h"
#include "SignIn/TaskCancelled.h"
#include "Tunnel/TunnelDriverError.h"

#include "Facade/Session/SessionError.h"
#include "HTTP/Transport.h"

#include <gtest/gtest.h>

#include <QList>

namespace corvane::test {
namespace {

using Effect = ConnectFailure::Effect;
using platform::http::TransportError;

// make_exception_ptr stores a copy under the static type E. Passing the concrete error by value
// therefore keeps its type, which the mapping needs to tell the errors apart.
template <typename E> std::exception_ptr error(E value) {
    return std::make_exception_ptr(std::move(value));
}

// The title is the same throughout, so only the type and the status can influence the mapping.
// Cases where the status is of no interest use 409.
APIProblem problem(const char* type, qint64 status = 409) {
    return APIProblem(QString::fromLatin1(type), QStringLiteral("Problem"), status);
}

// The reason is compared only when the effect is failed. The other rows leave it empty.
struct MappingCase {
    const char* name;
    std::exception_ptr error;
    Effect effect;
    FailureReason reason;
};

TEST(ConnectFailureMapping, EachErrorEndsInOneOutcome) {
    // For not_found the status matters too: with 404 the device is gone, with 410 it is a general
    // service failure. Several types share a reason, such as plan_expired and payment_failed, and
    // an unknown type falls back to serviceUnavailable. Among transport errors only notConnected
    // means no network. A lost connection is a service failure here, although the refresh message
    // treats it as being offline. Cancellation is silent whether it comes from the task or from
    // the request.
    const QList<MappingCase> cases = {
        {"starting location", error(problem("location_starting", 503)), Effect::locationStarting, {}},
        {"device gone", error(problem("not_found", 404)), Effect::failed, FailureReason::deviceRemoved},
        {"not found elsewhere", error(problem("not_found", 410)), Effect::failed,
         FailureReason::serviceUnavailable},
        {"plan expired", error(problem("plan_expired", 402)), Effect::failed, FailureReason::planExpired},
        {"payment failed", error(problem("payment_failed", 402)), Effect::failed, FailureReason::planExpired},
        {"device limit", error(problem("device_limit")), Effect::failed, FailureReason::deviceLimit},
        {"allowance", error(problem("data_allowance_exhausted")), Effect::failed,
         FailureReason::dataAllowanceExhausted},
        {"not included", error(problem("location_not_included", 403)), Effect::failed,
         FailureReason::locationNotIncluded},
        {"free pool full", error(problem("free_pool_full", 503)), Effect::failed,
         FailureReason::freePoolFull},
        {"phone", error(problem("phone_unverified", 403)), Effect::failed, FailureReason::phoneRequired},
        {"unavailable", error(problem("location_unavailable", 503)), Effect::failed,
         FailureReason::locationUnavailable},
        {"no capacity", error(problem("no_ip_capacity", 503)), Effect::failed,
         FailureReason::locationUnavailable},
        {"unauthorized", error(problem("unauthorized", 401)), Effect::failed, FailureReason::signedOut},
        {"unknown type", error(problem("teapot", 418)), Effect::failed, FailureReason::serviceUnavailable},
        {"permission denied", error(TunnelDriverError::vpnPermissionDenied()), Effect::failed,
         FailureReason::vpnPermissionDenied},
        {"extension failed", error(TunnelDriverError::extensionFailed(4)), Effect::failed,
         FailureReason::extensionNotApproved},
        {"outside applications", error(TunnelDriverError::extensionOutsideApplications()), Effect::failed,
         FailureReason::extensionNotApproved},
        {"local build", error(TunnelDriverError::unavailableInLocalBuild()), Effect::failed,
         FailureReason::extensionNotApproved},
        {"signed out", error(SessionError::signedOut()), Effect::failed, FailureReason::signedOut},
        {"cancelled work", error(TaskCancelled()), Effect::silent, {}},
        {"cancelled request",
         error(TransportError(TransportError::Kind::cancelled, QStringLiteral("x"))),
         Effect::silent,
         {}},
        {"offline", error(TransportError(TransportError::Kind::notConnected, QStringLiteral("x"))),
         Effect::failed, FailureReason::noNetwork},
        {"refused", error(TransportError(TransportError::Kind::cannotConnect, QStringLiteral("x"))),
         Effect::failed, FailureReason::serviceUnavailable},
        {"dropped", error(TransportError(TransportError::Kind::connectionLost, QStringLiteral("x"))),
         Effect::failed, FailureReason::serviceUnavailable},
        {"unreadable keychain", error(KeychainError(-25308, QStringLiteral("read device-private-key"))),
         Effect::failed, FailureReason::tunnelStartFailed},
        {"timed out", error(TransportError(TransportError::Kind::timedOut, QStringLiteral("x"))),
         Effect::failed, FailureReason::serviceUnavailable},
        {"anything else", error(std::runtime_error("boom")), Effect::failed,
         FailureReason::serviceUnavailable},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // False means that the attempt is still the current one, so the error itself decides the
        // outcome.
        const ConnectFailure failure = ConnectFailure::from(c.error, false);
        EXPECT_EQ(failure.effect, c.effect);
        // A starting location or a silent end carries no reason to show, so comparing one would
        // only test a default value.
        if (c.effect == Effect::failed) {
            EXPECT_EQ(failure.reason, c.reason);
        }
    }
}

// An overtaken attempt's late answer must not reach the machine the newer attempt now drives.
TEST(ConnectFailureMapping, AnOvertakenAttemptEndsSilentlyWhateverWentWrong) {
    // With false instead of true, each of these errors would have an effect: the first waits for a
    // location and the others fail. The flag therefore has to be looked at before the error.
    for (const std::exception_ptr& late :
         {error(problem("location_starting", 503)), error(problem("plan_expired", 402)),
          error(SessionError::signedOut()), error(TunnelDriverError::vpnPermissionDenied()),
          error(std::runtime_error("boom"))})
        EXPECT_EQ(ConnectFailure::from(late, true).effect, Effect::silent);
}

TEST(ConnectFailureMapping, LogLinesNameTheProblemTypeAndNeverTheSilentCases) {
    // The log line uses the problem's type and not its title, which here is just "Problem".
    EXPECT_EQ(ConnectFailure::from(error(problem("plan_expired", 402)), false).logLine,
              QStringLiteral("config failed: plan_expired"));
    // A removed device is also marked to be logged as an error, which is separate from the text of
    // the line.
    const ConnectFailure removed = ConnectFailure::from(error(problem("not_found", 404)), false);
    EXPECT_TRUE(removed.logAsError);
    // An empty line means there is nothing to log. That covers a cancelled attempt as well as a
    // location that is still starting, as neither is a failure.
    EXPECT_TRUE(ConnectFailure::from(error(TaskCancelled()), false).logLine.isEmpty());
    EXPECT_TRUE(ConnectFailure::from(error(problem("location_starting", 503)), false).logLine.isEmpty());
}

} // namespace
} // namespace corvane::test
