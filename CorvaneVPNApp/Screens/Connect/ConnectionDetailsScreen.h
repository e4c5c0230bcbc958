#pragma once

#include "Screens/Connect/ConnectDecisions.h"
#include "Screens/ScreenModel.h"

#include <QDateTime>
#include <QProperty>
#include <QString>

#include <memory>
#include <optional>

namespace corvane {

class AppModel;
class Clock;
class ClockTimer;

// The bytes that went each way through the tunnel, as the tiles write them.
struct TrafficShown {
    QString received;
    QString sent;
    bool operator==(const TrafficShown&) const = default;
};

// What the connection details sheet shows: how long the connection has lasted (by the second), the
// data each way, where the traffic exits, the protection saved for this computer and the free
// allowance; and the sheet's disconnect.
class ConnectionDetailsScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> connectedFor READ connectedFor NOTIFY connectedForChanged)
    Q_PROPERTY(std::optional<TrafficShown> traffic READ traffic NOTIFY trafficChanged)
    Q_PROPERTY(std::optional<QString> exitIP READ exitIP NOTIFY exitIPChanged)
    Q_PROPERTY(std::optional<QString> location READ location NOTIFY locationChanged)
    Q_PROPERTY(std::optional<QString> internetProvider READ internetProvider NOTIFY internetProviderChanged)
    Q_PROPERTY(std::optional<QString> protection READ protection NOTIFY protectionChanged)
    Q_PROPERTY(std::optional<DataAllowance> allowance READ allowance NOTIFY allowanceChanged)
public:
    explicit ConnectionDetailsScreen(AppModel& model, Clock& clock, QObject* parent = nullptr);
    ~ConnectionDetailsScreen() override;

    // "01:02:03", while connected.
    std::optional<QString> connectedFor() const { return m_connectedFor; }
    // While the tunnel reports its counters.
    std::optional<TrafficShown> traffic() const { return m_traffic; }
    std::optional<QString> exitIP() const { return m_exitIP; }
    std::optional<QString> location() const { return m_location; }
    std::optional<QString> internetProvider() const { return m_internetProvider; }
    // With device protection only.
    std::optional<QString> protection() const { return m_protection; }
    // On the free tier only.
    std::optional<DataAllowance> allowance() const { return m_allowance; }

    // A still picture's instant for the elapsed time, or the clock's again.
    void setFixedNow(std::optional<QDateTime> instant);

    // Only ever a disconnect: a tunnel that already dropped is not started again from here. The
    // sheet is done then.
    void disconnect();

Q_SIGNALS:
    void connectedForChanged();
    void trafficChanged();
    void exitIPChanged();
    void locationChanged();
    void internetProviderChanged();
    void protectionChanged();
    void allowanceChanged();
    void closeRequested();

private:
    void update() override;

    AppModel& m_model;
    Clock& m_clock;
    std::unique_ptr<ClockTimer> m_ticks;
    std::optional<QDateTime> m_fixedNow;

    Q_OBJECT_BINDABLE_PROPERTY(ConnectionDetailsScreen, std::optional<QString>, m_connectedFor,
                               &ConnectionDetailsScreen::connectedForChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ConnectionDetailsScreen, std::optional<TrafficShown>, m_traffic,
                               &ConnectionDetailsScreen::trafficChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ConnectionDetailsScreen, std::optional<QString>, m_exitIP,
                               &ConnectionDetailsScreen::exitIPChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ConnectionDetailsScreen, std::optional<QString>, m_location,
                               &ConnectionDetailsScreen::locationChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ConnectionDetailsScreen, std::optional<QString>, m_internetProvider,
                               &ConnectionDetailsScreen::internetProviderChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ConnectionDetailsScreen, std::optional<QString>, m_protection,
                               &ConnectionDetailsScreen::protectionChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ConnectionDetailsScreen, std::optional<DataAllowance>, m_allowance,
                               &ConnectionDetailsScreen::allowanceChanged)
};

} // namespace corvane
