#pragma once

#include "Screens/Connect/ConnectionDetailsScreen.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace corvane {

class AllowanceTile;
class CopyField;
class CorvaneVPNButton;
class Text;

// Two tiles of the bytes that went each way through the tunnel.
class DataTiles : public QWidget {
    Q_OBJECT
public:
    explicit DataTiles(QWidget* parent = nullptr);
    Text* received() const { return m_received; }
    Text* sent() const { return m_sent; }
    // The counters move in place with every status.
    void setTraffic(const TrafficShown& traffic);

private:
    QWidget* m_receivedCard;
    QWidget* m_sentCard;
    Text* m_received;
    Text* m_sent;
};

// The connection details sheet: how long it has lasted, the data each way, where the traffic
// exits, the protection in force, the free allowance, and a way to disconnect. Made once and
// updated in place from its screen, so what a person holds in it (a copy's check mark, the focus,
// a press) lasts through the status polls.
class ConnectionDetails : public QWidget {
    Q_OBJECT
public:
    // `done` closes the sheet; `openSettings` brings up the settings window.
    ConnectionDetails(AppModel& model, std::function<void()> done, std::function<void()> openSettings = {},
                      QWidget* parent = nullptr);

    ConnectionDetailsScreen& screen() const { return *m_screen; }
    Text* elapsed() const { return m_elapsed; }
    CorvaneVPNButton* disconnectButton() const { return m_disconnect; }

private:
    void buildHeader(QVBoxLayout* stack);
    QWidget* buildFacts();

    ConnectionDetailsScreen* m_screen;
    std::function<void()> m_done;
    std::function<void()> m_openSettings;
    Text* m_elapsed = nullptr;
    CorvaneVPNButton* m_disconnect = nullptr;
};

} // namespace corvane
