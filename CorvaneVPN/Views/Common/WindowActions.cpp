#include "Views/Common/WindowActions.h"

#include "Billing/MacSheets.h"

#include <QApplication>
#include <QWidget>

namespace corvane {

void WindowActions::openMainWindow(std::optional<MacSheet> sheet) const {
    // Opening the main window brings it forward; activating the window active until now would put
    // the main window, and the sheet over it, back behind it.
    if (openWindow)
        openWindow(QStringLiteral("main"));
    else if (QWidget* window = QApplication::activeWindow())
        window->activateWindow();
    if (sheet && mainSheets)
        mainSheets->setCurrent(std::move(sheet));
}

void WindowActions::openSettings() const {
    if (openSettingsAction)
        openSettingsAction();
}

} // namespace corvane
