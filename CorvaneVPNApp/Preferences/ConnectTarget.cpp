/*
 * Builds, hashes and codes the three kinds of connect target. Two strings serve all kinds: the
 * first holds a location's code or a dedicated IP's id, the second only a dedicated IP's location
 * code. The kind decides how they are read, so the accessors, the hash and the JSON coder each
 * branch on it.
 */
#include "Preferences/ConnectTarget.h"

#include "Coding/CaseObject.h"

namespace corvane {

ConnectTarget ConnectTarget::location(QString code) {
    return ConnectTarget(Kind::location, std::move(code), {});
}

ConnectTarget ConnectTarget::dedicatedIP(QString id, QString locationCode) {
    return ConnectTarget(Kind::dedicatedIP, std::move(id), std::move(locationCode));
}

ConnectTarget ConnectTarget::smart() {
    return ConnectTarget(Kind::smart, {}, {});
}

// Every kind yields a code: a dedicated IP gives its location's, not its id, and a smart target
// gives "smart".
QString ConnectTarget::locationCode() const {
    switch (m_kind) {
    case Kind::location:
        return m_first;
    case Kind::dedicatedIP:
        return m_second;
    case Kind::smart:
        break;
    }
    return QStringLiteral("smart");
}

std::optional<QString> ConnectTarget::dedicatedIPID() const {
    if (m_kind == Kind::dedicatedIP)
        return m_first;
    return std::nullopt;
}

size_t qHash(const ConnectTarget& target, size_t seed) {
    // The kind goes in first, so a location and a dedicated IP with equal text are hashed from
    // different input.
    seed = qHashMulti(seed, int(target.kind()));
    switch (target.kind()) {
    case ConnectTarget::Kind::location:
        return qHashMulti(seed, target.locationCode());
    case ConnectTarget::Kind::dedicatedIP:
        // The id can be dereferenced because dedicatedIPID has a value for exactly this kind.
        return qHashMulti(seed, *target.dedicatedIPID(), target.locationCode());
    case ConnectTarget::Kind::smart:
        break;
    }
    return seed;
}

} // namespace corvane

namespace corvane::coding {

ConnectTarget JsonCoder<ConnectTarget>::decode(const QJsonValue& value, const DecodeContext& context) {
    const CaseObject found = CaseObject::read(value, {"location", "dedicatedIP", "smart"}, context);
    const auto text = [&](const char* key) {
        return readMember<QString>(found.payload, QLatin1StringView(key), found.payloadContext);
    };
    // The index follows the order of the names passed to read, so the two must change together.
    switch (found.index) {
    case 0:
        return ConnectTarget::location(text("code"));
    case 1: {
        // C++ leaves the order of evaluating arguments open; a statement of its own makes sure the
        // id is read before the location code.
        QString id = text("id");
        return ConnectTarget::dedicatedIP(std::move(id), text("locationCode"));
    }
    default:
        return ConnectTarget::smart();
    }
}

QJsonValue JsonCoder<ConnectTarget>::encode(const ConnectTarget& value, const EncodeContext&) {
    switch (value.kind()) {
    case ConnectTarget::Kind::location:
        return CaseObject::write("location", {{QStringLiteral("code"), value.locationCode()}});
    case ConnectTarget::Kind::dedicatedIP:
        return CaseObject::write("dedicatedIP", {{QStringLiteral("id"), *value.dedicatedIPID()},
                                                 {QStringLiteral("locationCode"), value.locationCode()}});
    case ConnectTarget::Kind::smart:
        break;
    }
    return CaseObject::write("smart", {});
}

} // namespace corvane::coding
