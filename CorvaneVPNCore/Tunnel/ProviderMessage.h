/*
 * Holds one request as a variant with a small struct for each case, so that data such as a
 * configuration or an end time exists only with the request it belongs to. Senders build a message
 * with the named functions and turn it into bytes; the receiver rebuilds it from the bytes and
 * asks for the case with is(), as() or value(). Equality and hashing go through the same variant.
 */
#pragma once

// The requests the application sends to the tunnel extension. Only `status` is answered (with a
// TunnelStatus). JSON: one member named after the case holding an object, {"status":{}},
// {"pauseProtection":{"until":"…Z"}}, {"setShowRecentBlocks":{"_0":true}}.

#include "Models/DeviceConfig.h"
#include "Support/Overloaded.h"
#include "Support/ValueHash.h"
#include "Tunnel/TunnelSecrets.h"

#include <QByteArray>
#include <QDateTime>

#include <variant>

namespace corvane {

// There is no default constructor, so a message starts out with a definite case. It offers no
// setters; a different request is a new value.
class ProviderMessage {
public:
    struct Status {
        bool operator==(const Status&) const = default;
    };
    struct SetConfig {
        DeviceConfig config;
        bool operator==(const SetConfig&) const = default;
    };
    struct SwitchToBackup {
        bool operator==(const SwitchToBackup&) const = default;
    };
    struct SetSecrets {
        TunnelSecrets secrets;
        bool operator==(const SetSecrets&) const = default;
    };
    struct CheckPlacement {
        bool operator==(const CheckPlacement&) const = default;
    };
    // The end is a point in time, not a duration, so a delay in delivery doesn't lengthen the
    // pause. Two times for the same instant compare equal even in different zones.
    struct PauseProtection {
        QDateTime until;
        bool operator==(const PauseProtection&) const = default;
    };
    struct ResumeProtection {
        bool operator==(const ResumeProtection&) const = default;
    };
    struct SetShowRecentBlocks {
        bool show = false;
        bool operator==(const SetShowRecentBlocks&) const = default;
    };
    struct ForgetSecrets {
        bool operator==(const ForgetSecrets&) const = default;
    };

    using Case = std::variant<Status, SetConfig, SwitchToBackup, SetSecrets, CheckPlacement, PauseProtection,
                              ResumeProtection, SetShowRecentBlocks, ForgetSecrets>;

    // Not explicit, so that the functions below can return a bare case struct. Without the
    // constraint this forwarding constructor would also win over the copy constructor for a
    // non-const message.
    template <typename C>
    requires isCaseOf<C, Case> ProviderMessage(C&& value) : m_case(std::forward<C>(value)) {}

    static ProviderMessage status() { return Status{}; }
    // Taken by value and moved on, so a caller that gives up its configuration avoids a copy;
    // setSecrets() does the same.
    static ProviderMessage setConfig(DeviceConfig config) { return SetConfig{std::move(config)}; }
    static ProviderMessage switchToBackup() { return SwitchToBackup{}; }
    static ProviderMessage setSecrets(TunnelSecrets secrets) { return SetSecrets{std::move(secrets)}; }
    static ProviderMessage checkPlacement() { return CheckPlacement{}; }
    static ProviderMessage pauseProtection(const QDateTime& until) { return PauseProtection{until}; }
    static ProviderMessage resumeProtection() { return ResumeProtection{}; }
    static ProviderMessage setShowRecentBlocks(bool show) { return SetShowRecentBlocks{show}; }
    static ProviderMessage forgetSecrets() { return ForgetSecrets{}; }

    const Case& value() const { return m_case; }
    template <typename C> bool is() const { return std::holds_alternative<C>(m_case); }
    // Null when another case is held. The pointer leads into this message, so it must not outlive
    // it or be used after an assignment to it.
    template <typename C> const C* as() const { return std::get_if<C>(&m_case); }

    // Through the tunnel coder; both throw the coder's error, and nothing is read partly.
    QByteArray jsonData() const;
    static ProviderMessage fromJsonData(const QByteArray& bytes);

    bool operator==(const ProviderMessage&) const = default;

private:
    Case m_case;
};

// These overloads hash the same field that the struct's == compares, as equal requests must hash
// alike. A field added later is picked up by the defaulted == but has to be added here by hand.
inline size_t qHash(const ProviderMessage::SetConfig& c, size_t seed = 0) {
    return hashFields(seed, c.config);
}
inline size_t qHash(const ProviderMessage::SetSecrets& c, size_t seed = 0) {
    return hashFields(seed, c.secrets);
}
inline size_t qHash(const ProviderMessage::PauseProtection& c, size_t seed = 0) {
    return hashFields(seed, c.until);
}
inline size_t qHash(const ProviderMessage::SetShowRecentBlocks& c, size_t seed = 0) {
    return hashFields(seed, c.show);
}
inline size_t qHash(const ProviderMessage& m, size_t seed = 0) {
    return hashFields(seed, m.value());
}

} // namespace corvane

// Declared in the header so that code encoding or decoding a message sees this specialisation and
// not the general template.
template <> struct corvane::coding::JsonCoder<corvane::ProviderMessage> {
    static ProviderMessage decode(const QJsonValue& value, const DecodeContext& context);
    static QJsonValue encode(const ProviderMessage& value, const EncodeContext& context);
};
