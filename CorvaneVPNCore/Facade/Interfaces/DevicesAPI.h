#pragma once

#include "Models/Device.h"
#include "Models/DeviceConfig.h"
#include "Models/DevicePlacement.h"
#include "Models/Protection.h"

#include <qcorotask.h>

#include <QString>
#include <optional>

namespace corvane {

// The account's devices, their configuration and threat checks.
//
// Application models take this narrow part of the service API; CorvaneVPNAPI implements it, tests
// fake it. Calls are made on the main thread; see CorvaneVPNAPI for how failures arrive.
class DevicesAPI {
public:
    virtual ~DevicesAPI() = default;

    // Posts the byte count of a simulated connection to "dev/simulated-usage", outside the
    // client: no middleware, no User-Agent, and whatever the service answers completes the call.
    virtual QCoro::Task<> reportSimulatedUsage(QString deviceId, QString connectionId,
                                               quint64 totalBytes) const = 0;
    virtual QCoro::Task<DeviceList> listDevices() const = 0;
    // Registers this computer; publicKey is the Base64 of the device's 32-byte public key.
    virtual QCoro::Task<Device> registerDevice(QString name, QString publicKey, QString appVersion) const = 0;
    virtual QCoro::Task<Device> renameDevice(QString deviceId, QString name) const = 0;
    // Sends only what is given; nothing given sends an empty object.
    virtual QCoro::Task<Device> updateDevice(QString deviceId, std::optional<QString> name,
                                             std::optional<bool> adFilter,
                                             std::optional<PhishingProtection> phishingProtection) const = 0;
    virtual QCoro::Task<ThreatCheck> checkThreat(QString domain) const = 0;
    // The report's identifier. A note is trimmed, left out when empty and cut to 500 characters.
    virtual QCoro::Task<QString> reportThreat(QString domain, ThreatReportKind kind,
                                              std::optional<BlockZone> zone,
                                              std::optional<QString> note) const = 0;
    virtual QCoro::Task<> removeDevice(QString deviceId) const = 0;
    virtual QCoro::Task<DeviceConfig> issueDeviceConfig(QString deviceId, QString locationCode,
                                                        std::optional<QString> dedicatedIpId) const = 0;
    virtual QCoro::Task<DevicePlacement> getDevicePlacement(QString deviceId) const = 0;
    virtual QCoro::Task<DeviceConfigToken> issueDeviceConfigToken(QString deviceId) const = 0;
};

} // namespace corvane
