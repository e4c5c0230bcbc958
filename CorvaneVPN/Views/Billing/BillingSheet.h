#pragma once

#include "Kit/Sheet/Confirm.h"

#include "Kit/Sheet/SheetFrame.h"
#include "Kit/Support/BuiltFrom.h"

#include "Billing/Invoice.h"
#include "Billing/SavedCard.h"
#include "Models/Plans/Plan.h"
#include "Models/Teams/TeamsBilling.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace corvane {

class AppModel;
class BillingModel;
class PageReads;
class SheetActions;

// The account's billing in one scrolling sheet: the plan and its cancellation, the add-ons, the
// Teams plan and its seats, the saved cards and the receipts. Every change runs through one action
// runner: busy while it runs, and its failure shown at the top.
class BillingSheet : public SheetFrame {
    Q_OBJECT
public:
    BillingSheet(AppModel& model, BillingModel& billing, QWidget* parent = nullptr);

    SheetActions& actions() const { return *m_actions; }
    qint64 seatsAtRenewal() const { return m_seatsAtRenewal; }
    bool loaded() const { return m_loaded; }
    // The confirmation shown now, if any.
    ConfirmSheet* confirmation() const;

    static constexpr QSize kSize{640, 680};

private:
    QCoro::Task<> load();
    void rebuild();
    void confirm(const QString& title, const QString& message,
                 QList<std::pair<QString, std::function<void()>>> actions);

    QWidget* planSection();
    QWidget* addonsSection(const QList<Addon>& addons);
    QWidget* teamsSection(const TeamsBilling& teams);
    QWidget* cardsSection();
    QWidget* receiptsSection();
    QWidget* renewalPicker(const BillingDetails& billing);

    void saveReceipt(const Invoice& invoice);
    static QCoro::Task<> downloadReceipt(BillingModel& billing, QString invoiceID, QString path,
                                         QPointer<BillingSheet> sheet);

    AppModel& m_model;
    BillingModel& m_billing;
    SheetActions* m_actions;
    QPointer<ConfirmSheet> m_confirmation;
    QWidget* m_content = nullptr;
    qint64 m_seatsAtRenewal = 0;
    // The stored seats the editor last took.
    BuiltFrom<qint64> m_storedSeats;
    bool m_loaded = false;
    // Where the last receipt saved from this sheet went; none once another save starts.
    std::optional<QString> m_savedReceipt;
    PageReads* m_reads;
};

} // namespace corvane
