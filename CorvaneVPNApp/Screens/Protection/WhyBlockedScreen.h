#pragma once

#include "Protection/ProtectionModel.h"
#include "Screens/Protection/ProtectionDecisions.h"
#include "Screens/ScreenModel.h"

#include "Models/Protection.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class Clock;
class Preferences;
class ScreenClock;

// A blocked site as its row shows it.
struct BlockedSiteShown {
    // The row's identity: a domain blocked twice is two rows.
    QString key;
    QString domain;
    std::optional<BlockZone> zone;
    QString caption;
    ProtectionDecisions::RowIcon icon;
    bool operator==(const BlockedSiteShown&) const = default;
};

// The row of a site blocked at `at` (none: a check's answer, which has no time), against `now`.
BlockedSiteShown blockedSiteShown(QString key, QString domain, std::optional<BlockZone> zone,
                                  const std::optional<QDateTime>& at, const QDateTime& now);

// The sites blocked here lately, or what stands in for them.
struct RecentBlocksShown {
    ProtectionDecisions::RecentContent content = ProtectionDecisions::RecentContent::optIn;
    bool refreshShown = false;
    bool refreshEnabled = true;
    QString error;
    QList<BlockedSiteShown> blocks;
    bool operator==(const RecentBlocksShown&) const = default;
};

// The check of a named site: its button and its answer.
struct SiteCheckShown {
    enum class Outcome { none, blocked, notBlocked, failed };
    bool checking = false;
    QString label;
    Outcome outcome = Outcome::none;
    // The blocked site (Outcome::blocked).
    BlockedSiteShown site;
    // What the answer says (notBlocked, failed).
    QString text;
    bool operator==(const SiteCheckShown&) const = default;
};

// What "Why didn't this site load?" shows, and its work: the recent blocks once opted in, the
// check of a named site, a report of a blocked site as safe, and from a blocked site a pause,
// Standard instead of Strict, or turning protection off.
class WhyBlockedScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(RecentBlocksShown recent READ recent NOTIFY recentChanged)
    Q_PROPERTY(SiteCheckShown check READ check NOTIFY checkChanged)
    Q_PROPERTY(std::optional<QString> note READ note NOTIFY noteChanged)
public:
    WhyBlockedScreen(ProtectionModel& protection, Preferences& preferences, Clock& clock,
                     QObject* parent = nullptr);
    WhyBlockedScreen(ProtectionModel& protection, Preferences& preferences, QObject* parent = nullptr);

    RecentBlocksShown recent() const { return m_recent; }
    SiteCheckShown check() const { return m_check; }
    // The outcome of the last report as safe.
    std::optional<QString> note() const { return m_note; }
    ScreenClock* clock() const { return m_clock; }
    ProtectionModel& protection() const { return m_protection; }

    const std::optional<ProtectionModel::CheckResult>& result() const { return m_result; }
    bool checking() const { return m_checking; }
    // What a blocked site's menu offers now.
    ProtectionDecisions::RowMenu rowMenu(const std::optional<BlockZone>& zone) const;

    void loadRecent();
    // One check at a time; the site as typed.
    void checkSite(const QString& site);
    void reportSafe(const QString& domain, std::optional<BlockZone> zone);
    // Stores the opt-in, then loads the list.
    void optIn(bool on);
    void pauseFor(qint64 minutes);
    void turnOff();
    void switchToStandard();

Q_SIGNALS:
    void recentChanged();
    void checkChanged();
    void noteChanged();
    void checked();
    void reported();
    // The opt-in was stored and the list loaded (or its failure recorded).
    void optedIn();

private:
    void update() override;
    QCoro::Task<> runCheck(QString site);
    QCoro::Task<> reporting(QString domain, std::optional<BlockZone> zone);
    QCoro::Task<> optingIn(bool on);
    QCoro::Task<> awaiting(QCoro::Task<> work);

    ProtectionModel& m_protection;
    Preferences& m_preferences;
    ScreenClock* m_clock;
    bool m_checking = false;
    std::optional<ProtectionModel::CheckResult> m_result;

    Q_OBJECT_BINDABLE_PROPERTY(WhyBlockedScreen, RecentBlocksShown, m_recent,
                               &WhyBlockedScreen::recentChanged)
    Q_OBJECT_BINDABLE_PROPERTY(WhyBlockedScreen, SiteCheckShown, m_check, &WhyBlockedScreen::checkChanged)
    Q_OBJECT_BINDABLE_PROPERTY(WhyBlockedScreen, std::optional<QString>, m_note,
                               &WhyBlockedScreen::noteChanged)
};

} // namespace corvane
