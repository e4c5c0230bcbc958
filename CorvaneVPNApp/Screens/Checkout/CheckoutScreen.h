#pragma once

#include "Screens/Checkout/CheckoutDecisions.h"
#include "Screens/ScreenModel.h"

#include "Billing/BillingDetails.h"
#include "Billing/Checkout.h"

#include <QProperty>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <variant>

namespace corvane {

class AppModel;
class BillingModel;
class Clock;
class ClockTimer;

// The review step as the sheet shows it: the order's words, the count it is bought in, its price,
// how it is paid and the main button.
struct CheckoutReview {
    QString title;
    QString detail;
    // The service's words while payments are paused.
    std::optional<QString> pausedNotice;
    std::optional<QuantityStepper> stepper;
    QString priceKey;
    QString price;
    bool showsVAT = false;
    // None for a trial, which is paid by nobody.
    bool choosesPayment = true;
    QList<PaymentRow> rows;
    bool showsSaveCard = false;
    bool saveCard = true;
    std::optional<QString> error;
    QString mainLabel;
    bool mainEnabled = true;
    bool operator==(const CheckoutReview&) const = default;
};

// What the sheet in which a person buys something shows, step by step: the order for review with
// its price and how to pay, then the payment (a saved card charged by the service, or the partner's
// page) with the service's verdict asked for every 3 seconds, then the result; and its flows.
class CheckoutScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    Q_PROPERTY(CheckoutReview review READ review NOTIFY reviewChanged)
    Q_PROPERTY(QString amount READ amount NOTIFY amountChanged)
    Q_PROPERTY(DoneContent done READ done NOTIFY doneChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool pageLoading READ pageLoading WRITE setPageLoading NOTIFY pageLoadingChanged)
public:
    struct Review {
        bool operator==(const Review&) const = default;
    };
    struct Paying {
        Checkout checkout;
        // None while the service charges a saved card itself.
        std::optional<QUrl> page;
        bool operator==(const Paying&) const = default;
    };
    struct Done {
        Checkout checkout;
        bool operator==(const Done&) const = default;
    };
    using Step = std::variant<Paying, Done, Review>;

    static constexpr std::chrono::seconds kPollInterval{3};

    CheckoutScreen(AppModel& model, BillingModel& billing, CheckoutOrder order, Clock& clock,
                   QObject* parent = nullptr);
    ~CheckoutScreen() override;

    Step step() const { return m_step; }
    CheckoutReview review() const { return m_review; }
    // The total of the checkout being paid.
    QString amount() const { return m_amount; }
    // The result, on the done step.
    DoneContent done() const { return m_done; }
    // From the press of the main button until the payment has begun or failed to.
    bool busy() const { return m_busy; }
    // Written by the partner's page as it loads; a later page starts from what the last one left.
    bool pageLoading() const { return m_pageLoading; }
    void setPageLoading(bool loading) { m_pageLoading = loading; }

    const CheckoutOrder& order() const { return m_order; }
    const std::optional<QString>& cardID() const { return m_cardID; }
    bool newCard() const { return m_newCard; }
    bool saveCard() const { return m_saveCard; }
    const std::optional<QString>& error() const { return m_error; }
    bool steppingUp() const { return m_steppingUp; }
    const std::optional<PlanChangePreview>& preview() const { return m_preview; }
    // Status requests made by the poll of the paying step.
    qint64 polls() const { return m_polls; }

    // A saved card chosen by its id, or the partner's page for none.
    void choose(const std::optional<QString>& cardID);
    void setSaveCard(bool save);
    // The count of the order, kept inside the stepper's range.
    void stepTo(qint64 value);
    // The main button's action, also run again once a step-up is confirmed.
    void startPayment();
    // The step-up ended: confirmed (the payment starts again with the choices as they are then)
    // or closed without it (nothing is retried).
    void finishStepUp(bool confirmed);
    // Back to the review from a result that offers it, with every choice kept.
    void tryAgain();
    // Moves to a step as the flow would (the paying step starts its poll): for pictures of each step.
    void showStep(Step step) { setStep(std::move(step)); }

Q_SIGNALS:
    void stepChanged();
    void reviewChanged();
    void amountChanged();
    void doneChanged();
    void busyChanged();
    void pageLoadingChanged();
    // The sheet asks the person to confirm who they are; it answers with finishStepUp().
    void stepUpRequested();

private:
    void update() override;
    // The amount being paid and the result, for the step.
    void showValuesOf(const Step& step);
    QCoro::Task<> load();
    QCoro::Task<> pay(std::optional<QString> cardID, bool saveCard);
    QCoro::Task<> begin(Checkout checkout);
    void completePaid(Checkout checkout);
    void setStep(Step step);
    void schedulePoll();
    QCoro::Task<> pollOnce(quint64 generation);

    AppModel& m_model;
    BillingModel& m_billing;
    Clock& m_clock;
    CheckoutOrder m_order;
    std::optional<QString> m_cardID;
    bool m_newCard = false;
    bool m_saveCard = true;
    std::optional<QString> m_error;
    bool m_steppingUp = false;
    std::optional<PlanChangePreview> m_preview;
    // The poll of the paying step: requests made, its wait, and the generation a later step outdates.
    qint64 m_polls = 0;
    std::unique_ptr<ClockTimer> m_pollWait;
    quint64 m_pollGeneration = 0;

    Q_OBJECT_BINDABLE_PROPERTY(CheckoutScreen, Step, m_step, &CheckoutScreen::stepChanged)
    Q_OBJECT_BINDABLE_PROPERTY(CheckoutScreen, CheckoutReview, m_review, &CheckoutScreen::reviewChanged)
    Q_OBJECT_BINDABLE_PROPERTY(CheckoutScreen, QString, m_amount, &CheckoutScreen::amountChanged)
    Q_OBJECT_BINDABLE_PROPERTY(CheckoutScreen, DoneContent, m_done, &CheckoutScreen::doneChanged)
    Q_OBJECT_BINDABLE_PROPERTY(CheckoutScreen, bool, m_busy, &CheckoutScreen::busyChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(CheckoutScreen, bool, m_pageLoading, true,
                                         &CheckoutScreen::pageLoadingChanged)
};

} // namespace corvane
