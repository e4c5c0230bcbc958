/*
 * Builds the devices page from blocks stacked in one column and keeps them in step with a
 * DevicesScreen, which it owns and which supplies what they show. The blocks are made once; their
 * `show` lambdas copy the screen's values into the widgets, at construction and again on the
 * matching change signal. Input goes the other way: Undo to the screen, Add and Download Links to
 * the window's sheets, and Sign Out from the list to a confirmation.
 */
#include "Views/Devices/DevicesView.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Common/PictureMoment.h"
#include "Views/Common/SignOutConfirmation.h"
#include "Views/Devices/DevicesList.h"

#include "Billing/MacSheets.h"
#include "Color/Palette.h"
#include "Kit/Components/UsageBar.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Page/Headers.h"
#include "Kit/Page/PageColumn.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Model/AppModel.h"
#include "Screens/Devices/DeviceRemoval.h"
#include "Screens/Devices/DevicesScreen.h"
#include "Screens/ScreenClock.h"
#include "Support/Clock.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyle.h"

#include <QPainter>

namespace corvane {

namespace D = DevicesDecisions;

namespace {

constexpr qreal kBannerRadius = 12;

// Paints its own rounded background, with the fill resolved at each paint rather than stored.
class SoftBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Shapes::fillRounded(painter, QRectF(rect()), kBannerRadius, Shapes::resolved(Look::softFill));
    }
};

// The full flag alone decides the color, not the fraction: a bar close to its end stays green
// until the screen calls it full.
Color usageColor(const D::Usage& usage) {
    return usage.full ? Look::amberText : Corvane::Palette::green;
}

} // namespace

// Hands the system clock to the constructor below, where a caller can supply a clock of its own.
DevicesView::DevicesView(AppModel& model, BillingModel& billing, QWidget* parent)
    : DevicesView(model, billing, systemClock(), parent) {}

// The screen is made in the initializer list because the blocks built in the body read it at once.
// As a child of the view, it is deleted with it.
DevicesView::DevicesView(AppModel& model, BillingModel& billing, Clock& clock, QWidget* parent)
    : QWidget(parent), m_model(model), m_screen(new DevicesScreen(model, billing, clock, this)) {
    setObjectName(QStringLiteral("devicesView"));
    followPictureMoment(this, m_screen, m_screen->clock());
    Stack::vertical(this, 0);
    m_page = new PageColumn(18, false, this);
    layout()->addWidget(m_page);

    m_header = new PageHeader(QStringLiteral("Devices"), m_screen->subtitle());
    // The header was given the subtitle it starts with; this ties the same text to the screen's
    // later changes.
    shows(m_header->subtitle(), m_screen, &DevicesScreen::subtitleChanged, &DevicesScreen::subtitle,
          &Text::setText);
    m_page->addWidget(m_header);
    m_page->addWidget(makeUsage());
    m_list = new DevicesList(*m_screen, m_page);
    // The list only reports the wish to sign out; the person is asked from here, where the app
    // model is at hand.
    connect(m_list, &DevicesList::signOutRequested, this, &DevicesView::confirmSignOut);
    m_page->addWidget(m_list);
    // The banner and the offer are placed even while they have nothing to show, so each appears at
    // its own position between the list and the hint when the screen has something for it.
    m_page->addWidget(makeBanner());
    m_page->addWidget(makeOffer());
    m_page->addWidget(makeHint());
}

DeviceRemoval* DevicesView::removal() const {
    return m_screen->removal();
}

QWidget* DevicesView::makeUsage() {
    auto* block = new QWidget;
    auto* column = Stack::vertical(block, 8);
    auto* row = Stack::row(8);
    row->addWidget(new Text(QStringLiteral("In use"), CorvaneType::itemTitle(), block));
    row->addStretch(1);
    m_usageText = new Text(QString(), Look::figure(), block);
    m_usageText->setObjectName(QStringLiteral("devices.inUse"));
    row->addWidget(m_usageText);
    column->addLayout(row);
    // The fraction and color given here are only starting values, which show() replaces a few
    // lines down.
    m_usageBar = new UsageBar(0, Corvane::Palette::green, block);
    column->addWidget(m_usageBar);
    auto show = [this] {
        const D::Usage usage = m_screen->usage();
        m_usageText->setText(usage.text);
        m_usageBar->setFraction(usage.fraction);
        m_usageBar->setColor(usageColor(usage));
    };
    show();
    // With `block` as the context, the connection ends together with the text and bar the lambda
    // writes to.
    connect(m_screen, &DevicesScreen::usageChanged, block, show);
    return block;
}

// The undo banner: Undo only until the removal's call has started.
QWidget* DevicesView::makeBanner() {
    m_undoBanner = new SoftBox;
    m_undoBanner->setObjectName(QStringLiteral("devices.undoBanner"));
    auto* row = Stack::horizontal(m_undoBanner, 8, Stack::Insets::all(12));
    m_bannerText = new Text(QString(), CorvaneType::message().wrapping(), m_undoBanner);
    row->addWidget(m_bannerText, 1);
    m_undoButton = new CorvaneVPNButton(QStringLiteral("devices.undo"), QStringLiteral("Undo"),
                                        {CorvaneVPNButtonStyle::Variant::outline, 30}, m_undoBanner);
    connect(m_undoButton, &QAbstractButton::clicked, m_screen, &DevicesScreen::undo);
    row->addWidget(m_undoButton, 0, Qt::AlignVCenter);
    // The text also decides whether the box shows: an empty banner hides it.
    auto show = [this] {
        m_bannerText->setText(m_screen->banner());
        m_undoBanner->setVisible(!m_screen->banner().isEmpty());
    };
    show();
    connect(m_screen, &DevicesScreen::bannerChanged, m_undoBanner, show);
    // Bound to canUndo apart from the banner's text, so the button can go while the box and its
    // message stay.
    shows(m_undoButton, m_screen, &DevicesScreen::canUndoChanged, &DevicesScreen::canUndo,
          &QWidget::setVisible);
    return m_undoBanner;
}

// More slots.
QWidget* DevicesView::makeOffer() {
    auto* content = new QWidget;
    auto* row = Stack::horizontal(content, 12);
    auto* texts = Stack::column(4);
    m_offerTitle = new Text(QString(), CorvaneType::rowTitle(), content);
    texts->addWidget(m_offerTitle);
    m_offerDetail = new Text(QString(), CorvaneType::rowDetail().wrapping(), content);
    texts->addWidget(m_offerDetail);
    row->addLayout(texts, 1);
    Stack::addFlexibleSpace(row, 12);
    m_addButton = new CorvaneVPNButton(QStringLiteral("devices.add"), QStringLiteral("Add"),
                                       {CorvaneVPNButtonStyle::Variant::outline, 32}, content);
    // Add is disabled rather than hidden when canAdd is false; whether the card shows at all
    // depends on the offer alone.
    shows(m_addButton, m_screen, &DevicesScreen::canAddChanged, &DevicesScreen::canAdd, &QWidget::setEnabled);
    connect(m_addButton, &QAbstractButton::clicked, this, [this] {
        // The offer is read again at the click, since it may have changed or gone after the card
        // was filled in; without one, nothing opens. Its currency goes into the order, so the
        // checkout follows the offer of that moment.
        if (const auto offer = m_screen->offer())
            windowSheets(this).setCurrent(MacSheet::checkout(D::extraDevicesOrder(offer->currency)));
    });
    row->addWidget(m_addButton, 0, Qt::AlignVCenter);
    m_offerCard = new Card(16, 12, content);
    m_offerCard->setObjectName(QStringLiteral("devices.offer"));
    auto show = [this] {
        // One copy serves the visibility and both texts, so they agree with each other. Without an
        // offer the card hides and its texts are emptied, leaving no old offer behind.
        const auto offer = m_screen->offer();
        m_offerCard->setVisible(offer.has_value());
        m_offerTitle->setText(offer ? offer->title : QString());
        m_offerDetail->setText(offer ? offer->detail : QString());
    };
    show();
    connect(m_screen, &DevicesScreen::offerChanged, m_offerCard, show);
    return m_offerCard;
}

QWidget* DevicesView::makeHint() {
    auto* content = new QWidget;
    auto* column = Stack::vertical(content, 6);
    m_hintTitle = new Text(QString(), CorvaneType::rowTitle(), content);
    m_hintTitle->setObjectName(QStringLiteral("devices.hintTitle"));
    column->addWidget(m_hintTitle);
    m_hintText = new Text(QString(), CorvaneType::rowDetail().wrapping(), content);
    column->addWidget(m_hintText);
    // The same whatever the hint says, so it has no part in the `show` lambda below.
    auto* downloads =
        new PlainButton(QStringLiteral("devices.downloads"), QStringLiteral("Download Links"), content);
    CorvaneType::quietLink().colored(Look::blueText).apply(downloads);
    // The window's sheets are looked up at the click and not here, because the view may not be in
    // its window yet while it is being built.
    connect(downloads, &QAbstractButton::clicked, this,
            [this] { windowSheets(this).setCurrent(MacSheet::downloads()); });
    column->addWidget(downloads, 0, Qt::AlignLeft);
    // Title and text come from a single hint() call, so they belong to the same hint.
    auto show = [this] {
        const D::Hint hint = m_screen->hint();
        m_hintTitle->setText(hint.title);
        m_hintText->setText(hint.text);
    };
    show();
    connect(m_screen, &DevicesScreen::hintChanged, content, show);
    return new Card(16, 12, content);
}

void DevicesView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs each time the page is shown, not just the first, so loadAddons() can be called
    // repeatedly on one screen. A snapshot rendering skips it, so drawing a picture of the page
    // starts no load.
    if (!EnvironmentValues::isSnapshotRendering(this))
        m_screen->loadAddons();
}

void DevicesView::confirmSignOut() {
    // The corvane:: prefix reaches the free function: without it the name would find this member,
    // which takes no arguments, and the call would not compile. The limit is read at this moment,
    // so the message is built from the current one.
    corvane::confirmSignOut(this, m_model, signOutMessage(m_model.devices().limit));
}

} // namespace corvane
