/*
 * Moves one number of a widget from where it stands to a target, using a QVariantAnimation that
 * only supplies linear progress from 0 to 1. animateTo stores start, target and curve and starts
 * that clock; each tick goes through step, which bends the progress with the curve, and then
 * through set, which repaints the owner and emits valueChanged. Both animateTo and jumpTo stop the
 * clock before changing the target, so an old run cannot mix with the new one.
 */
#include "Kit/Animation/Animation.h"

#include "Kit/Look/Environment.h"

#include <QWidget>

#include <atomic>

namespace corvane {

namespace {
std::atomic<bool> animationsEnabled{true};
}

Animation::Animation(QWidget* owner, qreal initial)
    : QObject(owner), m_owner(owner), m_value(initial), m_target(initial) {
    // The animation runs linearly through its duration; the curve maps that progress to the value.
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, &Animation::step);
    connect(&m_animation, &QVariantAnimation::finished, this, &Animation::finished);
}

void Animation::animateTo(qreal to, const Curve& curve) {
    m_animation.stop();
    m_target = to;
    // Nothing moves where nobody sees it: switched off, in a still picture, or while hidden.
    const bool still =
        !enabled() || (m_owner && (!m_owner->isVisible() || EnvironmentValues::isSnapshotRendering(m_owner)));
    if (still || curve.duration.count() <= 0 || !curve.value || m_value == to) {
        set(to);
        // Emitted before animateTo returns, also when the value was already at the target.
        Q_EMIT finished();
        return;
    }
    m_curve = curve;
    m_from = m_value;
    m_animation.setDuration(int(curve.duration.count()));
    m_animation.start();
}

void Animation::jumpTo(qreal value) {
    m_animation.stop();
    m_target = value;
    set(value);
}

bool Animation::animating() const {
    return m_animation.state() == QAbstractAnimation::Running;
}

void Animation::setEnabled(bool enabled) {
    animationsEnabled = enabled;
}

bool Animation::enabled() {
    return animationsEnabled;
}

void Animation::step(const QVariant& progress) {
    // A stopped QVariantAnimation can still report a value when its settings change, so progress
    // below 1 counts only while running.
    if (m_animation.state() != QAbstractAnimation::Running && progress.toReal() < 1)
        return;
    // At full progress the value is exactly the target. Before that, going from 0.2 to 1 with a
    // curve value of 0.5 gives 0.2 + 0.8 * 0.5 = 0.6.
    const qreal p = progress.toReal();
    set(p >= 1 ? m_target : m_from + (m_target - m_from) * m_curve.value(p));
}

void Animation::set(qreal value) {
    if (m_value == value)
        return;
    m_value = value;
    if (m_owner)
        m_owner->update();
    Q_EMIT valueChanged(value);
}

} // namespace corvane
