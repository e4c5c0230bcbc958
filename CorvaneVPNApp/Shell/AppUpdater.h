#pragma once

#include "Shell/AppUpdating.h"

#include "Bundle/Bundle.h"
#include "Updater/Updater.h"

#include <QObject>

#include <memory>
#include <optional>

namespace corvane {

class Preferences;

// The application's one contact with the updater: runs it only when the bundle names a signing
// key, asks the beta feed when the person wants beta updates, and remembers what a check found.
class AppUpdater : public QObject, public AppUpdating, private platform::updater::UpdaterDelegate {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> readyVersion READ readyVersion NOTIFY readyVersionChanged)

public:
    // Settings for the updater; the bundle in them is the main bundle when left empty.
    explicit AppUpdater(Preferences& preferences, platform::updater::UpdaterSettings settings = {},
                        QObject* parent = nullptr);
    ~AppUpdater() override;

    bool canCheckForUpdates() const override { return m_controller != nullptr; }
    std::optional<QString> readyVersion() const override { return m_readyVersion; }
    void setReadyVersion(std::optional<QString> version);
    void checkForUpdates() override;
    // Installs the update that the person's check found, once they agreed; the program restarts.
    void installFoundUpdate();
    // The running version as the person knows it.
    QString runningVersion() const;

    platform::updater::Updater* controller() const { return m_controller.get(); }

Q_SIGNALS:
    void readyVersionChanged();
    // The answers to a check the person started, and to the install they agreed to.
    void upToDate();
    void updateFound(const QString& displayVersion);
    void updateFailed(const QString& message);
    void updateInstalled(const QString& displayVersion);

private:
    std::optional<QString> feedURLString() override;
    void didFindValidUpdate(const platform::updater::UpdateItem& item) override;
    void didNotFindUpdate() override;

    std::optional<QString> m_readyVersion;
    Preferences& m_preferences;
    platform::Bundle m_bundle;
    std::unique_ptr<platform::updater::Updater> m_controller;
};

} // namespace corvane
