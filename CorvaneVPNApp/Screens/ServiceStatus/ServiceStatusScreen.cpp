/*
 * Turns the billing model's status into the values of the status sheet and runs the load behind
 * each opening. A change in the billing model or a turn of the minute clock queues update(), which
 * works everything out again from the status held. load() runs fetching(), which stores the error,
 * updates at once and only then emits loaded(), so a listener already reads the new values.
 */
#include "Screens/ServiceStatus/ServiceStatusScreen.h"

#include "Screens/ScreenClock.h"
#include "Screens/ServiceStatus/ServiceStatusTexts.h"

#include "Billing/BillingModel.h"
#include "Locale/DateFormat.h"
#include "Support/Clock.h"

namespace corvane {

namespace T = ServiceStatusTexts;

ServiceStatusScreen::ServiceStatusScreen(BillingModel& billing, QObject* parent)
    : ScreenModel(parent), m_billing(billing), m_clock(new ScreenClock(systemClock(), this)) {
    follow(&billing);
    follow(m_clock);
    updateNow();
}

void ServiceStatusScreen::update() {
    const std::optional<ServiceStatus>& status = m_billing.status();
    // Just one of summary, failure and loading applies after each pass. With a status held, a
    // failed reload stays in loadError() and the older status remains on screen.
    m_failure = status ? std::nullopt : m_loadError;
    m_loading = !status && !m_loadError;
    if (!status) {
        m_summary = std::nullopt;
        m_groups = QList<StatusGroupShown>();
        m_incidents = QList<StatusIncidentShown>();
        return;
    }
    const T::LevelLook overall = T::look(status->overall);
    m_summary = StatusSummaryShown{overall.title, overall.symbol, overall.tone,
                                   T::updatedLine(status->updatedAt, m_clock->now())};

    // Built aside and assigned once, so that groupsChanged never announces a half-filled list.
    QList<StatusGroupShown> groups;
    for (const T::Group& group : T::componentGroups(status->components)) {
        StatusGroupShown shown{group.title, {}};
        for (const ServiceStatus::Component& component : group.components)
            shown.components.append(
                {component.id, component.name, T::word(component.level), T::look(component.level).tone});
        groups.append(shown);
    }
    m_groups = groups;

    QList<StatusIncidentShown> incidents;
    for (const ServiceStatus::Incident& incident : status->incidents) {
        const T::IncidentPill pill = T::incidentPill(incident);
        incidents.append({incident.id, incident.title, incident.update, pill.text, pill.tone,
                          locale::formatDate(incident.startedAt, u"yMMMdjmm")});
    }
    m_incidents = incidents;
}

void ServiceStatusScreen::load() {
    start(fetching());
}

// This opening's failure shows only while no status is held.
QCoro::Task<> ServiceStatusScreen::fetching() {
    QCoro::Task<> work = m_billing.loadStatus();
    co_await guarded(this, std::move(work));
    // m_loadError is a plain member without a signal, so the update has to be run by hand. An
    // empty error clears the one left by an earlier load.
    m_loadError = m_billing.statusError();
    updateNow();
    Q_EMIT loaded();
}

} // namespace corvane
