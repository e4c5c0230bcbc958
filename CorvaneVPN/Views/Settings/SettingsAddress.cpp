/*
 * Writes a settings tab as an address with the tab's raw value as host, and reads one back through
 * the same table.
 */
#include "Views/Settings/SettingsAddress.h"

namespace corvane::SettingsAddress {

QUrl of(SettingsTab tab) {
    QUrl url;
    url.setScheme(scheme);
    url.setHost(SettingsTabs::rawValue(tab));
    return url;
}

std::optional<SettingsTab> tab(const QUrl& url) {
    if (url.scheme() != scheme || !url.path().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    return SettingsTabs::fromRawValue(url.host());
}

} // namespace corvane::SettingsAddress
