/*
 * Maps the tunnel protocol settings and the on-demand rules to JSON and back, using the same
 * member names in both directions. Provider settings pass through PropertyListJson, so entries it
 * can't represent are left out. Reading doesn't fail: missing or mistyped members fall back to
 * defaults, and a caller that needs a value must check for it.
 */
#include "TunnelProvider/TunnelProviderProtocol.h"

#include "TunnelProvider/PropertyListJson.h"

#include <QJsonArray>

namespace corvane::platform {

QJsonObject toJson(const TunnelProviderProtocol& protocol) {
    return {
        {QStringLiteral("providerBundleIdentifier"), protocol.providerBundleIdentifier},
        {QStringLiteral("serverAddress"), protocol.serverAddress},
        {QStringLiteral("providerConfiguration"),
         PropertyListJson::mapToJson(protocol.providerConfiguration)},
        {QStringLiteral("includeAllNetworks"), protocol.includeAllNetworks},
        {QStringLiteral("excludeLocalNetworks"), protocol.excludeLocalNetworks},
    };
}

// A member that is absent or of the wrong type gives empty text, an empty map or false, so {}
// yields a protocol with neither bundle identifier nor server address.
TunnelProviderProtocol protocolFromJson(const QJsonObject& object) {
    TunnelProviderProtocol protocol;
    protocol.providerBundleIdentifier = object.value(QStringLiteral("providerBundleIdentifier")).toString();
    protocol.serverAddress = object.value(QStringLiteral("serverAddress")).toString();
    protocol.providerConfiguration =
        PropertyListJson::mapFromJson(object.value(QStringLiteral("providerConfiguration")).toObject());
    protocol.includeAllNetworks = object.value(QStringLiteral("includeAllNetworks")).toBool();
    protocol.excludeLocalNetworks = object.value(QStringLiteral("excludeLocalNetworks")).toBool();
    return protocol;
}

// Writes the enums as words rather than numbers, so reordering the enumerators doesn't change what
// saved rules mean.
QJsonObject toJson(const OnDemandRule& rule) {
    QJsonArray ssids;
    for (const QString& ssid : rule.ssidMatch)
        ssids.append(ssid);
    return {
        {QStringLiteral("action"), rule.action == OnDemandRule::Action::ignore ? "ignore" : "connect"},
        {QStringLiteral("interfaceTypeMatch"),
         rule.interfaceTypeMatch == OnDemandRule::InterfaceType::wifi ? "wifi" : "any"},
        {QStringLiteral("ssidMatch"), ssids},
    };
}

// Words are compared exactly, and an unknown one takes the fallback: {"action":"Ignore"} reads as
// connect, on any interface, with no SSIDs.
OnDemandRule onDemandRuleFromJson(const QJsonObject& object) {
    OnDemandRule rule;
    rule.action = object.value(QStringLiteral("action")).toString() == QLatin1String("ignore")
                      ? OnDemandRule::Action::ignore
                      : OnDemandRule::Action::connect;
    rule.interfaceTypeMatch =
        object.value(QStringLiteral("interfaceTypeMatch")).toString() == QLatin1String("wifi")
            ? OnDemandRule::InterfaceType::wifi
            : OnDemandRule::InterfaceType::any;
    // Skips entries that aren't text, so ["Home", 5] gives just "Home"; converting them would add
    // an empty name to the list.
    for (const QJsonValue& ssid : object.value(QStringLiteral("ssidMatch")).toArray())
        if (ssid.isString())
            rule.ssidMatch.append(ssid.toString());
    return rule;
}

} // namespace corvane::platform
