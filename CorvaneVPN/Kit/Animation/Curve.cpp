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
    const double omega = 2 * std::numbers::pi / std::max(response, 0.001);
    const double zeta = std::clamp(dampingFraction, 0.01, 1.0);
    const double decay = zeta * omega;
    // The envelope e^(-decay t) falls below 0.001 at ln(1000) / decay.
    const double seconds = std::log(1000.0) / decay;
    const auto duration = std::chrono::milliseconds(std::lround(seconds * 1000));
    return {duration, [=](qreal progress) -> qreal {
                if (progress >= 1)
                    return 1;
                const double t = std::max<qreal>(progress, 0) * seconds;
                if (zeta >= 1) // critically damped
                    return 1 - std::exp(-omega * t) * (1 + omega * t);
                const double damped = omega * std::sqrt(1 - zeta * zeta);
                return 1 -
                       std::exp(-decay * t) * (std::cos(damped * t) + decay / damped * std::sin(damped * t));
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
