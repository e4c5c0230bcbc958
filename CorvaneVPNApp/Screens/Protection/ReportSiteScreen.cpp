/*
 * Sends one report and turns the model's reply into the form's state: send() filters and starts
 * the coroutine, which fills in the bindable error, sent and sending values before answered() goes
 * out.
 */
#include "Screens/Protection/ReportSiteScreen.h"

#include "Screens/Protection/ProtectionDecisions.h"

#include "Protection/ProtectionModel.h"

namespace corvane {

ReportSiteScreen::ReportSiteScreen(ProtectionModel& protection, ThreatReportKind kind,
                                   std::optional<BlockZone> zone, QObject* parent)
    : ScreenModel(parent), m_protection(protection), m_kind(kind), m_zone(zone) {}

void ReportSiteScreen::send(const QString& site, const QString& note) {
    if (!ProtectionDecisions::canSend(site, m_sending))
        return;
    start(sendingReport(site, note.isEmpty() ? std::nullopt : std::optional(note)));
}

// The parameters are taken by value because the coroutine can outlive the references send() was
// given. No error text means the report was taken.
QCoro::Task<> ReportSiteScreen::sendingReport(QString site, std::optional<QString> note) {
    m_sending = true;
    QCoro::Task<std::optional<QString>> reporting =
        m_protection.report(std::move(site), m_kind, m_zone, std::move(note));
    const std::optional<QString> error = co_await guarded(this, std::move(reporting));
    m_error = error;
    m_sent = !error;
    m_sending = false;
    Q_EMIT answered();
}

} // namespace corvane
