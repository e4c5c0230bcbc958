/*
 * Lets a person manage what they pay for: the plan, add-ons, Teams seats, saved cards and
 * receipts, in sections over one BillingScreen. The constructor sets the frame's style and builds
 * the sections in order; each builder connects its signals and then fills its widgets once. Clicks
 * go to the screen, and its change signals run the fills, which read the section's state afresh.
 * Cancellations and card removal first pass through ask, which pairs a question's choices with
 * functions by position. When the screen requests another sheet, the window's router shows it.
 */
#include "Views/Billing/BillingSheet.h"
#include "Views/Sheets/WindowSheets.h"

#include "Billing/MacSheets.h"
#include "Billing/SheetActions.h"
#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Page/Headers.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Support/KeyedRows.h"
#include "Kit/Support/SaveLocation.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/TextStyles.h"
#include "Views/Billing/BillingRows.h"
#include "Views/Checkout/CountStepper.h"
#include "Views/Common/DividedRows.h"

#include <QComboBox>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

Text* muted(const QString& text, const TextStyle& role, QWidget* parent = nullptr) {
    return new Text(text, TextStyle(role).wrapping(), parent);
}

PlainButton* link(const QString& name, const QString& text) {
    auto* button = new PlainButton(name, text);
    CorvaneType::link().colored(Look::blueText).apply(button);
    return button;
}

// Stacks a heading over the bodies, in list order. The bodies may come without a parent: adding
// them to the layout makes them children of the box, which then owns them.
QWidget* section(const QString& title, QList<QWidget*> bodies) {
    auto* box = new QWidget;
    auto* column = Stack::vertical(box, 22);
    column->addWidget(new SectionHeader(title, std::nullopt));
    for (QWidget* body : bodies)
        column->addWidget(body);
    return box;
}

CorvaneVPNButton* button(const QString& name, const QString& text, Variant variant, qreal height) {
    return new CorvaneVPNButton(name, text, {variant, height});
}

// Meant for rows built with a text value, such as the plan, date, price and seats rows. The cast
// isn't checked, so the rows built around a widget (Then, Pays with, Seats at renewal) must not be
// passed here.
Text* valueText(InfoRow* row) {
    return static_cast<Text*>(row->value());
}

// The picker in the sheet's colours, in either appearance.
void followAppearance(QComboBox* picker) {
    // A palette holds plain colours, so the sheet's colours are resolved for the current
    // appearance and have to be resolved again when it changes. Starting from the picker's own
    // palette keeps the roles that aren't listed here.
    const auto apply = [picker] {
        QPalette palette = picker->palette();
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
            palette.setColor(role, Shapes::resolved(Look::softFill));
        for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
            palette.setColor(role, Shapes::resolved(P::foreground));
        picker->setPalette(palette);
    };
    apply();
    // The picker is the connection's context, so Qt drops the connection when the picker is
    // destroyed and the lambda isn't run with a dead pointer.
    QObject::connect(&AppliedAppearance::shared(), &AppliedAppearance::schemeChanged, picker, apply);
}

} // namespace

BillingSheet::BillingSheet(AppModel& model, BillingModel& billing, QWidget* parent)
    : SheetFrame(QStringLiteral("Billing"), std::nullopt, kSize.width(), kSize.height(), parent),
      m_screen(new BillingScreen(model, billing, this)) {
    setObjectName(QStringLiteral("billingSheet"));
    // Busy locks the controls that change the account, not the seats editor or the receipts.
    SheetFrameStyle style = SheetFrameStyle::sections();
    style.busyLocksBody = false;
    setStyle(style);

    auto* content = new QWidget;
    // Reads the spacing after setStyle, so the column gets the value of the sections style. The
    // local variable style hides the method of that name, hence the explicit this.
    auto* column = Stack::vertical(content, this->style().spacing);
    column->addWidget(planSection());
    column->addWidget(addonsSection());
    column->addWidget(teamsSection());
    column->addWidget(cardsSection());
    column->addWidget(receiptsSection());
    // Under the message, above the stretch that keeps the sections at the top.
    body()->addWidget(content);
    body()->addStretch(1);

    shows(this, m_screen, &BillingScreen::busyChanged, &BillingScreen::busy, &SheetFrame::setBusy);
    shows(this, m_screen, &BillingScreen::messageChanged, &BillingScreen::message, &SheetFrame::setMessage);
    connect(m_screen, &BillingScreen::sheetRequested, this, [this](const MacSheet& sheet, bool closesThis) {
        // The window's router outlives this sheet, which closing may delete at once.
        MacSheets& sheets = windowSheets(this);
        if (closesThis)
            closeSheet(this);
        sheets.setCurrent(sheet);
    });
}

BillingSheet::~BillingSheet() = default;

// Turns a question from the screen into a confirmation sheet. Answer i belongs to choice i, so
// there must be at least as many answers as choices; each is moved out of the list as it is used.
// The choices are named by position, from billing.choice-0 up, and the default of -1 matches none
// of them.
void BillingSheet::ask(const BillingQuestion& question, QList<std::function<void()>> answers) {
    Confirmation confirmation{.title = question.title, .message = question.message, .defaultChoice = -1};
    for (qsizetype i = 0; i < question.choices.size(); ++i)
        confirmation.choices.append({QStringLiteral("billing.choice-%1").arg(i), question.choices.at(i), true,
                                     std::move(answers[i])});
    m_confirmation = corvane::confirm(this, std::move(confirmation));
    m_confirmation->setObjectName(QStringLiteral("billing.confirmation"));
}

// ---- the plan --------------------------------------------------------------------------------

QWidget* BillingSheet::planSection() {
    auto* body = new QWidget;
    auto* column = Stack::vertical(body, 22);

    auto* noPlan = new QWidget;
    auto* noPlanRow = Stack::horizontal(noPlan, 8);
    m_noPlanText = new Text(QString(), CorvaneType::itemText());
    noPlanRow->addWidget(m_noPlanText);
    noPlanRow->addStretch(1);
    auto* plans = button(QStringLiteral("billing.seePlans"), QStringLiteral("See Plans"), Variant::cta, 34);
    connect(plans, &QAbstractButton::clicked, m_screen, &BillingScreen::seePlans);
    noPlanRow->addWidget(plans);
    m_noPlan = new Card(16, 12, noPlan);
    column->addWidget(m_noPlan);

    auto* rows = new DividedRows;
    m_planRow = new InfoRow(QString(), P::mutedForeground, QString());
    m_dateRow = new InfoRow(QString(), P::mutedForeground, QString());
    auto* then = new QWidget;
    auto* thenRow = Stack::horizontal(then, 10);
    m_then = new Text(QString(), CorvaneType::rowValue());
    thenRow->addWidget(m_then);
    auto* keep = link(QStringLiteral("billing.keepPlan"), QStringLiteral("Keep Current Plan"));
    connect(keep, &QAbstractButton::clicked, m_screen, &BillingScreen::keepCurrentPlan);
    thenRow->addWidget(keep);
    m_thenRow = new InfoRow(QStringLiteral("Then"), P::mutedForeground, then);
    m_renewal = new QComboBox;
    m_renewal->setObjectName(QStringLiteral("billing.renewal"));
    m_renewal->setMaximumWidth(280);
    followAppearance(m_renewal);
    // Listens to activated, which Qt sends when the person picks an entry, not when code changes
    // the index. With currentIndexChanged, the refill in showPlan would go back to the screen as
    // if the person had chosen.
    connect(m_renewal, &QComboBox::activated, this,
            [this](int index) { m_screen->renewWith(m_renewal->itemData(index).toString()); });
    m_paysRow = new InfoRow(QStringLiteral("Pays with"), P::mutedForeground, m_renewal);
    for (InfoRow* row : {m_planRow, m_dateRow, m_thenRow, m_paysRow})
        rows->addRow(row);
    m_planCard = new Card(0, 12, rows);
    column->addWidget(m_planCard);

    m_storeNote =
        muted(QStringLiteral(
                  "Billed by the App Store: manage it from your iPhone or your Apple ID's subscriptions."),
              CorvaneType::rowDetail());
    column->addWidget(m_storeNote);

    m_planActions = new QWidget;
    auto* actions = Stack::horizontal(m_planActions, 10);
    auto* change =
        button(QStringLiteral("billing.changePlan"), QStringLiteral("Change Plan"), Variant::outline, 34);
    connect(change, &QAbstractButton::clicked, m_screen, &BillingScreen::seePlans);
    actions->addWidget(change);
    m_payEarly =
        button(QStringLiteral("billing.payEarly"), QStringLiteral("Pay Early"), Variant::outline, 34);
    connect(m_payEarly, &QAbstractButton::clicked, m_screen, &BillingScreen::payEarly);
    actions->addWidget(m_payEarly);
    actions->addStretch(1);
    m_resume = button(QStringLiteral("billing.resumePlan"), QStringLiteral("Resume Plan"), Variant::cta, 34);
    connect(m_resume, &QAbstractButton::clicked, m_screen, &BillingScreen::resumePlan);
    actions->addWidget(m_resume);
    m_cancel =
        button(QStringLiteral("billing.cancelPlan"), QStringLiteral("Cancel Plan"), Variant::destructive, 34);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        const BillingQuestion question = m_screen->planCancellation();
        // A refund, when offered, is the first choice; cancelling at the period's end the last.
        QList<std::function<void()>> answers;
        // Each choice before the last cancels with a refund, the last one without. With two
        // choices, i = 0 gives 1 < 2, a refund, and i = 1 gives 2 < 2, none. With a single choice,
        // i = 0 gives 1 < 1, so it cancels without a refund.
        for (qsizetype i = 0; i < question.choices.size(); ++i) {
            const bool refund = i + 1 < question.choices.size();
            answers.append([screen = m_screen, refund] { screen->cancelPlan(refund); });
        }
        ask(question, std::move(answers));
    });
    actions->addWidget(m_cancel);
    column->addWidget(m_planActions);

    // showPlan reads both the plan and the busy flag, so a change of either runs it; the direct
    // call draws the state that was already there.
    connect(m_screen, &BillingScreen::planChanged, this, &BillingSheet::showPlan);
    connect(m_screen, &BillingScreen::busyChanged, this, &BillingSheet::showPlan);
    showPlan();
    return section(QStringLiteral("Your plan"), {body});
}

void BillingSheet::showPlan() {
    const BilledPlanShown plan = m_screen->plan();
    const bool busy = m_screen->busy();
    m_noPlanText->setText(plan.noPlan);
    m_noPlan->setVisible(!plan.billed);
    m_planCard->setVisible(plan.billed);
    m_planRow->key()->setText(plan.card.plan);
    valueText(m_planRow)->setText(plan.card.price);
    m_dateRow->key()->setText(plan.card.dateKey);
    valueText(m_dateRow)->setText(plan.card.date);
    m_then->setText(plan.card.then.value_or(QString()));
    m_thenRow->setVisible(plan.card.then.has_value());
    m_paysRow->setVisible(plan.card.paysWith);
    // Reads back what the picker holds, as tag and text, to compare it with the plan's choices.
    // This method also runs on busy changes, and rebuilding only on a difference leaves the
    // entries alone when just the flag has changed.
    QList<RenewalChoice> listed;
    for (int i = 0; i < m_renewal->count(); ++i)
        listed.append({m_renewal->itemData(i).toString(), m_renewal->itemText(i)});
    if (listed != plan.renewal) {
        m_renewal->clear();
        for (const RenewalChoice& choice : plan.renewal)
            m_renewal->addItem(choice.text, choice.tag);
    }
    // findData looks for the tag stored with each entry and gives -1 if it isn't there, which
    // leaves the picker with nothing chosen. It has to follow the refill, since the positions may
    // have changed.
    m_renewal->setCurrentIndex(m_renewal->findData(plan.renewalChosen));
    m_renewal->setEnabled(!busy);
    // For a billed plan exactly one of the note and the actions is on, depending on whether the
    // store bills it; without a billed plan both are hidden.
    m_storeNote->setVisible(plan.billed && plan.storeBilled);
    m_planActions->setVisible(plan.billed && !plan.storeBilled);
    m_payEarly->setVisible(plan.actions.payEarly);
    m_resume->setVisible(plan.actions.resume);
    // Resume wins over Cancel: a plan that can be resumed doesn't offer Cancel, even if its cancel
    // flag is set.
    m_cancel->setVisible(!plan.actions.resume && plan.actions.cancel);
    m_planActions->setEnabled(!busy);
}

// ---- add-ons and the Teams plan ---------------------------------------------------------------

QWidget* BillingSheet::addonsSection() {
    m_addonList = new QWidget;
    m_addons = std::make_unique<KeyedRows<AddonRow>>(Stack::vertical(m_addonList, 0),
                                                     RowPlacement{.dividers = RowDividers::between});
    m_addonsSection = section(QStringLiteral("Add-ons"), {new Card(0, 12, m_addonList)});
    const auto show = [this] {
        const QList<AddonShown> addons = m_screen->addons();
        m_addonsSection->setVisible(!addons.isEmpty());
        // A section that hides keeps its rows for when it shows again.
        if (addons.isEmpty())
            return;
        m_addons->assign(
            addons, [](const AddonShown& addon) { return addon.id; },
            [this](const AddonShown& addon) {
                auto* row = new AddonRow(addon.id);
                // The code is captured when the row is made and the fill doesn't renew it, so an
                // id has to stand for the same code for as long as its row exists.
                const AddonCode code = addon.code;
                connect(row->add(), &QAbstractButton::clicked, m_screen,
                        [screen = m_screen, code] { screen->addAddon(code); });
                connect(row->remove(), &QAbstractButton::clicked, m_screen,
                        [screen = m_screen, code] { screen->removeAddon(code); });
                return row;
            },
            [this](AddonRow* row, const AddonShown& addon) {
                row->setAddon(addon);
                // The add button's parent is the widget that holds both buttons, so this switches
                // add and remove together and leaves the title and summary as they are.
                row->add()->parentWidget()->setEnabled(m_screen->addonsEnabled());
            });
    };
    // The section is the context object, so the fill is no longer called once the section is gone.
    // Both signals run the same fill, as it reads the add-ons and the enabled flag alike.
    connect(m_screen, &BillingScreen::addonsChanged, m_addonsSection, show);
    connect(m_screen, &BillingScreen::addonsEnabledChanged, m_addonsSection, show);
    show();
    return m_addonsSection;
}

QWidget* BillingSheet::teamsSection() {
    auto* rows = new DividedRows;
    m_teamsPrice = new InfoRow(QStringLiteral("Price"), P::mutedForeground, QString());
    m_teamsDate = new InfoRow(QString(), P::mutedForeground, QString());
    m_teamsSeats = new InfoRow(QStringLiteral("Seats"), P::mutedForeground, QString());
    auto* editor = new QWidget;
    auto* group = Stack::horizontal(editor, 8);
    m_seats = new CountStepper(QStringLiteral("billing.seats"));
    // A step goes to the screen, and showTeams writes the count back when seatsAtRenewalChanged
    // arrives, so the screen's number is the one that ends up in the editor.
    connect(m_seats, &CountStepper::stepped, m_screen, &BillingScreen::stepSeats);
    group->addWidget(m_seats);
    m_seatsSave = link(QStringLiteral("billing.seatsSave"), QStringLiteral("Save"));
    connect(m_seatsSave, &QAbstractButton::clicked, m_screen, &BillingScreen::saveSeats);
    group->addWidget(m_seatsSave);
    auto* editorRow = new InfoRow(QStringLiteral("Seats at renewal"), P::mutedForeground, editor);
    for (InfoRow* row : {m_teamsPrice, m_teamsDate, m_teamsSeats, editorRow})
        rows->addRow(row);

    auto* body = new QWidget;
    auto* column = Stack::vertical(body, 22);
    column->addWidget(new Card(0, 12, rows));
    m_teamsActions = new QWidget;
    auto* row = Stack::horizontal(m_teamsActions, 10);
    auto* add = button(QStringLiteral("billing.addSeats"), QStringLiteral("Add Seats"), Variant::outline, 34);
    connect(add, &QAbstractButton::clicked, m_screen, &BillingScreen::addSeats);
    row->addWidget(add);
    row->addStretch(1);
    m_resumeTeams =
        button(QStringLiteral("billing.resumeTeams"), QStringLiteral("Resume Teams Plan"), Variant::cta, 34);
    connect(m_resumeTeams, &QAbstractButton::clicked, m_screen, &BillingScreen::resumeTeamsPlan);
    row->addWidget(m_resumeTeams);
    m_cancelTeams = button(QStringLiteral("billing.cancelTeams"), QStringLiteral("Cancel Teams Plan"),
                           Variant::destructive, 34);
    connect(m_cancelTeams, &QAbstractButton::clicked, this, [this] {
        // Passes a single answer, so the question may have one choice at most: ask takes an answer
        // for each choice by position.
        ask(m_screen->teamsCancellation(), {[screen = m_screen] { screen->cancelTeamsPlan(); }});
    });
    row->addWidget(m_cancelTeams);
    column->addWidget(m_teamsActions);

    m_teamsSection = section(QStringLiteral("Teams plan"), {body});
    // One connection for each thing showTeams reads: the Teams plan, the seats at renewal, the
    // loaded flag and the busy flag. Another value read there needs its signal here too, or the
    // section would go on showing the old one.
    connect(m_screen, &BillingScreen::teamsChanged, this, &BillingSheet::showTeams);
    connect(m_screen, &BillingScreen::seatsAtRenewalChanged, this, &BillingSheet::showTeams);
    connect(m_screen, &BillingScreen::loadedChanged, this, &BillingSheet::showTeams);
    connect(m_screen, &BillingScreen::busyChanged, this, &BillingSheet::showTeams);
    showTeams();
    return m_teamsSection;
}

void BillingSheet::showTeams() {
    const std::optional<TeamsShown> teams = m_screen->teams();
    m_teamsSection->setVisible(teams.has_value());
    // Without a Teams plan there is nothing to read, so the fill stops once the section is hidden;
    // the widgets keep their last texts until a plan appears and they are written again.
    if (!teams)
        return;
    valueText(m_teamsPrice)->setText(teams->price.value_or(QString()));
    m_teamsPrice->setVisible(teams->price.has_value());
    m_teamsDate->key()->setText(teams->dateKey);
    valueText(m_teamsDate)->setText(teams->date);
    // The date depends on the price, not on a flag of its own: with no price both rows are hidden
    // and the card is left with its two seats rows.
    m_teamsDate->setVisible(teams->price.has_value());
    valueText(m_teamsSeats)->setText(teams->seats);
    // The range is set before the value, so the value meets the current plan's limits and not the
    // earlier ones. The label is then read from the stepper, so it gives the number the stepper
    // really holds.
    m_seats->setRange(teams->range.minimum, teams->range.maximum);
    m_seats->setValue(m_screen->seatsAtRenewal());
    m_seats->setLabel(QString::number(m_seats->value()));
    // The seats editor waits for the data to load, not for a running action; busy disables just
    // the row of actions set at the end of this method.
    m_seats->setEnabled(m_screen->loaded());
    m_seatsSave->setVisible(teams->showsSave);
    m_resumeTeams->setVisible(teams->endsAtPeriodEnd);
    m_cancelTeams->setVisible(!teams->endsAtPeriodEnd);
    m_teamsActions->setEnabled(!m_screen->busy());
}

// ---- cards and receipts ----------------------------------------------------------------------

QWidget* BillingSheet::cardsSection() {
    m_noCards =
        muted(QStringLiteral("Cards you save while paying show here, for renewals and one-tap payments."),
              CorvaneType::rowDetail());
    auto* list = new QWidget;
    m_cards = std::make_unique<KeyedRows<SavedCardRow>>(Stack::vertical(list, 0),
                                                        RowPlacement{.dividers = RowDividers::between});
    m_cardsCard = new Card(0, 12, list);
    const auto show = [this] {
        const QList<CardShown> cards = m_screen->cards();
        // The note and the card are shown on opposite results of one test, so exactly one of them
        // is on.
        m_noCards->setVisible(cards.isEmpty());
        m_cardsCard->setVisible(!cards.isEmpty());
        // Qt disables children along with their parent, so this covers the buttons of all the rows
        // and the rows need no busy state of their own.
        m_cardsCard->setEnabled(!m_screen->busy());
        // Runs for an empty list as well, unlike the add-ons fill, so the row of the last card
        // doesn't outlive the card's removal.
        m_cards->assign(
            cards, [](const CardShown& card) { return card.id; },
            [this](const CardShown& card) {
                auto* row = new SavedCardRow(card.id);
                const QString id = card.id;
                connect(row->makeDefault(), &QAbstractButton::clicked, m_screen,
                        [screen = m_screen, id] { screen->makeDefault(id); });
                // Make Default acts at once, while Remove asks first. The question is fetched at
                // the click, so it fits the card as it is then; the one answer passed here allows
                // it one choice.
                connect(row->remove(), &QAbstractButton::clicked, this, [this, id] {
                    ask(m_screen->cardRemoval(id), {[screen = m_screen, id] { screen->removeCard(id); }});
                });
                return row;
            },
            [](SavedCardRow* row, const CardShown& card) { row->setCard(card); });
    };
    connect(m_screen, &BillingScreen::cardsChanged, m_cardsCard, show);
    connect(m_screen, &BillingScreen::busyChanged, m_cardsCard, show);
    show();
    return section(QStringLiteral("Saved cards"), {m_noCards, m_cardsCard});
}

QWidget* BillingSheet::receiptsSection() {
    m_noReceipts = muted(QStringLiteral("Receipts for your payments show here."), CorvaneType::rowDetail());
    m_receiptsBody = new QWidget;
    auto* column = Stack::vertical(m_receiptsBody, 22);
    auto* list = new QWidget;
    m_receipts = std::make_unique<KeyedRows<ReceiptRow>>(Stack::vertical(list, 0),
                                                         RowPlacement{.dividers = RowDividers::between});
    column->addWidget(new Card(0, 12, list));
    m_saved = muted(QString(), CorvaneType::rowDetail().colored(P::greenText));
    m_saved->setObjectName(QStringLiteral("billing.receipt.saved"));
    column->addWidget(m_saved);
    m_more = link(QStringLiteral("billing.receipts.more"), QStringLiteral("Show More"));
    connect(m_more, &QAbstractButton::clicked, m_screen, &BillingScreen::showMoreReceipts);
    column->addWidget(m_more, 0, Qt::AlignLeft);

    const auto show = [this] {
        const QList<ReceiptShown> receipts = m_screen->receipts();
        m_noReceipts->setVisible(receipts.isEmpty());
        m_receiptsBody->setVisible(!receipts.isEmpty());
        m_receipts->assign(
            receipts, [](const ReceiptShown& receipt) { return receipt.id; },
            [this](const ReceiptShown& receipt) {
                auto* row = new ReceiptRow(receipt.id);
                const QString id = receipt.id;
                // Looks the receipt up again by id, so the save starts from the entry as it is
                // listed at the click. If the id is no longer in the list, nothing is saved.
                connect(row->save(), &QAbstractButton::clicked, this, [this, id] {
                    for (const ReceiptShown& shown : m_screen->receipts())
                        if (shown.id == id)
                            saveReceipt(shown);
                });
                return row;
            },
            [](ReceiptRow* row, const ReceiptShown& receipt) { row->setReceipt(receipt); });
        // The saved note lies inside the receipts body, so with no receipts it is hidden with the
        // body, whatever its own setting.
        const std::optional<QString> saved = m_screen->savedReceipt();
        m_saved->setText(saved.value_or(QString()));
        m_saved->setVisible(saved.has_value());
        m_more->setVisible(m_screen->moreReceipts());
    };
    // The busy signal isn't among these, and the fill doesn't read the flag: receipts can be
    // saved, and more of them requested, while an action runs.
    connect(m_screen, &BillingScreen::receiptsChanged, m_receiptsBody, show);
    connect(m_screen, &BillingScreen::savedReceiptChanged, m_receiptsBody, show);
    connect(m_screen, &BillingScreen::moreReceiptsChanged, m_receiptsBody, show);
    show();
    return section(QStringLiteral("Receipts"), {m_noReceipts, m_receiptsBody});
}

// Asks where first; a cancelled choice starts nothing.
void BillingSheet::saveReceipt(const ReceiptShown& receipt) {
    // The callback copies the id and holds the screen in a QPointer, because the answer may come
    // after this sheet and its screen are gone, and the receipt reference belongs to the caller's
    // loop. The receipt's own file name is passed on for the question.
    askForSaveLocation(this, receipt.fileName, QStringLiteral("PDF (*.pdf)"),
                       [screen = QPointer<BillingScreen>(m_screen), id = receipt.id](const QString& target) {
                           if (!target.isEmpty() && screen)
                               screen->saveReceipt(id, target);
                       });
}

} // namespace corvane
