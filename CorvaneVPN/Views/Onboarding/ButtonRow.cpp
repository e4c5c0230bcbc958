#include "Views/Onboarding/ButtonRow.h"

#include <QBoxLayout>
#include <QEvent>

#include <algorithm>

namespace corvane {

ButtonRow::ButtonRow(int spacing, int stackedSpacing, QWidget* parent)
    : QWidget(parent), m_spacing(spacing), m_stackedSpacing(stackedSpacing),
      m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
    m_layout->addStretch(1);
}

void ButtonRow::addButton(QWidget* button) {
    m_buttons.append(button);
    // Before the closing stretch; each keeps its own width when they stack.
    m_layout->insertWidget(m_layout->count() - 1, button, 0, Qt::AlignLeft);
    arrange();
}

bool ButtonRow::isStacked() const {
    return m_layout->direction() == QBoxLayout::TopToBottom;
}

int ButtonRow::rowWidth() const {
    int width = 0;
    int shown = 0;
    for (const QWidget* button : m_buttons) {
        if (button->isHidden())
            continue;
        width += button->sizeHint().width();
        ++shown;
    }
    return width + std::max(0, shown - 1) * m_spacing;
}

QSize ButtonRow::minimumSizeHint() const {
    int widest = 0;
    for (const QWidget* button : m_buttons)
        if (!button->isHidden())
            widest = std::max(widest, button->sizeHint().width());
    return {widest, m_layout->minimumSize().height()};
}

void ButtonRow::arrange() {
    // Until a layout has given it a width, side by side is the guess.
    const bool stacked = testAttribute(Qt::WA_Resized) && rowWidth() > width();
    if (stacked == isStacked())
        return;
    m_layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_layout->setSpacing(stacked ? m_stackedSpacing : m_spacing);
    updateGeometry();
}

// A button's new label or a button that came or went may need another arrangement.
bool ButtonRow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        arrange();
    return handled;
}

void ButtonRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

} // namespace corvane
