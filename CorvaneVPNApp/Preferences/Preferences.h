#pragma once

#include "Facade/ServerScope.h"
#include "Preferences/Appearance.h"
#include "Preferences/ConnectTarget.h"
#include "Preferences/ConnectionSettings.h"
#include "TrustedNetworks/TrustedNetwork.h"

#include "Coding/Json.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace corvane::platform {
class Defaults;
}

namespace corvane {

struct WiFiNetwork;

// The user's settings and the short lists the client remembers between launches, kept in memory
// and written at once to the app-group suite shared with the tunnel extension and the widgets.
// Every property has its own change signal; writing an equal value rewrites the key but signals
// nothing. Lives on the main thread.
class Preferences : public QObject {
    Q_OBJECT
    Q_PROPERTY(QSet<QString> pinnedDedicatedIPs READ pinnedDedicatedIPs WRITE setPinnedDedicatedIPs NOTIFY
                   pinnedDedicatedIPsChanged)
    Q_PROPERTY(QSet<QString> favouriteLocations READ favouriteLocations WRITE setFavouriteLocations NOTIFY
                   favouriteLocationsChanged)
    Q_PROPERTY(QList<corvane::ConnectTarget> recents READ recents WRITE setRecents NOTIFY recentsChanged)
    Q_PROPERTY(std::optional<corvane::ConnectTarget> lastTarget READ lastTarget WRITE setLastTarget NOTIFY
                   lastTargetChanged)
    Q_PROPERTY(QList<corvane::TrustedNetwork> trustedNetworkList READ trustedNetworkList WRITE
                   setTrustedNetworkList NOTIFY trustedNetworkListChanged)
    Q_PROPERTY(bool openAtLogin READ openAtLogin WRITE setOpenAtLogin NOTIFY openAtLoginChanged)
    Q_PROPERTY(bool showInMenuBar READ showInMenuBar WRITE setShowInMenuBar NOTIFY showInMenuBarChanged)
    Q_PROPERTY(bool showInDock READ showInDock WRITE setShowInDock NOTIFY showInDockChanged)
    Q_PROPERTY(bool notifications READ notifications WRITE setNotifications NOTIFY notificationsChanged)
    Q_PROPERTY(corvane::Appearance appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(bool hideDataUsage READ hideDataUsage WRITE setHideDataUsage NOTIFY hideDataUsageChanged)
    Q_PROPERTY(bool autoConnect READ autoConnect WRITE setAutoConnect NOTIFY autoConnectChanged)
    Q_PROPERTY(bool killSwitch READ killSwitch WRITE setKillSwitch NOTIFY killSwitchChanged)
    Q_PROPERTY(bool useCorvaneDNS READ useCorvaneDNS WRITE setUseCorvaneDNS NOTIFY useCorvaneDNSChanged)
    Q_PROPERTY(bool allowLocalNetwork READ allowLocalNetwork WRITE setAllowLocalNetwork NOTIFY
                   allowLocalNetworkChanged)
    Q_PROPERTY(bool crashReports READ crashReports WRITE setCrashReports NOTIFY crashReportsChanged)
    Q_PROPERTY(
        bool showRecentBlocks READ showRecentBlocks WRITE setShowRecentBlocks NOTIFY showRecentBlocksChanged)
    Q_PROPERTY(bool betaUpdates READ betaUpdates WRITE setBetaUpdates NOTIFY betaUpdatesChanged)
    Q_PROPERTY(QList<QString> trustedNetworks READ trustedNetworks NOTIFY trustedNetworksChanged)
    Q_PROPERTY(corvane::ConnectionSettings connectionSettings READ connectionSettings NOTIFY
                   connectionSettingsChanged)

public:
    // Without a suite the store is the app group's suite, or the standard one when there is none.
    explicit Preferences(platform::Defaults* defaults, ServerScope scope, QObject* parent = nullptr);

    // The app group named by the main bundle's "CorvaneVPNAppGroup"; absent when not text.
    static std::optional<QString> appGroup();

    platform::Defaults& defaults() const { return *m_defaults; }
    const ServerScope& scope() const { return m_scope; }

    const QSet<QString>& pinnedDedicatedIPs() const { return m_pinnedDedicatedIPs; }
    void setPinnedDedicatedIPs(QSet<QString> value);
    // Changes in place always signal, even when the member was already there (or not).
    void insertPinnedDedicatedIP(const QString& id);
    void removePinnedDedicatedIP(const QString& id);

    const QSet<QString>& favouriteLocations() const { return m_favouriteLocations; }
    void setFavouriteLocations(QSet<QString> value);
    void insertFavouriteLocation(const QString& code);
    void removeFavouriteLocation(const QString& code);

    const QList<ConnectTarget>& recents() const { return m_recents; }
    void setRecents(QList<ConnectTarget> value);
    const std::optional<ConnectTarget>& lastTarget() const { return m_lastTarget; }
    void setLastTarget(std::optional<ConnectTarget> value);
    // Records a target about to be connected to: first in the recents (at most five, no two equal)
    // and the last target.
    void remember(const ConnectTarget& target);

    const QList<TrustedNetwork>& trustedNetworkList() const { return m_trustedNetworkList; }
    void setTrustedNetworkList(QList<TrustedNetwork> value);
    // The SSIDs of the trusted list, in its order, duplicates kept.
    QList<QString> trustedNetworks() const;
    // Adds the network to the trusted list, or adds its router to the entry of its name and marks
    // that secured; the first date an entry was trusted is kept. Throws TrustNetworkError for an
    // open network and changes nothing then.
    void trust(const WiFiNetwork& network, const QDateTime& now);
    // Removes every entry of that name.
    void removeTrustedNetwork(const QString& ssid);

    bool openAtLogin() const { return m_openAtLogin; }
    void setOpenAtLogin(bool value);
    bool showInMenuBar() const { return m_showInMenuBar; }
    void setShowInMenuBar(bool value);
    bool showInDock() const { return m_showInDock; }
    void setShowInDock(bool value);
    bool notifications() const { return m_notifications; }
    void setNotifications(bool value);
    Appearance appearance() const { return m_appearance; }
    void setAppearance(Appearance value);
    bool hideDataUsage() const { return m_hideDataUsage; }
    void setHideDataUsage(bool value);
    bool autoConnect() const { return m_autoConnect; }
    void setAutoConnect(bool value);
    bool killSwitch() const { return m_killSwitch; }
    void setKillSwitch(bool value);
    bool useCorvaneDNS() const { return m_useCorvaneDNS; }
    void setUseCorvaneDNS(bool value);
    bool allowLocalNetwork() const { return m_allowLocalNetwork; }
    void setAllowLocalNetwork(bool value);
    bool crashReports() const { return m_crashReports; }
    void setCrashReports(bool value);
    bool showRecentBlocks() const { return m_showRecentBlocks; }
    void setShowRecentBlocks(bool value);
    bool betaUpdates() const { return m_betaUpdates; }
    void setBetaUpdates(bool value);

    // What the tunnel follows; signalled whenever one of its five sources changes, even when the
    // derived value stays equal.
    ConnectionSettings connectionSettings() const;

    // A value decoded by the platform's default JSON coder; absent on any failure.
    template <typename T> static std::optional<T> decodeJSON(const QByteArray& data);

    // JSON writers of the list-valued settings; an encoding failure removes the key.
    void writeJSON(const QList<ConnectTarget>& targets, const QString& key);
    // None is written as the JSON text "null".
    void writeJSON(const std::optional<ConnectTarget>& target, const QString& key);
    void writeJSON(const QList<TrustedNetwork>& networks, const QString& key);

Q_SIGNALS:
    void pinnedDedicatedIPsChanged();
    void favouriteLocationsChanged();
    void recentsChanged();
    void lastTargetChanged();
    void trustedNetworkListChanged();
    void trustedNetworksChanged();
    void openAtLoginChanged();
    void showInMenuBarChanged();
    void showInDockChanged();
    void notificationsChanged();
    void appearanceChanged();
    void hideDataUsageChanged();
    void autoConnectChanged();
    void killSwitchChanged();
    void useCorvaneDNSChanged();
    void allowLocalNetworkChanged();
    void crashReportsChanged();
    void showRecentBlocksChanged();
    void betaUpdatesChanged();
    void connectionSettingsChanged();

private:
    QString scoped(const QString& key) const { return key + m_scope.suffix; }
    bool readBool(const QString& key) const;
    QSet<QString> readStringSet(const QString& key) const;
    QList<TrustedNetwork> readTrustedNetworkList() const;
    // Stores a Boolean setting; true when it changed.
    bool assignBool(bool& field, bool value, const QString& key);
    void writeStringSet(const QSet<QString>& value, const QString& key);
    template <typename T> void writeEncoded(const T& value, const QString& key);

    platform::Defaults* m_defaults;
    ServerScope m_scope;
    QSet<QString> m_pinnedDedicatedIPs;
    QSet<QString> m_favouriteLocations;
    QList<ConnectTarget> m_recents;
    std::optional<ConnectTarget> m_lastTarget;
    QList<TrustedNetwork> m_trustedNetworkList;
    bool m_openAtLogin = true;
    bool m_showInMenuBar = true;
    bool m_showInDock = false;
    bool m_notifications = true;
    Appearance m_appearance = Appearance::system;
    bool m_hideDataUsage = false;
    bool m_autoConnect = true;
    bool m_killSwitch = true;
    bool m_useCorvaneDNS = true;
    bool m_allowLocalNetwork = true;
    bool m_crashReports = true;
    bool m_showRecentBlocks = false;
    bool m_betaUpdates = false;
};

template <typename T> std::optional<T> Preferences::decodeJSON(const QByteArray& data) {
    try {
        return coding::decodeJsonBytes<T>(data, coding::platformDefaultCoding);
    } catch (const coding::DecodingError&) {
        return std::nullopt;
    }
}

} // namespace corvane
