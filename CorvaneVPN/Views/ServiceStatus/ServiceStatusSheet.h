#pragma once

#include "Kit/Sheet/SheetFrame.h"

#include <QCoroTask>

#include <optional>

namespace corvane {

class BillingModel;
struct ServiceStatus;
class PageReads;

// The health of the service: an overall summary, each component by area, and the incidents. Each
// opening loads the status anew; the last one loaded is kept by the billing model and shows at once.
class ServiceStatusSheet : public SheetFrame {
    Q_OBJECT
public:
    explicit ServiceStatusSheet(BillingModel& billing, QWidget* parent = nullptr);

    const std::optional<QString>& error() const { return m_error; }
    QCoro::Task<> load();

Q_SIGNALS:
    void loaded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* statusContent(const ServiceStatus& status);

    BillingModel& m_billing;
    std::optional<QString> m_error;
    QWidget* m_content = nullptr;
    PageReads* m_reads;
};

} // namespace corvane
