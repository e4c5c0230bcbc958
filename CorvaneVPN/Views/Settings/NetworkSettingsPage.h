#pragma once

#include "Views/Settings/SettingsDecisions.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace corvane {

class AppModel;
class CorvaneVPNButton;
class PageReads;
class Preferences;
class SettingCheckbox;
class Text;

// The trusted Wi-Fi networks in a bordered box with an add and a remove button under them. A click
// selects a row (a second click deselects it); the selection belongs to the list.
class TrustedNetworkList : public QWidget {
    Q_OBJECT
public:
    TrustedNetworkList(Preferences& preferences, std::function<void()> trustCurrent,
                       QWidget* parent = nullptr);

    const std::optional<QString>& selection() const { return m_selection; }
    void select(std::optional<QString> ssid);
    void remove(const QString& ssid);
    void removeSelected();

    static constexpr int kRowHeight = 28;
    static constexpr int kToolbarHeight = 24;
    static constexpr int kMaxWidth = 420;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();

    Preferences& m_preferences;
    std::optional<QString> m_selection;
    QVBoxLayout* m_rows;
    QWidget* m_removeButton;
    PageReads* m_reads;
};

// Network settings: connection switches the tunnel obeys, trusted Wi-Fi, the protocol and DNS.
class NetworkSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit NetworkSettingsPage(AppModel& model, QWidget* parent = nullptr);

    TrustedNetworkList* trustedList() const { return m_list; }
    const std::optional<SettingsDecisions::WiFiProblem>& wifiProblem() const { return m_wifiProblem; }
    // Adds the network this computer is on; a failure shows under the list.
    QCoro::Task<> trustCurrentNetwork();

Q_SIGNALS:
    // An add of the current network ended, well or not.
    void trustAttemptFinished();

private:
    void refresh();
    void setWiFiProblem(std::optional<SettingsDecisions::WiFiProblem> problem);

    AppModel& m_model;
    Preferences& m_preferences;
    SettingCheckbox* m_stayConnected;
    SettingCheckbox* m_localNetwork;
    TrustedNetworkList* m_list;
    Text* m_problem;
    PageReads* m_reads;
    std::optional<SettingsDecisions::WiFiProblem> m_wifiProblem;
};

} // namespace corvane
