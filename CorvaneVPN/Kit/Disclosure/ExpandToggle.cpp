/*
 * Builds a button from a text and a chevron laid out in a row, where the children do the drawing
 * and the button supplies the clicks and the checked state. setOpen() and setLabel() update the
 * button and the matching child together.
 */
#include "Kit/Disclosure/ExpandToggle.h"

#include "Kit/Disclosure/Chevron.h"
#include "Kit/Disclosure/DisclosureStyle.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Text/Text.h"

namespace corvane {

using Style = DisclosureStyle;
using Weight = Font::Weight;

ExpandToggle::ExpandToggle(const QString& objectName, bool open, const QString& label,
                           std::function<void()> action, QWidget* parent)
    : AbstractButton(objectName, parent) {
    // Must come before setChecked(), which Qt ignores on a button that is not checkable.
    setCheckable(true);
    setChecked(open);
    setText(label);
    auto* row = Stack::horizontal(this, Style::kToggleSpacing);
    m_label =
        new Text(label, TextStyle::corvane(Style::kToggleTextSize, Weight::medium, Look::blueText), this);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    m_chevron = new Chevron({Style::kToggleChevronSize, Weight::semibold}, Look::blueText, open, this);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Calling an empty std::function throws, so without an action nothing is connected;
    // ExpandableList passes none and listens to clicked itself.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void ExpandToggle::setOpen(bool open) {
    setChecked(open);
    m_chevron->setUp(open);
}

void ExpandToggle::setLabel(const QString& label) {
    setText(label);
    m_label->setText(label);
}

// Children draw the label; the button itself only takes clicks.
void ExpandToggle::paintEvent(QPaintEvent*) {}

// The caller decides `open`; a click must not flip it behind the caller's back.
void ExpandToggle::nextCheckState() {}

} // namespace corvane
