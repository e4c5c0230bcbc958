/*
 * Lays out the plans sheet once and then keeps it in step with the PlansScreen it owns. Chips,
 * currency picker and plan cards call the screen; the screen changes its state and signals, and
 * the connections made in the constructor update the matching widgets. Showing the sheet starts a
 * load, during which a loading indicator stands in for the cards. Checkout, confirmation and
 * closing also come from the screen as signals, and the sheet answers them by opening the next
 * sheet, asking for confirmation or dismissing itself.
 */
#include "Views/Plans/PlansSheet.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Plans/PlanCardView.h"

#include "Billing/MacSheets.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Primitives/FilterChip.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Screens/Plans/PlansScreen.h"
#include "Type/CorvaneType.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane {

namespace T = PlansSheetTexts;

namespace {

// The cards fill the room under the controls, in a picture as on screen; they scroll only where
// their lines need more than that.
SheetFrameStyle plansStyle() {
    SheetFrameStyle style;
    // The frame's own scrolling is off because cardsArea() brings a scroll view for the cards
    // alone; title, controls and notices stay put.
    style.scrolls = false;
    return style;
}

QWidget* cardsArea(QWidget* row) {
    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("plans"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row is resized with the view, so the cards can fill its height. It stops shrinking at
    // the row's minimum size, and from there on the view scrolls.
    area->setWidgetResizable(true);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(row);
    // The scroll view fills what it is given; the sheet's colour shows through.
    row->setAutoFillBackground(false);
    return area;
}

} // namespace

PlansSheet::PlansSheet(AppModel& model, BillingModel& billing, QWidget* parent)
    : SheetFrame(plansStyle(), T::title(std::nullopt), T::subtitle, 860, 600, parent),
      m_screen(new PlansScreen(model, billing, this)) {
    setObjectName(QStringLiteral("plansSheet"));
    auto* content = new QWidget;
    QVBoxLayout* stack = Stack::vertical(content, SheetFrame::kSpacing);

    auto* controls = new QWidget;
    QHBoxLayout* row = Stack::horizontal(controls, 8);
    for (const auto& [interval, label] : {std::pair{BillingInterval::month, QStringLiteral("Monthly")},
                                          std::pair{BillingInterval::year, QStringLiteral("Yearly")}}) {
        // The object name doubles as the chip's key: showInterval compares it with the current
        // interval's name, so both places must build it the same way.
        auto* chip = new FilterChip(QStringLiteral("interval:") + rawValue(interval), label, false);
        // The click only tells the screen. The chip's selected look follows from intervalChanged.
        connect(chip, &QAbstractButton::clicked, this, [this, interval] { m_screen->setInterval(interval); });
        row->addWidget(chip);
        m_intervals.append(chip);
    }
    row->addStretch(1);
    m_currency = new QComboBox;
    m_currency->setObjectName(QStringLiteral("currency"));
    m_currency->setAccessibleName(QStringLiteral("Currency"));
    m_currency->setFixedWidth(140);
    // The second argument is the item's data, the code that is sent to the screen and looked up
    // again when the currency is shown.
    m_currency->addItem(QStringLiteral("US Dollar"), QStringLiteral("USD"));
    m_currency->addItem(QStringLiteral("Naira"), QStringLiteral("NGN"));
    // activated is emitted for a person's choice only, not for setCurrentIndex(). Showing the
    // screen's currency below therefore does not come back as a new choice.
    connect(m_currency, &QComboBox::activated, this,
            [this] { m_screen->setCurrency(m_currency->currentData().toString()); });
    row->addWidget(m_currency);
    stack->addWidget(controls);

    m_storeNotice =
        new NoticeCard(NoticeCard::Tone::blue, QStringLiteral("apple.logo"), std::nullopt, T::storeNotice);
    stack->addWidget(m_storeNotice);
    m_pausedNotice = new NoticeCard(NoticeCard::Tone::amber, QStringLiteral("pause.circle.fill"),
                                    QStringLiteral("Payments are paused"), QString());
    stack->addWidget(m_pausedNotice);
    m_error = new Text(QString(), CorvaneType::errorLine().wrapping());
    m_error->setObjectName(QStringLiteral("error"));
    stack->addWidget(m_error);

    m_loading = new QWidget;
    QVBoxLayout* waiting = Stack::vertical(m_loading, 0);
    auto* indicator = new LoadingIndicator;
    indicator->setObjectName(QStringLiteral("loading"));
    indicator->setMinimumHeight(200);
    waiting->addWidget(indicator, 0, Qt::AlignHCenter);
    waiting->addStretch(1);
    // Loading part and cards area have the same stretch of 1, so whichever is visible takes the
    // room left under the controls.
    stack->addWidget(m_loading, 1);

    // Cards of one height, as tall as the room; with both notices up in a small window they scroll.
    auto* cards = new QWidget;
    // Each card gets the same stretch, so the plans share the row's width.
    m_cards = KeyedRows<PlanCardView>(Stack::horizontal(cards, 14), {.stretch = 1});
    QWidget* area = cardsArea(cards);
    stack->addWidget(area, 1);
    body()->addWidget(content, 1);

    const PlansScreen* screen = m_screen;
    shows(this, screen, &PlansScreen::titleChanged, &PlansScreen::title, &SheetFrame::setTitle);
    // Goes through all chips and not just the new one, so the chip chosen before loses its
    // selection. The lambda is kept by the connection, which is why it captures this and no
    // locals.
    auto showInterval = [this] {
        for (FilterChip* chip : m_intervals)
            chip->setSelected(chip->objectName() ==
                              QStringLiteral("interval:") + rawValue(m_screen->interval()));
    };
    // intervalChanged tells of later changes only; the first state needs this direct call.
    showInterval();
    connect(screen, &PlansScreen::intervalChanged, this, showInterval);
    shows(m_currency, screen, &PlansScreen::currencyChanged, &PlansScreen::currency,
          [](QComboBox* picker, const QString& code) {
              // findData() gives -1 for a code that is not in the list, and the max turns that
              // into 0. "NGN" selects index 1, while an unlisted code shows the first entry, US
              // Dollar.
              picker->setCurrentIndex(std::max(0, picker->findData(code)));
          });
    // The currency can be picked only while no running subscription is being changed.
    shows(m_currency, screen, &PlansScreen::changingChanged, &PlansScreen::changing,
          [](QWidget* picker, bool changing) { picker->setVisible(!changing); });
    shows(m_storeNotice, screen, &PlansScreen::storeBilledChanged, &PlansScreen::storeBilled,
          &QWidget::setVisible);
    shows(m_pausedNotice, screen, &PlansScreen::pausedNoticeChanged, &PlansScreen::pausedNotice,
          [](NoticeCard* card, const std::optional<QString>& notice) {
              // The card is there exactly while the screen has a notice; without one the message
              // is emptied too.
              card->setVisible(notice.has_value());
              card->message()->setText(notice.value_or(QString()));
          });
    shows(m_error, screen, &PlansScreen::errorChanged, &PlansScreen::error,
          [](Text* line, const std::optional<QString>& error) {
              // Hidden and not just emptied, so that no gap is left in the stack when there is no
              // error.
              line->setVisible(error.has_value());
              line->setText(error.value_or(QString()));
          });
    // The part that goes is hidden before the one that comes shows, so that the sheet never
    // measures both at once.
    auto showLoading = [this, area] {
        const bool loading = m_screen->loading();
        (loading ? area : m_loading)->hide();
        (loading ? m_loading : area)->show();
    };
    // Settles which of the two parts shows before the first signal; until then neither has been
    // hidden.
    showLoading();
    connect(screen, &PlansScreen::loadingChanged, this, showLoading);
    // The busy state reaches the cards through their looks.
    showPlans();
    connect(screen, &PlansScreen::plansChanged, this, &PlansSheet::showPlans);

    // Passes the screen's signal on as the sheet's own, so listeners need not know the screen.
    connect(screen, &PlansScreen::loaded, this, &PlansSheet::loaded);
    connect(screen, &PlansScreen::checkoutRequested, this,
            [this](const CheckoutOrder& order) { windowSheets(this).setCurrent(MacSheet::checkout(order)); });
    connect(screen, &PlansScreen::confirmationRequested, this, &PlansSheet::confirm);
    connect(screen, &PlansScreen::closeRequested, this, &SheetContent::dismiss);
}

void PlansSheet::showEvent(QShowEvent* event) {
    SheetFrame::showEvent(event);
    // Runs at each show event, so a sheet that is shown again loads again. The constructor has
    // made its connections by then, so the results of the load reach the widgets.
    m_screen->load();
}

// A card per plan, kept while its plan is offered; the cards follow the catalogue's order.
void PlansSheet::showPlans() {
    // The first function gives the key that matches a card to its plan, the second makes a card
    // for a new key, the third fills it. A new card has no plan texts yet, so the filling has to
    // follow for new and kept cards alike.
    m_cards.assign(
        m_screen->plans(), [](const PlanShown& shown) { return shown.plan.code; },
        [this](const PlanShown& shown) { return new PlanCardView(*m_screen, shown.plan.code); },
        [](PlanCardView* card, const PlanShown& shown, int) { card->showItem(shown); });
}

void PlansSheet::confirm(const T::Confirmation& texts) {
    // The namespace is spelled out because this method has the same name and would hide the free
    // function. The result is kept in a QPointer, which turns null when the confirmation is
    // destroyed.
    m_confirmation = corvane::confirm(this, {.title = texts.title,
                                             .message = texts.message,
                                             .choices = {{QStringLiteral("confirmSwitch"), texts.button,
                                                          false, [screen = QPointer<PlansScreen>(m_screen)] {
                                                              // The choice holds the screen weakly: if the screen
                                                              // is gone by the time it is pressed, nothing
                                                              // happens.
                                                              if (screen)
                                                                  screen->confirmSwitch();
                                                          }}}});
}

} // namespace corvane
