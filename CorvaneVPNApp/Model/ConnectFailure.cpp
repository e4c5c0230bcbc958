/*
 * Sorts an exception from a connect attempt into the effect, reason and log line that the caller
 * acts on. ConnectFailure::from rethrows the exception to pick a branch by its type: service
 * problems go to fromProblem, and exceptions without a handler of their own go to fromTransport.
 * Cancellation in either form, TaskCancelled or a cancelled transport, ends as the silent default
 * value.
 */
#include "Model/ConnectFailure.h"

#include "Model/ErrorDescription.h"
#include "SignIn/TaskCancelled.h"
#include "Tunnel/TunnelDriverError.h"

#include "Facade/Session/SessionError.h"
#include "HTTP/ClientError.h"
#include "HTTP/Transport.h"
#include "Secrets/KeychainError.h"

namespace corvane {

namespace {

using platform::http::ClientError;
using platform::http::TransportError;

ConnectFailure silence() {
    return ConnectFailure{};
}

// With the default arguments the failure reaches the connection machine but leaves no line in the
// log.
ConnectFailure failing(FailureReason reason, QString logLine = {}, bool asError = false) {
    ConnectFailure failure;
    failure.effect = ConnectFailure::Effect::failed;
    failure.reason = reason;
    failure.logLine = std::move(logLine);
    failure.logAsError = asError;
    return failure;
}

// The transport's failure, whether it came bare or wrapped by the client.
std::optional<TransportError::Kind> transportKind(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const TransportError& failure) {
        return failure.kind();
    } catch (const ClientError& failure) {
        // A client error with some other cause gives no kind, and fromTransport then treats it as
        // the service's trouble.
        if (const TransportError* cause = failure.underlyingErrorAs<TransportError>())
            return cause->kind();
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

ConnectFailure fromProblem(const APIProblem& problem) {
    if (problem.type == QStringLiteral("location_starting")) {
        ConnectFailure failure;
        failure.effect = ConnectFailure::Effect::locationStarting;
        failure.problem = problem;
        return failure;
    }
    const QString line = QStringLiteral("config failed: ") + problem.type;
    // Type and status must both match before the device counts as removed. A not_found with
    // another status goes through the general mapping below, where a problem without a reason
    // becomes serviceUnavailable.
    if (problem.type == QStringLiteral("not_found") && problem.status == 404)
        return failing(FailureReason::deviceRemoved, line, true);
    return failing(failureReasonFromProblem(problem).value_or(FailureReason::serviceUnavailable), line);
}

// A failure on the way to the service, or anything else.
ConnectFailure fromTransport(std::exception_ptr error) {
    const std::optional<TransportError::Kind> kind = transportKind(error);
    // An empty optional equals no kind, so an unrecognised error passes both comparisons and ends
    // as serviceUnavailable.
    if (kind == TransportError::Kind::cancelled)
        return silence();
    // Only a computer without a network; a refused or dropped connection is the service's trouble.
    const bool offline = kind == TransportError::Kind::notConnected;
    return failing(offline ? FailureReason::noNetwork : FailureReason::serviceUnavailable,
                   QStringLiteral("connect failed: ") + describeError(error), true);
}

} // namespace

ConnectFailure ConnectFailure::from(std::exception_ptr error, bool superseded) {
    if (superseded)
        return silence();
    try {
        std::rethrow_exception(error);
    } catch (const APIProblem& problem) {
        return fromProblem(problem);
    } catch (const TunnelDriverError& driverError) {
        return failing(driverError.kind() == TunnelDriverError::Kind::vpnPermissionDenied
                           ? FailureReason::vpnPermissionDenied
                           : FailureReason::extensionNotApproved);
    } catch (const SessionError&) {
        return failing(FailureReason::signedOut);
    } catch (const KeychainError&) {
        // The device's key could not be read: the tunnel cannot start with it.
        return failing(FailureReason::tunnelStartFailed,
                       QStringLiteral("connect failed: ") + describeError(error), true);
    } catch (const TaskCancelled&) {
        return silence();
    } catch (...) {
        // Hands on the original exception pointer, since transportKind and describeError each
        // rethrow it to find its type.
        return fromTransport(error);
    }
}

} // namespace corvane
