#pragma once

#include <QDateTime>

#include <functional>
#include <optional>

class QWidget;

namespace corvane {

class ScreenClock;
class ScreenModel;

// Holds a screen's clock at a still picture's fixed instant, read from the widgets around `page`
// now and whenever they change it, and lets the clock run again without one, while the page is shown.
void followPictureMoment(QWidget* page, ScreenModel* screen, ScreenClock* clock);

// The same for a screen that keeps the instant itself: `hold` gets each new instant, or none once
// the clock runs again.
void followPictureMoment(QWidget* page, std::function<void(std::optional<QDateTime>)> hold);

} // namespace corvane
