/*
 * Closes content that is its own window; otherwise dismisses the host's sheet, but only when that
 * sheet is the content or contains it.
 */
#include "Views/Checkout/DismissSheet.h"

#include "Kit/Sheet/SheetHost.h"

#include <QWidget>

namespace corvane {

void dismissSheet(QWidget* content) {
    if (!content)
        return;
    if (content->isWindow()) {
        content->close();
        return;
    }
    SheetHost* host = SheetHost::of(content);
    QWidget* shown = host ? host->presentedContent() : nullptr;
    if (shown && (shown == content || shown->isAncestorOf(content)))
        host->dismiss();
}

} // namespace corvane
