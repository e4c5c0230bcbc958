/*
 * Joins the platform updater to the application: its signals are passed on to the views, and its
 * delegate calls come back here. Through those calls the updater learns which feed to ask and
 * reports what a check found, which becomes the ready version. Without a controller the check and
 * install calls do nothing.
 */
#include "Shell/AppUpdater.h"

#include "Preferences/Preferences.h"
#include "Shell/BundleUpdateEntries.h"

namespace corvane {

AppUpdater::AppUpdater(Preferences& preferences, platform::updater::UpdaterSettings settings, QObject* parent)
    : QObject(parent), m_preferences(preferences) {
    if (settings.bundle.infoDictionary().isEmpty())
        settings.bundle = platform::Bundle::main();
    // Copied before the settings are moved into the updater; feedURLString() and runningVersion()
    // read this copy later.
    m_bundle = settings.bundle;
    m_controller = platform::updater::Updater::start(std::move(settings), this);
    if (!m_controller)
        return;
    using platform::updater::Updater;
    connect(m_controller.get(), &Updater::upToDate, this, &AppUpdater::upToDate);
    connect(m_controller.get(), &Updater::updateFound, this, &AppUpdater::updateFound);
    connect(m_controller.get(), &Updater::updateFailed, this, &AppUpdater::updateFailed);
    connect(m_controller.get(), &Updater::updateInstalled, this, &AppUpdater::updateInstalled);
}

AppUpdater::~AppUpdater() = default;

void AppUpdater::setReadyVersion(std::optional<QString> version) {
    if (m_readyVersion == version)
        return;
    m_readyVersion = std::move(version);
    Q_EMIT readyVersionChanged();
}

void AppUpdater::checkForUpdates() {
    if (m_controller)
        m_controller->checkForUpdates();
}

void AppUpdater::installFoundUpdate() {
    if (m_controller)
        m_controller->installFoundUpdate();
}

QString AppUpdater::runningVersion() const {
    return m_bundle.shortVersionString().value_or(m_bundle.version().value_or(QString()));
}

// No value means that this class names no feed of its own, either because beta updates are off or
// because the bundle has no beta address.
std::optional<QString> AppUpdater::feedURLString() {
    if (!m_preferences.betaUpdates())
        return std::nullopt;
    return betaFeedURL(m_bundle);
}

void AppUpdater::didFindValidUpdate(const platform::updater::UpdateItem& item) {
    setReadyVersion(item.displayVersion);
}

void AppUpdater::didNotFindUpdate() {
    setReadyVersion(std::nullopt);
}

} // namespace corvane
