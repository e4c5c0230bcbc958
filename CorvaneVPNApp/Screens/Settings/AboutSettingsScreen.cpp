/*
 * Publishes the update check and whether protection is shown, inside the very change that a
 * followed object announces. The updater may come after construction, so update() also looks for
 * one to follow.
 */
#include "Screens/Settings/AboutSettingsScreen.h"

#include "Model/AppModel.h"
#include "Protection/ProtectionModel.h"
#include "Shell/AppUpdating.h"

namespace corvane {

AboutSettingsScreen::AboutSettingsScreen(AppModel& model, QObject* parent)
    : ScreenModel(parent, Timing::atOnce), m_model(model) {
    follow(&model);
    follow(&model.protection());
    updateNow();
}

void AboutSettingsScreen::update() {
    const std::shared_ptr<AppUpdating>& updater = m_model.updater();
    // Without the comparison, each pass would connect the same updater again and its signals would
    // run ever more updates.
    if (auto* observed = dynamic_cast<QObject*>(updater.get()); observed && observed != m_followedUpdater) {
        m_followedUpdater = observed;
        follow(observed);
    }
    m_updateCheck = AboutUpdateShown{updater && updater->canCheckForUpdates(),
                                     updater ? updater->readyVersion() : std::nullopt};
    m_protectionShown = m_model.protection().hasDeviceProtection();
}

void AboutSettingsScreen::checkForUpdates() {
    if (const std::shared_ptr<AppUpdating>& updater = m_model.updater())
        updater->checkForUpdates();
}

} // namespace corvane
