#include "Kit/Sheet/SheetContent.h"

#include <QVariant>
#include <QWidget>

namespace corvane {

namespace {
constexpr char kHeightProperty[] = "corvaneSheetHeight";
}

void setSheetContentSize(QWidget* content, QSize size) {
    content->setMinimumSize(0, 0);
    content->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    content->setProperty(kHeightProperty, size.height() > 0 ? QVariant(size.height()) : QVariant());
    content->resize(size.width(), size.height() > 0 ? size.height() : content->height());
}

std::optional<int> sheetContentHeight(const QWidget* content) {
    const QVariant height = content->property(kHeightProperty);
    if (!height.isValid())
        return std::nullopt;
    return height.toInt();
}

} // namespace corvane
