/*
 * Builds a card from a clickable header above a body that can be revealed, and keeps the two in
 * step through one shared BoolState. A click on the header or a call to the card's setOpen changes
 * only that state. Its changed signal then updates the header's word, chevron and description,
 * while the Reveal is given the same state to follow.
 */
#include "Kit/Disclosure/DisclosureCard.h"

#include "Color/Palette.h"
#include "Kit/Compose/Reveal.h"
#include "Kit/Disclosure/Chevron.h"
#include "Kit/Disclosure/DisclosureDecisions.h"
#include "Kit/Disclosure/DisclosureStyle.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Support/BoolState.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

namespace corvane {

namespace P = Corvane::Palette;
using Style = DisclosureStyle;
using Weight = Font::Weight;

namespace {

// Lets the mouse pass through a text, so that the header beneath it gets the hover and the click.
Text* passive(Text* text) {
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    return text;
}

} // namespace

DisclosureHeader::DisclosureHeader(const QString& title, std::optional<QString> summary, QWidget* parent)
    : AbstractButton(QStringLiteral("disclosureHeader"), parent) {
    // The header paints no text itself, as a child shows the title; setting it here gives the
    // button its accessible name.
    setText(title);
    auto* row = Stack::horizontal(
        this, Style::kHeaderSpacing,
        Stack::Insets::symmetric(Style::kHeaderHorizontalInset, Style::kHeaderVerticalInset));
    auto* titles = Stack::column(Style::kTitleSpacing);
    m_title = passive(new Text(title, CorvaneType::rowTitle().wrapping(), this));
    titles->addWidget(m_title);
    // Without a summary m_summary stays null, so callers of summary() have to allow for that.
    if (summary) {
        m_summary = passive(new Text(*summary, CorvaneType::rowDetail().wrapping(), this));
        titles->addWidget(m_summary);
    }
    row->addLayout(titles, 1);
    Stack::addFlexibleSpace(row, Style::kHeaderMinimumGap);
    m_control = passive(new Text(disclosureHeader(false).control, CorvaneType::control(), this));
    row->addWidget(m_control, 0, Qt::AlignVCenter);
    m_chevron = new Chevron({Style::kHeaderChevronSize, Weight::semibold}, P::fgSoft, false, this);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Goes through the same path as later changes, so the accessible description is there from the
    // start.
    setOpen(false);
}

void DisclosureHeader::setOpen(bool open) {
    m_open = open;
    const DisclosureHeaderContent content = disclosureHeader(open);
    m_control->setText(content.control);
    m_chevron->setUp(open);
    // Qt widgets carry no accessible value of their own; the description speaks it.
    setAccessibleDescription(content.accessibleValue);
}

QPainterPath DisclosureHeader::focusShape() const {
    const QRectF area(rect());
    return m_open ? Shapes::topRoundedRect(area, Style::kCard.radius)
                  : Shapes::roundedRect(area, Style::kCard.radius);
}

// The card paints the background; the header only takes clicks.
void DisclosureHeader::paintEvent(QPaintEvent*) {}

DisclosureCard::DisclosureCard(const QString& objectName, const QString& title,
                               std::optional<QString> summary, QWidget* content, QWidget* parent)
    : Card(Style::kCard.padding, Style::kCard.radius, nullptr, parent), m_open(new BoolState(false, this)) {
    setObjectName(objectName);
    auto* column = new QWidget;
    auto* stack = Stack::vertical(column, 0);
    m_header = new DisclosureHeader(title, summary, column);
    // Replaces the general name set by the header's constructor, so headers of different cards can
    // be told apart: a card named "help" gets "helpHeader".
    m_header->setObjectName(objectName + QStringLiteral("Header"));
    stack->addWidget(m_header);

    auto* bodyContent = new QWidget;
    auto* body = Stack::vertical(bodyContent, 0);
    // Part of the body and not of the header, so a closed card shows no line under its title.
    body->addWidget(new RowDivider(bodyContent));
    if (content)
        body->addWidget(content);
    m_body = new Reveal(bodyContent, m_open, column);
    stack->addWidget(m_body);
    setContent(column);

    // The header is not checkable and never flips itself: the click goes to the state, and the
    // header learns the result through the connection below. A change made by setOpen therefore
    // reaches it the same way.
    connect(m_header, &QAbstractButton::clicked, m_open, &BoolState::toggle);
    connect(m_open, &BoolState::changed, m_header, &DisclosureHeader::setOpen);
}

bool DisclosureCard::isOpen() const {
    return m_open->value();
}

void DisclosureCard::setOpen(bool open) {
    m_open->set(open);
}

} // namespace corvane
