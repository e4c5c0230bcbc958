/*
 * Derives the network tab's lines and switches from the plan and the preferences, and runs the
 * attempt to trust the current Wi-Fi. The Wi-Fi problem stays outside update(): setWiFiProblem()
 * changes and announces it. trustCurrent() settles the problem before it emits
 * trustAttemptFinished(), so a listener finds the outcome already stored.
 */
#include "Screens/Settings/NetworkSettingsScreen.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "TrustedNetworks/TrustNetworkError.h"
#include "TrustedNetworks/TrustedNetwork.h"
#include "TrustedNetworks/WiFiNetwork.h"

#include "Tasks/Launch.h"

namespace corvane {

namespace D = SettingsDecisions;

NetworkSettingsScreen::NetworkSettingsScreen(AppModel& model, QObject* parent)
    : ScreenModel(parent), m_model(model), m_preferences(model.preferences()) {
    follow(&model);
    follow(&m_preferences);
    updateNow();
}

void NetworkSettingsScreen::update() {
    const bool isFree = m_model.isFree();
    // The two switches depend on different things: this one is locked on a free plan, the local
    // network one while the kill switch is off.
    m_stayConnected = SettingShown{D::stayConnectedDetail(isFree), !isFree};
    const bool killSwitch = m_preferences.killSwitch();
    m_localNetwork = SettingShown{D::localNetworkDetail(killSwitch), killSwitch};
    QList<TrustedNetworkShown> networks;
    for (const TrustedNetwork& network : m_preferences.trustedNetworkList())
        networks.append({network.ssid, D::trustedNetworkDetail(network), D::trustedNetworkHelp(network),
                         network.needsDetails()});
    m_trustedNetworks = networks;
}

std::optional<QString> NetworkSettingsScreen::wifiProblemText() const {
    if (!m_wifiProblem)
        return std::nullopt;
    return D::wifiProblemText(*m_wifiProblem);
}

void NetworkSettingsScreen::setWiFiProblem(std::optional<D::WiFiProblem> problem) {
    // The problem is no bindable property, so this check is what keeps an equal value from being
    // announced.
    if (m_wifiProblem == problem)
        return;
    m_wifiProblem = problem;
    Q_EMIT wifiProblemChanged();
}

void NetworkSettingsScreen::removeTrustedNetwork(const QString& ssid) {
    // The rows are left alone here; update() reads them anew from the preferences.
    m_preferences.removeTrustedNetwork(ssid);
}

void NetworkSettingsScreen::trustCurrentNetwork() {
    start(trustCurrent());
}

QCoro::Task<> NetworkSettingsScreen::trustCurrent() {
    std::optional<WiFiNetwork> network;
    // The reader may be unset; the network then stays empty and the attempt ends as it does off
    // Wi-Fi.
    if (m_model.platform().currentWiFi) {
        QCoro::Task<std::optional<WiFiNetwork>> reading = m_model.platform().currentWiFi();
        network = co_await guarded(this, std::move(reading));
    }
    if (!network) {
        setWiFiProblem(D::WiFiProblem::notOnWiFi);
        Q_EMIT trustAttemptFinished();
        co_return;
    }
    try {
        m_preferences.trust(*network, QDateTime::currentDateTimeUtc());
    } catch (const TrustNetworkError&) {
        setWiFiProblem(D::WiFiProblem::openNetwork);
        Q_EMIT trustAttemptFinished();
        co_return;
    }
    // An earlier attempt's problem goes as soon as the network is stored, without waiting for the
    // trust check below.
    setWiFiProblem(std::nullopt);
    QCoro::Task<> checking = m_model.checkWiFiTrust();
    co_await guarded(this, std::move(checking));
    Q_EMIT trustAttemptFinished();
}

} // namespace corvane
