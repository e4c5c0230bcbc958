/*
 * Lets a content close the sheet around it and state the size it wants, without holding a pointer
 * to that sheet. The size is kept in dynamic properties, so a plain QWidget can carry it from
 * setSheetContentSize() to the two getters. Closing walks up the parents instead.
 */
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Sheet/SheetGeometry.h"

#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Support/BoolState.h"

#include <QPointer>
#include <QVariant>

namespace corvane {

namespace {
constexpr char kHeightProperty[] = "corvaneSheetHeight";
constexpr char kWidthProperty[] = "corvaneSheetWidth";
} // namespace

SheetContent::SheetContent(QWidget* parent) : QWidget(parent) {}

void SheetContent::setDismissible(bool dismissible) {
    if (m_dismissible == dismissible)
        return;
    m_dismissible = dismissible;
    Q_EMIT dismissibleChanged(dismissible);
}

void SheetContent::dismiss() {
    // Whoever listens may take the sheet away already (a presenter that closes it itself).
    const QPointer<SheetContent> self(this);
    Q_EMIT dismissRequested();
    if (self)
        closeSheet(this);
}

void setSheetContentSize(QWidget* content, QSize size) {
    // Limits left from an earlier fixed size would hold back the resize below.
    content->setMinimumSize(0, 0);
    content->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // An invalid QVariant removes the property, so a height of 0 reads back as nullopt, not as 0.
    content->setProperty(kHeightProperty, size.height() > 0 ? QVariant(size.height()) : QVariant());
    content->setProperty(kWidthProperty, size.width() > 0 ? QVariant(size.width()) : QVariant());
    content->resize(size.width(), size.height() > 0 ? size.height() : content->height());
}

std::optional<int> sheetContentHeight(const QWidget* content) {
    const QVariant height = content->property(kHeightProperty);
    if (!height.isValid())
        return std::nullopt;
    return height.toInt();
}

int sheetContentWidth(const QWidget* content) {
    return content->property(kWidthProperty).toInt();
}

void closeSheet(QWidget* widget) {
    for (QWidget* at = widget; at; at = at->parentWidget()) {
        // The nearest sheet wins: from a sheet inside another, only the inner one closes.
        if (auto* sheet = qobject_cast<BottomSheet*>(at)) {
            sheet->isPresented()->set(false);
            return;
        }
        if (at->isWindow()) {
            // A sheet's content shown on its own; a page's window stays.
            if (qobject_cast<SheetContent*>(at))
                at->close();
            return;
        }
    }
}

} // namespace corvane
