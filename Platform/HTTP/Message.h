#pragma once

#include "HTTP/HeaderFields.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane::platform::http {

// A request head. `path` holds the percent-encoded path and query ("/me/sessions/a%20b?x=1");
// scheme and authority are absent for a request that is sent relative to a base URL.
struct Request {
    QByteArray method; // upper case: "GET", "POST", "PUT", "PATCH", "DELETE" …
    std::optional<QString> scheme;
    std::optional<QString> authority;
    QString path;
    HeaderFields headerFields;

    friend bool operator==(const Request&, const Request&) = default;
};

struct Response {
    int status = 200;
    HeaderFields headerFields;

    friend bool operator==(const Response&, const Response&) = default;
};

// The standard reason phrase of a status code ("Bad Gateway" for 502); empty for a code that
// has none.
QString reasonPhrase(int status);

// One-line texts for error descriptions and logs. The values of credential fields
// ("Authorization", "Cookie" …) are never written out.
QString describe(const Request& request);
QString describe(const Response& response);
QString describe(const HeaderFields& fields);

} // namespace corvane::platform::http
