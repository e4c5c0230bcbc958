#pragma once

#include "Status/StatusPublisher.h"

#include "Log/Logger.h"
#include "Support/Clock.h"

#include <QMetaObject>
#include <QObject>

#include <memory>

namespace corvane::platform {
class DarwinNotificationCenter;
class Defaults;
} // namespace corvane::platform

namespace corvane {

class AppModel;
class WidgetRequest;

// The application's half of the road to the widgets: publishes the model's status into the app
// group, and carries out the requests that widgets leave there and announce on the session bus,
// once the model is ready. Main thread only; lives as long as the process.
class WidgetBridge final : public QObject {
    Q_OBJECT
public:
    // Where the bridge reads, writes and listens; the application uses the app group, the
    // shared notification centre and the wall clock.
    struct Wiring {
        StatusPublisher::Write write;
        StatusPublisher::Reload reload;
        platform::Defaults* inbox = nullptr;
        platform::DarwinNotificationCenter* center = nullptr;
        Clock* clock = nullptr;
    };
    static constexpr std::chrono::seconds requestTimeout{10};

    WidgetBridge(AppModel& model, QObject* parent = nullptr);
    WidgetBridge(AppModel& model, Wiring wiring, QObject* parent = nullptr);
    ~WidgetBridge() override;

    // Publishes from now on and starts listening for requests; a second call does nothing.
    void start();
    // Takes the waiting request, when the model is ready, and carries it out.
    void handlePendingRequest();

    bool started() const { return m_started; }
    StatusPublisher& publisher() { return *m_publisher; }
    // How a request reads in the log: its case, and a connect's place.
    static QString describe(const WidgetRequest& request);

private:
    void watchPhase();

    AppModel& m_model;
    Wiring m_wiring;
    std::unique_ptr<StatusPublisher> m_publisher;
    platform::Logger m_log;
    bool m_started = false;
    QMetaObject::Connection m_observation;
};

} // namespace corvane
