/*
 * Turns the link waiting in ProtectionModel into either a pause prompt or a report, and clears
 * that link once it is answered or closed. The model holds the link and update() derives both
 * properties from it, so the methods change the link rather than the properties.
 */
#include "Screens/Protection/ProtectionLinkScreen.h"

#include "Model/AppModel.h"
#include "Protection/ProtectionModel.h"

namespace corvane {

ProtectionLinkScreen::ProtectionLinkScreen(AppModel& model, QObject* parent)
    : ScreenModel(parent, Timing::atOnce), m_protection(model.protection()) {
    follow(&model);
    follow(&m_protection);
    updateNow();
}

void ProtectionLinkScreen::update() {
    const std::optional<ProtectionLink>& link = m_protection.pendingLink();
    m_pausePrompt = ProtectionDecisions::pausePrompt(link, m_protection.pauseBlockedReason());
    const ProtectionLink::Report* report = link ? link->asReport() : nullptr;
    m_report = report ? std::optional(*report) : std::nullopt;
}

void ProtectionLinkScreen::pause() {
    // Copied before the link is cleared: clearing it can run update() at once, which empties
    // m_pausePrompt while the minutes are still needed.
    const std::optional<ProtectionDecisions::PausePrompt> prompt = m_pausePrompt;
    if (!prompt || prompt->blocked)
        return;
    m_protection.setPendingLink(std::nullopt);
    start(pausing(prompt->minutes));
}

void ProtectionLinkScreen::closePausePrompt() {
    // The kind is checked so that closing this prompt doesn't drop a report link that has since
    // taken its place.
    if (m_protection.pendingLink() && m_protection.pendingLink()->asPause())
        m_protection.setPendingLink(std::nullopt);
}

void ProtectionLinkScreen::closeReport() {
    if (m_protection.pendingLink() && m_protection.pendingLink()->asReport())
        m_protection.setPendingLink(std::nullopt);
}

QCoro::Task<> ProtectionLinkScreen::pausing(qint64 minutes) {
    QCoro::Task<> work = m_protection.pause(minutes);
    co_await guarded(this, std::move(work));
}

} // namespace corvane
