#pragma once

#include <QString>

#include <exception>
#include <string>

namespace corvane {

// Why the tunnel could not be installed or started; the permission screens show its text.
class TunnelDriverError : public std::exception {
public:
    enum class Kind {
        extensionFailed,
        extensionNotApproved,
        extensionOutsideApplications,
        vpnPermissionDenied,
        unavailableInLocalBuild,
    };

    // `code` is the activation's error code.
    static TunnelDriverError extensionFailed(int code) {
        return TunnelDriverError(Kind::extensionFailed, code);
    }
    static TunnelDriverError extensionNotApproved() { return TunnelDriverError(Kind::extensionNotApproved); }
    static TunnelDriverError extensionOutsideApplications() {
        return TunnelDriverError(Kind::extensionOutsideApplications);
    }
    static TunnelDriverError vpnPermissionDenied() { return TunnelDriverError(Kind::vpnPermissionDenied); }
    static TunnelDriverError unavailableInLocalBuild() {
        return TunnelDriverError(Kind::unavailableInLocalBuild);
    }

    Kind kind() const { return m_kind; }
    // The activation's code for `extensionFailed`; 0 otherwise.
    int code() const { return m_code; }

    QString description() const;
    const char* what() const noexcept override { return m_what.c_str(); }

    // Same case, and for `extensionFailed` the same code.
    bool operator==(const TunnelDriverError& other) const {
        return m_kind == other.m_kind && m_code == other.m_code;
    }

private:
    explicit TunnelDriverError(Kind kind, int code = 0);

    Kind m_kind;
    int m_code;
    std::string m_what;
};

} // namespace corvane
