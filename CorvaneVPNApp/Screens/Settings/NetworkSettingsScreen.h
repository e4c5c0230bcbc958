#pragma once

#include "Screens/ScreenModel.h"
#include "Screens/Settings/SettingsDecisions.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class AppModel;
class Preferences;

// A switch's line under it, and whether it can be changed now.
struct SettingShown {
    QString detail;
    bool enabled = true;
    bool operator==(const SettingShown&) const = default;
};

// One trusted network as its row shows it.
struct TrustedNetworkShown {
    QString ssid;
    QString detail;
    std::optional<QString> help;
    // Trusted by name only: its router was never checked.
    bool byNameOnly = false;
    bool operator==(const TrustedNetworkShown&) const = default;
};

// What the network tab shows beyond the switches bound to preferences: the lines and states that
// follow the plan and the kill switch, the trusted networks, and why the current Wi-Fi could not
// be trusted.
class NetworkSettingsScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(SettingShown stayConnected READ stayConnected NOTIFY stayConnectedChanged)
    Q_PROPERTY(SettingShown localNetwork READ localNetwork NOTIFY localNetworkChanged)
    Q_PROPERTY(QList<TrustedNetworkShown> trustedNetworks READ trustedNetworks NOTIFY trustedNetworksChanged)
    Q_PROPERTY(std::optional<QString> wifiProblemText READ wifiProblemText NOTIFY wifiProblemChanged)
public:
    explicit NetworkSettingsScreen(AppModel& model, QObject* parent = nullptr);

    SettingShown stayConnected() const { return m_stayConnected; }
    SettingShown localNetwork() const { return m_localNetwork; }
    QList<TrustedNetworkShown> trustedNetworks() const { return m_trustedNetworks; }
    const std::optional<SettingsDecisions::WiFiProblem>& wifiProblem() const { return m_wifiProblem; }
    std::optional<QString> wifiProblemText() const;

    // Adds the network this computer is on; a failure shows as the Wi-Fi problem.
    void trustCurrentNetwork();
    void removeTrustedNetwork(const QString& ssid);

Q_SIGNALS:
    void stayConnectedChanged();
    void localNetworkChanged();
    void trustedNetworksChanged();
    void wifiProblemChanged();
    // An add of the current network ended, well or not.
    void trustAttemptFinished();

private:
    void update() override;
    QCoro::Task<> trustCurrent();
    void setWiFiProblem(std::optional<SettingsDecisions::WiFiProblem> problem);

    AppModel& m_model;
    Preferences& m_preferences;
    std::optional<SettingsDecisions::WiFiProblem> m_wifiProblem;

    Q_OBJECT_BINDABLE_PROPERTY(NetworkSettingsScreen, SettingShown, m_stayConnected,
                               &NetworkSettingsScreen::stayConnectedChanged)
    Q_OBJECT_BINDABLE_PROPERTY(NetworkSettingsScreen, SettingShown, m_localNetwork,
                               &NetworkSettingsScreen::localNetworkChanged)
    Q_OBJECT_BINDABLE_PROPERTY(NetworkSettingsScreen, QList<TrustedNetworkShown>, m_trustedNetworks,
                               &NetworkSettingsScreen::trustedNetworksChanged)
};

} // namespace corvane
