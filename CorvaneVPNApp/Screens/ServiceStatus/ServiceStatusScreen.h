#pragma once

#include "Screens/ScreenModel.h"
#include "Screens/StatusTone.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class BillingModel;
class ScreenClock;

// The overall state at the top of the sheet.
struct StatusSummaryShown {
    QString title;
    QString symbol;
    StatusTone tone = StatusTone::neutral;
    // "Updated 5 minutes ago."
    QString updated;
    bool operator==(const StatusSummaryShown&) const = default;
};

struct StatusComponentShown {
    QString id;
    QString name;
    QString level;
    StatusTone tone = StatusTone::neutral;
    bool operator==(const StatusComponentShown&) const = default;
};

// The components of one area, under its title.
struct StatusGroupShown {
    QString title;
    QList<StatusComponentShown> components;
    bool operator==(const StatusGroupShown&) const = default;
};

struct StatusIncidentShown {
    QString id;
    QString title;
    QString update;
    QString state;
    StatusTone tone = StatusTone::neutral;
    QString started;
    bool operator==(const StatusIncidentShown&) const = default;
};

// What the service status sheet shows: the overall state, each component by area and the
// incidents of the last status loaded, else this opening's failure, else that it loads; and the
// load that each opening makes.
class ServiceStatusScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(std::optional<StatusSummaryShown> summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(QList<StatusGroupShown> groups READ groups NOTIFY groupsChanged)
    Q_PROPERTY(QList<StatusIncidentShown> incidents READ incidents NOTIFY incidentsChanged)
    Q_PROPERTY(std::optional<QString> failure READ failure NOTIFY failureChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
public:
    explicit ServiceStatusScreen(BillingModel& billing, QObject* parent = nullptr);

    // None until a status is held.
    std::optional<StatusSummaryShown> summary() const { return m_summary; }
    QList<StatusGroupShown> groups() const { return m_groups; }
    QList<StatusIncidentShown> incidents() const { return m_incidents; }
    // This opening's failure, while no status is held to show instead.
    std::optional<QString> failure() const { return m_failure; }
    // No status and no failure yet.
    bool loading() const { return m_loading; }

    // Why this opening's load failed, also while an older status shows.
    const std::optional<QString>& loadError() const { return m_loadError; }
    ScreenClock* clock() const { return m_clock; }

    // Loads the status anew; `loaded` says when it ended.
    void load();

Q_SIGNALS:
    void summaryChanged();
    void groupsChanged();
    void incidentsChanged();
    void failureChanged();
    void loadingChanged();
    void loaded();

private:
    void update() override;
    QCoro::Task<> fetching();

    BillingModel& m_billing;
    ScreenClock* m_clock;
    std::optional<QString> m_loadError;

    Q_OBJECT_BINDABLE_PROPERTY(ServiceStatusScreen, std::optional<StatusSummaryShown>, m_summary,
                               &ServiceStatusScreen::summaryChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ServiceStatusScreen, QList<StatusGroupShown>, m_groups,
                               &ServiceStatusScreen::groupsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ServiceStatusScreen, QList<StatusIncidentShown>, m_incidents,
                               &ServiceStatusScreen::incidentsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ServiceStatusScreen, std::optional<QString>, m_failure,
                               &ServiceStatusScreen::failureChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ServiceStatusScreen, bool, m_loading, &ServiceStatusScreen::loadingChanged)
};

} // namespace corvane
