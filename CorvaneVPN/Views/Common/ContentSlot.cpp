/*
 * Swaps the slot's one child, hiding the old one at once, and shows or hides the slot to match.
 */
#include "Views/Common/ContentSlot.h"

#include "Kit/Layout/Stack.h"

namespace corvane {

ContentSlot::ContentSlot(QWidget* parent) : QWidget(parent) {
    Stack::vertical(this, 0);
    setVisible(false);
}

void ContentSlot::setContent(QWidget* content) {
    // Without this check, setting the current widget again would schedule it for deletion and then
    // add it back.
    if (m_content == content)
        return;
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    setVisible(content != nullptr);
    if (content) {
        content->setParent(this);
        layout()->addWidget(content);
        content->show();
    }
}

} // namespace corvane
