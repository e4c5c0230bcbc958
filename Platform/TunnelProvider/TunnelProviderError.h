#pragma once

#include <QString>

#include <exception>
#include <string>

namespace corvane::platform {

// A failure of the tunnel-provider layer: the saved configurations, or the link to the extension.
class TunnelProviderError : public std::exception {
public:
    enum class Kind {
        preferences, // the saved configurations can't be read or written
        notRunning,  // no extension answers on its socket
        timedOut,    // the extension didn't answer before the call's deadline
        linkClosed,  // the link ended before the answer
        malformed,   // the extension sent something that is not our protocol
        peerRefused, // the socket's peer runs as another user
        refused,     // the extension answered with an error
        stoppedUnexpectedly,
    };

    TunnelProviderError(Kind kind, QString description);

    Kind kind() const { return m_kind; }
    QString description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

    bool operator==(const TunnelProviderError& other) const {
        return m_kind == other.m_kind && m_description == other.m_description;
    }

private:
    Kind m_kind;
    QString m_description;
    std::string m_what;
};

} // namespace corvane::platform
