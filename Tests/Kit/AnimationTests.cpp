/*
 * Tests curves by sampling them, animations by moving a clock by hand, and the button base by
 * sending it events. A curve takes the fraction of its duration that has passed, from 0 to 1, and
 * needs no clock. The fixture leaves animations switched off, so a test that wants movement
 * creates a ManualAnimationClock before it calls animateTo, on an owner that is visible. The probe
 * button logs each state it leaves, and the last test compares that log with the whole expected
 * sequence.
 */
#include "ViewTestSupport.h"

#include "Kit/Animation/Animation.h"
#include "Kit/Animation/Curve.h"
#include "Kit/Controls/AbstractButton.h"
#include "Kit/Look/Environment.h"

#include <QEnterEvent>
#include <QPaintEvent>
#include <QTest>

using namespace corvane;
using namespace std::chrono_literals;
using corvane::test::ManualAnimationClock;
using corvane::test::ViewTest;

namespace {

class AnimationTest : public ViewTest {};

// The curve's value at a time, in milliseconds from its start.
qreal at(const Curve& curve, double ms) {
    // Turns the time into a fraction of the duration: 75 ms of a 150 ms curve asks for value(0.5).
    return curve.value(ms / double(curve.duration.count()));
}

// Records every state change of the base.
class Probe : public AbstractButton {
public:
    using AbstractButton::AbstractButton;
    QList<State> changes;

protected:
    void onStateChanged(State was) override {
        changes.append(was);
        AbstractButton::onStateChanged(was);
    }
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

TEST_F(AnimationTest, SpringsSettleAtTheEndAndSwingPastItWhenUnderdamped) {
    struct Case {
        double response;
        double damping;
        bool swings; // by more than the 0.1 % at which it counts as settled
    };
    // A damped spring overshoots by exp(-πd/√(1-d²)) of the distance. Damping 0.5 gives about 16 %
    // and 0.85 about 0.6 %, both past the 0.1 % limit. Damping 0.95 gives under 0.01 %, so it
    // counts as not swinging although it is below 1.
    for (const Case& c :
         {Case{0.18, 0.85, true}, Case{0.3, 0.95, false}, Case{0.3, 0.5, true}, Case{0.2, 1.0, false}}) {
        const Curve spring = Curve::spring(c.response, c.damping);
        EXPECT_EQ(spring.value(0), 0);
        // Exact, although a spring only ever approaches its target: the curve has to land on the
        // end value.
        EXPECT_EQ(spring.value(1), 1);
        // Within about 0.1 % of the distance (found to the millisecond) over its last stretch.
        for (const double p : {0.99, 0.995, 0.999})
            EXPECT_NEAR(spring.value(p), 1, 0.0015) << c.response << " " << c.damping << " at " << p;
        qreal peak = 0;
        for (int i = 1; i < 1000; ++i)
            peak = std::max(peak, spring.value(i / 1000.0));
        EXPECT_EQ(peak > 1.001, c.swings) << c.response << " " << c.damping;
    }
    // A faster response settles sooner: the pressed spring before the sheet spring.
    EXPECT_LT(Curves::pressedSpring().duration, Curves::sheetSpring().duration);
    EXPECT_LT(Curves::pressedSpring().duration, 400ms);
    // Damping 0.85 swings past the end by well under 1 %.
    qreal pressedPeak = 0;
    for (int i = 1; i < 1000; ++i)
        pressedPeak = std::max(pressedPeak, Curves::pressedSpring().value(i / 1000.0));
    EXPECT_GT(pressedPeak, 1.0);
    EXPECT_LT(pressedPeak, 1.01);
}

TEST_F(AnimationTest, EaseOutIsFastFirstAndEndsOnTime) {
    const Curve ease = Curves::pageEaseOut();
    EXPECT_EQ(ease.duration, 150ms);
    EXPECT_EQ(at(ease, 0), 0);
    EXPECT_EQ(at(ease, 150), 1);
    // Half the time has passed; a straight line would be at 0.5.
    EXPECT_GT(at(ease, 75), 0.6);
    qreal last = 0;
    for (int ms = 5; ms <= 150; ms += 5) {
        EXPECT_GE(at(ease, ms), last);
        last = at(ease, ms);
    }
}

TEST_F(AnimationTest, AnAnimationRepaintsItsOwnerAndAReplacementStartsWhereTheValueIs) {
    QWidget owner;
    owner.resize(10, 10);
    owner.show();
    ManualAnimationClock clock;
    Animation animation(&owner);
    QList<qreal> values;
    QObject::connect(&animation, &Animation::valueChanged, [&values](qreal value) { values.append(value); });

    animation.animateTo(1, Curve::easeOut(100ms));
    EXPECT_TRUE(animation.animating());
    clock.advance(50ms);
    const qreal middle = animation.value();
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, 1);
    // Turned round halfway: it goes back from where it is, not from the end.
    animation.animateTo(0, Curve::easeOut(100ms));
    // Just below the middle after 10 ms. Had the new animation jumped to its target first, the
    // lower bound would fail.
    clock.advance(10ms);
    EXPECT_LT(animation.value(), middle);
    EXPECT_GT(animation.value(), 0.5 * middle);
    // More than the 90 ms left, so the value must stop on the target and not run past it.
    clock.advance(200ms);
    EXPECT_EQ(animation.value(), 0);
    EXPECT_FALSE(animation.animating());
    EXPECT_EQ(values.last(), 0);
}

TEST_F(AnimationTest, NothingMovesWhenSwitchedOffHiddenOrInAStillPicture) {
    QWidget root;
    root.resize(10, 10);
    auto* owner = new QWidget(&root);
    Animation animation(owner);

    // Switched off (the fixture's default).
    root.show();
    animation.animateTo(1, Curves::sheetSpring());
    EXPECT_EQ(animation.value(), 1);
    EXPECT_FALSE(animation.animating());

    // With the clock in place animations can run, so from here each jump has to come from the
    // hidden window or the still picture.
    ManualAnimationClock clock;
    root.hide();
    animation.animateTo(0, Curves::sheetSpring());
    EXPECT_EQ(animation.value(), 0);

    root.show();
    // Set on the root, while the animation belongs to the child: the value has to reach it through
    // the parent.
    EnvironmentValues::setSnapshotRendering(&root, true);
    animation.animateTo(1, Curves::sheetSpring());
    EXPECT_EQ(animation.value(), 1);

    EnvironmentValues::setSnapshotRendering(&root, false);
    animation.animateTo(0, Curves::sheetSpring());
    EXPECT_TRUE(animation.animating());
    // Called in mid-flight: it has to stop the running animation as well as set the value.
    animation.jumpTo(0.25);
    EXPECT_FALSE(animation.animating());
    EXPECT_EQ(animation.value(), 0.25);
}

TEST_F(AnimationTest, TheButtonBaseTracksHoverPressAndDisabledStates) {
    using Flag = AbstractButton::StateFlag;
    Probe probe(QStringLiteral("probe"));
    probe.resize(40, 20);
    probe.show();
    EXPECT_EQ(probe.objectName(), QStringLiteral("probe"));
    EXPECT_EQ(probe.state(), AbstractButton::State());

    // Sent directly, so the hover doesn't depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&probe, &enter);
    EXPECT_TRUE(probe.isHovered());
    EXPECT_EQ(probe.state(), AbstractButton::State(Flag::hovered));

    QTest::mousePress(&probe, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(probe.state(), Flag::hovered | Flag::pressed);
    QTest::mouseRelease(&probe, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(probe.state(), AbstractButton::State(Flag::hovered));

    probe.setEnabled(false);
    EXPECT_TRUE(probe.state().testFlag(Flag::disabled));
    // The pointer leaves while the button is disabled. If that were missed, the button would still
    // count as hovered once it is enabled again.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&probe, &leave);
    probe.setEnabled(true);
    EXPECT_EQ(probe.state(), AbstractButton::State());

    // Each change was reported once, with the state before it.
    const QList<AbstractButton::State> expected = {
        {},
        Flag::hovered,
        Flag::hovered | Flag::pressed,
        Flag::hovered,
        Flag::hovered | Flag::disabled,
        Flag::disabled,
    };
    // Six entries for enter, press, release, disable, leave and enable. The final empty state
    // isn't among them, as the probe notes only the state before a change.
    EXPECT_EQ(probe.changes, expected);
}
