#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace corvane {

class AppUpdating;

// What the update-required screen offers: the updater's own flow when it can check, else the
// archive beside the update feed, else nothing (the button is then disabled).
namespace UpdateRequiredDecisions {

enum class UpdateAction { updater, download, none };

UpdateAction updateAction(const AppUpdating* updater, const std::optional<QUrl>& downloadURL);
bool canUpdate(const AppUpdating* updater, const std::optional<QUrl>& downloadURL);
QString checkLabel(bool checking);

} // namespace UpdateRequiredDecisions

} // namespace corvane
