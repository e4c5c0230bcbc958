/*
 * Maps the variant held by a ConnectionState to a coarse Kind, to a display word and to or from
 * JSON. The display path has two steps: kind() reduces the variant to a Kind, and stateWord()
 * turns that Kind into text, so the word never depends on a date or failure reason. The JSON path
 * keeps those values: encode() puts them in a payload object under the case's name, and decode()
 * picks the case by that name and reads them back. Both directions share the name constants, so a
 * changed constant changes what is written and what is accepted together.
 */
#include "Connection/ConnectionState.h"

#include "Coding/CaseObject.h"
#include "Support/Overloaded.h"

namespace corvane {

// There is one handler per case and no catch-all, so a case added to the variant fails to compile
// here until it is given a Kind.
ConnectionState::Kind ConnectionState::kind() const {
    return std::visit(Overloaded{
                          [](const Disconnected&) { return Kind::off; },
                          [](const Connecting&) { return Kind::connecting; },
                          [](const Connected&) { return Kind::protected_; },
                          [](const Reconnecting&) { return Kind::reconnecting; },
                          [](const Failed&) { return Kind::actionNeeded; },
                      },
                      m_case);
}

bool ConnectionState::isActive() const {
    return is<Connecting>() || is<Connected>() || is<Reconnecting>();
}

QString stateWord(ConnectionState::Kind kind) {
    using Kind = ConnectionState::Kind;
    switch (kind) {
    case Kind::connecting:
        return QStringLiteral("Connecting");
    case Kind::protected_:
        return QStringLiteral("Protected");
    case Kind::reconnecting:
        return QStringLiteral("Reconnecting");
    case Kind::actionNeeded:
        return QStringLiteral("Action needed");
    // Leaves the switch for the return below, which also answers for a value outside the
    // enumeration.
    case Kind::off:
        break;
    }
    return QStringLiteral("Not protected");
}

} // namespace corvane

namespace corvane::coding {

namespace {

// In the order of the cases of ConnectionState::Case.
constexpr const char* kDisconnected = "disconnected";
constexpr const char* kConnecting = "connecting";
constexpr const char* kConnected = "connected";
constexpr const char* kReconnecting = "reconnecting";
constexpr const char* kFailed = "failed";

} // namespace

// The position of a name in the list passed to read() is the index switched on below, so the list
// and the case labels must change together. For example, "connected" stands third, gives index 2
// and reads "since".
ConnectionState JsonCoder<ConnectionState>::decode(const QJsonValue& value, const DecodeContext& context) {
    const CaseObject found =
        CaseObject::read(value, {kDisconnected, kConnecting, kConnected, kReconnecting, kFailed}, context);
    const QJsonObject& payload = found.payload;
    const DecodeContext& at = found.payloadContext;
    switch (found.index) {
    case 0:
        return ConnectionState::disconnected();
    case 1:
        return ConnectionState::connecting(readMember<std::optional<ConnectionState::ColdStart>>(
            payload, QLatin1StringView("starting"), at));
    case 2:
        return ConnectionState::connected(readMember<QDateTime>(payload, QLatin1StringView("since"), at));
    case 3:
        return ConnectionState::reconnecting();
    // Index 4, "failed", lands here. A sixth name in the list would need its own label, or it
    // would be decoded as a failure.
    default:
        return ConnectionState::failed(readMember<FailureReason>(payload, QLatin1StringView("_0"), at));
    }
}

QJsonValue JsonCoder<ConnectionState>::encode(const ConnectionState& value, const EncodeContext& context) {
    using S = ConnectionState;
    // Filled by the visitor as a side effect while it returns the name, so the visit must finish
    // before write() uses either. Disconnected and Reconnecting leave it empty.
    QJsonObject payload;
    const char* name =
        std::visit(Overloaded{
                       [](const S::Disconnected&) { return kDisconnected; },
                       [&](const S::Connecting& c) {
                           writeMember(payload, QStringLiteral("starting"), c.starting, context);
                           return kConnecting;
                       },
                       [&](const S::Connected& c) {
                           writeMember(payload, QStringLiteral("since"), c.since, context);
                           return kConnected;
                       },
                       [](const S::Reconnecting&) { return kReconnecting; },
                       [&](const S::Failed& c) {
                           writeMember(payload, QStringLiteral("_0"), c.reason, context);
                           return kFailed;
                       },
                   },
                   value.value());
    return CaseObject::write(name, payload);
}

} // namespace corvane::coding
