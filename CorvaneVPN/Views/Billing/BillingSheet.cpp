#include "Views/Billing/BillingSheet.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Common/ModelValues.h"

#include "Model/FailureLog.h"

#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Billing/SheetActions.h"
#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Page/Headers.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Sheet/Confirm.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Sheet/SheetScroll.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Support/SaveLocation.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Model/AppModel.h"
#include "Tasks/Launch.h"
#include "Type/TextStyles.h"
#include "Views/Billing/BillingDecisions.h"
#include "Views/Checkout/CountStepper.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

const QString kFallback = QStringLiteral("That didn't work. Check your connection and try again.");

Text* muted(const QString& text, const TextStyle& role, QWidget* parent = nullptr) {
    return new Text(text, TextStyle(role).wrapping(), parent);
}

PlainButton* link(const QString& name, const QString& text) {
    auto* button = new PlainButton(name, text);
    CorvaneType::link().colored(Look::blueText).apply(button);
    return button;
}

// A card of rows with dividers between them.
Card* rowsCard(const QList<QWidget*>& rows) {
    auto* list = new QWidget;
    auto* column = Stack::vertical(list, 0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            column->addWidget(new RowDivider);
        column->addWidget(rows[i]);
    }
    return new Card(0, 12, list);
}

QWidget* section(const QString& title, QWidget* body) {
    auto* box = new QWidget;
    auto* column = Stack::vertical(box, 22);
    column->addWidget(new SectionHeader(title, std::nullopt));
    column->addWidget(body);
    return box;
}

CorvaneVPNButton* button(const QString& name, const QString& text, Variant variant, qreal height) {
    return new CorvaneVPNButton(name, text, {variant, height});
}

// The picker in the sheet's colours, in either appearance.
void followAppearance(QComboBox* picker) {
    const auto apply = [picker] {
        QPalette palette = picker->palette();
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
            palette.setColor(role, Shapes::resolved(Look::softFill));
        for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
            palette.setColor(role, Shapes::resolved(P::foreground));
        picker->setPalette(palette);
    };
    apply();
    QObject::connect(&AppliedAppearance::shared(), &AppliedAppearance::schemeChanged, picker, apply);
}

} // namespace

BillingSheet::BillingSheet(AppModel& model, BillingModel& billing, QWidget* parent)
    : SheetFrame(QStringLiteral("Billing"), std::nullopt, kSize.width(), kSize.height(), parent),
      m_model(model), m_billing(billing), m_actions(new SheetActions(kFallback, this)) {
    setObjectName(QStringLiteral("billingSheet"));
    // Busy locks the controls that change the account, not the seats editor or the receipts.
    SheetFrameStyle style = SheetFrameStyle::sections();
    style.busyLocksBody = false;
    setStyle(style);
    body()->addStretch(1);

    m_reads = new PageReads(this, [this] { rebuild(); });
    // The action runner is the sheet's own: what it says shows under the click, at once.
    connect(m_actions, &SheetActions::busyChanged, this, [this] { m_reads->refreshNow(); });
    connect(m_actions, &SheetActions::messageChanged, this, [this] { m_reads->refreshNow(); });
    m_reads->refreshNow();
    launch(load(), this);
}

QCoro::Task<> BillingSheet::load() {
    QCoro::Task<> loading = m_billing.load();
    co_await guarded(this, std::move(loading));
    m_loaded = true;
    rebuild();
    try {
        QCoro::Task<> receipts = m_billing.loadInvoices(false);
        co_await guarded(this, std::move(receipts));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        // The receipts stay as they were.
        noteFailure(QStringLiteral("receipts"));
    }
}

ConfirmSheet* BillingSheet::confirmation() const {
    return m_confirmation;
}

void BillingSheet::confirm(const QString& title, const QString& message,
                           QList<std::pair<QString, std::function<void()>>> actions) {
    Confirmation confirmation{.title = title, .message = message, .defaultChoice = -1};
    for (auto& [text, action] : actions)
        confirmation.choices.append({QStringLiteral("billing.choice-%1").arg(confirmation.choices.size()),
                                     text, true, std::move(action)});
    m_confirmation = corvane::confirm(this, std::move(confirmation));
    m_confirmation->setObjectName(QStringLiteral("billing.confirmation"));
}

// The content is replaced as a whole: out of the tree at once and deleted later, as the click that
// rebuilds may come from inside it; the scroll stays where it was.
void BillingSheet::rebuild() {
    QScrollArea* area = scroll()->scrollArea();
    const int scrolled = area ? area->verticalScrollBar()->value() : 0;
    setBusy(m_actions->busy());
    setMessage(m_actions->message());
    // Once loaded, the editor follows the stored seats: a save, a resume or a reload that changes
    // them replaces what it shows; the seats the person stepped to stay until then.
    const std::optional<TeamsBilling>& teams = (*m_reads)(m_billing, BillingValues::teamsBilling);
    const qint64 storedSeats = teams ? teams->seatsAtRenewal : 0;
    if (m_loaded && m_storedSeats.changes(storedSeats))
        m_seatsAtRenewal = storedSeats;
    auto* content = new QWidget;
    auto* column = Stack::vertical(content, style().spacing);
    column->addWidget(planSection());
    const QList<Addon> addons = shownAddons((*m_reads)(m_model, AppValues::subscription),
                                            (*m_reads)(m_billing, BillingValues::addons));
    if (!addons.isEmpty())
        column->addWidget(addonsSection(addons));
    if (showsTeamsPlan(teams))
        column->addWidget(teamsSection(*teams));
    column->addWidget(cardsSection());
    column->addWidget(receiptsSection());
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = content;
    // Under the message, above the stretch that keeps the sections at the top.
    body()->insertWidget(body()->count() - 1, content);
    if (area)
        area->verticalScrollBar()->setValue(scrolled);
}

// ---- the plan --------------------------------------------------------------------------------

QWidget* BillingSheet::planSection() {
    const std::optional<Subscription>& subscription = (*m_reads)(m_model, AppValues::subscription);
    auto* body = new QWidget;
    auto* column = Stack::vertical(body, 22);
    if (!subscription || !subscription->billing) {
        auto* row = new QWidget;
        auto* layout = Stack::horizontal(row, 8);
        layout->addWidget(
            new Text(noPlanText((*m_reads)(m_model, AppValues::isFree)), CorvaneType::itemText()));
        layout->addStretch(1);
        auto* plans =
            button(QStringLiteral("billing.seePlans"), QStringLiteral("See Plans"), Variant::cta, 34);
        connect(plans, &QAbstractButton::clicked, this,
                [this] { windowSheets(this).setCurrent(MacSheet::plans()); });
        layout->addWidget(plans);
        column->addWidget(new Card(16, 12, row));
        return section(QStringLiteral("Your plan"), body);
    }
    const BillingDetails& billing = *subscription->billing;
    const PlanCard card = planCard(*subscription);
    QList<QWidget*> rows{new InfoRow(card.plan, P::mutedForeground, card.price),
                         new InfoRow(card.dateKey, P::mutedForeground, card.date)};
    if (card.then) {
        auto* then = new QWidget;
        auto* layout = Stack::horizontal(then, 10);
        layout->addWidget(new Text(*card.then, CorvaneType::rowValue()));
        auto* keep = link(QStringLiteral("billing.keepPlan"), QStringLiteral("Keep Current Plan"));
        connect(keep, &QAbstractButton::clicked, this,
                [this] { m_actions->run([this] { return m_billing.cancelScheduledChange(); }); });
        layout->addWidget(keep);
        rows.append(new InfoRow(QStringLiteral("Then"), P::mutedForeground, then));
    }
    if (card.paysWith)
        rows.append(new InfoRow(QStringLiteral("Pays with"), P::mutedForeground, renewalPicker(billing)));
    column->addWidget(rowsCard(rows));

    if (isStoreBilled(billing.renewMethod)) {
        column->addWidget(muted(
            QStringLiteral(
                "Billed by the App Store: manage it from your iPhone or your Apple ID's subscriptions."),
            CorvaneType::rowDetail()));
        return section(QStringLiteral("Your plan"), body);
    }
    const PlanActions actions = planActions(*subscription);
    auto* row = new QWidget;
    auto* layout = Stack::horizontal(row, 10);
    auto* change =
        button(QStringLiteral("billing.changePlan"), QStringLiteral("Change Plan"), Variant::outline, 34);
    connect(change, &QAbstractButton::clicked, this,
            [this] { windowSheets(this).setCurrent(MacSheet::plans()); });
    layout->addWidget(change);
    if (actions.payEarly) {
        auto* early =
            button(QStringLiteral("billing.payEarly"), QStringLiteral("Pay Early"), Variant::outline, 34);
        const QString currency = billing.amount.currency;
        connect(early, &QAbstractButton::clicked, this, [this, currency] {
            CheckoutOrder order;
            order.kind = CheckoutOrder::Kind::renewal;
            order.currency = currency;
            windowSheets(this).setCurrent(MacSheet::checkout(order));
        });
        layout->addWidget(early);
    }
    layout->addStretch(1);
    if (actions.resume) {
        auto* resume =
            button(QStringLiteral("billing.resumePlan"), QStringLiteral("Resume Plan"), Variant::cta, 34);
        connect(resume, &QAbstractButton::clicked, this,
                [this] { m_actions->run([this] { return m_billing.resumeSubscription(); }); });
        layout->addWidget(resume);
    } else if (actions.cancel) {
        auto* cancel = button(QStringLiteral("billing.cancelPlan"), QStringLiteral("Cancel Plan"),
                              Variant::destructive, 34);
        connect(cancel, &QAbstractButton::clicked, this, [this] {
            QList<std::pair<QString, std::function<void()>>> choices;
            const std::optional<Subscription>& now = m_model.subscription();
            if (now && now->billing) {
                if (const std::optional<QString> refund = refundButton(*now->billing))
                    choices.append({*refund, [this] {
                                        m_actions->run([this] { return m_billing.cancelSubscription(true); });
                                    }});
            }
            choices.append({QStringLiteral("Cancel at Period End"), [this] {
                                m_actions->run([this] { return m_billing.cancelSubscription(false); });
                            }});
            confirm(QStringLiteral("Cancel your plan?"), cancelMessage(now), choices);
        });
        layout->addWidget(cancel);
    }
    row->setEnabled(!m_actions->busy());
    column->addWidget(row);
    return section(QStringLiteral("Your plan"), body);
}

QWidget* BillingSheet::renewalPicker(const BillingDetails& billing) {
    m_reads->declare(m_billing, BillingValues::cards);
    const QList<SavedCard> cards = m_billing.cards(billing.amount.currency);
    const QList<RenewalChoice> choices = renewalChoices(cards, billing.amount.currency);
    auto* picker = new QComboBox;
    picker->setObjectName(QStringLiteral("billing.renewal"));
    picker->setMaximumWidth(280);
    followAppearance(picker);
    for (const RenewalChoice& choice : choices)
        picker->addItem(choice.text, choice.tag);
    picker->setCurrentIndex(picker->findData(shownRenewalChoice(choices, renewalSelection(billing))));
    picker->setEnabled(!m_actions->busy());
    connect(picker, &QComboBox::activated, this, [this, picker, cards](int index) {
        const QString tag = picker->itemData(index).toString();
        if (tag.startsWith(QStringLiteral("card:"))) {
            std::optional<SavedCard> card;
            for (const SavedCard& c : cards) {
                if (QStringLiteral("card:") + c.id == tag) {
                    card = c;
                    break;
                }
            }
            m_actions->run([this, card] { return m_billing.setRenewalMethod(QStringLiteral("card"), card); });
            return;
        }
        m_actions->run([this, tag] { return m_billing.setRenewalMethod(tag, std::nullopt); });
    });
    return picker;
}

// ---- add-ons and the Teams plan ---------------------------------------------------------------

QWidget* BillingSheet::addonsSection(const QList<Addon>& addons) {
    const Subscription subscription = *(*m_reads)(m_model, AppValues::subscription);
    // The billing model's currency is the account's.
    m_reads->declare(m_model, AppValues::user);
    const QString currency =
        subscription.billing ? subscription.billing->amount.currency : m_billing.currency();
    const bool enabled =
        addonButtonsEnabled(m_actions->busy(), (*m_reads)(m_billing, BillingValues::webPayments));
    QList<QWidget*> rows;
    for (const Addon& addon : addons) {
        const std::optional<SubscriptionAddon> owned = ownedAddon(addon, subscription);
        auto* row = new QWidget;
        auto* layout = Stack::horizontal(row, 12, Stack::Insets::symmetric(16, 12));
        auto* words = Stack::column(2);
        words->addWidget(new Text(addonTitle(addon, owned), CorvaneType::itemTitle()));
        words->addWidget(muted(addon.summary, CorvaneType::caption()));
        layout->addLayout(words, 1);
        auto* buttons = new QWidget;
        auto* group = Stack::horizontal(buttons, 8);
        const AddonButtons shown = addonButtons(addon.code, owned);
        const QString id = addon.id();
        if (shown.add) {
            auto* add = button(QStringLiteral("billing.addon.add.") + id, *shown.add, Variant::outline, 30);
            const AddonCode code = addon.code;
            connect(add, &QAbstractButton::clicked, this, [this, code, currency] {
                if (code == AddonCode::extraIP || code == AddonCode::residentialIP) {
                    // The window's router outlives this sheet, which closing may delete at once.
                    MacSheets& sheets = windowSheets(this);
                    closeSheet(this);
                    sheets.setCurrent(MacSheet::buyIP(code == AddonCode::residentialIP));
                    return;
                }
                CheckoutOrder order;
                order.kind = CheckoutOrder::Kind::addon;
                order.currency = currency;
                order.addon = AddonCode::extraDevices;
                order.quantity = 1;
                windowSheets(this).setCurrent(MacSheet::checkout(order));
            });
            group->addWidget(add);
        }
        if (shown.remove) {
            auto* remove = button(QStringLiteral("billing.addon.remove.") + id, QStringLiteral("Remove"),
                                  Variant::outline, 30);
            const AddonCode code = addon.code;
            connect(remove, &QAbstractButton::clicked, this,
                    [this, code] { m_actions->run([this, code] { return m_billing.removeAddon(code); }); });
            group->addWidget(remove);
        }
        buttons->setEnabled(enabled);
        layout->addWidget(buttons, 0, Qt::AlignTop);
        rows.append(row);
    }
    return section(QStringLiteral("Add-ons"), rowsCard(rows));
}

QWidget* BillingSheet::teamsSection(const TeamsBilling& teams) {
    const Subscription& subscription = *teams.subscription;
    QList<QWidget*> rows;
    if (subscription.billing) {
        rows.append(
            new InfoRow(QStringLiteral("Price"), P::mutedForeground, priceText(*subscription.billing)));
        rows.append(
            new InfoRow(subscription.endsAtPeriodEnd ? QStringLiteral("Ends") : QStringLiteral("Renews"),
                        P::mutedForeground, longDate(subscription.currentPeriodEnd)));
    }
    rows.append(new InfoRow(QStringLiteral("Seats"), P::mutedForeground, seatsText(teams)));

    auto* editor = new QWidget;
    auto* group = Stack::horizontal(editor, 8);
    const SeatsRange range = seatsRange(teams);
    auto* stepper = new CountStepper(QStringLiteral("billing.seats"), m_seatsAtRenewal, range.minimum,
                                     range.maximum, [](qint64 value) { return QString::number(value); });
    if (!m_loaded)
        stepper->setEnabled(false);
    connect(stepper, &CountStepper::stepped, this, [this](qint64 value) {
        m_seatsAtRenewal = value;
        rebuild();
    });
    group->addWidget(stepper);
    if (showsSeatsSave(m_loaded, m_seatsAtRenewal, teams)) {
        auto* save = link(QStringLiteral("billing.seatsSave"), QStringLiteral("Save"));
        connect(save, &QAbstractButton::clicked, this, [this] {
            const qint64 seats = m_seatsAtRenewal;
            m_actions->run([this, seats] { return m_billing.saveSeats(seats); });
        });
        group->addWidget(save);
    }
    rows.append(new InfoRow(QStringLiteral("Seats at renewal"), P::mutedForeground, editor));

    auto* body = new QWidget;
    auto* column = Stack::vertical(body, 22);
    column->addWidget(rowsCard(rows));
    auto* actions = new QWidget;
    auto* row = Stack::horizontal(actions, 10);
    auto* add = button(QStringLiteral("billing.addSeats"), QStringLiteral("Add Seats"), Variant::outline, 34);
    // The billing model's currency is the account's.
    m_reads->declare(m_model, AppValues::subscription, AppValues::user);
    const QString currency =
        subscription.billing ? subscription.billing->amount.currency : m_billing.currency();
    connect(add, &QAbstractButton::clicked, this, [this, currency] {
        CheckoutOrder order;
        order.kind = CheckoutOrder::Kind::seats;
        order.currency = currency;
        order.quantity = 1;
        windowSheets(this).setCurrent(MacSheet::checkout(order));
    });
    row->addWidget(add);
    row->addStretch(1);
    if (subscription.endsAtPeriodEnd) {
        auto* resume = button(QStringLiteral("billing.resumeTeams"), QStringLiteral("Resume Teams Plan"),
                              Variant::cta, 34);
        connect(resume, &QAbstractButton::clicked, this,
                [this] { m_actions->run([this] { return m_billing.resumeTeamsPlan(); }); });
        row->addWidget(resume);
    } else {
        auto* cancel = button(QStringLiteral("billing.cancelTeams"), QStringLiteral("Cancel Teams Plan"),
                              Variant::destructive, 34);
        connect(cancel, &QAbstractButton::clicked, this, [this] {
            confirm(
                QStringLiteral("Cancel the Teams plan?"),
                QStringLiteral("Your teams keep working until the period ends, then members lose access."),
                {{QStringLiteral("Cancel at Period End"),
                  [this] { m_actions->run([this] { return m_billing.cancelTeamsPlan(); }); }}});
        });
        row->addWidget(cancel);
    }
    actions->setEnabled(!m_actions->busy());
    column->addWidget(actions);
    return section(QStringLiteral("Teams plan"), body);
}

// ---- cards and receipts ----------------------------------------------------------------------

QWidget* BillingSheet::cardsSection() {
    const QList<SavedCard>& cards = (*m_reads)(m_billing, BillingValues::cards);
    if (cards.isEmpty())
        return section(
            QStringLiteral("Saved cards"),
            muted(QStringLiteral("Cards you save while paying show here, for renewals and one-tap payments."),
                  CorvaneType::rowDetail()));
    QList<QWidget*> rows;
    for (const SavedCard& card : cards) {
        auto* row = new QWidget;
        auto* layout = Stack::horizontal(row, 12, Stack::Insets::symmetric(16, 10));
        layout->addWidget(new SymbolView(QStringLiteral("creditcard"), SymbolStyle{14}, P::mutedForeground));
        auto* words = Stack::column(2);
        words->addWidget(new Text(card.label(), CorvaneType::itemTitle()));
        words->addWidget(muted(cardDetail(card), CorvaneType::caption()));
        layout->addLayout(words, 1);
        if (card.isDefault) {
            layout->addWidget(new StatusPill(QStringLiteral("Default"), StatusPill::Tone::neutral, false));
        } else {
            auto* makeDefault = button(QStringLiteral("billing.card.default.") + card.id,
                                       QStringLiteral("Make Default"), Variant::ghost, 30);
            connect(makeDefault, &QAbstractButton::clicked, this,
                    [this, card] { m_actions->run([this, card] { return m_billing.makeDefault(card); }); });
            layout->addWidget(makeDefault);
        }
        auto* remove = button(QStringLiteral("billing.card.remove.") + card.id, QStringLiteral("Remove"),
                              Variant::ghost, 30);
        connect(remove, &QAbstractButton::clicked, this, [this, card] {
            confirm(QStringLiteral("Remove ") + card.label() + QStringLiteral("?"), QString(),
                    {{QStringLiteral("Remove"), [this, card] {
                          m_actions->run([this, card] { return m_billing.removeCard(card); });
                      }}});
        });
        layout->addWidget(remove);
        rows.append(row);
    }
    Card* list = rowsCard(rows);
    list->setEnabled(!m_actions->busy());
    return section(QStringLiteral("Saved cards"), list);
}

QWidget* BillingSheet::receiptsSection() {
    const QList<Invoice>& invoices = (*m_reads)(m_billing, BillingValues::invoices);
    if (invoices.isEmpty())
        return section(
            QStringLiteral("Receipts"),
            muted(QStringLiteral("Receipts for your payments show here."), CorvaneType::rowDetail()));
    QList<QWidget*> rows;
    for (const Invoice& invoice : invoices) {
        auto* row = new QWidget;
        auto* layout = Stack::horizontal(row, 12, Stack::Insets::symmetric(16, 10));
        auto* words = Stack::column(2);
        words->addWidget(new Text(receiptTitle(invoice), CorvaneType::itemTitle()));
        words->addWidget(muted(receiptDetail(invoice), CorvaneType::caption()));
        layout->addLayout(words, 1);
        if (const std::optional<QString> mark = refundMark(invoice.status))
            layout->addWidget(new StatusPill(*mark, StatusPill::Tone::neutral, false));
        layout->addWidget(new Text(invoice.total.formattedFull(), CorvaneType::itemTitle()));
        auto* save = new PlainButton(QStringLiteral("billing.receipt.save.") + invoice.id, QString());
        save->setToolTip(QStringLiteral("Save as PDF"));
        save->setAccessibleName(QStringLiteral("Save as PDF"));
        auto* icon = new SymbolView(QStringLiteral("arrow.down.doc"), SymbolStyle{14}, Look::blueText, save);
        Stack::vertical(save, 0)->addWidget(icon);
        connect(save, &QAbstractButton::clicked, this, [this, invoice] { saveReceipt(invoice); });
        layout->addWidget(save);
        rows.append(row);
    }
    auto* body = new QWidget;
    auto* column = Stack::vertical(body, 22);
    column->addWidget(rowsCard(rows));
    if (m_savedReceipt) {
        auto* saved = muted(*m_savedReceipt, CorvaneType::rowDetail().colored(P::greenText));
        saved->setObjectName(QStringLiteral("billing.receipt.saved"));
        column->addWidget(saved);
    }
    const BillingModel::InvoicePages pages = (*m_reads)(m_billing, BillingValues::invoicePages);
    if (pages.page < pages.last) {
        auto* more = link(QStringLiteral("billing.receipts.more"), QStringLiteral("Show More"));
        connect(more, &QAbstractButton::clicked, this,
                [this] { launch(m_billing.loadInvoices(true), nullptr, [](std::exception_ptr) {}); });
        column->addWidget(more, 0, Qt::AlignLeft);
    }
    return section(QStringLiteral("Receipts"), body);
}

// Asks where first; a cancelled choice starts nothing.
void BillingSheet::saveReceipt(const Invoice& invoice) {
    askForSaveLocation(this, receiptFileName(invoice), QStringLiteral("PDF (*.pdf)"),
                       [this, id = invoice.id](const QString& target) {
                           if (target.isEmpty())
                               return;
                           m_savedReceipt.reset();
                           m_reads->refreshNow();
                           m_actions->run([this, id, target] {
                               return downloadReceipt(m_billing, id, target, QPointer<BillingSheet>(this));
                           });
                       });
}

QCoro::Task<> BillingSheet::downloadReceipt(BillingModel& billing, QString invoiceID, QString path,
                                            QPointer<BillingSheet> sheet) {
    const QByteArray document = co_await billing.downloadInvoice(invoiceID);
    if (!writeReceipt(path, document))
        throw std::runtime_error("the receipt could not be written");
    if (!sheet)
        co_return;
    sheet->m_savedReceipt = receiptSavedText(path, QDir::homePath());
    sheet->m_reads->refreshNow();
}

} // namespace corvane
