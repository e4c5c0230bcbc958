/*
 * Each change in the model, its protection or the timer leads back to update(), which decides all
 * the sheet's properties in one pass. The timer runs only while an elapsed time is counted against
 * the live clock; update() starts and stops it itself.
 */
#include "Screens/Connect/ConnectionDetailsScreen.h"

#include "Model/AppModel.h"
#include "Protection/ProtectionModel.h"
#include "Support/Clock.h"

#include <QPointer>

#include <chrono>

namespace corvane {

ConnectionDetailsScreen::ConnectionDetailsScreen(AppModel& model, Clock& clock, QObject* parent)
    : ScreenModel(parent), m_model(model), m_clock(clock), m_ticks(clock.makeTimer()) {
    follow(&model);
    follow(&model.protection());
    follow(m_ticks.get(), &ClockTimer::timeout);
    updateNow();
}

ConnectionDetailsScreen::~ConnectionDetailsScreen() = default;

void ConnectionDetailsScreen::setFixedNow(std::optional<QDateTime> instant) {
    m_fixedNow = std::move(instant);
    updateNow();
}

void ConnectionDetailsScreen::update() {
    const ConnectionDetailsContent content = connectionDetailsContent(m_model);
    // Connected at 12:00:00 and now 13:02:03 gives 3723 seconds, shown as "01:02:03".
    m_connectedFor =
        content.connectedSince
            ? std::optional(elapsedText(content.connectedSince->secsTo(m_fixedNow.value_or(m_clock.now()))))
            : std::nullopt;
    // The elapsed time moves by the second while it shows; a still picture's stays put.
    if (content.connectedSince && !m_fixedNow) {
        // A timer already running is left alone, so a refresh does not begin its second afresh.
        if (!m_ticks->isActive())
            m_ticks->start(std::chrono::seconds(1));
    } else {
        m_ticks->stop();
    }
    const std::optional<TunnelStatus>& status = m_model.tunnelStatus();
    m_traffic = content.showsTraffic && status
                    ? std::optional(TrafficShown{byteCountText(status->bytesReceived),
                                                 byteCountText(status->bytesSent)})
                    : std::nullopt;
    m_exitIP = content.exitIP;
    m_location = content.location;
    m_internetProvider = content.internetProvider;
    m_protection = content.protection;
    m_allowance = content.allowance;
}

void ConnectionDetailsScreen::disconnect() {
    // Disconnecting may lead to this screen's destruction before the call returns; the pointer is
    // null then and no signal leaves a dead object.
    const QPointer<ConnectionDetailsScreen> self(this);
    m_model.disconnect();
    if (self)
        Q_EMIT closeRequested();
}

} // namespace corvane
