#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

#include <optional>

namespace corvane::platform {
class Bundle;
}

namespace corvane {

// What the client keeps about an account (keychain items, per-server preferences) is kept apart
// per server by appending this suffix to the names: "" for the production service, else "." and
// the server's lower-cased host, with ":" and the port when the base URL states one.
struct ServerScope {
    QString suffix;

    ServerScope() = default;
    // Never fails: no URL, no host or the production host give the empty suffix.
    explicit ServerScope(const std::optional<QUrl>& baseURL);

    // The scope of the base URL that the main bundle names, without falling back to production.
    static ServerScope current();
    static QString productionHost();
    static QUrl productionBaseURL();

    bool operator==(const ServerScope&) const = default;
};

inline size_t qHash(const ServerScope& scope, size_t seed = 0) {
    return qHash(scope.suffix, seed);
}

// The service API's base URL: the bundle's "CorvaneVPNAPIBaseURL" when it is text that parses as
// a URL, else the production base URL. Operation paths are appended to it.
QUrl apiBaseURL(const platform::Bundle& bundle);

} // namespace corvane
