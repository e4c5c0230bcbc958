#pragma once

#include "Model/AppModel.h"
#include "Model/PreviewData.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace corvane::test {

inline QCoro::Task<std::optional<WiFiNetwork>> wifiReading(std::optional<WiFiNetwork> network) {
    co_return network;
}

// A signed-in preview model on this computer whose Wi-Fi reads as `network`, trusting none yet.
inline std::unique_ptr<AppModel> modelOnWiFi(std::optional<WiFiNetwork> network) {
    AppPlatform platform = AppPlatform::preview(QStringLiteral("computer"));
    platform.currentWiFi = [network] { return wifiReading(network); };
    auto model = AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::ready,
                                   QStringLiteral("mac-1"), std::move(platform));
    model->preferences().setTrustedNetworkList({});
    return model;
}

} // namespace corvane::test
