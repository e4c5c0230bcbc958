/*
 * Loads the user's settings from a defaults store once, in the constructor, and afterwards answers
 * reads from memory, so a later change of the store by another process isn't picked up here. The
 * setters share one order: compare with the old value, update the field, write the key, then
 * signal if the value differed, so a slot that reads back sees the new value. Pinned IPs, recents
 * and the last target live under keys with the server scope's suffix; the other keys are common to
 * all scopes. Stored data that can't be decoded gives way to an empty or default value instead of
 * an error.
 */
#include "Preferences/Preferences.h"

#include "Preferences/PreferenceKeys.h"

#include "Bundle/Bundle.h"
#include "Defaults/Defaults.h"

namespace corvane {

namespace Keys = PreferenceKeys;

namespace {

// What a Boolean key reads as while it was never written. Kept in this process only: the
// registration writes nothing into the store.
const QHash<QString, bool>& registeredDefaults() {
    // This table, not the member initialisers in the header, decides the value of an unwritten
    // switch, because the constructor overwrites each of those members. Keys left out, such as
    // betaUpdates and showRecentBlocks, read as false.
    static const QHash<QString, bool> values{
        {Keys::openAtLogin, true},   {Keys::showInMenuBar, true},  {Keys::showInDock, false},
        {Keys::notifications, true}, {Keys::hideDataUsage, false}, {Keys::autoConnect, true},
        {Keys::killSwitch, true},    {Keys::useCorvaneDNS, true},  {Keys::allowLocalNetwork, true},
        {Keys::crashReports, true},
    };
    return values;
}

// Tries the given store, then the app group's suite, then the standard store. The last step covers
// both a bundle without a group name and a suite that can't be opened. The pointer is kept but
// never deleted by this class, so a given store must outlive the object.
platform::Defaults* openStore(platform::Defaults* given) {
    if (given)
        return given;
    if (const auto group = Preferences::appGroup())
        if (platform::Defaults* suite = platform::Defaults::suite(*group))
            return suite;
    return &platform::Defaults::standard();
}

} // namespace

Preferences::Preferences(platform::Defaults* defaults, ServerScope scope, QObject* parent)
    : QObject(parent), m_defaults(openStore(defaults)), m_scope(std::move(scope)) {
    // The fields are filled directly rather than through the setters, so loading neither writes to
    // the store nor signals. scoped() reads m_scope, which is already set by the initialiser list.
    m_pinnedDedicatedIPs = readStringSet(scoped(Keys::pinnedDedicatedIPs));
    m_favouriteLocations = readStringSet(Keys::favouriteLocations);
    // A missing key and undecodable data both leave the recents empty; for the last target below,
    // both leave it absent.
    if (const auto data = m_defaults->data(scoped(Keys::recents)))
        m_recents = decodeJSON<QList<ConnectTarget>>(*data).value_or(QList<ConnectTarget>());
    if (const auto data = m_defaults->data(scoped(Keys::lastTarget)))
        m_lastTarget = decodeJSON<ConnectTarget>(*data);
    m_trustedNetworkList = readTrustedNetworkList();
    m_openAtLogin = readBool(Keys::openAtLogin);
    m_showInMenuBar = readBool(Keys::showInMenuBar);
    m_showInDock = readBool(Keys::showInDock);
    m_betaUpdates = readBool(Keys::betaUpdates);
    m_notifications = readBool(Keys::notifications);
    // Stored text that matches no Appearance falls back to system.
    m_appearance = fromRawValue<Appearance>(m_defaults->string(Keys::appearance).value_or(QString()))
                       .value_or(Appearance::system);
    m_hideDataUsage = readBool(Keys::hideDataUsage);
    m_autoConnect = readBool(Keys::autoConnect);
    m_killSwitch = readBool(Keys::killSwitch);
    m_useCorvaneDNS = readBool(Keys::useCorvaneDNS);
    m_allowLocalNetwork = readBool(Keys::allowLocalNetwork);
    m_crashReports = readBool(Keys::crashReports);
    m_showRecentBlocks = readBool(Keys::showRecentBlocks);
}

std::optional<QString> Preferences::appGroup() {
    return platform::Bundle::main().string(QStringLiteral("CorvaneVPNAppGroup"));
}

// ---- reading -------------------------------------------------------------------------------

bool Preferences::readBool(const QString& key) const {
    // Presence is tested first, because a stored false must win over a registered true: killSwitch
    // reads true while unwritten, but false once false was stored.
    if (m_defaults->object(key))
        return m_defaults->boolean(key);
    return registeredDefaults().value(key, false);
}

// All or nothing: a single element that isn't a string makes the whole set empty. Duplicates in
// the stored array collapse.
QSet<QString> Preferences::readStringSet(const QString& key) const {
    const auto array = m_defaults->array(key);
    if (!array)
        return {};
    QSet<QString> out;
    for (const QVariant& element : *array) {
        if (element.typeId() != QMetaType::QString)
            return {};
        out.insert(element.toString());
    }
    return out;
}

// A list that decodes is returned even when it is empty, so a user who removed every network
// doesn't get the older names back. The older key is consulted when the new one is missing or
// can't be decoded, and elements there that aren't strings are skipped one by one.
QList<TrustedNetwork> Preferences::readTrustedNetworkList() const {
    if (const auto data = m_defaults->data(Keys::trustedNetworkList))
        if (auto list = decodeJSON<QList<TrustedNetwork>>(*data))
            return *list;
    // Entries of the older list of names: nothing but the name is known. Written in the new
    // form only when the list is next set; the old key stays.
    QList<TrustedNetwork> migrated;
    if (const auto names = m_defaults->array(Keys::legacyTrustedNetworks))
        for (const QVariant& name : *names)
            if (name.typeId() == QMetaType::QString)
                migrated.append(TrustedNetwork{name.toString(), {}, std::nullopt, std::nullopt});
    return migrated;
}

// ---- writing -------------------------------------------------------------------------------

bool Preferences::assignBool(bool& field, bool value, const QString& key) {
    const bool changed = field != value;
    field = value;
    m_defaults->set(value, key);
    return changed;
}

// A QSet has no fixed order, so the stored array may be ordered differently from one write to the
// next; readers must not rely on it.
void Preferences::writeStringSet(const QSet<QString>& value, const QString& key) {
    m_defaults->set(QStringList(value.begin(), value.end()), key);
}

// Removing the key on failure keeps an outdated value from being loaded at the next launch. The
// field in memory keeps the new value all the same. The template is defined here, so only this
// source file can instantiate it; the writeJSON overloads are the way in from elsewhere.
template <typename T> void Preferences::writeEncoded(const T& value, const QString& key) {
    try {
        m_defaults->set(coding::encodeJsonBytes(value, coding::platformDefaultCoding), key);
    } catch (const coding::EncodingError&) {
        m_defaults->removeObject(key);
    }
}

void Preferences::writeJSON(const QList<ConnectTarget>& targets, const QString& key) {
    writeEncoded(targets, key);
}

// Clearing the target leaves a key holding "null" rather than no key at all.
void Preferences::writeJSON(const std::optional<ConnectTarget>& target, const QString& key) {
    if (target)
        writeEncoded(*target, key);
    else
        m_defaults->set(coding::serializeJson(QJsonValue::Null), key);
}

void Preferences::writeJSON(const QList<TrustedNetwork>& networks, const QString& key) {
    writeEncoded(networks, key);
}

// ---- lists ---------------------------------------------------------------------------------

void Preferences::setPinnedDedicatedIPs(QSet<QString> value) {
    // Compared before the move, since the old set is gone afterwards.
    const bool changed = value != m_pinnedDedicatedIPs;
    m_pinnedDedicatedIPs = std::move(value);
    writeStringSet(m_pinnedDedicatedIPs, scoped(Keys::pinnedDedicatedIPs));
    if (changed)
        Q_EMIT pinnedDedicatedIPsChanged();
}

// Membership is checked before the insertion, so adding an identifier that is already pinned
// rewrites the key without a signal.
void Preferences::insertPinnedDedicatedIP(const QString& id) {
    const bool changed = !m_pinnedDedicatedIPs.contains(id);
    m_pinnedDedicatedIPs.insert(id);
    writeStringSet(m_pinnedDedicatedIPs, scoped(Keys::pinnedDedicatedIPs));
    if (changed)
        Q_EMIT pinnedDedicatedIPsChanged();
}

void Preferences::removePinnedDedicatedIP(const QString& id) {
    // QSet::remove reports whether the identifier was there, which is just what decides the
    // signal.
    const bool changed = m_pinnedDedicatedIPs.remove(id);
    writeStringSet(m_pinnedDedicatedIPs, scoped(Keys::pinnedDedicatedIPs));
    if (changed)
        Q_EMIT pinnedDedicatedIPsChanged();
}

void Preferences::setFavouriteLocations(QSet<QString> value) {
    const bool changed = value != m_favouriteLocations;
    m_favouriteLocations = std::move(value);
    // The key carries no scope suffix, so favourites are shared between servers, unlike the pinned
    // IPs.
    writeStringSet(m_favouriteLocations, Keys::favouriteLocations);
    if (changed)
        Q_EMIT favouriteLocationsChanged();
}

void Preferences::insertFavouriteLocation(const QString& code) {
    const bool changed = !m_favouriteLocations.contains(code);
    m_favouriteLocations.insert(code);
    writeStringSet(m_favouriteLocations, Keys::favouriteLocations);
    if (changed)
        Q_EMIT favouriteLocationsChanged();
}

void Preferences::removeFavouriteLocation(const QString& code) {
    const bool changed = m_favouriteLocations.remove(code);
    writeStringSet(m_favouriteLocations, Keys::favouriteLocations);
    if (changed)
        Q_EMIT favouriteLocationsChanged();
}

void Preferences::setRecents(QList<ConnectTarget> value) {
    // List comparison includes the order, so moving an existing target to the front counts as a
    // change.
    const bool changed = value != m_recents;
    m_recents = std::move(value);
    writeJSON(m_recents, scoped(Keys::recents));
    if (changed)
        Q_EMIT recentsChanged();
}

void Preferences::setLastTarget(std::optional<ConnectTarget> value) {
    const bool changed = value != m_lastTarget;
    m_lastTarget = std::move(value);
    writeJSON(m_lastTarget, scoped(Keys::lastTarget));
    if (changed)
        Q_EMIT lastTargetChanged();
}

// Starts from the new target and appends the old ones except its equal, stopping at five. With
// recents A, B, C, D, E, remembering C gives C, A, B, D, E, while remembering F gives F, A, B, C,
// D and drops E. The recents are stored and signalled first, so a slot on recentsChanged still
// sees the previous last target.
void Preferences::remember(const ConnectTarget& target) {
    QList<ConnectTarget> list{target};
    for (const ConnectTarget& recent : std::as_const(m_recents)) {
        if (list.size() == 5)
            break;
        if (recent != target)
            list.append(recent);
    }
    setRecents(std::move(list));
    setLastTarget(target);
}

void Preferences::setTrustedNetworkList(QList<TrustedNetwork> value) {
    const bool changed = value != m_trustedNetworkList;
    m_trustedNetworkList = std::move(value);
    writeJSON(m_trustedNetworkList, Keys::trustedNetworkList);
    // The names and the connection settings are derived from this list, so their signals go out
    // with it, even if only a router or a date was changed.
    if (changed) {
        Q_EMIT trustedNetworkListChanged();
        Q_EMIT trustedNetworksChanged();
        Q_EMIT connectionSettingsChanged();
    }
}

QList<QString> Preferences::trustedNetworks() const {
    QList<QString> ssids;
    ssids.reserve(m_trustedNetworkList.size());
    for (const TrustedNetwork& network : m_trustedNetworkList)
        ssids.append(network.ssid);
    return ssids;
}

ConnectionSettings Preferences::connectionSettings() const {
    // The values are matched to the struct's fields by position. Four of them are Booleans, so
    // reordering the fields there without changing this line would swap settings and still
    // compile.
    return {m_killSwitch, m_allowLocalNetwork, m_useCorvaneDNS, m_autoConnect, trustedNetworks()};
}

// ---- settings ------------------------------------------------------------------------------

void Preferences::setOpenAtLogin(bool value) {
    if (assignBool(m_openAtLogin, value, Keys::openAtLogin))
        Q_EMIT openAtLoginChanged();
}

void Preferences::setShowInMenuBar(bool value) {
    if (assignBool(m_showInMenuBar, value, Keys::showInMenuBar))
        Q_EMIT showInMenuBarChanged();
}

void Preferences::setShowInDock(bool value) {
    if (assignBool(m_showInDock, value, Keys::showInDock))
        Q_EMIT showInDockChanged();
}

void Preferences::setNotifications(bool value) {
    if (assignBool(m_notifications, value, Keys::notifications))
        Q_EMIT notificationsChanged();
}

void Preferences::setAppearance(Appearance value) {
    const bool changed = value != m_appearance;
    m_appearance = value;
    // The raw value is stored, the same form the constructor turns back into an Appearance.
    m_defaults->set(rawValue(value), Keys::appearance);
    if (changed)
        Q_EMIT appearanceChanged();
}

void Preferences::setHideDataUsage(bool value) {
    if (assignBool(m_hideDataUsage, value, Keys::hideDataUsage))
        Q_EMIT hideDataUsageChanged();
}

void Preferences::setAutoConnect(bool value) {
    // The tunnel follows this switch, so the combined signal comes after its own. The same holds
    // for the kill switch, DNS and local network setters below; a new field in ConnectionSettings
    // needs this second signal in its setter too.
    if (assignBool(m_autoConnect, value, Keys::autoConnect)) {
        Q_EMIT autoConnectChanged();
        Q_EMIT connectionSettingsChanged();
    }
}

void Preferences::setKillSwitch(bool value) {
    if (assignBool(m_killSwitch, value, Keys::killSwitch)) {
        Q_EMIT killSwitchChanged();
        Q_EMIT connectionSettingsChanged();
    }
}

void Preferences::setUseCorvaneDNS(bool value) {
    if (assignBool(m_useCorvaneDNS, value, Keys::useCorvaneDNS)) {
        Q_EMIT useCorvaneDNSChanged();
        Q_EMIT connectionSettingsChanged();
    }
}

void Preferences::setAllowLocalNetwork(bool value) {
    if (assignBool(m_allowLocalNetwork, value, Keys::allowLocalNetwork)) {
        Q_EMIT allowLocalNetworkChanged();
        Q_EMIT connectionSettingsChanged();
    }
}

void Preferences::setCrashReports(bool value) {
    if (assignBool(m_crashReports, value, Keys::crashReports))
        Q_EMIT crashReportsChanged();
}

void Preferences::setShowRecentBlocks(bool value) {
    if (assignBool(m_showRecentBlocks, value, Keys::showRecentBlocks))
        Q_EMIT showRecentBlocksChanged();
}

void Preferences::setBetaUpdates(bool value) {
    if (assignBool(m_betaUpdates, value, Keys::betaUpdates))
        Q_EMIT betaUpdatesChanged();
}

} // namespace corvane
