/*
 * Picks the way to update from what is at hand and words the button that checks again.
 */
#include "Screens/UpdateRequired/UpdateRequiredDecisions.h"

#include "Shell/AppUpdating.h"

namespace corvane::UpdateRequiredDecisions {

UpdateAction updateAction(const AppUpdating* updater, const std::optional<QUrl>& downloadURL) {
    // The updater may be null, so that is tested first; when both ways exist, the updater wins
    // over the download.
    if (updater != nullptr && updater->canCheckForUpdates())
        return UpdateAction::updater;
    if (downloadURL)
        return UpdateAction::download;
    return UpdateAction::none;
}

bool canUpdate(const AppUpdating* updater, const std::optional<QUrl>& downloadURL) {
    // Derived from the same choice that a click acts on, so the two follow one rule.
    return updateAction(updater, downloadURL) != UpdateAction::none;
}

QString checkLabel(bool checking) {
    return checking ? QStringLiteral("Checking…") : QStringLiteral("Check Again");
}

} // namespace corvane::UpdateRequiredDecisions
