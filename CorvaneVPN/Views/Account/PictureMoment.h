#pragma once

class QWidget;

namespace corvane {

class ScreenClock;
class ScreenModel;

// Holds a screen's clock at a still picture's fixed instant, read from the widgets around `page`
// now and whenever they change it, and lets the clock run again without one.
void followPictureMoment(QWidget* page, ScreenModel* screen, ScreenClock* clock);

} // namespace corvane
