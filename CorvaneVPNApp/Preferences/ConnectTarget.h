#pragma once

#include "Coding/Json.h"

#include <QHash>
#include <QString>

#include <optional>

namespace corvane {

// What the client connects to: a shared location, a dedicated IP, or the automatic smart choice.
class ConnectTarget {
public:
    enum class Kind { location, dedicatedIP, smart };

    static ConnectTarget location(QString code);
    static ConnectTarget dedicatedIP(QString id, QString locationCode);
    static ConnectTarget smart();

    Kind kind() const { return m_kind; }
    bool isSmart() const { return m_kind == Kind::smart; }
    // The location's code, the dedicated IP's location code, or "smart".
    QString locationCode() const;
    // The dedicated IP's identifier; absent for the other cases.
    std::optional<QString> dedicatedIPID() const;

    bool operator==(const ConnectTarget&) const = default;

private:
    ConnectTarget(Kind kind, QString first, QString second)
        : m_kind(kind), m_first(std::move(first)), m_second(std::move(second)) {}

    Kind m_kind;
    QString m_first;  // location: the code; dedicated IP: the identifier
    QString m_second; // dedicated IP: the location code
};

// Feeds the case number, then the payload texts in order.
size_t qHash(const ConnectTarget& target, size_t seed = 0);

} // namespace corvane

// {"location":{"code":"x"}}, {"dedicatedIP":{"id":"x","locationCode":"y"}} or {"smart":{}}.
template <> struct corvane::coding::JsonCoder<corvane::ConnectTarget> {
    static corvane::ConnectTarget decode(const QJsonValue& value, const DecodeContext& context);
    static QJsonValue encode(const corvane::ConnectTarget& value, const EncodeContext& context);
};
