#pragma once

#include "Kit/Sheet/SheetFrame.h"

#include "Screens/ServiceStatus/ServiceStatusScreen.h"

#include <memory>
#include <optional>

class QVBoxLayout;

namespace corvane {

class BillingModel;
class IncidentCard;
class NoticeCard;
class StatusGroupSection;
class Text;
template <typename Row> class KeyedRows;

// The health of the service: an overall summary, each component by area, and the incidents. Each
// opening loads the status anew; the last one loaded is kept by the billing model and shows at once.
// Made once and updated in place from its screen; an area or incident that arrives gets its widget.
class ServiceStatusSheet : public SheetFrame {
    Q_OBJECT
public:
    explicit ServiceStatusSheet(BillingModel& billing, QWidget* parent = nullptr);
    ~ServiceStatusSheet() override;

    ServiceStatusScreen& screen() const { return *m_screen; }
    const std::optional<QString>& error() const { return m_screen->loadError(); }

Q_SIGNALS:
    void loaded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildStatus();
    void showGroups(const QList<StatusGroupShown>& groups);
    void showIncidents(const QList<StatusIncidentShown>& incidents);

    ServiceStatusScreen* m_screen;
    QWidget* m_status = nullptr;
    NoticeCard* m_summary = nullptr;
    QWidget* m_groupList = nullptr;
    std::unique_ptr<KeyedRows<StatusGroupSection>> m_groups;
    QWidget* m_incidentsHeader = nullptr;
    QWidget* m_incidentList = nullptr;
    std::unique_ptr<KeyedRows<IncidentCard>> m_incidents;
    QWidget* m_failure = nullptr;
    Text* m_failureText = nullptr;
    QWidget* m_loading = nullptr;
};

} // namespace corvane
