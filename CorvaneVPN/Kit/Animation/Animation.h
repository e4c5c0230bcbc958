#pragma once

#include "Kit/Animation/Curve.h"

#include <QObject>
#include <QPointer>
#include <QVariantAnimation>

class QWidget;

namespace corvane {

// One animated number of a widget, moved along a curve. Every animation runs on Qt's shared
// animation tick (QVariantAnimation), so a test can drive time with its own animation driver or
// switch animations off for the process; in a tree rendered as a still picture, and while the
// owner is hidden, they are off too.
// While it runs each step repaints the owner. Switched off, a start jumps straight to the end.
class Animation : public QObject {
    Q_OBJECT
public:
    explicit Animation(QWidget* owner, qreal initial = 0);

    // Moves from the current value to `to` along the curve; a running animation is replaced and
    // the new one starts where the value is now.
    void animateTo(qreal to, const Curve& curve);
    // Sets the value at once, ending any animation.
    void jumpTo(qreal value);

    qreal value() const { return m_value; }
    qreal target() const { return m_target; }
    bool animating() const;

    // Process-wide switch; tests turn animations off to see end states at once.
    static void setEnabled(bool enabled);
    static bool enabled();

Q_SIGNALS:
    void valueChanged(qreal value);
    // The value has come to rest at the target of the last animateTo.
    void finished();

private:
    void step(const QVariant& progress);
    void set(qreal value);

    QPointer<QWidget> m_owner;
    QVariantAnimation m_animation;
    Curve m_curve;
    qreal m_from = 0;
    qreal m_value = 0;
    qreal m_target = 0;
};

} // namespace corvane
