#pragma once

#include "Models/Account/Access.h"
#include "Models/Account/Subscription.h"
#include "Models/Device.h"
#include "Tunnel/TunnelStatus.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {

class CorvaneVPNAPI;
class Preferences;
class TunnelDriver;

class ProtectionModel : public QObject {
    Q_OBJECT
public:
    struct Context {
        std::optional<QString> deviceID;
        std::optional<Device> device;
        std::optional<TunnelStatus> status;
        bool connected = false;
        bool isFree = false;
        std::optional<Access> access;
        std::optional<Subscription> subscription;
    };
    ProtectionModel(CorvaneVPNAPI* api, TunnelDriver* tunnel, Preferences* preferences,
                    const QString& logSubsystem, QObject* parent = nullptr);
    void setContext(std::function<Context()> hook);
    void setOnDeviceUpdated(std::function<void(const Device&)> hook);
    void setOnTunnelOptionsChanged(std::function<void()> hook);
    QCoro::Task<void> refreshRecentBlocksIfShown();
    void reset();
};

} // namespace corvane
