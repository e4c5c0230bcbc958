#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>

namespace corvane {

// How an animated value travels from its start (0) to its end (1) over the animation's duration.
// A spring may pass the end and come back.
struct Curve {
    std::chrono::milliseconds duration{0};
    std::function<qreal(qreal progress)> value; // progress 0...1 of the duration

    // An ease-out over the duration: fast at first, settling gently (a cubic Bézier through
    // (0, 0), (0.58, 1), (1, 1)).
    static Curve easeOut(std::chrono::milliseconds duration);

    // A damped spring: `response` is the period in seconds of the undamped spring, `dampingFraction`
    // 1 for no overshoot, less to swing past the end. It lasts until it stays within 0.1 % of the
    // distance and then ends exactly at 1.
    static Curve spring(double response, double dampingFraction);
};

// The two curves the kit's parts move with.
namespace Curves {
// Opening and closing inside a page.
Curve pageEaseOut();
// A pressed button shrinking and coming back.
Curve pressedSpring();
// A bottom sheet coming and going.
Curve sheetSpring();
} // namespace Curves

} // namespace corvane
