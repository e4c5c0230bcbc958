#include "Views/Common/WindowActions.h"

#include "Billing/MacSheets.h"

#include <QApplication>
#include <QWidget>

namespace corvane {

void WindowActions::openMainWindow(std::optional<MacSheet> sheet) const {
    if (openWindow)
        openWindow(QStringLiteral("main"));
    if (sheet && mainSheets)
        mainSheets->setCurrent(std::move(sheet));
    if (QWidget* window = QApplication::activeWindow())
        window->activateWindow();
}

void WindowActions::openSettings() const {
    if (openSettingsAction)
        openSettingsAction();
}

} // namespace corvane
