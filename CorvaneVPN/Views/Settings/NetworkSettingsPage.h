#pragma once

#include "Screens/Settings/NetworkSettingsScreen.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace corvane {

class AppModel;
class CorvaneVPNButton;
class NetworkRow;
class SettingCheckbox;
class Text;

// The trusted Wi-Fi networks in a bordered box with an add and a remove button under them. A click
// selects a row (a second click deselects it); the selection belongs to the list. A row is made
// when its network arrives and kept while it is trusted.
class TrustedNetworkList : public QWidget {
    Q_OBJECT
public:
    explicit TrustedNetworkList(NetworkSettingsScreen& screen, QWidget* parent = nullptr);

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
    void showNetworks();

    NetworkSettingsScreen& m_screen;
    std::optional<QString> m_selection;
    QVBoxLayout* m_rows;
    QHash<QString, NetworkRow*> m_rowsBySsid;
    Text* m_empty;
    QWidget* m_removeButton;
};

// Network settings: connection switches the tunnel obeys, trusted Wi-Fi, the protocol and DNS.
class NetworkSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit NetworkSettingsPage(AppModel& model, QWidget* parent = nullptr);

    NetworkSettingsScreen& screen() const { return *m_screen; }
    TrustedNetworkList* trustedList() const { return m_list; }

private:
    NetworkSettingsScreen* m_screen;
    SettingCheckbox* m_stayConnected;
    SettingCheckbox* m_localNetwork;
    TrustedNetworkList* m_list;
    Text* m_problem;
};

} // namespace corvane
