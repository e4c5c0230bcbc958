/*
 * Checks the toggle's measurements, its colours, what flips it and how its knob slides. The widget
 * tests build a labelled toggle, put it on a Surface and render it before they read positions or
 * send clicks. Expected knob places and blended colours also come straight from the style's own
 * functions, called with a position from 0 for off to 1 for on. The sliding test steps a manual
 * clock, so its result does not hang on real time.
 */
#include "ViewTestSupport.h"

#include "Color/Palette.h"
#include "Kit/Controls/Toggle.h"
#include "Kit/Controls/ToggleStyle.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Text/Text.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace std::chrono_literals;
using corvane::test::composite;
using corvane::test::describe;
using corvane::test::ManualAnimationClock;
using corvane::test::near;
using corvane::test::render;
using corvane::test::Surface;
using corvane::test::ViewTest;
namespace P = Corvane::Palette;
using Style = CorvaneVPNToggleStyle;

namespace {

class ToggleTest : public ViewTest {};

// Builds the toggle under the object name "pin", which the switch inside it carries. Each caller
// puts the returned widget on a Surface.
CorvaneVPNToggle* makeToggle(bool on) {
    return new CorvaneVPNToggle(
        QStringLiteral("pin"),
        new Text(QStringLiteral("Pin to top"), TextStyle::corvane(15, Font::Weight::regular)), on);
}

} // namespace

TEST_F(ToggleTest, SwitchGeometry) {
    const QRectF track(0, 0, 36, 20);
    // A 16-point knob keeps 2 points from the track's edges, so it travels 36 - 16 - 2 - 2 = 16
    // points. Halfway it therefore starts at 2 + 8 = 10.
    EXPECT_EQ(Style::knobRect(track, 0), QRectF(2, 2, 16, 16));
    EXPECT_EQ(Style::knobRect(track, 1), QRectF(18, 2, 16, 16));
    EXPECT_EQ(Style::knobRect(track, 0.5), QRectF(10, 2, 16, 16));

    auto* toggle = makeToggle(false);
    EXPECT_EQ(toggle->toggleSwitch()->sizeHint(), QSize(36, 20));
    EXPECT_EQ(toggle->toggleSwitch()->objectName(), QStringLiteral("pin"));
    // Label, then at least 12 of space between the 12-point gaps, then the switch.
    Surface surface(toggle);
    render(&surface, QSize(400, 40));
    // QRect::right() is left + width - 1, so this says the switch touches the toggle's last
    // column.
    EXPECT_EQ(toggle->toggleSwitch()->geometry().right(), toggle->width() - 1);
    const QSize squeezed = toggle->minimumSizeHint();
    EXPECT_EQ(squeezed.width(), toggle->label()->minimumSizeHint().width() + 12 + 12 + 12 + 36);
}

TEST_F(ToggleTest, ColoursOnAndOffInBothAppearances) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // Set before the toggle is built, and the expected colours are resolved for the same
        // scheme.
        useScheme(scheme);
        const QColor page = P::page.resolve(scheme);
        for (const bool on : {false, true}) {
            auto* toggle = makeToggle(on);
            Surface surface(toggle);
            const QImage image = render(&surface, QSize(300, 30));
            // The switch may be given more height than its 20-point track, which then sits in the
            // middle: in a switch 30 high the track starts 5 down.
            const QPoint origin = toggle->toggleSwitch()->geometry().topLeft() +
                                  QPoint(0, (toggle->toggleSwitch()->height() - 20) / 2);
            // The off track is translucent, so the expected colour has to be blended over the page
            // first.
            const QColor track =
                on ? P::foreground.resolve(scheme) : composite(P::lineStrong.resolve(scheme), 0.8, page);
            const QColor knob = on ? P::onPrimary.resolve(scheme) : P::foreground.resolve(scheme);
            // The track beside the knob, and the knob's centre.
            const QPoint trackPoint = origin + (on ? QPoint(9, 10) : QPoint(27, 10));
            // When on, the knob covers x from 18 to 34, with its centre at 26 and bare track at 9.
            // When off, it covers 2 to 18, with its centre at 10 and bare track at 27.
            const QPoint knobPoint = origin + (on ? QPoint(26, 10) : QPoint(10, 10));
            EXPECT_TRUE(near(image.pixelColor(trackPoint), track))
                << on << " " << describe(image.pixelColor(trackPoint));
            EXPECT_TRUE(near(image.pixelColor(knobPoint), knob))
                << on << " " << describe(image.pixelColor(knobPoint));
        }
    }
}

TEST_F(ToggleTest, OnlyAClickOnTheSwitchFlipsIt) {
    auto* toggle = makeToggle(false);
    Surface surface(toggle);
    render(&surface, QSize(300, 30));
    QSignalSpy flips(toggle, &CorvaneVPNToggle::toggled);

    QTest::mouseClick(toggle->label(), Qt::LeftButton, {}, toggle->label()->rect().center());
    // This click lands on the toggle itself, 20 pixels past the label.
    QTest::mouseClick(toggle, Qt::LeftButton, {},
                      QPoint(toggle->label()->geometry().right() + 20, toggle->height() / 2));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(flips.count(), 0);

    QTest::mouseClick(toggle->toggleSwitch(), Qt::LeftButton, {}, toggle->toggleSwitch()->rect().center());
    EXPECT_TRUE(toggle->isOn());
    // An assertion, because the recorded signal is read by index next.
    ASSERT_EQ(flips.count(), 1);
    EXPECT_EQ(flips.at(0).at(0).toBool(), true);
    QTest::mouseClick(toggle->toggleSwitch(), Qt::LeftButton, {}, toggle->toggleSwitch()->rect().center());
    EXPECT_FALSE(toggle->isOn());

    // Qt disables children along with their parent, so the switch stops taking clicks too. It is
    // off at this point, and a flip would show as on.
    toggle->setEnabled(false);
    QTest::mouseClick(toggle->toggleSwitch(), Qt::LeftButton, {}, toggle->toggleSwitch()->rect().center());
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(ToggleTest, TheKnobSlidesWithAnEaseOutAndTheColoursBlend) {
    auto* toggle = makeToggle(false);
    Surface surface(toggle);
    render(&surface, QSize(300, 30));
    ToggleSwitch* knob = toggle->toggleSwitch();
    EXPECT_EQ(knob->knobPosition(), 0); // built at its value, not slid there

    // Made before the click that starts the slide, so the slide runs on this clock.
    ManualAnimationClock clock;
    QTest::mouseClick(knob, Qt::LeftButton, {}, knob->rect().center());
    clock.advance(75ms);
    const qreal halfway = knob->knobPosition();
    // An ease-out is past the middle at half its time.
    EXPECT_GT(halfway, 0.5);
    EXPECT_LT(halfway, 1);
    const QColor blended = Style::trackColor(halfway);
    // With a tolerance of 0, the blend has to differ from both end colours.
    EXPECT_FALSE(near(blended, Style::trackColor(0), 0));
    EXPECT_FALSE(near(blended, Style::trackColor(1), 0));
    // Now 175 ms in all, past the end of the slide: the knob must rest at exactly 1 and not
    // overshoot.
    clock.advance(100ms);
    EXPECT_EQ(knob->knobPosition(), 1);
}
