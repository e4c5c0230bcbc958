#pragma once

class QWidget;

namespace corvane {

// Shows a window in front, whatever its state: hidden, minimised or behind other windows.
void bringToFront(QWidget& window);

} // namespace corvane
