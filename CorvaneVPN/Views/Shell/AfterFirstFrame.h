#pragma once

#include <chrono>
#include <functional>

class QWidget;

namespace corvane {

// Runs `work` once, on the turn of the event loop after the window has drawn its first frame, or
// after it was hidden again before it got to one (a start at login), or after `latest` without a
// frame. Work that the first frame doesn't show waits there, so that the window comes up first.
// Nothing runs once the window is gone.
void afterFirstFrame(QWidget& window, std::function<void()> work,
                     std::chrono::milliseconds latest = std::chrono::seconds(1));

} // namespace corvane
