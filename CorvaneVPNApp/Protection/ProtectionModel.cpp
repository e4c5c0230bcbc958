#include "Protection/ProtectionModel.h"

namespace corvane {

ProtectionModel::ProtectionModel(CorvaneVPNAPI*, TunnelDriver*, Preferences*, const QString&, QObject* parent)
    : QObject(parent) {}

void ProtectionModel::setContext(std::function<Context()>) {}

void ProtectionModel::setOnDeviceUpdated(std::function<void(const Device&)>) {}

void ProtectionModel::setOnTunnelOptionsChanged(std::function<void()>) {}

QCoro::Task<void> ProtectionModel::refreshRecentBlocksIfShown() {
    co_return;
}

void ProtectionModel::reset() {}

} // namespace corvane
