#pragma once

#include "Kit/Sheet/SheetFrame.h"

#include <QCoroTask>

namespace corvane {

class BillingModel;
class PageReads;

// The phone apps: one card per store with a code of its link and a button that opens it. Loads the
// billing data when the store links are not known yet.
class DownloadsSheet : public SheetFrame {
    Q_OBJECT
public:
    explicit DownloadsSheet(BillingModel& billing, QWidget* parent = nullptr);

    QCoro::Task<> load();

Q_SIGNALS:
    void loaded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    BillingModel& m_billing;
    QWidget* m_content = nullptr;
    PageReads* m_reads;
};

} // namespace corvane
