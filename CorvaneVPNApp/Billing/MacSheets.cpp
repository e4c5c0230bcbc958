/*
 * Stores the window's current sheet and signals only a real change.
 */
#include "Billing/MacSheets.h"

namespace corvane {

void MacSheets::setCurrent(std::optional<MacSheet> sheet) {
    if (m_current == sheet)
        return;
    m_current = std::move(sheet);
    Q_EMIT currentChanged();
}

} // namespace corvane
