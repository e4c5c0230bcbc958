/*
 * Builds settings-like lists: single rows, and the sections that stack them. Both looks share one
 * path: addToggle, addValue and addLink build a row and pass it to addRow, which puts it into the
 * layout of m_column and records it in m_rows. In the card look m_column is a separate widget
 * inside the card; in the labelled look it is the section itself. The footer therefore goes into
 * the outer stack in one look and among the rows in the other.
 */
#include "Kit/Compose/ListSection.h"

#include "Color/Palette.h"
#include "Kit/Compose/ComposeStyle.h"
#include "Kit/Compose/SelectableRow.h"
#include "Kit/Controls/Toggle.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Page/Headers.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Support/AccessibleElement.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QBoxLayout>
#include <QComboBox>

namespace corvane {

namespace P = Corvane::Palette;
using Style = ComposeStyle;

SettingsRow::SettingsRow(const QString& title, std::optional<QString> detail, QWidget* accessory,
                         QWidget* parent)
    : QWidget(parent), m_accessory(accessory) {
    auto* row =
        Stack::horizontal(this, Style::kRowSpacing,
                          Stack::Insets::symmetric(Style::kRowHorizontalInset, Style::kRowVerticalInset));
    auto* titles = Stack::column(Style::kRowTitleSpacing);
    m_title = new Text(title, CorvaneType::rowText().wrapping(), this);
    titles->addWidget(m_title);
    if (detail) {
        m_detail = new Text(*detail, CorvaneType::rowDetail().wrapping(), this);
        titles->addWidget(m_detail);
    }
    // The stretch of 1 hands spare width to the titles, which keeps the accessory at the trailing
    // edge.
    row->addLayout(titles, 1);
    if (m_accessory) {
        Stack::addFlexibleSpace(row, Style::kRowMinimumGap);
        // Reparenting gives the row ownership, so callers can pass an accessory made without a
        // parent.
        m_accessory->setParent(this);
        row->addWidget(m_accessory, 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

ListSection::ListSection(const QString& title, std::optional<QString> summary, QWidget* accessory,
                         QWidget* parent)
    : QWidget(parent) {
    auto* stack = Stack::vertical(this, Style::kSectionSpacing);
    m_header = new SectionHeader(title, std::move(summary), accessory, this);
    stack->addWidget(m_header);
    m_column = new QWidget;
    // No spacing here: inside the card, rows are separated by dividers alone.
    Stack::vertical(m_column, 0);
    m_card = new Card(Style::kSectionCard.padding, Style::kSectionCard.radius, m_column, this);
    stack->addWidget(m_card);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

ListSection::ListSection(QWidget* parent) : QWidget(parent), m_look(Look::labelled) {}

ListSection* ListSection::labelled(const QString& title, QWidget* parent) {
    auto* section = new ListSection(parent);
    // The caption belongs to the given parent, not to the section, so it can be laid out beside
    // the section; setVisible keeps the two in step.
    section->m_caption = new Text(tr("%1:").arg(title), CorvaneType::keyValue(), parent);
    section->m_caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    section->setFixedWidth(Style::kLabelledColumnWidth);
    // With the section as its own column, rowLayout() and layout() are the same layout, and header
    // and card stay null.
    section->m_column = section;
    Stack::vertical(section, Style::kLabelledRowSpacing);
    return section;
}

QBoxLayout* ListSection::rowLayout() const {
    // The cast relies on Stack::vertical having given m_column a box layout, which both looks do
    // before a row can be added.
    return static_cast<QBoxLayout*>(m_column->layout());
}

QWidget* ListSection::addRow(QWidget* row, Qt::Alignment alignment) {
    // Only a row after the first brings a divider, so three rows get two. Dividers take up layout
    // positions but are not in m_rows, so an index into one is not an index into the other.
    if (m_look == Look::card && !m_rows.isEmpty())
        rowLayout()->addWidget(new RowDivider(m_column));
    row->setParent(m_column);
    // A menu reads as its chosen item; its name becomes its label for assistive technology.
    if (auto* menu = qobject_cast<QComboBox*>(row); menu && !menu->accessibleName().isEmpty())
        labelForAccessibility(menu, menu->accessibleName());
    // The footer stays last.
    const int at = m_look == Look::labelled && m_footer ? rowLayout()->indexOf(m_footer) : -1;
    // An index of -1 appends. With two labelled rows and a footer at index 2, a third row is
    // inserted at 2 and the footer moves to 3.
    rowLayout()->insertWidget(at, row, 0, alignment);
    m_rows.append(row);
    return row;
}

void ListSection::addRow(QLayout* row) {
    Q_ASSERT(m_look == Look::labelled);
    // A row given as a layout is not recorded, so rows() does not list it.
    rowLayout()->addLayout(row);
}

void ListSection::addSpacing(int points) {
    Q_ASSERT(m_look == Look::labelled);
    rowLayout()->addSpacing(points);
}

Text* ListSection::setFooter(const QString& text) {
    // A second call reuses the widget, so a footer pointer returned earlier stays valid.
    if (m_footer) {
        m_footer->setText(text);
        return m_footer;
    }
    if (m_look == Look::card) {
        m_footer = new Text(text, CorvaneType::caption(), this);
        layout()->addWidget(m_footer);
    } else {
        // The labelled column has a fixed width, so its footer wraps instead of running past it.
        m_footer = new Text(text, CorvaneType::caption().wrapping(), this);
        rowLayout()->addWidget(m_footer);
    }
    return m_footer;
}

void ListSection::setSpacing(int spacing) {
    // In the card look this is the outer stack, and the rows inside the card keep their zero
    // spacing.
    static_cast<QBoxLayout*>(layout())->setSpacing(spacing);
}

void ListSection::setVisible(bool visible) {
    QWidget::setVisible(visible);
    if (m_caption)
        m_caption->setVisible(visible);
}

SettingsRow* ListSection::addToggle(const QString& objectName, const QString& title,
                                    std::optional<QString> detail, bool on,
                                    std::function<void(bool)> changed) {
    auto* toggle = new ToggleSwitch(objectName);
    // Set before connecting, so the initial state does not reach `changed`.
    toggle->setChecked(on);
    toggle->setAccessibleName(title);
    // Calling an empty std::function throws, so without a handler nothing is connected.
    if (changed)
        connect(toggle, &QAbstractButton::toggled, this,
                [changed = std::move(changed)](bool value) { changed(value); });
    auto* row = new SettingsRow(title, std::move(detail), toggle);
    addRow(row);
    return row;
}

SettingsRow* ListSection::addValue(const QString& title, const QString& value) {
    auto* row = new SettingsRow(title, std::nullopt,
                                new Text(value, CorvaneType::rowText().colored(P::mutedForeground)));
    addRow(row);
    return row;
}

SelectableRow* ListSection::addLink(const QString& objectName, const QString& title,
                                    std::optional<QString> detail, std::function<void()> open) {
    auto* row = new SelectableRow(objectName, title, std::move(detail), false);
    // A link's trailing mark is a chevron, not a check mark, and it has no selection.
    row->checkmark()->setName(QStringLiteral("chevron.right"));
    row->checkmark()->setColor(P::fgFaint);
    row->checkmark()->setVisible(true);
    // Turned off after construction, since SelectableRow makes itself checkable; clicked() is
    // still emitted.
    row->setCheckable(false);
    if (open)
        connect(row, &QAbstractButton::clicked, this, [open = std::move(open)] { open(); });
    addRow(row);
    return row;
}

} // namespace corvane
