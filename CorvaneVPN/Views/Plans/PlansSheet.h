#pragma once

#include "Kit/Sheet/Confirm.h"
#include "Kit/Sheet/SheetFrame.h"
#include "Kit/Support/KeyedRows.h"
#include "Screens/Plans/PlansSheetTexts.h"

#include <QPointer>

class QComboBox;

namespace corvane {

class AppModel;
class BillingModel;
class FilterChip;
class NoticeCard;
class PlanCardView;
class PlansScreen;
class Text;

// Buys a plan, starts a trial or changes a running web subscription, as its screen decides; made
// once and updated in place. Purchases and changes charged now go to the checkout sheet; a change
// that costs nothing now is confirmed here first.
class PlansSheet : public SheetFrame {
    Q_OBJECT
public:
    PlansSheet(AppModel& model, BillingModel& billing, QWidget* parent = nullptr);

    PlansScreen& screen() const { return *m_screen; }
    // The confirmation of a change that costs nothing now, while it is up.
    ConfirmSheet* confirmation() const { return m_confirmation; }

Q_SIGNALS:
    // A load has ended and its currency and interval are applied.
    void loaded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPlans();
    void confirm(const PlansSheetTexts::Confirmation& texts);

    PlansScreen* m_screen;
    QList<FilterChip*> m_intervals;
    QComboBox* m_currency;
    NoticeCard* m_storeNotice;
    NoticeCard* m_pausedNotice;
    Text* m_error;
    QWidget* m_loading;
    KeyedRows<PlanCardView> m_cards;
    QPointer<ConfirmSheet> m_confirmation;
};

} // namespace corvane
