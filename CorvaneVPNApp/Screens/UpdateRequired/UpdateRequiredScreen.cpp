/*
 * Offers an update, or a fresh check, to someone whose build is no longer accepted. The choice of
 * update is made in UpdateRequiredDecisions from the model's updater and the bundle's download
 * address; update turns it into the button's state, and startUpdate acts on it. The checking flag
 * spans the whole of runCheck and drives the label.
 */
#include "Screens/UpdateRequired/UpdateRequiredScreen.h"

#include "Screens/UpdateRequired/UpdateRequiredDecisions.h"

#include "Links/VersionText.h"
#include "Model/AppModel.h"
#include "Shell/AppUpdateCheck.h"
#include "Shell/AppUpdating.h"
#include "Shell/BundleUpdateEntries.h"

namespace corvane {

namespace D = UpdateRequiredDecisions;

UpdateRequiredScreen::UpdateRequiredScreen(AppModel& model, AppUpdateCheck& updateCheck,
                                           const platform::Bundle& bundle, QObject* parent)
    : ScreenModel(parent), m_model(model), m_updateCheck(updateCheck), m_bundle(bundle) {
    follow(&model);
    updateNow();
}

QString UpdateRequiredScreen::version() const {
    return QStringLiteral("Version ") + versionText(m_bundle);
}

void UpdateRequiredScreen::update() {
    m_canUpdate = D::canUpdate(m_model.updater().get(), updateDownloadURL(m_bundle));
    m_checkLabel = D::checkLabel(m_checking);
}

void UpdateRequiredScreen::startUpdate() {
    const std::optional<QUrl> download = updateDownloadURL(m_bundle);
    // Chosen afresh on the click instead of from the stored button state, so an updater that has
    // since become able or unable to check is taken as it is now.
    switch (D::updateAction(m_model.updater().get(), download)) {
    case D::UpdateAction::updater:
        m_model.updater()->checkForUpdates();
        break;
    case D::UpdateAction::download:
        // The address can be read here, since this action is chosen only when there is one.
        Q_EMIT openRequested(*download);
        break;
    case D::UpdateAction::none:
        break;
    }
}

void UpdateRequiredScreen::checkAgain() {
    // A second click while a check runs is dropped, so one check runs at a time.
    if (m_checking)
        return;
    // Set before the update, which reads it for the label, and before the coroutine starts, so
    // that its clearing of the flag comes last.
    m_checking = true;
    updateNow();
    start(runCheck());
}

QCoro::Task<> UpdateRequiredScreen::runCheck() {
    co_await guarded(this, m_updateCheck.check(true));
    m_checking = false;
    updateNow();
}

} // namespace corvane
