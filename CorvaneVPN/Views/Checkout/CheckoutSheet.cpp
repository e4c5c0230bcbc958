/*
 * Runs one checkout in a single sheet that moves between a review of the order, a payment area and
 * a result. The constructor builds all three views once, and showStep then shows the one for the
 * current step and restyles and resizes the frame around it. The state lives in the
 * CheckoutScreen: the controls call its slots, and its signals bring showReview and showStep back
 * to read that state afresh. Within the payment area, showPage switches between a charging message
 * and a web page made on demand. A step-up check opens in a sheet of its own over this one and
 * answers the screen through finishStepUp.
 */
#include "Views/Checkout/CheckoutSheet.h"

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
#include "Kit/Support/KeyedRows.h"
#include "Kit/Support/Shows.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Support/Clock.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"
#include "Views/Checkout/CountStepper.h"
#include "Views/Checkout/PaymentChoiceRow.h"
#include "Views/StepUp/StepUpView.h"
#include "Views/WebPage/WebView.h"

#include <QGridLayout>
#include <QLabel>
#include <QShortcut>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;
using S = CheckoutScreen;

namespace {

// Plain text is set because QLabel by default guesses whether a string is rich text, and a title
// containing markup characters would then lose them.
QLabel* displayTitleLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    displayTitle(label, CorvaneType::sheetHeading);
    label->setWordWrap(true);
    return label;
}

// The review is a form in the sheet's frame; the payment and the result lay themselves out on its
// fill.
SheetFrameStyle reviewStyle() {
    return {.title = DisplayTitle{CorvaneType::sheetHeading}.style(),
            .headerSpacing = 6,
            .done = SheetFrameStyle::DonePlace::none,
            .busyLocksBody = false};
}

// Under a compact header (the order, its price and a way out), the payment fills the sheet.
SheetFrameStyle payingStyle() {
    return {.padding = 16,
            .scrolls = false,
            .title = CorvaneType::rowTitle(),
            .subtitle = CorvaneType::rowDetail().wrapping(),
            .headerSpacing = 2,
            .divided = true,
            .busyLocksBody = false};
}

// Gives a row both its key in m_rows and the name its widget is made with. A card with the ID 42
// becomes "checkout.card.42"; a row without an ID becomes "checkout.newCard", so the list can tell
// apart just one such row. The "card." part keeps any card ID from matching the new-card key.
QString rowName(const PaymentRow& row) {
    return row.cardID ? QStringLiteral("checkout.card.") + *row.cardID : QStringLiteral("checkout.newCard");
}

} // namespace

CheckoutSheet::CheckoutSheet(AppModel& model, BillingModel& billing, CheckoutOrder order, QWidget* parent)
    : CheckoutSheet(model, billing, std::move(order), systemClock(), parent) {}

CheckoutSheet::CheckoutSheet(AppModel& model, BillingModel& billing, CheckoutOrder order, Clock& clock,
                             QWidget* parent)
    : SheetFrame(QString(), std::nullopt, kReviewSize.width(), kReviewSize.height(), parent), m_model(model),
      m_screen(new CheckoutScreen(model, billing, std::move(order), clock, this)) {
    setObjectName(QStringLiteral("checkoutSheet"));
    // Has to exist before the first showStep, which asks it for its open sheet.
    m_stepUpSheet = new Sheet(this);
    // A close that finds the step-up still pending counts as a refusal. Once finishStepUp has been
    // answered and the screen is no longer stepping up, the close sends nothing.
    connect(m_stepUpSheet, &Sheet::closed, this, [this] {
        if (m_screen->steppingUp())
            m_screen->finishStepUp(false);
    });
    connect(m_screen, &S::stepUpRequested, this, &CheckoutSheet::presentStepUp);

    // Each step's parts go where its style puts them: the review in the scrolling body, the
    // payment and the result on the fill.
    setStyle(reviewStyle());
    // buildReview also reads the spacing from the current style, so the review style must be in
    // place before this call.
    m_review = buildReview();
    body()->addWidget(m_review, 1);
    setStyle(payingStyle());
    m_paying = buildPaying();
    m_done = buildDone();
    body()->addWidget(m_paying, 1);
    body()->addWidget(m_done, 1);

    // Connected after the three views are built, since both handlers use their widgets without
    // checking them. The direct calls below then show the first state, for which no signal has
    // come.
    connect(m_screen, &S::reviewChanged, this, &CheckoutSheet::showReview);
    connect(m_screen, &S::stepChanged, this, &CheckoutSheet::showStep);
    shows(this, m_screen, &S::busyChanged, &S::busy, &SheetFrame::setBusy);
    showReview();
    showStep();
}

// Defaulted here, where KeyedRows is a complete type, which a unique_ptr needs in order to delete
// what it holds.
CheckoutSheet::~CheckoutSheet() = default;

// Null when no web page has been made, and again once showPage is called without an address.
// Moving to the result leaves the page in place, merely hidden with the payment area.
WebView* CheckoutSheet::page() const {
    return m_web;
}

// ---- the review ------------------------------------------------------------------------------

// The order's parts, which scroll between the title and the buttons in a small window.
QWidget* CheckoutSheet::buildReview() {
    // Read just to learn whether there is a stepper and its range; showReview supplies the
    // changing texts and values.
    const CheckoutReview shown = m_screen->review();
    auto* review = new QWidget(this);
    QVBoxLayout* parts = Stack::vertical(review, style().spacing);

    m_paused = new NoticeCard(NoticeCard::Tone::amber, QStringLiteral("pause.circle.fill"),
                              QStringLiteral("Payments are paused"), QString(), {}, review);
    parts->addWidget(m_paused);

    // The order's kind, and so whether it is counted, stays with the sheet.
    if (const std::optional<QuantityStepper>& stepper = shown.stepper) {
        // The range is fixed here, while showReview updates the value and label. An order that
        // isn't counted gets no stepper, which is why showReview tests m_stepper first.
        m_stepper = new CountStepper(QStringLiteral("checkout.quantity"), review);
        m_stepper->setRange(stepper->minimum, stepper->maximum);
        connect(m_stepper, &CountStepper::stepped, m_screen, &S::stepTo);
        parts->addWidget(m_stepper, 0, Qt::AlignLeft);
    }

    auto* summary = new QWidget;
    auto* rows = Stack::vertical(summary, 0);
    m_item = new InfoRow(QStringLiteral("Item"), P::mutedForeground, QString());
    rows->addWidget(m_item);
    rows->addWidget(new RowDivider);
    m_price = new InfoRow(QString(), P::mutedForeground, QString());
    rows->addWidget(m_price);
    // Kept as a member so that it hides together with the VAT line and leaves no divider at the
    // foot of the card.
    m_vatDivider = new RowDivider;
    rows->addWidget(m_vatDivider);
    m_vat = new Text(QStringLiteral("VAT at 7.5% is added when you pay."), CorvaneType::caption().wrapping(),
                     summary);
    m_vat->setContentsMargins(20, 10, 20, 10);
    rows->addWidget(m_vat);
    parts->addWidget(new Card(0, 12, summary, review));

    m_choice = buildPaymentChoice();
    parts->addWidget(m_choice);

    m_error = new Text(QString(), CorvaneType::errorLine().wrapping(), review);
    m_error->setObjectName(QStringLiteral("checkout.error"));
    parts->addWidget(m_error);
    // Takes up the spare height, so the parts stay together at the top.
    parts->addStretch(1);

    m_cancel = new CorvaneVPNButton(QStringLiteral("checkout.cancel"), QStringLiteral("Cancel"),
                                    {Variant::outline, 40});
    m_pay = new CorvaneVPNButton(QStringLiteral("checkout.pay"), QString(), {Variant::cta, 40});
    connect(m_pay, &QAbstractButton::clicked, m_screen, &S::startPayment);
    setActions(m_cancel, m_pay);
    return review;
}

QWidget* CheckoutSheet::buildPaymentChoice() {
    auto* choiceBox = new QWidget;
    auto* column = Stack::vertical(choiceBox, 8);
    column->addWidget(new Text(QStringLiteral("Pay with"), CorvaneType::sectionCaption(), choiceBox));
    m_rowList = new QWidget;
    m_rows = std::make_unique<KeyedRows<PaymentChoiceRow>>(Stack::vertical(m_rowList, 0),
                                                           RowPlacement{.dividers = RowDividers::between});
    column->addWidget(new Card(0, 12, m_rowList, choiceBox));
    auto* label =
        new Text(QStringLiteral("Save the card for renewals"), CorvaneType::toggleLabel(), choiceBox);
    // The initial "on" is a placeholder: the first showReview replaces it with the screen's
    // saveCard.
    m_save = new CorvaneVPNToggle(QStringLiteral("checkout.saveCard"), label, true, choiceBox);
    connect(m_save, &CorvaneVPNToggle::toggled, m_screen, &S::setSaveCard);
    column->addWidget(m_save);
    return choiceBox;
}

void CheckoutSheet::showReview() {
    const CheckoutReview review = m_screen->review();
    // This also runs during the payment and the result, so the title is left alone there: while
    // paying, showStep has set the subtitle to the amount.
    if (std::holds_alternative<S::Review>(m_screen->step())) {
        setTitle(review.title);
        setSubtitle(review.detail);
    }
    if (review.pausedNotice)
        m_paused->message()->setText(*review.pausedNotice);
    m_paused->setVisible(review.pausedNotice.has_value());
    if (m_stepper && review.stepper) {
        m_stepper->setValue(review.stepper->value);
        m_stepper->setLabel(review.stepper->label);
    }
    // The casts to Text are unchecked. They rely on both rows having been made with a string value
    // in buildReview; giving either row another kind of value widget would break them.
    static_cast<Text*>(m_item->value())->setText(review.title);
    m_price->key()->setText(review.priceKey);
    static_cast<Text*>(m_price->value())->setText(review.price);
    m_vatDivider->setVisible(review.showsVAT);
    m_vat->setVisible(review.showsVAT);

    m_choice->setVisible(review.choosesPayment);
    // The last function sets the title, detail and selection, rather than the one that makes the
    // widget, because these can change while a row keeps its key.
    m_rows->assign(
        review.rows, rowName,
        [this](const PaymentRow& row) {
            // The click handler copies the card's ID, as the row is a reference that may be gone
            // by the time of a click.
            auto* widget = new PaymentChoiceRow(rowName(row));
            // The key is the card, so the row chooses the same one while it lives.
            connect(widget, &QAbstractButton::clicked, m_screen,
                    [screen = m_screen, id = row.cardID] { screen->choose(id); });
            return widget;
        },
        [](PaymentChoiceRow* widget, const PaymentRow& row) {
            widget->setChoice(row.title, row.detail, row.selected);
        });
    m_save->setOn(review.saveCard);
    m_save->setVisible(review.showsSaveCard);

    m_error->setText(review.error.value_or(QString()));
    m_error->setVisible(review.error.has_value());
    m_pay->setText(review.mainLabel);
    // The step is tested as well as mainEnabled, so the button can't start a second payment during
    // the first. showStep ends by calling showReview, which brings this up to date at each change
    // of step.
    m_pay->setEnabled(review.mainEnabled && std::holds_alternative<S::Review>(m_screen->step()));
}

// ---- the payment and the result --------------------------------------------------------------

QWidget* CheckoutSheet::buildPaying() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pageArea = area;
    m_charging = new QWidget(area);
    auto* stack = Stack::vertical(m_charging, 12);
    stack->addStretch(1);
    stack->addWidget(new LoadingIndicator(m_charging), 0, Qt::AlignHCenter);
    stack->addWidget(new Text(QStringLiteral("Charging your saved card…"), CorvaneType::lead(), m_charging),
                     0, Qt::AlignHCenter);
    stack->addStretch(1);
    // The message, the indicator and the web page all share cell 0, 0, so they overlap and
    // visibility and stacking order decide what is seen.
    grid->addWidget(m_charging, 0, 0);
    m_pageIndicator = new LoadingIndicator(area);
    grid->addWidget(m_pageIndicator, 0, 0, Qt::AlignCenter);
    m_pageIndicator->hide();
    // The test of m_web keeps the indicator hidden while a saved card is charged, when there is no
    // page to load.
    connect(m_screen, &S::pageLoadingChanged, m_pageIndicator,
            [this] { m_pageIndicator->setVisible(m_web && m_screen->pageLoading()); });
    return area;
}

// A page is made for each checkout paid on the partner's page: it loads its address once.
void CheckoutSheet::showPage(const std::optional<QUrl>& page) {
    // Without an address a saved card is being charged, so the message shows. This comes before
    // the early return so that it is set on every call.
    m_charging->setVisible(!page);
    // The same address with its page still there keeps that page, so a repeated showStep doesn't
    // reload a payment in progress. From address A to B, the old page goes and a new one is made;
    // from A to none, the page is just dropped.
    if (page == m_shownPage && (m_web || !page))
        return;
    m_shownPage = page;
    if (m_web) {
        // Hidden at once because deleteLater waits for the event loop, and until then the old page
        // would still cover the cell.
        m_web->hide();
        m_web->deleteLater();
    }
    if (!page) {
        m_web = nullptr;
        m_pageIndicator->hide();
        return;
    }
    m_web = new WebView(
        *page, std::nullopt, [](const QUrl&) { return false; }, m_pageArea);
    connect(m_web, &WebView::loadingChanged, m_screen, &S::setPageLoading);
    static_cast<QGridLayout*>(m_pageArea->layout())->addWidget(m_web, 0, 0);
    // A new child widget is stacked above its siblings, so the page would otherwise cover the
    // indicator.
    m_pageIndicator->raise();
    // Read directly because pageLoadingChanged reports later changes, not the state at this
    // moment.
    m_pageIndicator->setVisible(m_screen->pageLoading());
}

QWidget* CheckoutSheet::buildDone() {
    auto* view = new QWidget(this);
    auto* column = Stack::vertical(view, 16, Stack::Insets::all(36));
    m_doneMark = new SymbolView(QStringLiteral("checkmark.circle.fill"), SymbolStyle{44}, P::green, view);
    m_doneMark->setObjectName(QStringLiteral("checkout.doneMark"));
    column->addWidget(m_doneMark, 0, Qt::AlignHCenter);
    m_doneTitle = displayTitleLabel(view);
    m_doneTitle->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_doneTitle);
    m_doneBody = new Text(QString(), CorvaneType::lead().wrapping().aligned(Qt::AlignHCenter), view);
    m_doneBody->setObjectName(QStringLiteral("checkout.doneBody"));
    column->addWidget(m_doneBody);
    auto* buttons = Stack::row(8);
    buttons->addStretch(1);
    m_tryAgain = new CorvaneVPNButton(QStringLiteral("checkout.tryAgain"), QStringLiteral("Try Again"),
                                      {Variant::outline, 40}, view);
    connect(m_tryAgain, &QAbstractButton::clicked, m_screen, &S::tryAgain);
    buttons->addWidget(m_tryAgain);
    auto* finish = new CorvaneVPNButton(QStringLiteral("checkout.done"), QStringLiteral("Done"),
                                        {Variant::primary, 40}, view);
    connect(finish, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
    buttons->addWidget(finish);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // Limited to this view and its children, so Return pressed in the review or on the payment
    // page doesn't finish the checkout. It clicks the button, so both ways close the sheet through
    // the same handler.
    auto* enter =
        new QShortcut(QKeySequence(Qt::Key_Return), view, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(enter, &QShortcut::activated, finish, &QAbstractButton::click);
    // Fills in the result but doesn't show it; that is left to showStep. Whether a retry is
    // offered is separate from success, which here decides just the colour of the mark.
    shows(view, m_screen, &S::doneChanged, &S::done, [this](QWidget*, const DoneContent& content) {
        m_doneMark->setName(content.symbol);
        m_doneMark->setColor(content.success ? P::green : P::destructive);
        m_doneTitle->setText(content.title);
        m_doneBody->setText(content.body);
        m_tryAgain->setVisible(content.offersRetry);
    });
    return view;
}

// The frame takes each step's look and size; only that step's parts show.
void CheckoutSheet::showStep() {
    // A local copy, so the pointer taken from it below stays valid even if a call in this method
    // leads the screen to change its step.
    const S::Step step = m_screen->step();
    const auto* paying = std::get_if<S::Paying>(&step);
    const bool done = std::holds_alternative<S::Done>(step);
    m_review->setVisible(!paying && !done);
    m_paying->setVisible(paying != nullptr);
    m_done->setVisible(done);
    setActionsShown(!paying && !done);
    if (paying) {
        setStyle(payingStyle());
        setTitle(m_screen->review().title);
        setSubtitle(m_screen->amount());
        // The frame's done button serves as the way out while paying, so it is relabelled here and
        // given its usual text back in the review branch.
        doneButton()->setText(QStringLiteral("Cancel"));
        setSize(kPayingSize);
        showPage(paying->page);
    } else if (done) {
        setStyle(SheetFrameStyle::bare());
        setSize({kDoneWidth, 0});
    } else {
        setStyle(reviewStyle());
        doneButton()->setText(QStringLiteral("Done"));
        setSize(kReviewSize);
    }
    // Comes after the frame is set up: on a return from paying to the review, it replaces the
    // amount in the subtitle with the order's detail and enables the pay button again if the
    // review allows it.
    showReview();
    // The step-up sheet stays over whatever the sheet shows.
    if (BottomSheet* stepUp = m_stepUpSheet->bottomSheet())
        stepUp->raise();
}

// The callback answers the step-up with true; closing the sheet without it leads to the closed
// handler in the constructor, which answers false. The QPointer becomes null if the screen is
// destroyed first, so a late callback does nothing.
void CheckoutSheet::presentStepUp() {
    m_stepUpSheet->openWith(new StepUpView(m_model, [screen = QPointer<CheckoutScreen>(m_screen)] {
        if (screen)
            screen->finishStepUp(true);
    }));
}

} // namespace corvane
