/*
 * Puts exceptions into words in two ways: describeError gives raw detail for the log,
 * localizedDescription a fixed sentence for people. Both rethrow the pointer they are given to
 * learn its type, so it must not be null.
 */
#include "Model/ErrorDescription.h"

#include "Secrets/KeychainError.h"

#include "HTTP/ClientError.h"
#include "HTTP/Transport.h"

namespace corvane {

QString describeError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::http::ClientError& failure) {
        return failure.description();
    } catch (const platform::http::TransportError& failure) {
        // Handlers are tried in order, so the general std::exception one has to stay below those
        // that use description().
        return failure.description();
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

namespace {

std::optional<QString> transportDescription(const platform::http::TransportError& failure) {
    using Kind = platform::http::TransportError::Kind;
    switch (failure.kind()) {
    case Kind::notConnected:
        return QStringLiteral("This computer isn't connected to a network.");
    case Kind::cannotConnect:
        return QStringLiteral("Could not connect to the server.");
    case Kind::timedOut:
        return QStringLiteral("The request timed out.");
    case Kind::connectionLost:
        return QStringLiteral("The network connection was lost.");
    case Kind::cancelled:
        return QStringLiteral("The request was cancelled.");
    // These kinds have no sentence for people, so the result is empty and the caller's own wording
    // is used.
    case Kind::invalidRequest:
    case Kind::other:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> localizedDescription(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::http::TransportError& failure) {
        return transportDescription(failure);
    } catch (const platform::http::ClientError& failure) {
        // Looks inside the client's error so that a wrapped timeout reads the same as a bare one.
        // Without a transport cause, control falls to the empty result at the end.
        if (const auto* cause = failure.underlyingErrorAs<platform::http::TransportError>())
            return transportDescription(*cause);
    } catch (const KeychainError&) {
        return QStringLiteral("The keyring couldn't be used. Unlock it and try again.");
    } catch (...) {
        // Every other failure has no sentence of its own; the caller's fixed one stands.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace corvane
