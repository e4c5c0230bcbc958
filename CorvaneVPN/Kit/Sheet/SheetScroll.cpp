#include "Kit/Sheet/SheetScroll.h"

#include <QSizePolicy>

namespace corvane {

SheetScroll::SheetScroll(QWidget* content, QWidget* parent) : CorvaneVPNScroll(content, parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

QSize SheetScroll::sizeHint() const {
    return content() ? content()->sizeHint() : QSize();
}

QSize SheetScroll::minimumSizeHint() const {
    return {content() ? content()->minimumSizeHint().width() : 0, 0};
}

bool SheetScroll::hasHeightForWidth() const {
    return content() && content()->hasHeightForWidth();
}

int SheetScroll::heightForWidth(int width) const {
    return content() ? content()->heightForWidth(width) : 0;
}

} // namespace corvane
