/*
 * Builds the page's widgets once and keeps them in step with a screen object that holds the state.
 * The private constructor makes the screen and two sheets, then stacks the notice, summary,
 * address list, empty card and offer in one body. Each section is tied to a value of the screen
 * and hides when that value is missing or false, so the sections come and go without being
 * rebuilt. Clicks on the empty card and the offer go to the screen, which answers with signals,
 * among them requests for a window sheet or a step-up. A step-up ends by calling the screen's
 * release with the id of the address.
 */
#include "Views/DedicatedIPs/DedicatedIPsPage.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Common/PictureMoment.h"
#include "Views/Common/StatusTones.h"
#include "Views/DedicatedIPs/AddressList.h"
#include "Views/IPClaim/ClaimDedicatedIPView.h"
#include "Views/IPClaim/ClaimIPNotice.h"
#include "Views/IPClaim/ResidentialOfferSection.h"
#include "Views/StepUp/StepUpView.h"

#include "Billing/MacSheets.h"
#include "Screens/ScreenClock.h"
#include "Support/Clock.h"

#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Page/Headers.h"
#include "Kit/Page/PageColumn.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

// A null pointer cannot bind to the reference overload, so this picks the private constructor and
// leaves the page without billing.
DedicatedIPsPage::DedicatedIPsPage(AppModel& model, std::optional<QString> openID, QWidget* parent)
    : DedicatedIPsPage(model, nullptr, std::move(openID), parent) {}

DedicatedIPsPage::DedicatedIPsPage(AppModel& model, BillingModel& billing, std::optional<QString> openID,
                                   QWidget* parent)
    : DedicatedIPsPage(model, &billing, std::move(openID), parent) {}

// Both public constructors end here. The screen learns only whether billing exists, while the page
// keeps the pointer for the claim sheet. The screen and the sheets are children of the page and go
// with it.
DedicatedIPsPage::DedicatedIPsPage(AppModel& model, BillingModel* billing, std::optional<QString> openID,
                                   QWidget* parent)
    : QWidget(parent), m_model(model), m_billing(billing),
      m_screen(new DedicatedIPsScreen(model, systemClock(), billing != nullptr, std::move(openID), this)),
      m_stepUpSheet(new Sheet(this)), m_claimSheet(new Sheet(this)) {
    setObjectName(QStringLiteral("dedicatedIPsPage"));
    m_claimSheet->setApplicationWide(true);
    followPictureMoment(this, m_screen, m_screen->clock());
    auto* stack = Stack::vertical(this, 0);
    auto* page = new PageColumn(18, false);
    stack->addWidget(page);
    // Each part is the body's before it first shows or hides, so that none shows as a window.
    m_body = new QWidget;
    auto* column = Stack::vertical(m_body, 18);
    column->addWidget(
        new PageHeader(QStringLiteral("Dedicated IPs"),
                       QStringLiteral("Addresses only you, or your team, use. Pin the ones you want in "
                                      "the tray menu.")));
    column->addWidget(makeNotice());
    column->addWidget(makeSummary());
    m_list = new AddressList(*m_screen, m_body);
    shows(m_list, m_screen, &DedicatedIPsScreen::hasIPsChanged, &DedicatedIPsScreen::hasIPs,
          &QWidget::setVisible);
    column->addWidget(m_list);
    column->addWidget(makeEmpty());
    column->addWidget(makeOffer());
    // Takes up the spare height, so the visible sections stay at the top however many are hidden.
    column->addStretch(1);
    page->addWidget(m_body);

    // The window's sheets are looked up when a request arrives, not now, since the page may not be
    // in its window yet while it is being built.
    connect(m_screen, &DedicatedIPsScreen::sheetRequested, this,
            [this](const MacSheet& sheet) { windowSheets(this).setCurrent(sheet); });
    connect(m_screen, &DedicatedIPsScreen::stepUpRequired, this, &DedicatedIPsPage::presentStepUp);
}

// The IP waiting for its place; a click shows the claim sheet of its kind over the page's window.
QWidget* DedicatedIPsPage::makeNotice() {
    // There may be no kind yet. The included kind then only fills the constructor's argument,
    // because the notice is hidden for as long as the screen has none.
    auto* notice = new ClaimIPNotice(
        m_screen->claimKind().value_or(ClaimKind::included),
        [this] {
            // The kind is read again at the click, since it can have changed after the notice was
            // made. Without a kind or a billing model the click does nothing, and the check has to
            // come before the pointer is dereferenced.
            if (const std::optional<ClaimKind> kind = m_screen->claimKind(); kind && m_billing)
                m_claimSheet->openWith(new ClaimDedicatedIPView(m_model, *m_billing, *kind));
        },
        m_body);
    shows(notice, m_screen, &DedicatedIPsScreen::claimKindChanged, &DedicatedIPsScreen::claimKind,
          [](ClaimIPNotice* shown, const std::optional<ClaimKind>& kind) {
              // When the kind goes away the notice keeps its last one and is only hidden.
              if (kind)
                  shown->setKind(*kind);
              shown->setVisible(kind.has_value());
          });
    return notice;
}

QWidget* DedicatedIPsPage::makeSummary() {
    auto* content = new QWidget;
    auto* stack = Stack::vertical(content, 12);
    auto* pillRow = Stack::row(0);
    auto* pill = new StatusPill(QString(), StatusPill::Tone::neutral, true);
    pillRow->addWidget(pill);
    pillRow->addStretch(1);
    stack->addLayout(pillRow);
    auto* inUse = new KeyValue(QStringLiteral("In use now"), QString());
    stack->addWidget(inUse);
    auto* pinned = new KeyValue(QStringLiteral("Pinned to the tray menu"), QString());
    stack->addWidget(pinned);
    auto* checked = new KeyValue(QStringLiteral("Last checked"), QString());
    stack->addWidget(checked);
    auto* card = new Card(16, 12, content, m_body);
    card->setObjectName(QStringLiteral("dedicatedSummary"));
    // Reads the whole summary afresh and fills the pill and the three values together, so they
    // always come from the same state.
    auto show = [this, pill, inUse, pinned, checked] {
        const DedicatedIPsSummary summary = m_screen->summary();
        pill->setContent(summary.pill.text, pillTone(summary.pill.tone));
        inUse->value()->setText(summary.inUse);
        pinned->value()->setText(summary.pinned);
        checked->value()->setText(summary.lastChecked);
    };
    // The connection below reports only later changes. Without this first call the pill and the
    // values would stay blank until the summary changed.
    show();
    // The card is the context of the connection, so the lambda and the widgets it points to are no
    // longer used once the card is destroyed.
    connect(m_screen, &DedicatedIPsScreen::summaryChanged, card, show);
    shows(card, m_screen, &DedicatedIPsScreen::hasIPsChanged, &DedicatedIPsScreen::hasIPs,
          &QWidget::setVisible);
    return card;
}

QWidget* DedicatedIPsPage::makeEmpty() {
    auto* content = new QWidget;
    auto* row = Stack::horizontal(content, 12);
    row->addWidget(new Text(QStringLiteral("No dedicated IPs yet. Dedicated IPs come with Plus and Teams."),
                            CorvaneType::lead().wrapping()),
                   1);
    // Made without a label, as the text comes from the screen's empty action below.
    auto* button = new CorvaneVPNButton(QStringLiteral("dedicatedEmptyAction"), QString(),
                                        {CorvaneVPNButtonStyle::Variant::outline, 40});
    connect(button, &QAbstractButton::clicked, m_screen, &DedicatedIPsScreen::chooseEmptyAction);
    row->addWidget(button);
    auto* card = new Card(16, 12, content, m_body);
    shows(card, m_screen, &DedicatedIPsScreen::emptyActionChanged, &DedicatedIPsScreen::emptyAction,
          [button](Card* shown, const std::optional<QString>& action) {
              // Label and visibility come from the same optional: with an action the card shows it
              // on the button, and with none the label is cleared and the whole card hides, so no
              // blank button is seen.
              button->setText(action.value_or(QString()));
              shown->setVisible(action.has_value());
          });
    return card;
}

QWidget* DedicatedIPsPage::makeOffer() {
    auto* offer = new ResidentialOfferSection(m_body);
    connect(offer, &ResidentialOfferSection::actionClicked, m_screen,
            &DedicatedIPsScreen::chooseResidentialOffer);
    shows(offer, m_screen, &DedicatedIPsScreen::residentialOfferChanged,
          &DedicatedIPsScreen::residentialOffer,
          [](ResidentialOfferSection* shown, const std::optional<ResidentialOfferTexts>& texts) {
              // The texts are set before the section is shown, so it does not appear with old
              // ones. Without texts it is only hidden.
              if (texts)
                  shown->setTexts(*texts);
              shown->setVisible(texts.has_value());
          });
    return offer;
}

void DedicatedIPsPage::presentStepUp(const DedicatedIP& ip) {
    // The id is copied because the callback runs after this call has returned, when the referenced
    // address may be gone.
    const QString id = ip.id;
    // The step-up view can outlast the screen while the page is being torn down. The guarded
    // pointer is null by then, and the callback releases nothing.
    m_stepUpSheet->openWith(new StepUpView(m_model, [screen = QPointer<DedicatedIPsScreen>(m_screen), id] {
        if (screen)
            screen->release(id);
    }));
}

} // namespace corvane
