#include "Views/Checkout/CheckoutSheet.h"

#include "Model/FailureLog.h"

#include "Billing/BillingModel.h"
#include "Billing/CheckoutOrderTexts.h"
#include "Color/Palette.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/Toggle.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Support/TimerSource.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Links/Links.h"
#include "Links/WebHandoffLink.h"
#include "Model/AppModel.h"
#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"
#include "Views/Checkout/CheckoutDecisions.h"
#include "Views/Checkout/CountStepper.h"
#include "Views/Checkout/PaymentChoiceRow.h"
#include "Views/Common/ModelValues.h"
#include "Views/StepUp/StepUpView.h"
#include "Views/WebPage/WebView.h"

#include <QGridLayout>
#include <QLabel>
#include <QShortcut>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

constexpr auto kPollInterval = std::chrono::seconds(3);

QLabel* displayTitleLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    displayTitle(label, CorvaneType::sheetHeading);
    label->setWordWrap(true);
    return label;
}

} // namespace

CheckoutSheet::CheckoutSheet(AppModel& model, BillingModel& billing, CheckoutOrder order, QWidget* parent)
    : SheetFrame(CheckoutOrderTexts::title(order), std::nullopt, kReviewSize.width(), kReviewSize.height(),
                 parent),
      m_model(model), m_billing(billing), m_timers(&TimerSource::system()), m_order(std::move(order)) {
    setObjectName(QStringLiteral("checkoutSheet"));
    m_stepUpSheet = new Sheet(this);
    connect(m_stepUpSheet, &Sheet::closed, this, [this] {
        if (m_steppingUp)
            finishStepUp(false);
    });
    // Only the review reads the models; the other steps show what the payment answered.
    m_reads = new PageReads(this, [this] {
        if (std::holds_alternative<Review>(m_step))
            rebuild();
    });
    rebuild();
    launch(load(), this);
}

CheckoutSheet::~CheckoutSheet() = default;

// ---- loading and paying ----------------------------------------------------------------------

QCoro::Task<> CheckoutSheet::load() {
    // After a sign-out the catalogue is still there but the new account's cards and web payments
    // are not.
    if (m_billing.plans().isEmpty() || !m_billing.accountLoaded()) {
        QCoro::Task<> loading = m_billing.load();
        co_await guarded(this, std::move(loading));
    }
    const QList<SavedCard> cards = m_billing.cards(m_order.currency);
    m_cardID = cards.isEmpty() ? std::nullopt : std::optional<QString>(cards.first().id);
    rebuild();
    if (m_order.kind != CheckoutOrder::Kind::changePlan || !m_order.planCode || !m_order.interval)
        co_return;
    std::optional<PlanChangePreview> preview;
    try {
        QCoro::Task<PlanChangePreview> asking =
            m_billing.previewPlanChange(*m_order.planCode, *m_order.interval);
        preview = co_await guarded(this, std::move(asking));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        // No preview: the price row falls back to the order's price line.
        noteFailure(QStringLiteral("plan change preview"));
    }
    m_preview = preview;
    rebuild();
}

void CheckoutSheet::startPayment() {
    setBusy(true);
    m_error.reset();
    const CheckoutChoice choice{m_cardID, m_newCard, m_saveCard, isBusy()};
    const std::optional<QString> card = chargedCard(m_billing.cards(m_order.currency), choice);
    rebuild();
    launch(pay(QPointer<CheckoutSheet>(this), m_billing, m_order, card, m_saveCard));
}

void CheckoutSheet::presentStepUp() {
    m_steppingUp = true;
    m_stepUpSheet->openWith(new StepUpView(m_model, [self = QPointer<CheckoutSheet>(this)] {
        if (self)
            self->finishStepUp(true);
    }));
}

void CheckoutSheet::finishStepUp(bool confirmed) {
    m_steppingUp = false;
    if (confirmed)
        startPayment();
    else
        rebuild();
}

// Not tied to the sheet: a checkout the service has created is still completed when the sheet
// has gone, only nothing of it is shown.
QCoro::Task<> CheckoutSheet::pay(QPointer<CheckoutSheet> self, BillingModel& billing, CheckoutOrder order,
                                 std::optional<QString> cardID, bool saveCard) {
    if (order.kind == CheckoutOrder::Kind::trial)
        cardID.reset();
    const SessionTicket session = billing.session();
    std::optional<Checkout> created;
    std::exception_ptr failure;
    try {
        created = co_await billing.createCheckout(order, cardID, saveCard);
    } catch (...) {
        failure = std::current_exception();
    }
    if (created) {
        if (self) {
            try {
                co_await self->begin(*created);
            } catch (const ContextDestroyed&) {
                co_return;
            }
        } else if (created->status == Checkout::Status::paid && session.isCurrent()) {
            // The ticket also says the billing model still lives.
            co_await billing.settlePayment(session);
        }
    } else if (self) {
        const CheckoutFailure outcome = checkoutFailure(failure);
        if (std::holds_alternative<StepUpNeeded>(outcome)) {
            self->presentStepUp();
        } else {
            self->m_error = std::get<QString>(outcome);
        }
    }
    if (!self)
        co_return;
    self->setBusy(false);
    self->rebuild();
}

QCoro::Task<> CheckoutSheet::begin(Checkout checkout) {
    if (checkout.status == Checkout::Status::paid) {
        completePaid(std::move(checkout));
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

void CheckoutSheet::completePaid(Checkout checkout) {
    setStep(Done{std::move(checkout)});
    launch(m_billing.settlePayment(m_billing.session()));
}

// ---- steps and the status poll ---------------------------------------------------------------

void CheckoutSheet::setStep(Step step) {
    const auto* was = std::get_if<Paying>(&m_step);
    const auto* next = std::get_if<Paying>(&step);
    const bool samePoll = was && next && was->checkout.id == next->checkout.id;
    m_step = std::move(step);
    if (!samePoll) {
        m_pollWait.reset();
        ++m_pollGeneration;
        if (next) {
            m_polls = 0;
            schedulePoll();
        }
    }
    rebuild();
    Q_EMIT stepChanged();
}

void CheckoutSheet::schedulePoll() {
    const auto* paying = std::get_if<Paying>(&m_step);
    if (!paying)
        return;
    const quint64 generation = m_pollGeneration;
    // The request starts from the event loop, not from inside the wait that is being replaced.
    m_pollWait = m_timers->start(kPollInterval, [this, generation] {
        QMetaObject::invokeMethod(
            this, [this, generation] { launch(pollOnce(generation, m_polls + 1), this); },
            Qt::QueuedConnection);
    });
}

QCoro::Task<> CheckoutSheet::pollOnce(quint64 generation, qint64 request) {
    const auto* paying = std::get_if<Paying>(&m_step);
    if (!paying || generation != m_pollGeneration)
        co_return;
    const QString id = paying->checkout.id;
    std::optional<Checkout> result;
    try {
        QCoro::Task<Checkout> asking = m_billing.checkoutStatus(id, confirmsOnRequest(request));
        result = co_await guarded(this, std::move(asking));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        // A failed request counts and is tried again after the next wait.
        noteFailure(QStringLiteral("checkout status"));
    }
    if (generation != m_pollGeneration)
        co_return;
    if (result && result->isFinished()) {
        if (result->status == Checkout::Status::paid)
            completePaid(std::move(*result));
        else
            setStep(Done{std::move(*result)});
        co_return;
    }
    m_polls = request;
    schedulePoll();
}

// ---- views -----------------------------------------------------------------------------------

// The review is a form in the sheet's frame; the payment and the result lay themselves out on its
// fill.
void CheckoutSheet::rebuild() {
    if (m_content) {
        // Out of the tree at once; deleted later, as the click that rebuilds may come from inside it.
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    if (const auto* paying = std::get_if<Paying>(&m_step)) {
        setStyle({.padding = 16,
                  .scrolls = false,
                  .title = CorvaneType::rowTitle(),
                  .subtitle = CorvaneType::rowDetail().wrapping(),
                  .headerSpacing = 2,
                  .divided = true,
                  .busyLocksBody = false});
        setActions(nullptr, nullptr);
        m_content = buildPaying(*paying);
        setSize(kPayingSize);
    } else if (const auto* done = std::get_if<Done>(&m_step)) {
        setStyle(SheetFrameStyle::bare());
        setActions(nullptr, nullptr);
        m_content = buildDone(*done);
        setSize({kDoneWidth, 0});
    } else {
        setStyle({.title = DisplayTitle{CorvaneType::sheetHeading}.style(),
                  .headerSpacing = 6,
                  .done = SheetFrameStyle::DonePlace::none,
                  .busyLocksBody = false});
        doneButton()->setText(QStringLiteral("Done"));
        m_content = buildReview();
        setSize(kReviewSize);
    }
    body()->addWidget(m_content, 1);
    // The step-up sheet stays over whatever the sheet shows.
    if (BottomSheet* stepUp = m_stepUpSheet->bottomSheet())
        stepUp->raise();
}

// The order's parts, which scroll between the title and the buttons in a small window.
QWidget* CheckoutSheet::buildReview() {
    // The order's texts name its plan, add-on and place, and price it by the subscription.
    m_reads->declare(m_billing, BillingValues::plans, BillingValues::addons, BillingValues::cards,
                     BillingValues::webPayments);
    m_reads->declare(m_model, AppValues::subscription, AppValues::locations);
    const CheckoutOrderTexts texts = CheckoutOrderTexts::of(m_billing);
    setTitle(CheckoutOrderTexts::title(m_order));
    setSubtitle(texts.detail(m_order));
    auto* review = new QWidget(this);
    QVBoxLayout* parts = Stack::vertical(review, style().spacing);

    if (const std::optional<QString> notice = pausedNotice(m_billing.webPayments()))
        parts->addWidget(new NoticeCard(NoticeCard::Tone::amber, QStringLiteral("pause.circle.fill"),
                                        QStringLiteral("Payments are paused"), *notice, {}, review));

    if (const std::optional<QuantityStepper> stepper = quantityStepper(m_order)) {
        const CheckoutOrder order = m_order;
        const QuantityStepper shape = *stepper;
        auto* widget = new CountStepper(
            QStringLiteral("checkout.quantity"), stepper->value, stepper->minimum, stepper->maximum,
            [order, shape](qint64 value) {
                const std::optional<QuantityStepper> shown =
                    quantityStepper(steppedOrder(order, shape, value));
                return shown ? shown->label : QString::number(value);
            },
            review);
        connect(widget, &CountStepper::stepped, this, [this, shape](qint64 value) {
            m_order = steppedOrder(m_order, shape, value);
            rebuild();
        });
        parts->addWidget(widget, 0, Qt::AlignLeft);
    }

    auto* summary = new QWidget;
    auto* rows = Stack::vertical(summary, 0);
    rows->addWidget(
        new InfoRow(QStringLiteral("Item"), P::mutedForeground, CheckoutOrderTexts::title(m_order)));
    rows->addWidget(new RowDivider);
    rows->addWidget(new InfoRow(priceKey(m_order), P::mutedForeground,
                                priceText(m_order, m_preview, texts.priceLine(m_order))));
    if (showsVATLine(m_order)) {
        rows->addWidget(new RowDivider);
        auto* vat = new Text(QStringLiteral("VAT at 7.5% is added when you pay."),
                             CorvaneType::caption().wrapping(), summary);
        vat->setContentsMargins(20, 10, 20, 10);
        rows->addWidget(vat);
    }
    parts->addWidget(new Card(0, 12, summary, review));

    if (m_order.kind != CheckoutOrder::Kind::trial)
        parts->addWidget(buildPaymentChoice());

    if (m_error) {
        auto* error = new Text(*m_error, CorvaneType::errorLine().wrapping(), review);
        error->setObjectName(QStringLiteral("checkout.error"));
        parts->addWidget(error);
    }
    parts->addStretch(1);

    auto* cancel = new CorvaneVPNButton(QStringLiteral("checkout.cancel"), QStringLiteral("Cancel"),
                                        {Variant::outline, 40});
    const CheckoutChoice choice{m_cardID, m_newCard, m_saveCard, isBusy()};
    auto* main = new CorvaneVPNButton(QStringLiteral("checkout.pay"),
                                      mainButtonLabel(m_order, m_billing.cards(m_order.currency), choice),
                                      {Variant::cta, 40});
    main->setEnabled(mainButtonEnabled(isBusy(), m_billing.webPayments()));
    connect(main, &QAbstractButton::clicked, this, &CheckoutSheet::startPayment);
    setActions(cancel, main);
    return review;
}

QWidget* CheckoutSheet::buildPaymentChoice() {
    auto* choiceBox = new QWidget;
    auto* column = Stack::vertical(choiceBox, 8);
    column->addWidget(new Text(QStringLiteral("Pay with"), CorvaneType::sectionCaption(), choiceBox));
    const QList<SavedCard> cards = m_billing.cards(m_order.currency);
    const CheckoutChoice choice{m_cardID, m_newCard, m_saveCard, isBusy()};
    auto* list = new QWidget;
    auto* rows = Stack::vertical(list, 0);
    const QList<PaymentRow> shown = paymentRows(cards, choice);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const PaymentRow& row = shown[i];
        const QString name =
            row.cardID ? QStringLiteral("checkout.card.") + *row.cardID : QStringLiteral("checkout.newCard");
        auto* button = new PaymentChoiceRow(name, row.title, row.detail, row.selected, list);
        const std::optional<QString> id = row.cardID;
        connect(button, &QAbstractButton::clicked, this, [this, id] {
            if (id) {
                m_newCard = false;
                m_cardID = id;
            } else {
                m_newCard = true;
            }
            rebuild();
        });
        rows->addWidget(button);
        if (i + 1 < shown.size())
            rows->addWidget(new RowDivider);
    }
    column->addWidget(new Card(0, 12, list, choiceBox));
    if (showsSaveCard(cards, choice)) {
        auto* label =
            new Text(QStringLiteral("Save the card for renewals"), CorvaneType::toggleLabel(), choiceBox);
        auto* save = new CorvaneVPNToggle(QStringLiteral("checkout.saveCard"), label, m_saveCard, choiceBox);
        connect(save, &CorvaneVPNToggle::toggled, this, [this](bool on) { m_saveCard = on; });
        column->addWidget(save);
    }
    return choiceBox;
}

// Under a compact header (the order, its price and a way out), the payment fills the sheet.
QWidget* CheckoutSheet::buildPaying(const Paying& paying) {
    setTitle(CheckoutOrderTexts::title(m_order));
    setSubtitle(paying.checkout.gross.formattedFull());
    doneButton()->setText(QStringLiteral("Cancel"));
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    if (!paying.page) {
        auto* charging = new QWidget(area);
        auto* stack = Stack::vertical(charging, 12);
        stack->addStretch(1);
        stack->addWidget(new LoadingIndicator(charging), 0, Qt::AlignHCenter);
        stack->addWidget(new Text(QStringLiteral("Charging your saved card…"), CorvaneType::lead(), charging),
                         0, Qt::AlignHCenter);
        stack->addStretch(1);
        grid->addWidget(charging, 0, 0);
    } else {
        auto* web = new WebView(
            *paying.page, std::nullopt, [](const QUrl&) { return false; }, area);
        auto* indicator = new LoadingIndicator(area);
        indicator->setVisible(m_pageLoading);
        connect(web, &WebView::loadingChanged, this, [this, indicator](bool loading) {
            m_pageLoading = loading;
            indicator->setVisible(loading);
        });
        connect(web, &WebView::titleChanged, this, [this](const QString& title) { m_pageTitle = title; });
        grid->addWidget(web, 0, 0);
        grid->addWidget(indicator, 0, 0, Qt::AlignCenter);
    }
    return area;
}

QWidget* CheckoutSheet::buildDone(const Done& done) {
    const DoneContent content = doneContent(done.checkout, CheckoutOrderTexts::title(m_order));
    auto* view = new QWidget(this);
    auto* column = Stack::vertical(view, 16, Stack::Insets::all(36));
    column->addWidget(
        new SymbolView(content.symbol, SymbolStyle{44}, content.success ? P::green : P::destructive, view), 0,
        Qt::AlignHCenter);
    auto* title = displayTitleLabel(content.title, view);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* body = new Text(content.body, CorvaneType::lead().wrapping().aligned(Qt::AlignHCenter), view);
    body->setObjectName(QStringLiteral("checkout.doneBody"));
    column->addWidget(body);
    auto* buttons = Stack::row(8);
    buttons->addStretch(1);
    if (content.offersRetry) {
        auto* retry = new CorvaneVPNButton(QStringLiteral("checkout.tryAgain"), QStringLiteral("Try Again"),
                                           {Variant::outline, 40}, view);
        connect(retry, &QAbstractButton::clicked, this, [this] { setStep(Review{}); });
        buttons->addWidget(retry);
    }
    auto* finish = new CorvaneVPNButton(QStringLiteral("checkout.done"), QStringLiteral("Done"),
                                        {Variant::primary, 40}, view);
    connect(finish, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
    buttons->addWidget(finish);
    buttons->addStretch(1);
    column->addLayout(buttons);
    auto* enter =
        new QShortcut(QKeySequence(Qt::Key_Return), view, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(enter, &QShortcut::activated, finish, &QAbstractButton::click);
    return view;
}

} // namespace corvane
