/*
 * Builds the shell record for previews; the name is captured by value, so deviceName stays valid
 * after preview() returns, and currentWiFi completes without a network.
 */
#include "Model/AppPlatform.h"

namespace corvane {

namespace {

QCoro::Task<std::optional<WiFiNetwork>> noWiFi() {
    co_return std::nullopt;
}

} // namespace

AppPlatform AppPlatform::preview(const QString& noun) {
    const QString name = QStringLiteral("Preview ") + noun;
    return AppPlatform{
        .deviceName = [name] { return name; },
        .deviceNoun = noun,
        .logSubsystem = QStringLiteral("com.hollin.corvanevpn.preview"),
        .isAppActive = [] { return true; },
        .currentWiFi = noWiFi,
    };
}

} // namespace corvane
