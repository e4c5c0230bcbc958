#include "Billing/MacSheets.h"

namespace corvane {

MacSheets& MacSheets::shared() {
    static MacSheets* const router = new MacSheets; // lives as long as the process
    return *router;
}

void MacSheets::setCurrent(std::optional<MacSheet> sheet) {
    if (m_current == sheet)
        return;
    m_current = std::move(sheet);
    Q_EMIT currentChanged();
}

} // namespace corvane
