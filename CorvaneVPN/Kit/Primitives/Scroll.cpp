#include "Kit/Primitives/Scroll.h"

#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane {

CorvaneVPNScroll::CorvaneVPNScroll(QWidget* content, QWidget* parent) : QWidget(parent), m_content(content) {
    Stack::vertical(this, 0);
    m_snapshot = EnvironmentValues::isSnapshotRendering(this);
    place();
}

void CorvaneVPNScroll::setContent(QWidget* content) {
    if (m_content == content)
        return;
    delete m_content;
    m_content = content;
    place();
}

bool CorvaneVPNScroll::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // A tree may be put under a snapshot root before it is shown, so the value is read again
    // when the widget is polished or shown as well.
    if (EnvironmentValues::isChangeEvent(event) || event->type() == QEvent::Polish ||
        event->type() == QEvent::Show)
        sync();
    return handled;
}

void CorvaneVPNScroll::sync() {
    const bool snapshot = EnvironmentValues::isSnapshotRendering(this);
    if (snapshot == m_snapshot)
        return;
    m_snapshot = snapshot;
    place();
}

// Puts the content into the form the environment asks for.
void CorvaneVPNScroll::place() {
    auto* stack = static_cast<QVBoxLayout*>(layout());
    if (m_scroll) {
        if (m_content && m_scroll->widget() == m_content)
            m_scroll->takeWidget();
        delete m_scroll;
        m_scroll = nullptr;
    }
    while (QLayoutItem* item = stack->takeAt(0))
        delete item;

    if (m_snapshot) {
        // Full length at the top leading corner, however tall.
        if (m_content) {
            m_content->setParent(this);
            stack->addWidget(m_content);
            m_content->show();
        }
        stack->addStretch(1);
        return;
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    if (m_content) {
        m_scroll->setWidget(m_content);
        m_content->setAutoFillBackground(false);
        m_content->show();
    }
    stack->addWidget(m_scroll);
}

} // namespace corvane
