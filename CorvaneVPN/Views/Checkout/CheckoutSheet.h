#pragma once

#include "Kit/Sheet/SheetFrame.h"

#include "Model/SessionTicket.h"

#include "Billing/BillingDetails.h"
#include "Billing/Checkout.h"

#include <QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>
#include <variant>

namespace corvane {

class AppModel;
class PageReads;
class Sheet;
class BillingModel;
class PendingTimer;
class TimerSource;

// The sheet in which a person buys something: the order for review with its price and how to pay,
// then the payment (a saved card charged by the service, or the partner's page inside the sheet)
// with the service's verdict polled every 3 seconds, then the result.
class CheckoutSheet : public SheetFrame {
    Q_OBJECT
public:
    struct Review {
        bool operator==(const Review&) const = default;
    };
    struct Paying {
        Checkout checkout;
        std::optional<QUrl> page;
        bool operator==(const Paying&) const = default;
    };
    struct Done {
        Checkout checkout;
        bool operator==(const Done&) const = default;
    };
    using Step = std::variant<Paying, Done, Review>;

    CheckoutSheet(AppModel& model, BillingModel& billing, CheckoutOrder order, QWidget* parent = nullptr);
    ~CheckoutSheet() override;

    // The waits of the status poll; the event loop's clock unless a test moves time by hand.
    void setTimerSource(TimerSource& timers) { m_timers = &timers; }

    const Step& step() const { return m_step; }
    const CheckoutOrder& order() const { return m_order; }
    const std::optional<QString>& cardID() const { return m_cardID; }
    bool newCard() const { return m_newCard; }
    bool saveCard() const { return m_saveCard; }
    const std::optional<QString>& error() const { return m_error; }
    bool steppingUp() const { return m_steppingUp; }
    const std::optional<PlanChangePreview>& preview() const { return m_preview; }

    // Moves to a step as the flow would (the paying step starts its poll): for pictures of each step.
    void showStep(Step step) { setStep(std::move(step)); }

    // The main button's action, also run again once a step-up is confirmed.
    void startPayment();
    // The step-up sheet ended: confirmed (the payment starts again with the choices as they are
    // then) or closed without it (nothing is retried).
    void finishStepUp(bool confirmed);

    static constexpr QSize kReviewSize{500, 600};
    static constexpr QSize kPayingSize{560, 720};
    static constexpr int kDoneWidth = 440;

Q_SIGNALS:
    void stepChanged();

private:
    QCoro::Task<> load();
    static QCoro::Task<> pay(QPointer<CheckoutSheet> self, BillingModel& billing, CheckoutOrder order,
                             std::optional<QString> cardID, bool saveCard);
    QCoro::Task<> begin(Checkout checkout);
    void completePaid(Checkout checkout);

    void setStep(Step step);
    void schedulePoll();
    QCoro::Task<> pollOnce(quint64 generation, qint64 request);

    void rebuild();
    void presentStepUp();
    QWidget* buildReview();
    QWidget* buildPaying(const Paying& paying);
    QWidget* buildDone(const Done& done);
    QWidget* buildPaymentChoice();

    AppModel& m_model;
    BillingModel& m_billing;
    TimerSource* m_timers;
    CheckoutOrder m_order;
    Step m_step = Review{};
    std::optional<QString> m_cardID;
    bool m_newCard = false;
    bool m_saveCard = true;
    std::optional<QString> m_error;
    bool m_steppingUp = false;
    std::optional<PlanChangePreview> m_preview;
    QString m_pageTitle;
    bool m_pageLoading = true;

    // The poll of the paying step: requests made, and the generation that a later step outdates.
    qint64 m_polls = 0;
    quint64 m_pollGeneration = 0;
    std::unique_ptr<PendingTimer> m_pollWait;

    QWidget* m_content = nullptr;
    Sheet* m_stepUpSheet;
    PageReads* m_reads;
};

} // namespace corvane
