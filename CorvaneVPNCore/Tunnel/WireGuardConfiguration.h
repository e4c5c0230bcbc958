#pragma once

// The text configuration of one WireGuard interface with one peer, in the file format of the
// WireGuard tools with the "Address" and "DNS" lines of wg-quick.

#include "Models/DeviceConfig.h"

#include <QString>

#include <exception>
#include <string>
#include <variant>

namespace corvane::WireGuardConfiguration {

enum class Endpoint { primary, backup };

// The values of the text that come from outside.
enum class Field { privateKey, addresses, dns, publicKey, allowedIPs, endpoint };

class RenderError : public std::exception {
public:
    // The configuration has no peer for the endpoint asked for.
    struct NoPeer {
        Endpoint endpoint;
        bool operator==(const NoPeer&) const = default;
    };
    // A value holds a line break or another control character. The tools read the file line by
    // line and run some lines as shell commands, so such a value could add lines of its own.
    struct ControlCharacter {
        Field field;
        bool operator==(const ControlCharacter&) const = default;
    };
    using Case = std::variant<NoPeer, ControlCharacter>;

    explicit RenderError(Case value);

    const Case& value() const { return m_case; }
    const char* what() const noexcept override { return m_what.c_str(); }

    bool operator==(const RenderError& other) const { return m_case == other.m_case; }

private:
    Case m_case;
    std::string m_what;
};

// The configuration text for the chosen peer, with the device's private key as given. `includeDNS`
// adds the normal DNS servers, when there are any; `routeAllIPv6` adds "::/0" to the peer's
// allowed IPs unless it is there already. Lines end in a line feed, and one empty line separates
// the two sections. Throws RenderError; nothing else is checked, so well-formed keys and
// addresses are the caller's business.
QString render(const DeviceConfig& config, const QString& privateKey, Endpoint endpoint, bool includeDNS,
               bool routeAllIPv6);

} // namespace corvane::WireGuardConfiguration
