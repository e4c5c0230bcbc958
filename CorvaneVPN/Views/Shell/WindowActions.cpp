/*
 * Runs the callbacks that open windows and skips one that is unset; opening the main window also
 * activates whichever window is then active.
 */
#include "Views/Shell/WindowActions.h"

#include <QApplication>
#include <QWidget>

namespace corvane {

void WindowActions::openMainWindow() const {
    if (openWindow)
        openWindow(QStringLiteral("main"));
    if (QWidget* window = QApplication::activeWindow())
        window->activateWindow();
}

void WindowActions::openSettings() const {
    if (openSettingsAction)
        openSettingsAction();
}

} // namespace corvane
