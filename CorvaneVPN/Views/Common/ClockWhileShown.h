#pragma once

class QWidget;

namespace corvane {

class ScreenClock;

// Lets a screen's clock tick only while `page` is shown: a page out of sight (another page current,
// the window in the tray) keeps the program from waking each minute for it.
void runClockWhileShown(QWidget* page, ScreenClock* clock);

} // namespace corvane
