#pragma once

#include "Views/Settings/SettingsTab.h"

#include <QUrl>

#include <optional>

namespace corvane {

// "settings://<tab>" names a tab of the application's own settings window. The desktop has no pane
// for the tunnel extension or its permission, so the failures that would open one name the
// network tab; the views open such an address like any other link.
namespace SettingsAddress {

inline const QString scheme = QStringLiteral("settings");

QUrl of(SettingsTab tab);
// The tab an address names; none for any other address.
std::optional<SettingsTab> tab(const QUrl& url);

} // namespace SettingsAddress

} // namespace corvane
