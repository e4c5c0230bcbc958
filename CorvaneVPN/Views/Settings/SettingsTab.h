#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// The settings window's pages, in their order on screen; stored by raw value under "settingsTab".
enum class SettingsTab { user, general, notifications, network, protection, about };

namespace SettingsTabs {

inline const QString storageKey = QStringLiteral("settingsTab");

QList<SettingsTab> all();
QString rawValue(SettingsTab tab);
// Exactly one of the six raw values; none for anything else.
std::optional<SettingsTab> fromRawValue(const QString& raw);
// The stored tab, General when nothing or something unknown is stored.
SettingsTab stored(const std::optional<QString>& raw);
// The raw value with the first letter of each word upper-cased.
QString label(SettingsTab tab);
QString symbol(SettingsTab tab);

} // namespace SettingsTabs

} // namespace corvane
