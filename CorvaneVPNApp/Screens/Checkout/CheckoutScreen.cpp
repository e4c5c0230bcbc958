#include "Screens/Checkout/CheckoutScreen.h"

#include "Model/FailureLog.h"

#include "Billing/BillingModel.h"
#include "Billing/CheckoutOrderTexts.h"
#include "Links/Links.h"
#include "Links/WebHandoffLink.h"
#include "Model/AppModel.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

// Not tied to the screen: a checkout the service has created is still settled when it was paid at
// once, also when the sheet has gone meanwhile.
QCoro::Task<Checkout> createdCheckout(BillingModel& billing, CheckoutOrder order,
                                      std::optional<QString> cardID, bool saveCard) {
    if (order.kind == CheckoutOrder::Kind::trial)
        cardID.reset();
    const SessionTicket session = billing.session();
    Checkout created = co_await billing.createCheckout(std::move(order), std::move(cardID), saveCard);
    // The ticket also says the billing model still lives.
    if (created.status == Checkout::Status::paid && session.isCurrent())
        launch(billing.settlePayment(session));
    co_return created;
}

} // namespace

CheckoutScreen::CheckoutScreen(AppModel& model, BillingModel& billing, CheckoutOrder order, Clock& clock,
                               QObject* parent)
    : ScreenModel(parent), m_model(model), m_billing(billing), m_clock(clock), m_order(std::move(order)) {
    m_step = Review{};
    // The order's words name its plan, add-on and place, and price it by the subscription.
    follow(&model);
    follow(&billing);
    updateNow();
    start(load());
}

CheckoutScreen::~CheckoutScreen() = default;

void CheckoutScreen::update() {
    const CheckoutOrderTexts texts = CheckoutOrderTexts::of(m_billing);
    const QList<SavedCard> cards = m_billing.cards(m_order.currency);
    const CheckoutChoice choice{m_cardID, m_newCard, m_saveCard, m_busy.value()};
    CheckoutReview review;
    review.title = CheckoutOrderTexts::title(m_order);
    review.detail = texts.detail(m_order);
    review.pausedNotice = pausedNotice(m_billing.webPayments());
    review.stepper = quantityStepper(m_order);
    review.priceKey = priceKey(m_order);
    review.price = priceText(m_order, m_preview, texts.priceLine(m_order));
    review.showsVAT = showsVATLine(m_order);
    review.choosesPayment = m_order.kind != CheckoutOrder::Kind::trial;
    review.rows = paymentRows(cards, choice);
    review.showsSaveCard = showsSaveCard(cards, choice);
    review.saveCard = m_saveCard;
    review.error = m_error;
    review.mainLabel = mainButtonLabel(m_order, cards, choice);
    review.mainEnabled = mainButtonEnabled(m_busy.value(), m_billing.webPayments());
    m_review = review;
    showValuesOf(m_step.value());
}

void CheckoutScreen::showValuesOf(const Step& step) {
    if (const auto* paying = std::get_if<Paying>(&step))
        m_amount = paying->checkout.gross.formattedFull();
    if (const auto* done = std::get_if<Done>(&step))
        m_done = doneContent(done->checkout, CheckoutOrderTexts::title(m_order));
}

// ---- loading and choosing ----------------------------------------------------------------

QCoro::Task<> CheckoutScreen::load() {
    // After a sign-out the catalogue is still there but the new account's cards and web payments
    // are not.
    if (m_billing.plans().isEmpty() || !m_billing.accountLoaded())
        co_await guarded(this, m_billing.load());
    const QList<SavedCard> cards = m_billing.cards(m_order.currency);
    m_cardID = cards.isEmpty() ? std::nullopt : std::optional<QString>(cards.first().id);
    updateNow();
    if (m_order.kind != CheckoutOrder::Kind::changePlan || !m_order.planCode || !m_order.interval)
        co_return;
    try {
        QCoro::Task<PlanChangePreview> asking =
            m_billing.previewPlanChange(*m_order.planCode, *m_order.interval);
        m_preview = co_await guarded(this, std::move(asking));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        // No preview: the price row falls back to the order's price line.
        noteFailure(QStringLiteral("plan change preview"));
    }
    updateNow();
}

void CheckoutScreen::choose(const std::optional<QString>& cardID) {
    m_newCard = !cardID.has_value();
    // The partner's page keeps the card chosen before, for a way back to it.
    if (cardID)
        m_cardID = cardID;
    updateNow();
}

void CheckoutScreen::setSaveCard(bool save) {
    m_saveCard = save;
    updateNow();
}

void CheckoutScreen::stepTo(qint64 value) {
    if (const std::optional<QuantityStepper> stepper = quantityStepper(m_order))
        m_order = steppedOrder(m_order, *stepper, value);
    updateNow();
}

// ---- paying ------------------------------------------------------------------------------

void CheckoutScreen::startPayment() {
    m_busy = true;
    m_error.reset();
    const CheckoutChoice choice{m_cardID, m_newCard, m_saveCard, true};
    const std::optional<QString> card = chargedCard(m_billing.cards(m_order.currency), choice);
    updateNow();
    start(pay(card, m_saveCard));
}

QCoro::Task<> CheckoutScreen::pay(std::optional<QString> cardID, bool saveCard) {
    std::optional<Checkout> created;
    std::exception_ptr failure;
    try {
        QCoro::Task<Checkout> creating = createdCheckout(m_billing, m_order, std::move(cardID), saveCard);
        created = co_await guarded(this, std::move(creating));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (created) {
        co_await begin(*created);
    } else {
        const CheckoutFailure outcome = checkoutFailure(failure);
        if (std::holds_alternative<StepUpNeeded>(outcome)) {
            m_steppingUp = true;
            Q_EMIT stepUpRequested();
        } else {
            m_error = std::get<QString>(outcome);
        }
    }
    m_busy = false;
    updateNow();
}

void CheckoutScreen::finishStepUp(bool confirmed) {
    m_steppingUp = false;
    if (confirmed)
        startPayment();
}

QCoro::Task<> CheckoutScreen::begin(Checkout checkout) {
    // Settled as it was created.
    if (checkout.status == Checkout::Status::paid) {
        setStep(Done{std::move(checkout)});
        co_return;
    }
    if (checkout.chargesSavedCard) {
        setStep(Paying{std::move(checkout), std::nullopt});
        co_return;
    }
    const QUrl page = paymentPageURL(Links::dashboard(), checkout.id);
    QCoro::Task<QUrl> resolving = WebHandoffLink::resolve(page, m_model);
    const QUrl resolved = co_await guarded(this, std::move(resolving));
    setStep(Paying{std::move(checkout), resolved});
}

void CheckoutScreen::completePaid(Checkout checkout) {
    setStep(Done{std::move(checkout)});
    launch(m_billing.settlePayment(m_billing.session()));
}

void CheckoutScreen::tryAgain() {
    if (std::holds_alternative<Done>(m_step.value()) && m_done.value().offersRetry)
        setStep(Review{});
}

// ---- steps and the status poll -----------------------------------------------------------

void CheckoutScreen::setStep(Step step) {
    const Step was = m_step.value();
    const auto* before = std::get_if<Paying>(&was);
    const auto* next = std::get_if<Paying>(&step);
    const bool samePoll = before && next && before->checkout.id == next->checkout.id;
    const bool polls = next != nullptr;
    // The values of the step come first: a view that follows the step finds them ready.
    showValuesOf(step);
    m_step = std::move(step);
    if (samePoll)
        return;
    m_pollWait.reset();
    ++m_pollGeneration;
    if (polls) {
        m_polls = 0;
        schedulePoll();
    }
}

void CheckoutScreen::schedulePoll() {
    m_pollWait = m_clock.makeTimer();
    m_pollWait->setSingleShot(true);
    const quint64 generation = m_pollGeneration;
    // The request starts from the event loop, not from inside the wait that it replaces.
    connect(m_pollWait.get(), &ClockTimer::timeout, this, [this, generation] {
        QMetaObject::invokeMethod(
            this, [this, generation] { start(pollOnce(generation)); }, Qt::QueuedConnection);
    });
    m_pollWait->start(kPollInterval);
}

// One status request of the paying step: a failed one counts and is tried again after the next
// wait; a later step outdates its answer.
QCoro::Task<> CheckoutScreen::pollOnce(quint64 generation) {
    const Step step = m_step.value();
    const auto* paying = std::get_if<Paying>(&step);
    if (!paying || generation != m_pollGeneration)
        co_return;
    const qint64 request = m_polls + 1;
    std::optional<Checkout> result;
    try {
        QCoro::Task<Checkout> asking =
            m_billing.checkoutStatus(paying->checkout.id, confirmsOnRequest(request));
        result = co_await guarded(this, std::move(asking));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        noteFailure(QStringLiteral("checkout status"));
    }
    if (generation != m_pollGeneration)
        co_return;
    m_polls = request;
    if (result && result->isFinished()) {
        if (result->status == Checkout::Status::paid)
            completePaid(std::move(*result));
        else
            setStep(Done{std::move(*result)});
        co_return;
    }
    schedulePoll();
}

} // namespace corvane
