// The words a person sees for a failure that is not the service's: a fixed sentence per kind,
// never the error's own raw text.

#include "Model/ErrorDescription.h"

#include "Facade/Session/SessionError.h"
#include "Secrets/KeychainError.h"

#include "HTTP/ClientError.h"
#include "HTTP/Transport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvane {
namespace {

using platform::http::ClientError;
using platform::http::TransportError;
using Kind = TransportError::Kind;

// A raw text of the kind that must never reach a person.
const QString kRaw =
    QStringLiteral("Error transferring https://api.example/v1/devices?token=s3cret - refused");

// The raw text is the error's own message, so a description that passed the message through would
// show the marker `s3cret` and be caught.
std::exception_ptr transport(Kind kind) {
    return std::make_exception_ptr(TransportError(kind, kRaw));
}

// Wraps the transport error the way a failed client operation carries it. The raw text sits at
// both levels, in the cause description and in the underlying error, so neither may leak.
std::exception_ptr wrapped(Kind kind) {
    ClientError::Record record;
    record.operationID = QStringLiteral("removeDevice");
    record.causeDescription = kRaw;
    record.underlyingError = transport(kind);
    return std::make_exception_ptr(ClientError(std::move(record)));
}

TEST(ErrorDescription, AFailureOutsideTheServiceHasAFixedSentenceOrNone) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        std::optional<QString> text;
    };
    // A wrapped timeout must read the same as a bare one, which holds only if the description
    // looks inside the ClientError. An empty text means that there is no fixed sentence for the
    // failure.
    const Case cases[] = {
        {"refused", transport(Kind::cannotConnect), QStringLiteral("Could not connect to the server.")},
        {"timed out", transport(Kind::timedOut), QStringLiteral("The request timed out.")},
        {"lost", transport(Kind::connectionLost), QStringLiteral("The network connection was lost.")},
        {"cancelled", transport(Kind::cancelled), QStringLiteral("The request was cancelled.")},
        {"through the client", wrapped(Kind::timedOut), QStringLiteral("The request timed out.")},
        {"unknown transport", transport(Kind::other), std::nullopt},
        {"bad request", wrapped(Kind::invalidRequest), std::nullopt},
        {"keyring", std::make_exception_ptr(KeychainError(-25308, QStringLiteral("read device-id"))),
         QStringLiteral("The keyring couldn't be used. Unlock it and try again.")},
        {"signed out", std::make_exception_ptr(SessionError::signedOut()), std::nullopt},
        {"anything else", std::make_exception_ptr(std::runtime_error(kRaw.toStdString())), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> text = localizedDescription(c.error);
        EXPECT_EQ(text, c.text);
        // The comparison above already settles the cases without a text; there is nothing in them
        // to search.
        if (text) {
            EXPECT_FALSE(text->contains(QStringLiteral("s3cret")));
        }
    }
    // The same error that has no sentence for a person still gives its raw message here, so the
    // detail is not lost.
    EXPECT_TRUE(describeError(transport(Kind::other)).contains(QStringLiteral("refused")))
        << "the log keeps the details";
}

} // namespace
} // namespace corvane
