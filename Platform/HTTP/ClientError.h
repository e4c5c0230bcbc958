#pragma once

#include "HTTP/Body.h"
#include "HTTP/Message.h"

#include <QString>
#include <QUrl>

#include <any>
#include <exception>
#include <optional>
#include <string>

namespace corvane::platform::http {

// Every failure of a call through the runtime: the operation, what had been built and received
// when it failed, the cause in words and the underlying error. The description names the
// request and response heads but never a body, the input or a credential header's value, since
// those hold tokens and codes.
class ClientError : public std::exception {
public:
    struct Record {
        QString operationID;
        std::any operationInput;
        std::optional<Request> request;
        std::optional<Body> requestBody;
        std::optional<QUrl> baseURL;
        std::optional<Response> response;
        std::optional<Body> responseBody;
        QString causeDescription;
        std::exception_ptr underlyingError;
    };

    explicit ClientError(Record record);

    const QString& operationID() const { return m_record.operationID; }
    const std::any& operationInput() const { return m_record.operationInput; }
    const std::optional<Request>& request() const { return m_record.request; }
    const std::optional<Body>& requestBody() const { return m_record.requestBody; }
    const std::optional<QUrl>& baseURL() const { return m_record.baseURL; }
    const std::optional<Response>& response() const { return m_record.response; }
    const std::optional<Body>& responseBody() const { return m_record.responseBody; }
    const QString& causeDescription() const { return m_record.causeDescription; }
    std::exception_ptr underlyingError() const { return m_record.underlyingError; }

    // Throws the underlying error itself, as callers that map failures want it.
    [[noreturn]] void rethrowUnderlyingError() const;
    // The underlying error when it is an E (or derives from it), else null.
    template <typename E> const E* underlyingErrorAs() const {
        try {
            std::rethrow_exception(m_record.underlyingError);
        } catch (const E& error) {
            return &error;
        } catch (...) {
            return nullptr;
        }
    }

    // This failure with what it lacks (request, bodies, base URL, response) taken from `other`.
    ClientError fillingMissing(const Record& other) const;

    QString description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Record m_record;
    QString m_description;
    std::string m_what;
};

} // namespace corvane::platform::http
