/*
 * Keeps two snapshots for the view, the recent blocks and the site check, which update() rebuilds
 * whole from the protection model, the preferences, the screen clock and the last check's result.
 * The constructor follows the first three, so their changes lead back to update(). The actions
 * start coroutines that await the model through guarded(). A check's progress and result are plain
 * members that nothing follows, so runCheck() has to call updateNow() itself.
 */
#include "Screens/Protection/WhyBlockedScreen.h"

#include "Preferences/Preferences.h"
#include "Screens/ScreenClock.h"

#include "Support/Clock.h"

namespace corvane {

namespace D = ProtectionDecisions;

BlockedSiteShown blockedSiteShown(QString key, QString domain, std::optional<BlockZone> zone,
                                  const std::optional<QDateTime>& at, const QDateTime& now) {
    QString caption = D::blockedCaption(zone, at, now);
    return {std::move(key), std::move(domain), zone, std::move(caption), D::blockedIcon(zone)};
}

WhyBlockedScreen::WhyBlockedScreen(ProtectionModel& protection, Preferences& preferences, Clock& clock,
                                   QObject* parent)
    : ScreenModel(parent), m_protection(protection), m_preferences(preferences),
      m_clock(new ScreenClock(clock, this)) {
    follow(&protection);
    follow(&preferences);
    follow(m_clock);
    updateNow();
}

WhyBlockedScreen::WhyBlockedScreen(ProtectionModel& protection, Preferences& preferences, QObject* parent)
    : WhyBlockedScreen(protection, preferences, systemClock(), parent) {}

void WhyBlockedScreen::update() {
    const bool shown = m_preferences.showRecentBlocks();
    const bool loading = m_protection.loadingRecentBlocks();
    const std::optional<QString>& error = m_protection.recentBlocksError();
    const QList<RecentBlock>& blocks = m_protection.recentBlocks();
    RecentBlocksShown recent{D::recentContent(shown, loading, !blocks.isEmpty(), error.has_value()),
                             shown,
                             !loading,
                             error.value_or(QString()),
                             {}};
    // Rows are built only when the list itself shows, all against one reading of the clock so that
    // their captions agree.
    if (recent.content == D::RecentContent::list) {
        const QDateTime now = m_clock->now();
        for (const RecentBlock& block : blocks)
            recent.blocks.append(
                blockedSiteShown(block.id(), block.domain, block.zone, block.blockedAt, now));
    }
    m_recent = recent;

    SiteCheckShown check{m_checking, D::checkLabel(m_checking), SiteCheckShown::Outcome::none, {}, {}};
    // The last result stays while a new check runs, so its answer remains beside the busy label
    // until the next one replaces it. Before the first result the outcome is none.
    if (m_result) {
        const auto& value = m_result->value();
        if (const auto* blocked = std::get_if<ProtectionModel::CheckResult::Blocked>(&value)) {
            check.outcome = SiteCheckShown::Outcome::blocked;
            // One answer is one row, so a fixed key does; with no block time to measure, an
            // invalid QDateTime is passed for now.
            check.site = blockedSiteShown(QStringLiteral("check"), blocked->check.domain, blocked->check.zone,
                                          std::nullopt, QDateTime());
        } else if (const auto* clear = std::get_if<ProtectionModel::CheckResult::NotBlocked>(&value)) {
            check.outcome = SiteCheckShown::Outcome::notBlocked;
            check.text = D::notBlockedText(clear->domain);
        } else if (const auto* failed = std::get_if<ProtectionModel::CheckResult::Failed>(&value)) {
            check.outcome = SiteCheckShown::Outcome::failed;
            check.text = failed->text;
        }
    }
    m_check = check;
}

D::RowMenu WhyBlockedScreen::rowMenu(const std::optional<BlockZone>& zone) const {
    return D::blockedRowMenu(zone, m_protection.level(), m_protection.enforcement(),
                             m_protection.pauseBlockedReason());
}

void WhyBlockedScreen::loadRecent() {
    start(awaiting(m_protection.loadRecentBlocks()));
}

void WhyBlockedScreen::checkSite(const QString& site) {
    if (m_checking)
        return;
    start(runCheck(site));
}

void WhyBlockedScreen::reportSafe(const QString& domain, std::optional<BlockZone> zone) {
    start(reporting(domain, zone));
}

void WhyBlockedScreen::optIn(bool on) {
    start(optingIn(on));
}

void WhyBlockedScreen::pauseFor(qint64 minutes) {
    start(awaiting(m_protection.pause(minutes)));
}

void WhyBlockedScreen::turnOff() {
    start(awaiting(m_protection.setLevel(PhishingProtection::off)));
}

void WhyBlockedScreen::switchToStandard() {
    start(awaiting(m_protection.setLevel(PhishingProtection::standard)));
}

// Holds the model's task in its own frame until it ends; what the task changed in the model
// reaches the screen through update(), not from here.
QCoro::Task<> WhyBlockedScreen::awaiting(QCoro::Task<> work) {
    co_await guarded(this, std::move(work));
}

QCoro::Task<> WhyBlockedScreen::runCheck(QString site) {
    // Set before the first co_await, so a second checkSite() returns early.
    m_checking = true;
    updateNow();
    QCoro::Task<ProtectionModel::CheckResult> asking = m_protection.check(std::move(site));
    ProtectionModel::CheckResult result = co_await guarded(this, std::move(asking));
    // Both members change before the one updateNow(), so the answer and the idle button appear
    // together, and checked() goes out with check() already current.
    m_result = std::move(result);
    m_checking = false;
    updateNow();
    Q_EMIT checked();
}

QCoro::Task<> WhyBlockedScreen::reporting(QString domain, std::optional<BlockZone> zone) {
    // The domain is copied, not moved, since the note still needs it after the wait.
    QCoro::Task<std::optional<QString>> sending =
        m_protection.report(domain, ThreatReportKind::falsePositive, zone, std::nullopt);
    const std::optional<QString> error = co_await guarded(this, std::move(sending));
    m_note = error.value_or(D::reportedNote(domain));
    Q_EMIT reported();
}

QCoro::Task<> WhyBlockedScreen::optingIn(bool on) {
    // The screen stores nothing itself: the model keeps the choice, then the list is loaded.
    QCoro::Task<> setting = m_protection.setShowRecentBlocks(on);
    co_await guarded(this, std::move(setting));
    // Opting out takes the same path as opting in: the load is asked for and optedIn() goes out
    // for either value.
    QCoro::Task<> loading = m_protection.loadRecentBlocks();
    co_await guarded(this, std::move(loading));
    Q_EMIT optedIn();
}

} // namespace corvane
