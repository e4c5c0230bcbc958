/*
 * Shows addresses as rows in a card, the first three at once and the rest in a part that opens,
 * with a toggle and filter chips above. The data comes from the screen, whose signals lead to
 * showRows and showChips; these match the existing widgets to the new values instead of rebuilding
 * them. Both a flip of the toggle and a pass of showRows end in sync, which sets what is open or
 * visible from the row count and m_expanded. Rows and dividers are found by address id, and
 * m_order holds the ids in the order shown.
 */
#include "Views/DedicatedIPs/AddressList.h"

#include "Views/DedicatedIPs/DedicatedIPRow.h"

#include "Screens/DedicatedIPs/DedicatedIPsScreen.h"

#include "Kit/Compose/Reveal.h"
#include "Kit/Disclosure/DisclosureDecisions.h"
#include "Kit/Disclosure/DisclosureStyle.h"
#include "Kit/Disclosure/ExpandToggle.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Page/Headers.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/FilterChip.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Support/BoolState.h"
#include "Kit/Text/Text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane {

using Style = DisclosureStyle;
using Part = ExpandableListLayout::ListPart;

AddressList::AddressList(DedicatedIPsScreen& screen, QWidget* parent)
    : QWidget(parent), m_screen(screen), m_expanded(new BoolState(false, this)),
      m_controlsShown(new BoolState(false, this)), m_extraShown(new BoolState(false, this)) {
    setObjectName(QStringLiteral("addressList"));
    auto* stack = Stack::vertical(this, Style::kListSpacing);
    m_toggle = new ExpandToggle(QStringLiteral("addressListToggle"), false, QString(), {});
    m_header = new SectionHeader(screen.listTitle(),
                                 QStringLiteral("Click one to connect, copy it or check its health."),
                                 m_toggle, this);
    stack->addWidget(m_header);
    m_chips = new QWidget;
    auto* chips = Stack::horizontal(m_chips, 8);
    chips->addStretch(1);
    stack->addWidget(new Reveal(m_chips, m_controlsShown, this));

    m_column = new QWidget;
    m_first = Stack::vertical(m_column, 0);
    m_extra = new QWidget;
    m_rest = Stack::vertical(m_extra, 0);
    m_extraReveal = new Reveal(m_extra, m_extraShown, m_column);
    // The opening part enters the column first; showRows later inserts the preview rows ahead of
    // it, so it stays below them.
    m_first->addWidget(m_extraReveal);
    m_card = new Card(Style::kCard.padding, Style::kCard.radius, m_column, this);
    stack->addWidget(m_card);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    // A click only flips m_expanded, whose change signal then runs sync, so the toggle's look
    // follows the state and not the click.
    connect(m_toggle, &QAbstractButton::clicked, m_expanded, &BoolState::toggle);
    connect(m_expanded, &BoolState::changed, this, &AddressList::sync);
    connect(&screen, &DedicatedIPsScreen::listTitleChanged, this,
            [this] { m_header->title()->setText(m_screen.listTitle()); });
    connect(&screen, &DedicatedIPsScreen::chipsChanged, this, &AddressList::showChips);
    DedicatedIPsScreen::Rows* rows = screen.rows();
    // These two signals share a signature and can go through one loop; showRows ignores the range
    // they report and goes through the whole list.
    for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(rows, changed, this, &AddressList::showRows);
    connect(rows, &QAbstractItemModel::layoutChanged, this, &AddressList::showRows);
    connect(rows, &QAbstractItemModel::modelReset, this, &AddressList::showRows);
    // Changed values go into the rows in place, without moving any of them. An id that has no row
    // gives null and is skipped.
    connect(rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                for (int row = from.row(); row <= to.row(); ++row) {
                    const DedicatedIPItem& item = m_screen.rows()->at(row);
                    if (DedicatedIPRow* shown = m_rowOf.value(item.ip.id))
                        shown->setItem(item);
                }
            });
    // The signals report only later changes, so the starting state is read here.
    showChips();
    showRows();
}

bool AddressList::isExpanded() const {
    return m_expanded->value();
}

QList<DedicatedIPRow*> AddressList::rows() const {
    QList<DedicatedIPRow*> shown;
    for (const QString& id : m_order)
        shown.append(m_rowOf.value(id));
    return shown;
}

// The chips keep their place by position: a chip that came is made, one that went is hidden.
void AddressList::showChips() {
    const QList<OwnerChip> chips = m_screen.chips();
    auto* layout = static_cast<QHBoxLayout*>(m_chips->layout());
    while (m_chipButtons.size() < chips.size()) {
        const int index = int(m_chipButtons.size());
        auto* chip = new FilterChip(QStringLiteral("ownerChip-%1").arg(index), QString(), false, m_chips);
        // The handler keeps the position and not the filter, because another chip can take that
        // position later; the bounds check covers a list that has shrunk.
        connect(chip, &QAbstractButton::clicked, this, [this, index] {
            const QList<OwnerChip> now = m_screen.chips();
            if (index < now.size())
                m_screen.setFilter(now.at(index).filter);
        });
        // Inserting at the index keeps the chips ahead of the stretch added in the constructor.
        layout->insertWidget(index, chip);
        m_chipButtons.append(chip);
    }
    // Buttons are never removed, so there can be more of them than chips: going from four chips to
    // two hides buttons 2 and 3, and a later third chip brings button 2 back.
    for (qsizetype i = 0; i < m_chipButtons.size(); ++i) {
        FilterChip* chip = m_chipButtons.at(i);
        const bool shown = i < chips.size();
        chip->setVisible(shown);
        if (!shown)
            continue;
        chip->setText(chips.at(i).label);
        chip->setSelected(chips.at(i).selected);
        chip->updateGeometry();
    }
}

// An address that stays keeps its row, one that came gets one, one that went loses it; the first
// rows sit in the card and the rest in the part that opens, each after a divider, so that no
// divider ever follows the last row shown.
void AddressList::showRows() {
    const std::vector<DedicatedIPItem>& items = m_screen.rows()->items();
    QHash<QString, DedicatedIPRow*> keptRows;
    QHash<QString, RowDivider*> keptDividers;
    m_order.clear();
    for (const DedicatedIPItem& item : items) {
        const QString& id = item.ip.id;
        // Taking the entries out leaves in the two hashes just the ids that are no longer listed,
        // which are cleared away below.
        DedicatedIPRow* row = m_rowOf.take(id);
        RowDivider* divider = m_dividerOf.take(id);
        // A row and its divider are made together, so one test serves for both.
        if (!row) {
            row = new DedicatedIPRow(m_screen, item, m_column);
            divider = new RowDivider(m_column);
        } else {
            row->setItem(item);
        }
        keptRows.insert(id, row);
        keptDividers.insert(id, divider);
        m_order.append(id);
    }
    for (DedicatedIPRow* row : std::as_const(m_rowOf)) {
        // Deletion waits for the event loop, since the change may have started in a handler of
        // this very row; hiding and detaching take it off the page at once.
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    }
    for (RowDivider* divider : std::as_const(m_dividerOf))
        divider->deleteLater();
    m_rowOf = std::move(keptRows);
    m_dividerOf = std::move(keptDividers);

    for (int i = 0; i < m_order.size(); ++i) {
        DedicatedIPRow* row = m_rowOf.value(m_order.at(i));
        RowDivider* divider = m_dividerOf.value(m_order.at(i));
        // A widget may be in either layout, and removing it from one that doesn't hold it has no
        // effect. All come out before any goes back, so the inserts below set the order afresh.
        m_first->removeWidget(row);
        m_first->removeWidget(divider);
        m_rest->removeWidget(row);
        m_rest->removeWidget(divider);
    }
    int first = 0;
    for (int i = 0; i < m_order.size(); ++i) {
        DedicatedIPRow* row = m_rowOf.value(m_order.at(i));
        RowDivider* divider = m_dividerOf.value(m_order.at(i));
        if (i < kPreview) {
            divider->setParent(m_column);
            row->setParent(m_column);
            // The counter runs over layout slots, two for each row: with five addresses the first
            // three fill slots 0 to 5 and the last two go to m_rest.
            m_first->insertWidget(first++, divider);
            m_first->insertWidget(first++, row);
        } else {
            divider->setParent(m_extra);
            row->setParent(m_extra);
            m_rest->addWidget(divider);
            m_rest->addWidget(row);
        }
        // Only the divider over the very first row is hidden. A change of parent hides a widget,
        // so both need their visible state set again here.
        divider->setVisible(i > 0);
        row->show();
    }
    sync();
}

void AddressList::sync() {
    // The row count is taken from m_order, so showRows must have finished that list before it
    // calls this.
    const ExpandableListLayout layout =
        expandableListLayout(int(m_order.size()), kPreview, false, m_expanded->value(), false);
    m_toggle->setVisible(layout.showsToggle);
    m_toggle->setLabel(layout.toggleLabel);
    m_toggle->setOpen(m_expanded->value());
    m_controlsShown->set(layout.showsControls);
    m_extraShown->set(layout.isOpen);
    m_card->setVisible(layout.listPart == Part::card);
}

} // namespace corvane
