/*
 * Chooses a symbol and colour for a notification category and shows them on a small card. The
 * constructor and setCategory both take the look from categoryLook, so a tile changed in place
 * matches one built anew. The symbol view is made once and afterwards renamed and recoloured.
 */
#include "Views/Inbox/CategoryTile.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Symbols/Symbol.h"

namespace corvane {

namespace P = Corvane::Palette;

CategoryLook categoryLook(NotificationCategory category) {
    switch (category) {
    case NotificationCategory::security:
        return {QStringLiteral("lock.shield.fill"), P::coral};
    case NotificationCategory::account:
        return {QStringLiteral("creditcard.fill"), P::blue};
    case NotificationCategory::renewal:
        return {QStringLiteral("arrow.clockwise"), Look::amberText};
    case NotificationCategory::announcement:
        return {QStringLiteral("megaphone.fill"), P::violet};
    case NotificationCategory::service:
        // Leaves the switch for the return below it, which also answers a value that matches no
        // case.
        break;
    }
    return {QStringLiteral("bell.fill"), P::green};
}

CategoryTile::CategoryTile(NotificationCategory category, QWidget* parent)
    : PanelCard(Look::softFill, Look::softFill, 8, parent) {
    setFixedSize(28, 28);
    const CategoryLook look = categoryLook(category);
    m_symbol = new SymbolView(look.symbol, {13, Font::Weight::semibold}, look.color, this);
    Stack::vertical(this, 0)->addWidget(m_symbol, 0, Qt::AlignCenter);
}

void CategoryTile::setCategory(NotificationCategory category) {
    const CategoryLook look = categoryLook(category);
    m_symbol->setName(look.symbol);
    m_symbol->setColor(look.color);
}

} // namespace corvane
