#pragma once

#include "Screens/Connect/ConnectDecisions.h"

#include "Kit/Support/BuiltFrom.h"

#include <QTimer>
#include <QWidget>

#include <functional>

namespace corvane {

class AppModel;
class CorvaneVPNButton;
class PageReads;
class Text;

// Two tiles of the bytes that went each way through the tunnel.
class DataTiles : public QWidget {
    Q_OBJECT
public:
    DataTiles(quint64 received, quint64 sent, QWidget* parent = nullptr);
    Text* received() const { return m_received; }
    Text* sent() const { return m_sent; }
    // The counters move in place with every status.
    void setCounts(quint64 received, quint64 sent);

private:
    QWidget* m_receivedCard;
    QWidget* m_sentCard;
    Text* m_received;
    Text* m_sent;
};

// The connection details sheet: how long it has lasted, the data each way, where the traffic
// exits, the protection in force, the free allowance, and a way to disconnect.
class ConnectionDetails : public QWidget {
    Q_OBJECT
public:
    // `done` closes the sheet; `openSettings` brings up the settings window.
    ConnectionDetails(AppModel& model, std::function<void()> done, std::function<void()> openSettings = {},
                      QWidget* parent = nullptr);

    Text* elapsed() const { return m_elapsed; }
    CorvaneVPNButton* disconnectButton() const { return m_disconnect; }

private:
    // Lays the sheet out again when what it shows changed, else moves the counters and the
    // elapsed time in place.
    void sync();
    void rebuild(const ConnectionDetailsContent& content);

    AppModel& m_model;
    std::function<void()> m_done;
    std::function<void()> m_openSettings;
    QWidget* m_body = nullptr;
    BuiltFrom<ConnectionDetailsContent> m_shown;
    Text* m_elapsed = nullptr;
    DataTiles* m_tiles = nullptr;
    CorvaneVPNButton* m_disconnect = nullptr;
    QTimer m_clock;
    PageReads* m_reads = nullptr;
};

} // namespace corvane
