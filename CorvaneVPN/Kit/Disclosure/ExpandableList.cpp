/*
 * Keeps a header with a toggle, optional controls, a card of rows and an optional empty card in
 * step with one computed layout. A click on the toggle flips m_expanded, whose change runs sync();
 * sync() asks currentLayout() what to show and pushes the answer into the child widgets and the
 * two BoolStates given to the reveals. New rows go through rebuildCard(), which builds the card's
 * content afresh and ends in sync().
 */
#include "Kit/Disclosure/ExpandableList.h"

#include "Kit/Compose/Reveal.h"
#include "Kit/Disclosure/DisclosureStyle.h"
#include "Kit/Disclosure/ExpandToggle.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Page/Headers.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Support/BoolState.h"

#include <QVBoxLayout>

namespace corvane {

using Style = DisclosureStyle;
using Part = ExpandableListLayout::ListPart;

// A negative preview is stored as 0, so the split in rebuildCard() and the counts in
// currentLayout() use the same number.
ExpandableList::ExpandableList(const QString& objectName, const QString& title,
                               std::optional<QString> summary, int preview, bool forceOpen,
                               std::optional<QString> empty, QWidget* controls, QWidget* parent)
    : QWidget(parent), m_preview(std::max(0, preview)), m_forceOpen(forceOpen), m_empty(std::move(empty)),
      m_expanded(new BoolState(false, this)), m_controlsShown(new BoolState(false, this)),
      m_extraShown(new BoolState(false, this)) {
    setObjectName(objectName);
    auto* stack = Stack::vertical(this, Style::kListSpacing);
    m_toggle = new ExpandToggle(objectName + QStringLiteral("Toggle"), false, QString(), {});
    m_header = new SectionHeader(title, std::move(summary), m_toggle, this);
    stack->addWidget(m_header);
    if (controls) {
        m_controls = new Reveal(controls, m_controlsShown, this);
        stack->addWidget(m_controls);
    }
    m_card = new Card(Style::kCard.padding, Style::kCard.radius, nullptr, this);
    stack->addWidget(m_card);
    if (m_empty) {
        m_emptyCard = new EmptyCard(*m_empty, this);
        stack->addWidget(m_emptyCard);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    connect(m_toggle, &QAbstractButton::clicked, m_expanded, &BoolState::toggle);
    connect(m_expanded, &BoolState::changed, this, &ExpandableList::sync);
    // Builds an empty column and runs sync(), so the label and visibilities left open above are
    // set before the constructor returns.
    rebuildCard();
}

void ExpandableList::setRows(const QList<QWidget*>& rows) {
    m_rows = rows;
    rebuildCard();
}

void ExpandableList::setForceOpen(bool forceOpen) {
    if (m_forceOpen == forceOpen)
        return;
    m_forceOpen = forceOpen;
    sync();
}

bool ExpandableList::isExpanded() const {
    return m_expanded->value();
}

QWidget* ExpandableList::controls() const {
    return m_controls ? m_controls->content() : nullptr;
}

ExpandableListLayout ExpandableList::currentLayout() const {
    return expandableListLayout(int(m_rows.size()), m_preview, m_forceOpen, m_expanded->value(),
                                m_empty.has_value());
}

// The first `preview` rows sit in the card; the rest in a reveal under them, each after a divider,
// so that no divider ever follows the last visible row.
void ExpandableList::rebuildCard() {
    auto* column = new QWidget;
    auto* stack = Stack::vertical(column, 0);
    auto* extra = new QWidget;
    auto* extraStack = Stack::vertical(extra, 0);
    for (int i = 0; i < m_rows.size(); ++i) {
        const bool first = i < m_preview;
        QWidget* owner = first ? column : extra;
        QBoxLayout* target = first ? static_cast<QBoxLayout*>(stack) : extraStack;
        // The divider goes above its row and into the same owner. With 5 rows and a preview of 3,
        // rows 3 and 4 sit in the reveal with a divider each, so closing it takes both away.
        if (i > 0)
            target->addWidget(new RowDivider(owner));
        // A row passed in again leaves the old column here, before setContent() replaces that
        // column.
        m_rows[i]->setParent(owner);
        target->addWidget(m_rows[i]);
    }
    // The new reveal starts closed; sync() at the end opens it again if the list is expanded or
    // forced open.
    m_extraShown->set(false);
    m_extra = new Reveal(extra, m_extraShown, column);
    stack->addWidget(m_extra);
    m_card->setContent(column);
    sync();
}

void ExpandableList::sync() {
    const ExpandableListLayout layout = currentLayout();
    m_toggle->setVisible(layout.showsToggle);
    m_toggle->setLabel(layout.toggleLabel);
    m_toggle->setOpen(m_expanded->value());
    m_controlsShown->set(layout.showsControls);
    m_extraShown->set(layout.isOpen);
    m_card->setVisible(layout.listPart == Part::card);
    if (m_emptyCard)
        m_emptyCard->setVisible(layout.listPart == Part::emptyCard);
}

} // namespace corvane
