#include "Kit/Sheet/SheetScroll.h"

#include <QResizeEvent>
#include <QSizePolicy>

#include <algorithm>

namespace corvane {

SheetScroll::SheetScroll(QWidget* content, QWidget* parent) : CorvaneVPNScroll(content, parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

QSize SheetScroll::sizeHint() const {
    if (!content())
        return {};
    const QSize own = content()->sizeHint();
    // Until a layout has given it a width, the content's own width is the best guess.
    if (!testAttribute(Qt::WA_Resized) || !content()->hasHeightForWidth())
        return own;
    // The scroll view gives the content no less than its least height, which for wrapped text can
    // be more than its lines need.
    const int least = std::max(content()->minimumSizeHint().height(), content()->minimumHeight());
    return {own.width(), std::max(content()->heightForWidth(width()), least)};
}

void SheetScroll::setWholeInPictures(bool whole) {
    m_wholeInPictures = whole;
    updateGeometry();
}

QSize SheetScroll::minimumSizeHint() const {
    if (m_wholeInPictures && snapshot())
        return CorvaneVPNScroll::minimumSizeHint();
    return {content() ? content()->minimumSizeHint().width() : 0, 0};
}

// A new width wraps the content anew: the sheet asks again how tall it is.
void SheetScroll::resizeEvent(QResizeEvent* event) {
    CorvaneVPNScroll::resizeEvent(event);
    if (event->oldSize().width() != event->size().width())
        updateGeometry();
}

} // namespace corvane
