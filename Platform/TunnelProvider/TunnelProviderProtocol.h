#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace corvane::platform {

// How a saved configuration reaches its tunnel extension.
struct TunnelProviderProtocol {
    QString providerBundleIdentifier;
    QString serverAddress;
    // Property-list values (see PropertyListJson); handed to the extension with every start.
    QVariantMap providerConfiguration;
    bool includeAllNetworks = false;   // nothing may leave outside the tunnel
    bool excludeLocalNetworks = false; // the local network stays reachable outside it

    bool operator==(const TunnelProviderProtocol&) const = default;
};

// One rule of on-demand connection; the system takes the first rule that matches.
struct OnDemandRule {
    enum class Action { connect, ignore };
    enum class InterfaceType { any, wifi };

    Action action = Action::connect;
    InterfaceType interfaceTypeMatch = InterfaceType::any;
    QList<QString> ssidMatch; // empty: any network

    bool operator==(const OnDemandRule&) const = default;
};

} // namespace corvane::platform

#include <QJsonObject>

namespace corvane::platform {

// The JSON forms used in the saved configurations and on the link to the extension.
QJsonObject toJson(const TunnelProviderProtocol& protocol);
TunnelProviderProtocol protocolFromJson(const QJsonObject& object);
QJsonObject toJson(const OnDemandRule& rule);
OnDemandRule onDemandRuleFromJson(const QJsonObject& object);

} // namespace corvane::platform
