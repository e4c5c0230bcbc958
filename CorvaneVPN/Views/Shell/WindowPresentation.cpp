#include "Views/Shell/WindowPresentation.h"

#include <QWidget>

namespace corvane {

void bringToFront(QWidget& window) {
    // Shown as it is, a minimised window stays minimised: its state is lifted first.
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace corvane
