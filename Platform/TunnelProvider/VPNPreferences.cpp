#include "TunnelProvider/VPNPreferences.h"

#include "TunnelProvider/TunnelNotifications.h"
#include "TunnelProvider/TunnelProviderError.h"
#include "TunnelProvider/VPNConnection.h"

#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>
#include <optional>

namespace corvane::platform {

namespace {

const QString kConfigurations = QStringLiteral("configurations");

TunnelProviderError failure(const QString& what) {
    return TunnelProviderError(TunnelProviderError::Kind::preferences, what);
}

// Not a set of configurations at all: not JSON, or not an object.
bool isDamaged(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    return error.error != QJsonParseError::NoError || !document.isObject();
}

QJsonObject toJson(const TunnelProviderManager& manager) {
    QJsonArray rules;
    for (const OnDemandRule& rule : manager.onDemandRules)
        rules.append(platform::toJson(rule));
    QJsonObject object{
        {QStringLiteral("identifier"), manager.identifier.toString(QUuid::WithoutBraces)},
        {QStringLiteral("localizedDescription"), manager.localizedDescription},
        {QStringLiteral("isEnabled"), manager.isEnabled},
        {QStringLiteral("onDemandRules"), rules},
        {QStringLiteral("isOnDemandEnabled"), manager.isOnDemandEnabled},
    };
    if (manager.protocolConfiguration)
        object.insert(QStringLiteral("protocol"), platform::toJson(*manager.protocolConfiguration));
    return object;
}

TunnelProviderManager managerFromJson(const QJsonObject& object) {
    TunnelProviderManager manager;
    manager.identifier = QUuid::fromString(object.value(QStringLiteral("identifier")).toString());
    manager.localizedDescription = object.value(QStringLiteral("localizedDescription")).toString();
    manager.isEnabled = object.value(QStringLiteral("isEnabled")).toBool();
    for (const QJsonValue& rule : object.value(QStringLiteral("onDemandRules")).toArray())
        manager.onDemandRules.append(onDemandRuleFromJson(rule.toObject()));
    manager.isOnDemandEnabled = object.value(QStringLiteral("isOnDemandEnabled")).toBool();
    const QJsonValue protocol = object.value(QStringLiteral("protocol"));
    if (protocol.isObject())
        manager.protocolConfiguration = protocolFromJson(protocol.toObject());
    return manager;
}

// Tells a configuration's connection what its extension gets with the next start.
void publish(const TunnelProviderManager& manager) {
    if (manager.protocolConfiguration && !manager.identifier.isNull())
        if (VPNConnection* connection = manager.connection())
            connection->setSavedProtocol(*manager.protocolConfiguration);
}

} // namespace

VPNConnection* TunnelProviderManager::connection() const {
    if (identifier.isNull())
        return nullptr;
    return VPNConnection::forConfiguration(
        identifier, protocolConfiguration ? protocolConfiguration->providerBundleIdentifier : QString());
}

QString VPNPreferences::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/CorvaneVPN/vpn-preferences.json");
}

namespace {

// What tells one version of the file from another without reading it: a save replaces the file
// (a new inode), and any write changes its change time.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const QString& path) {
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

} // namespace

struct VPNPreferences::Parsed {
    QByteArray bytes;
    QList<TunnelProviderManager> managers;
    QList<QJsonObject> entries;     // as they stand in the file
    std::optional<FileStamp> stamp; // of the file these were read from or written to
};

VPNPreferences::VPNPreferences(QString filePath)
    : m_filePath(std::move(filePath)), m_parsed(std::make_shared<Parsed>()) {}

QList<TunnelProviderManager> VPNPreferences::read() const {
    // A start reads the file three times: unchanged since the last look, it needs no reading.
    const std::optional<FileStamp> stamp = stampOf(m_filePath);
    if (stamp && m_parsed->stamp == stamp)
        return m_parsed->managers;
    QFile file(m_filePath);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw failure(QStringLiteral("The VPN preferences can't be read."));
    const QByteArray bytes = file.readAll();
    if (!bytes.isEmpty() && bytes == m_parsed->bytes) {
        m_parsed->stamp = stamp;
        return m_parsed->managers;
    }
    if (isDamaged(bytes))
        throw failure(QStringLiteral("The VPN preferences are damaged."));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    QList<TunnelProviderManager> managers;
    QList<QJsonObject> entries;
    for (const QJsonValue& entry : document.object().value(kConfigurations).toArray()) {
        entries.append(entry.toObject());
        TunnelProviderManager manager = managerFromJson(entries.last());
        if (!manager.identifier.isNull())
            managers.append(std::move(manager));
    }
    *m_parsed = Parsed{bytes, managers, entries, stamp};
    return managers;
}

void VPNPreferences::write(const QList<TunnelProviderManager>& managers) const {
    QJsonArray entries;
    QList<QJsonObject> objects;
    for (const TunnelProviderManager& manager : managers) {
        objects.append(toJson(manager));
        entries.append(objects.last());
    }
    const QByteArray bytes = QJsonDocument(QJsonObject{{kConfigurations, entries}}).toJson();
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(QStringLiteral("The VPN preferences can't be written."));
    // The file names the tunnel's settings and places: only the user may read it.
    if (fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0 || file.write(bytes) != bytes.size() || !file.commit())
        throw failure(QStringLiteral("The VPN preferences can't be written."));
    *m_parsed = Parsed{bytes, managers, objects, stampOf(m_filePath)};
}

namespace {

// Serialises the read-modify-write of a save between processes.
class PreferencesLock {
public:
    explicit PreferencesLock(const QString& filePath) : m_lock(filePath + QStringLiteral(".lock")) {
        QDir().mkpath(QFileInfo(filePath).absolutePath());
        if (!m_lock.tryLock(static_cast<int>(VPNPreferences::lockWait.count())))
            throw failure(QStringLiteral("The VPN preferences are busy."));
    }

private:
    QLockFile m_lock;
};

// Between two tries for a lock that another process holds.
constexpr std::chrono::milliseconds lockRetryPause{10};

QCoro::Task<VPNPreferences::Lock> takeLock(QString filePath, std::chrono::milliseconds wait) {
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    auto lock = std::make_unique<QLockFile>(filePath + QStringLiteral(".lock"));
    QDeadlineTimer deadline(wait);
    // A free lock is taken at once, without a turn of the event loop.
    while (!lock->tryLock(0)) {
        if (deadline.hasExpired())
            throw failure(QStringLiteral("The VPN preferences are busy."));
        co_await QCoro::sleepFor(lockRetryPause);
    }
    co_return lock;
}

} // namespace

QCoro::Task<VPNPreferences::Lock> VPNPreferences::lockWhenFree(std::chrono::milliseconds wait) const {
    // Touches nothing of this object after the first suspension.
    return takeLock(m_filePath, wait);
}

QList<std::shared_ptr<TunnelProviderManager>> VPNPreferences::loadAllFromPreferences() const {
    QList<std::shared_ptr<TunnelProviderManager>> out;
    for (TunnelProviderManager& manager : read()) {
        publish(manager);
        out.append(std::make_shared<TunnelProviderManager>(std::move(manager)));
    }
    return out;
}

bool VPNPreferences::isSaved(const TunnelProviderManager& manager) const {
    if (manager.identifier.isNull())
        return false;
    // Equal values make an equal entry, so only a difference needs the entries compared as the
    // file holds them (which name the identifier).
    return read().contains(manager) || m_parsed->entries.contains(toJson(manager));
}

void VPNPreferences::saveToPreferences(TunnelProviderManager& manager, Lock held) const {
    // A start saves the same configuration again and again: what is already on disk needs no lock.
    const bool alreadySaved = isSaved(manager);
    if (!alreadySaved) {
        const QJsonObject wanted = toJson(manager);
        std::optional<PreferencesLock> lock;
        if (!held)
            lock.emplace(m_filePath);
        QList<TunnelProviderManager> managers = read();
        if (manager.identifier.isNull())
            manager.identifier = QUuid::createUuid();
        bool replaced = false;
        bool unchanged = true;
        for (TunnelProviderManager& saved : managers) {
            if (saved.identifier == manager.identifier) {
                unchanged = unchanged && toJson(saved) == wanted;
                saved = manager;
                replaced = true;
            }
        }
        if (!replaced)
            managers.append(manager);
        // Another process may have saved the same values meanwhile.
        if (!replaced || !unchanged)
            write(managers);
    }
    publish(manager);
    // Only a save that changed something is news to those who watch the configurations.
    if (!alreadySaved)
        TunnelNotifications::shared().postConfigurationChange();
}

void VPNPreferences::loadFromPreferences(TunnelProviderManager& manager) const {
    for (const TunnelProviderManager& saved : read()) {
        if (!manager.identifier.isNull() && saved.identifier == manager.identifier) {
            manager = saved;
            publish(manager);
            return;
        }
    }
    throw failure(QStringLiteral("The VPN configuration is no longer saved."));
}

void VPNPreferences::removeFromPreferences(const TunnelProviderManager& manager) const {
    {
        PreferencesLock lock(m_filePath);
        QList<TunnelProviderManager> managers = read();
        const auto removed = managers.removeIf(
            [&](const TunnelProviderManager& saved) { return saved.identifier == manager.identifier; });
        if (removed == 0)
            return;
        write(managers);
    }
    TunnelNotifications::shared().postConfigurationChange();
}

bool VPNPreferences::discardIfDamaged() const {
    PreferencesLock lock(m_filePath);
    QFile file(m_filePath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    if (!isDamaged(bytes))
        return false;
    if (!file.remove())
        throw failure(QStringLiteral("The VPN preferences can't be written."));
    *m_parsed = Parsed{};
    return true;
}

} // namespace corvane::platform
