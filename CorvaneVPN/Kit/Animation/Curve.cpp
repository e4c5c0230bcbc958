/*
 * Builds the curves that animations follow, each a duration paired with a function from progress
 * to position. The functions capture what they need by value, so a Curve stays usable after its
 * factory returns. easeOut takes its duration from the caller, while spring works out its own from
 * the moment the motion settles.
 */
#include "Kit/Animation/Curve.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane {

Curve Curve::easeOut(std::chrono::milliseconds duration) {
    QEasingCurve bezier(QEasingCurve::BezierSpline);
    bezier.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return {duration,
            [bezier](qreal progress) { return bezier.valueForProgress(std::clamp<qreal>(progress, 0, 1)); }};
}

Curve Curve::spring(double response, double dampingFraction) {
    // The undamped angular frequency: a response of 0.3 s gives about 20.9 radians per second. The
    // lower bound prevents a division by zero.
    const double omega = 2 * std::numbers::pi / std::max(response, 0.001);
    // At most 1, which keeps the square root below real.
    const double zeta = std::clamp(dampingFraction, 0.01, 1.0);
    const double decay = zeta * omega;
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    // The spring's position at t seconds, from 0 towards 1.
    const auto position = [=](double t) -> double {
        // Here `damped` is 0, and the general formula would divide by it.
        if (zeta >= 1) // critically damped
            return 1 - std::exp(-omega * t) * (1 + omega * t);
        return 1 - std::exp(-decay * t) * (std::cos(damped * t) + decay / damped * std::sin(damped * t));
    };
    // It lasts until it stays within 0.1 % of the end, found to the millisecond.
    int settled = 1;
    // Scans the full 10 seconds, because a swinging spring can cross the end and leave it again;
    // the last sample outside the band decides.
    for (int ms = 1; ms <= 10'000; ++ms) {
        if (std::abs(position(ms / 1000.0) - 1) > 0.001)
            settled = ms + 1;
    }
    const double seconds = settled / 1000.0;
    return {std::chrono::milliseconds(settled), [=](qreal progress) -> qreal {
                if (progress >= 1)
                    return 1;
                return position(std::max<qreal>(progress, 0) * seconds);
            }};
}

namespace Curves {

Curve pageEaseOut() {
    return Curve::easeOut(std::chrono::milliseconds(150));
}

Curve pressedSpring() {
    return Curve::spring(0.18, 0.85);
}

Curve sheetSpring() {
    return Curve::spring(0.3, 0.95);
}

} // namespace Curves

} // namespace corvane
