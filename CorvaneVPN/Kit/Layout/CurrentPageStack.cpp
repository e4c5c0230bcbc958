/*
 * Answers the layout's size questions from the item at the current index and ignores the other
 * pages. A change of page invalidates the layout, since the answers then come from another item.
 */
#include "Kit/Layout/CurrentPageStack.h"

#include <QWidget>

namespace corvane {

CurrentPageStack::CurrentPageStack(QWidget* owner) : QStackedLayout(owner) {
    // The layouts above measure again for the page now shown.
    connect(this, &QStackedLayout::currentChanged, this, [this] { invalidate(); });
}

QSize CurrentPageStack::sizeHint() const {
    // An empty stack has index -1, for which itemAt() gives null; the size is then 0 by 0.
    const QLayoutItem* page = itemAt(currentIndex());
    return page ? page->sizeHint() : QSize(0, 0);
}

QSize CurrentPageStack::minimumSize() const {
    const QLayoutItem* page = itemAt(currentIndex());
    return page ? page->minimumSize() : QSize(0, 0);
}

bool CurrentPageStack::hasHeightForWidth() const {
    const QLayoutItem* page = itemAt(currentIndex());
    return page && page->hasHeightForWidth();
}

int CurrentPageStack::heightForWidth(int width) const {
    const QLayoutItem* page = itemAt(currentIndex());
    return page && page->hasHeightForWidth() ? std::max(page->heightForWidth(width), minimumSize().height())
                                             : -1;
}

} // namespace corvane
