#pragma once

#include "Kit/Sheet/Confirm.h"

#include "Kit/Sheet/SheetFrame.h"

#include "Billing/BillingDetails.h"
#include "Models/Plans/Plan.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>

namespace corvane {

class AppModel;
class BillingModel;
class PageReads;

// Buys a plan, starts a trial or changes a running web subscription. Purchases and changes charged
// now go to the checkout sheet; a change that costs nothing now is confirmed here first.
class PlansSheet : public SheetFrame {
    Q_OBJECT
public:
    PlansSheet(AppModel& model, BillingModel& billing, QWidget* parent = nullptr);

    BillingInterval interval() const { return m_interval; }
    const QString& currency() const { return m_currency; }
    bool isBusy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    // The confirmation of a change that costs nothing now, while it is up.
    ConfirmSheet* confirmation() const { return m_confirmation; }

    // What showing the sheet starts; public for the sheet's tests.
    QCoro::Task<> load();

Q_SIGNALS:
    // A load has ended and its currency and interval are applied.
    void loaded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* controlsRow(bool changing);
    QWidget* planCard(const Plan& plan);
    void choose(const Plan& plan);
    void trial(const Plan& plan);
    void switchTo(const Plan& plan);
    QCoro::Task<> previewSwitch(Plan plan, BillingInterval interval);
    void confirm(const Plan& plan, const PlanChangePreview& preview);
    QCoro::Task<> applyChange(QString planCode, BillingInterval interval);

    AppModel& m_model;
    BillingModel& m_billing;
    BillingInterval m_interval = BillingInterval::month;
    QString m_currency = QStringLiteral("USD");
    bool m_busy = false;
    std::optional<QString> m_error;
    QPointer<ConfirmSheet> m_confirmation;
    QWidget* m_content = nullptr;
    PageReads* m_reads;
};

} // namespace corvane
