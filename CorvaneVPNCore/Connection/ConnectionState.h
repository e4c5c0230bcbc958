#pragma once

// Where the VPN connection stands. The tunnel extension reports it in its status, so it has a
// fixed JSON form: {"connected":{"since":"…"}}, {"failed":{"_0":"handshake_timeout"}}, ….

#include "Coding/Json.h"
#include "Problems/FailureReason.h"
#include "Support/Overloaded.h"
#include "Support/ValueHash.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

namespace corvane {

class ConnectionState {
public:
    // A location that the service is still starting.
    struct ColdStart {
        QString locationName;
        qint64 estimatedSeconds = 0; // until the location is ready

        bool operator==(const ColdStart&) const = default;
    };

    // The coarse reading that the user interface shows. `protected` is a keyword in C++.
    enum class Kind { off, connecting, protected_, reconnecting, actionNeeded };

    // No tunnel is wanted.
    struct Disconnected {
        bool operator==(const Disconnected&) const = default;
    };
    // Being set up; `starting` while the chosen location is still being started.
    struct Connecting {
        std::optional<ColdStart> starting;
        bool operator==(const Connecting&) const = default;
    };
    // Up since the handshake that brought it up or back.
    struct Connected {
        QDateTime since;
        bool operator==(const Connected&) const = default;
    };
    // Missed handshakes or a changed network; waiting for the tunnel to recover.
    struct Reconnecting {
        bool operator==(const Reconnecting&) const = default;
    };
    // Stays failed until dismissed, disconnected or connected again, or a running tunnel is found.
    struct Failed {
        FailureReason reason = FailureReason::handshakeTimeout;
        bool operator==(const Failed&) const = default;
    };

    using Case = std::variant<Disconnected, Connecting, Connected, Reconnecting, Failed>;

    ConnectionState() = default; // disconnected
    template <typename C>
    requires isCaseOf<C, Case> ConnectionState(C&& value) : m_case(std::forward<C>(value)) {}

    static ConnectionState disconnected() { return Disconnected{}; }
    static ConnectionState connecting(std::optional<ColdStart> starting = std::nullopt) {
        return Connecting{std::move(starting)};
    }
    static ConnectionState connected(const QDateTime& since) { return Connected{since}; }
    static ConnectionState reconnecting() { return Reconnecting{}; }
    static ConnectionState failed(FailureReason reason) { return Failed{reason}; }

    const Case& value() const { return m_case; }
    template <typename C> bool is() const { return std::holds_alternative<C>(m_case); }
    // The case's values, or nullptr when the state is another case.
    template <typename C> const C* as() const { return std::get_if<C>(&m_case); }

    Kind kind() const;
    // Connecting, connected or reconnecting.
    bool isActive() const;

    bool operator==(const ConnectionState&) const = default;

private:
    Case m_case;
};

// The word every place names the state by: the connect page's pill, the status-bar menu, the
// published status and the widgets ("Protected", "Not protected", ...).
QString stateWord(ConnectionState::Kind kind);

template <>
inline constexpr auto enumCases<ConnectionState::Kind> = std::to_array<EnumCase<ConnectionState::Kind>>({
    {ConnectionState::Kind::off, "off"},
    {ConnectionState::Kind::connecting, "connecting"},
    {ConnectionState::Kind::protected_, "protected"},
    {ConnectionState::Kind::reconnecting, "reconnecting"},
    {ConnectionState::Kind::actionNeeded, "actionNeeded"},
});
template <> inline constexpr std::string_view enumName<ConnectionState::Kind> = "ConnectionState.Kind";

inline size_t qHash(const ConnectionState::ColdStart& c, size_t seed = 0) {
    return hashFields(seed, c.locationName, c.estimatedSeconds);
}
inline size_t qHash(const ConnectionState::Connecting& c, size_t seed = 0) {
    return hashFields(seed, c.starting);
}
inline size_t qHash(const ConnectionState::Connected& c, size_t seed = 0) {
    return hashFields(seed, c.since);
}
inline size_t qHash(const ConnectionState::Failed& c, size_t seed = 0) {
    return hashFields(seed, c.reason);
}
inline size_t qHash(const ConnectionState& s, size_t seed = 0) {
    return hashFields(seed, s.value());
}

} // namespace corvane

template <>
inline constexpr auto corvane::coding::jsonFields<corvane::ConnectionState::ColdStart> =
    fieldList(field("locationName", &ConnectionState::ColdStart::locationName),
              field("estimatedSeconds", &ConnectionState::ColdStart::estimatedSeconds));

// Exactly one member named after the case, holding an object: "starting" for a cold start (left
// out without one), "since" for the connected date, "_0" for the failure reason.
template <> struct corvane::coding::JsonCoder<corvane::ConnectionState> {
    static ConnectionState decode(const QJsonValue& value, const DecodeContext& context);
    static QJsonValue encode(const ConnectionState& value, const EncodeContext& context);
};
