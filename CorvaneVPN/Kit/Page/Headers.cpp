/*
 * Builds the text blocks that head a page or a section, and the card for a section with nothing in
 * it. The constructors do the work: they create the labels and fix how these share the space, and
 * afterwards the objects only hand out pointers to their parts. A subtitle or summary that isn't
 * given is never created, so its pointer stays null and callers must check it.
 */
#include "Kit/Page/Headers.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

#include <QLabel>

namespace corvane {

namespace P = Corvane::Palette;
using Weight = Font::Weight;

PageHeader::PageHeader(const QString& title, std::optional<QString> subtitle, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(this)) {
    // Plain text, so a title such as "<b>" shows as typed instead of being read as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(title);
    displayTitle(m_title, kTitleSize);
    auto* stack = Stack::vertical(this, kSpacing);
    stack->addWidget(m_title);
    if (subtitle) {
        m_subtitle =
            new Text(*subtitle,
                     TextStyle::corvane(kSubtitleSize, Weight::regular, P::mutedForeground).wrapping(), this);
        stack->addWidget(m_subtitle);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

SectionHeader::SectionHeader(const QString& title, std::optional<QString> summary, QWidget* accessory,
                             QWidget* parent)
    : QWidget(parent), m_title(new Text(title, CorvaneType::sectionCaption(), this)), m_accessory(accessory) {
    auto* row = Stack::horizontal(this, kSpacing);
    auto* caption = Stack::column(kCaptionSpacing);
    caption->addWidget(m_title);
    if (summary) {
        m_summary = new Text(*summary, CorvaneType::sectionSummary().wrapping(), this);
        caption->addWidget(m_summary);
    }
    // The caption takes the width its lines need before the space does.
    row->addLayout(caption, 1);
    Stack::addFlexibleSpace(row, kMinimumGap);
    if (m_accessory) {
        m_accessory->setParent(this);
        row->addWidget(m_accessory, 0, Qt::AlignBottom);
    }
    // Has to follow addLayout(): Qt looks for the caption among the row's own items to align it.
    row->setAlignment(caption, Qt::AlignBottom);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

EmptyCard::EmptyCard(const QString& text, QWidget* parent)
    : Card(kPadding, kRadius,
           new Text(text, TextStyle::corvane(kTextSize, Weight::regular, P::mutedForeground).wrapping()),
           parent) {}

Text* EmptyCard::text() const {
    // The cast relies on the constructor giving the card a Text as its content.
    return static_cast<Text*>(content());
}

} // namespace corvane
