/*
 * Builds the rows that the billing lists are made of: add-ons, saved cards and receipts. Each
 * constructor lays out the widgets once and puts the id into its buttons' names; the set method
 * then writes the values and decides what is visible, and can be called again with new ones. The
 * rows connect no clicks themselves: they hand their buttons out, and the owner, such as
 * BillingSheet, connects them.
 */
#include "Views/Billing/BillingRows.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

// Makes a wrapping copy of the role, so a long detail runs onto more lines; the text stays empty
// until the row's set method fills it.
Text* muted(const TextStyle& role, QWidget* parent) {
    return new Text(QString(), TextStyle(role).wrapping(), parent);
}

} // namespace

AddonRow::AddonRow(const QString& id, QWidget* parent) : QWidget(parent) {
    auto* layout = Stack::horizontal(this, 12, Stack::Insets::symmetric(16, 12));
    auto* words = Stack::column(2);
    m_title = new Text(QString(), CorvaneType::itemTitle(), this);
    m_summary = muted(CorvaneType::caption(), this);
    words->addWidget(m_title);
    words->addWidget(m_summary);
    layout->addLayout(words, 1);
    // Both buttons sit in one widget of their own, and BillingSheet enables or disables the pair
    // through add()->parentWidget(). Giving the add button another parent would break that.
    auto* buttons = new QWidget(this);
    auto* group = Stack::horizontal(buttons, 8);
    m_add = new CorvaneVPNButton(QStringLiteral("billing.addon.add.") + id, QString(), {Variant::outline, 30},
                                 buttons);
    m_remove = new CorvaneVPNButton(QStringLiteral("billing.addon.remove.") + id, QStringLiteral("Remove"),
                                    {Variant::outline, 30}, buttons);
    group->addWidget(m_add);
    group->addWidget(m_remove);
    layout->addWidget(buttons, 0, Qt::AlignTop);
}

void AddonRow::setAddon(const AddonShown& addon) {
    m_title->setText(addon.title);
    m_summary->setText(addon.summary);
    // The add button's label is also its switch: with no value the button is hidden, and its text
    // is emptied so that nothing stays from an earlier fill.
    m_add->setText(addon.buttons.add.value_or(QString()));
    m_add->setVisible(addon.buttons.add.has_value());
    m_remove->setVisible(addon.buttons.remove);
}

SavedCardRow::SavedCardRow(const QString& id, QWidget* parent) : QWidget(parent) {
    auto* layout = Stack::horizontal(this, 12, Stack::Insets::symmetric(16, 10));
    layout->addWidget(
        new SymbolView(QStringLiteral("creditcard"), SymbolStyle{14}, P::mutedForeground, this));
    auto* words = Stack::column(2);
    m_label = new Text(QString(), CorvaneType::itemTitle(), this);
    m_detail = muted(CorvaneType::caption(), this);
    words->addWidget(m_label);
    words->addWidget(m_detail);
    layout->addLayout(words, 1);
    m_default = new StatusPill(QStringLiteral("Default"), StatusPill::Tone::neutral, false, this);
    layout->addWidget(m_default);
    m_makeDefault = new CorvaneVPNButton(QStringLiteral("billing.card.default.") + id,
                                         QStringLiteral("Make Default"), {Variant::ghost, 30}, this);
    layout->addWidget(m_makeDefault);
    m_remove = new CorvaneVPNButton(QStringLiteral("billing.card.remove.") + id, QStringLiteral("Remove"),
                                    {Variant::ghost, 30}, this);
    layout->addWidget(m_remove);
}

void SavedCardRow::setCard(const CardShown& card) {
    m_label->setText(card.label);
    m_detail->setText(card.detail);
    // One flag drives both, so a card has either the Default pill or Make Default, not the two
    // together. Remove stays in either case.
    m_default->setVisible(card.isDefault);
    m_makeDefault->setVisible(!card.isDefault);
}

ReceiptRow::ReceiptRow(const QString& id, QWidget* parent) : QWidget(parent) {
    auto* layout = Stack::horizontal(this, 12, Stack::Insets::symmetric(16, 10));
    auto* words = Stack::column(2);
    m_title = new Text(QString(), CorvaneType::itemTitle(), this);
    m_detail = muted(CorvaneType::caption(), this);
    words->addWidget(m_title);
    words->addWidget(m_detail);
    layout->addLayout(words, 1);
    m_mark = new StatusPill(QString(), StatusPill::Tone::neutral, false, this);
    layout->addWidget(m_mark);
    m_total = new Text(QString(), CorvaneType::itemTitle(), this);
    layout->addWidget(m_total);
    m_save = new PlainButton(QStringLiteral("billing.receipt.save.") + id, QString(), this);
    // The button has an icon and no text, so the tooltip and the accessible name are what tell a
    // person or a screen reader its purpose.
    m_save->setToolTip(QStringLiteral("Save as PDF"));
    m_save->setAccessibleName(QStringLiteral("Save as PDF"));
    auto* icon = new SymbolView(QStringLiteral("arrow.down.doc"), SymbolStyle{14}, Look::blueText, m_save);
    Stack::vertical(m_save, 0)->addWidget(icon);
    layout->addWidget(m_save);
}

void ReceiptRow::setReceipt(const ReceiptShown& receipt) {
    m_title->setText(receipt.title);
    m_detail->setText(receipt.detail);
    // The mark is read only when there is one. Without it the pill keeps its earlier text but is
    // hidden, so a refilled row doesn't show a mark that no longer applies.
    if (receipt.mark)
        m_mark->setContent(*receipt.mark, StatusPill::Tone::neutral);
    m_mark->setVisible(receipt.mark.has_value());
    m_total->setText(receipt.total);
}

} // namespace corvane
