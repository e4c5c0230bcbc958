#pragma once

// The saved tunnel configurations ("VPN preferences"): one JSON file under the user's
// configuration folder, readable only by the user (0600), replaced atomically under a lock on
// every save so that a reader never sees half a file.

#include "TunnelProvider/TunnelProviderManager.h"

#include <QCoroTask>
#include <QList>
#include <QLockFile>
#include <QString>

#include <chrono>
#include <memory>

namespace corvane::platform {

class VPNPreferences {
public:
    // The lock that serialises the saves of every process, held while it lives.
    using Lock = std::unique_ptr<QLockFile>;
    // How long a save waits for another process's save.
    static constexpr std::chrono::milliseconds lockWait{5000};

    // "<config folder>/CorvaneVPN/vpn-preferences.json".
    static QString defaultFilePath();

    explicit VPNPreferences(QString filePath = defaultFilePath());

    QString filePath() const { return m_filePath; }

    // Every saved configuration, in saving order; an absent file holds none. Throws
    // TunnelProviderError (preferences) for a file that can't be read.
    QList<std::shared_ptr<TunnelProviderManager>> loadAllFromPreferences() const;
    // The configuration is on disk with exactly these values: saving it again changes nothing.
    bool isSaved(const TunnelProviderManager& manager) const;
    // Writes the manager (giving a new one its identifier) and posts a configuration change.
    // Throws TunnelProviderError (preferences). Waits for the lock unless `held` is given.
    void saveToPreferences(TunnelProviderManager& manager, Lock held = {}) const;
    // Takes the lock for a save without blocking the thread: while another process holds it, the
    // event loop runs between tries. Throws TunnelProviderError (preferences) once `wait` passed.
    QCoro::Task<Lock> lockWhenFree(std::chrono::milliseconds wait = lockWait) const;
    // Replaces the manager's values by the saved ones. Throws TunnelProviderError (preferences)
    // when the file can't be read or no longer holds the configuration.
    void loadFromPreferences(TunnelProviderManager& manager) const;
    // Removes the configuration; no error when it was not saved.
    void removeFromPreferences(const TunnelProviderManager& manager) const;
    // Removes a file that holds no set of configurations (damaged, cut short, not JSON), so that
    // the next save starts a new one: nothing of it is kept, not even a configuration that still
    // reads. False, and nothing done, when the file is absent or reads.
    bool discardIfDamaged() const;

private:
    struct Parsed;

    QList<TunnelProviderManager> read() const;
    void write(const QList<TunnelProviderManager>& managers) const;

    QString m_filePath;
    // The last contents read or written and what they hold, shared by copies: a start reads the
    // file several times, and parsing it is what costs.
    std::shared_ptr<Parsed> m_parsed;
};

} // namespace corvane::platform
