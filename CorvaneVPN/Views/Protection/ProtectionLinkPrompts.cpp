#include "Views/Protection/ProtectionLinkPrompts.h"

#include "Views/Protection/ReportSiteSheet.h"

#include "Kit/Sheet/Confirm.h"
#include "Kit/Sheet/Sheet.h"

namespace corvane {

ProtectionLinkPrompts::ProtectionLinkPrompts(AppModel& model, QWidget* window)
    : QObject(window), m_screen(new ProtectionLinkScreen(model, this)), m_window(window),
      m_report(new Sheet(window)) {
    m_report->setApplicationWide(true);
    // However the report form closes (done, the scrim, another sheet), the prompt is over.
    connect(m_report, &Sheet::closed, m_screen, &ProtectionLinkScreen::closeReport);
    connect(m_screen, &ProtectionLinkScreen::pausePromptChanged, this,
            [this] { showPausePrompt(m_screen->pausePrompt()); });
    connect(m_screen, &ProtectionLinkScreen::reportChanged, this, [this] { showReport(m_screen->report()); });
    showPausePrompt(m_screen->pausePrompt());
    showReport(m_screen->report());
}

QWidget* ProtectionLinkPrompts::reportSheet() const {
    return m_report->isOpen() ? m_report->content() : nullptr;
}

void ProtectionLinkPrompts::showReport(const std::optional<ProtectionLink::Report>& report) {
    if (report == m_reportShown)
        return;
    m_reportShown = report;
    if (!report) {
        m_report->close();
        return;
    }
    m_report->openWith(new ReportSiteSheet(m_screen->protection(), ThreatReportKind::falsePositive,
                                           report->zone, report->domain,
                                           [screen = m_screen] { screen->closeReport(); }));
}

// A question is asked once; an alert whose words changed is asked again in place of the one shown.
void ProtectionLinkPrompts::showPausePrompt(const std::optional<ProtectionDecisions::PausePrompt>& prompt) {
    if (prompt == m_asked && (m_alert || !prompt))
        return;
    m_asked = prompt;
    // A redrawn alert replaces the one shown; closing that one is no answer to the link.
    const int generation = ++m_alertGeneration;
    if (m_alert)
        closeSheet(m_alert);
    if (!prompt)
        return;
    auto closed = [this, generation] {
        if (generation == m_alertGeneration)
            m_screen->closePausePrompt();
    };
    Confirmation question{.title = prompt->title, .message = prompt->message, .cancelled = closed};
    if (prompt->blocked) {
        question.cancel.reset();
        question.choices = {{QStringLiteral("ok"), tr("OK"), false, closed}};
    } else {
        question.choices = {
            {QStringLiteral("pause"), tr("Pause"), false, [screen = m_screen] { screen->pause(); }}};
    }
    m_alert = confirm(m_window, std::move(question));
    m_alert->setObjectName(QStringLiteral("pauseLinkAlert"));
}

} // namespace corvane
