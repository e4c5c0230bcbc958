#pragma once

#include "HTTP/Body.h"
#include "HTTP/CancellationToken.h"
#include "HTTP/Message.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>
#include <string>

namespace corvane::platform::http {

struct ResponseAndBody {
    Response response;
    std::optional<Body> body;
};

// Why an exchange with the server failed before a response arrived, or while its body did.
class TransportError : public std::exception {
public:
    enum class Kind {
        notConnected,   // no network to reach it by: the name doesn't resolve, the network is down
        cannotConnect,  // the host or a proxy refused the connection
        timedOut,       // nothing arrived for the whole time-out
        connectionLost, // the connection broke during the exchange
        cancelled,      // the caller cancelled the call
        invalidRequest, // the request can't be sent as it is (a bad URL or header field)
        other,
    };

    TransportError(Kind kind, QString description);

    Kind kind() const { return m_kind; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Kind m_kind;
    QString m_description;
    std::string m_what;
};

// Sends one request: the request's path is appended to the base URL's path, and the response
// head comes back as soon as it arrives, its body still streaming.
class Transport {
public:
    virtual ~Transport();
    virtual QCoro::Task<ResponseAndBody> send(Request request, std::optional<Body> body, QUrl baseURL,
                                              QString operationID, CancellationToken cancellation) = 0;
};

} // namespace corvane::platform::http
