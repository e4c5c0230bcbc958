#include "Views/Protection/ProtectionLinkPrompts.h"

#include "Views/Common/ModelValues.h"
#include "Views/Protection/ProtectionDecisions.h"
#include "Views/Protection/ReportSiteSheet.h"

#include "Model/AppModel.h"
#include "Protection/ProtectionModel.h"

#include "Tasks/Launch.h"

#include "Kit/Sheet/Confirm.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Support/PageReads.h"

namespace corvane {

namespace D = ProtectionDecisions;

ProtectionLinkPrompts::ProtectionLinkPrompts(AppModel& model, QWidget* window)
    : QObject(window), m_model(model), m_protection(model.protection()), m_window(window),
      m_report(new Sheet(window)) {
    m_report->setApplicationWide(true);
    // However the report form closes (done, the scrim, another sheet), the prompt is over.
    connect(m_report, &Sheet::closed, this, [this] {
        if (m_protection.pendingLink() && m_protection.pendingLink()->asReport())
            clearLink();
    });
    // A link is a request, not a value shown: each one that arrives is answered with its prompt.
    connect(&m_protection, &ProtectionModel::pendingLinkChanged, this, &ProtectionLinkPrompts::follow);
    m_reasonReads = new PageReads(this, [this] { followPauseReason(); });
    m_reasonReads->refreshNow();
    follow();
}

// The reason can arise or go while the alert is open: with the connection, the tunnel's answer,
// the account's plan or the device's stored settings.
void ProtectionLinkPrompts::followPauseReason() {
    const ProtectionModel& protection = (*m_reasonReads)(m_model, AppValues::protection);
    m_reasonReads->declare(m_model, AppValues::tunnelStatus);
    if (!m_alert)
        return;
    const auto prompt = D::pausePrompt(protection.pendingLink(), protection.pauseBlockedReason());
    if (prompt && (prompt->title != m_alert->confirmation().title ||
                   prompt->message != m_alert->confirmation().message))
        showPauseAlert();
}

void ProtectionLinkPrompts::clearLink() {
    m_protection.setPendingLink(std::nullopt);
}

void ProtectionLinkPrompts::follow() {
    const std::optional<ProtectionLink>& link = m_protection.pendingLink();
    const bool pause = link && link->asPause();
    const ProtectionLink::Report* report = link ? link->asReport() : nullptr;
    if (pause)
        showPauseAlert();
    else if (m_alert)
        m_alert->deleteLater();
    if (report)
        m_report->openWith(new ReportSiteSheet(m_protection, ThreatReportKind::falsePositive, report->zone,
                                               report->domain, [this] { clearLink(); }));
    else
        m_report->close();
}

QWidget* ProtectionLinkPrompts::reportSheet() const {
    return m_report->isOpen() ? m_report->content() : nullptr;
}

void ProtectionLinkPrompts::showPauseAlert() {
    const auto prompt = D::pausePrompt(m_protection.pendingLink(), m_protection.pauseBlockedReason());
    if (!prompt)
        return;
    // A redrawn alert replaces the one shown; closing that one is no answer to the link.
    const int generation = ++m_alertGeneration;
    if (m_alert)
        closeSheet(m_alert);
    auto closed = [this, generation] {
        if (generation == m_alertGeneration && m_protection.pendingLink() &&
            m_protection.pendingLink()->asPause())
            clearLink();
    };
    Confirmation question{.title = prompt->title, .message = prompt->message, .cancelled = closed};
    if (prompt->blocked) {
        question.cancel.reset();
        question.choices = {{QStringLiteral("ok"), tr("OK"), false, closed}};
    } else {
        const qint64 minutes = prompt->minutes;
        auto pause = [this, minutes] {
            // Cleared first, so the same link can never pause twice.
            clearLink();
            launch(m_protection.pause(minutes), &m_protection);
        };
        question.choices = {{QStringLiteral("pause"), tr("Pause"), false, std::move(pause)}};
    }
    m_alert = confirm(m_window, std::move(question));
    m_alert->setObjectName(QStringLiteral("pauseLinkAlert"));
}

} // namespace corvane
