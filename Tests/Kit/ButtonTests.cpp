/*
 * Checks the button from its style rules through its pixels to its behaviour under the mouse and
 * keyboard. The style turns a variant and a height into measurements and colours; the tests
 * compare these with tables, then render the widget and read single pixels to see that the
 * painting agrees. Sample points are chosen from the radius and side inset so that they miss the
 * label and the rounded corners. Tests of the press movement create a ManualAnimationClock first,
 * because the fixture has animations switched off and a press would otherwise reach its end at
 * once.
 */
#include "ViewTestSupport.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/ButtonStyle.h"
#include "Kit/Look/Environment.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"

#include <QFontInfo>
#include <QHBoxLayout>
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
using Variant = CorvaneVPNButtonStyle::Variant;
namespace P = Corvane::Palette;

namespace {

class ButtonTest : public ViewTest {};

// Names the variant in failure messages. The switch has no default, so a compiler that warns about
// unhandled enumerators can point out a new one; the last return serves only values outside the
// enumeration.
const char* variantName(Variant variant) {
    switch (variant) {
    case Variant::primary:
        return "primary";
    case Variant::cta:
        return "cta";
    case Variant::outline:
        return "outline";
    case Variant::secondary:
        return "secondary";
    case Variant::ghost:
        return "ghost";
    case Variant::destructive:
        return "destructive";
    case Variant::success:
        return "success";
    }
    return "?";
}

} // namespace

// The radius is half the height but at most 24: 39 gives 19.5, 48 gives 24 and 60 still gives 24.
// Text size and inset change together between 39 and 40, from 14 and 14 to 15 and 18, which is why
// both heights are in the table.
TEST_F(ButtonTest, HeightSelectsRadiusTextSizeAndInsets) {
    struct Case {
        qreal height;
        qreal radius;
        qreal font;
        qreal inset;
    };
    for (const Case& c : {Case{30, 15, 14, 14}, Case{32, 16, 14, 14}, Case{34, 17, 14, 14},
                          Case{36, 18, 14, 14}, Case{39, 19.5, 14, 14}, Case{40, 20, 15, 18},
                          Case{44, 22, 15, 18}, Case{48, 24, 15, 18}, Case{60, 24, 15, 18}}) {
        const CorvaneVPNButtonStyle style{Variant::primary, c.height};
        EXPECT_EQ(style.cornerRadius(), c.radius) << c.height;
        EXPECT_EQ(style.fontSize(), c.font) << c.height;
        EXPECT_EQ(style.sideInset(), c.inset) << c.height;

        // The widget: semibold brand text of that size, at least the height, the insets beside the text.
        CorvaneVPNButton button(QStringLiteral("button"), QStringLiteral("Connect"), style);
        // QFontInfo reports the font really in use, so a missing brand font shows up here as
        // another family.
        const QFontInfo info(button.font());
        EXPECT_EQ(info.family(), QStringLiteral("Inter Variable"));
        EXPECT_EQ(info.pixelSize(), int(c.font));
        EXPECT_EQ(info.weight(), 600);
        EXPECT_EQ(button.sizeHint().height(), int(c.height));
        // Rounded up to whole pixels, so a fractional text width never costs the label its last
        // column.
        const int textWidth =
            int(std::ceil(QFontMetricsF(button.font()).horizontalAdvance(QStringLiteral("Connect"))));
        EXPECT_EQ(button.sizeHint().width(), textWidth + int(2 * c.inset));
    }
}

TEST_F(ButtonTest, ColoursByVariantAndEnabledState) {
    using Paint = CorvaneVPNButtonStyle::Paint;
    using Colors = CorvaneVPNButtonStyle::Colors;
    struct Case {
        Variant variant;
        Colors enabled;
        std::optional<Colors> disabled; // only where it differs
    };
    // Each entry is text, fill, border. Empty braces mean that nothing is painted there, and
    // nullopt that the disabled button keeps its enabled colours.
    const Case cases[] = {
        {Variant::primary,
         {P::onPrimary, Paint{P::foreground}, {}},
         Colors{P::outline, Paint{P::disabledFill}, {}}},
        {Variant::cta, {Look::pureWhite, Paint{P::cta}, {}}, Colors{P::outline, Paint{P::disabledFill}, {}}},
        {Variant::outline, {P::foreground, Paint{Look::cardFill}, Paint{P::lineStrong}}, std::nullopt},
        {Variant::secondary, {P::foreground, Paint{Look::softFill}, {}}, std::nullopt},
        {Variant::ghost, {P::foreground, {}, {}}, std::nullopt},
        {Variant::destructive, {P::coralText, {}, Paint{P::coral, 0.5}}, std::nullopt},
        {Variant::success, {P::greenText, Paint{P::greenTint}, Paint{P::green}}, std::nullopt},
    };
    for (const Case& c : cases) {
        const CorvaneVPNButtonStyle style{c.variant, 36};
        EXPECT_EQ(style.colors(true), c.enabled) << variantName(c.variant);
        // Only primary and cta change when disabled.
        EXPECT_EQ(c.disabled.has_value(), c.variant == Variant::primary || c.variant == Variant::cta);
        EXPECT_EQ(style.colors(false), c.disabled.value_or(c.enabled)) << variantName(c.variant);
    }
    // As many as the table has entries: a variant added to the list fails here until this test is
    // looked at.
    EXPECT_EQ(allButtonVariants().size(), 7);
}

// The fill is read in the button's middle, left of the text; the border in the top edge's middle.
TEST_F(ButtonTest, PixelsShowTheFillAndBorderOfEachVariantInBothAppearances) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        useScheme(scheme);
        const QColor page = P::page.resolve(scheme);
        for (const Variant variant : allButtonVariants()) {
            for (const bool enabled : {true, false}) {
                auto* button = new CorvaneVPNButton(QStringLiteral("b"), QStringLiteral("Go"), {variant, 40});
                button->setEnabled(enabled);
                // The margin of 10 puts the button's top left corner at (10, 10), which the sample
                // points below add to their offsets.
                Surface surface(button, 10);
                const QImage image = render(&surface);
                const auto colors = button->buttonStyle().colors(enabled);
                // At height 40 the label starts at least 18 in from the side, so 8 is clear of it;
                // half the height is 20, where the rounded ends are widest.
                const QPoint middle(10 + 8, 10 + 20);
                const QColor fill =
                    colors.fill ? composite(colors.fill->color.resolve(scheme), colors.fill->opacity, page)
                                : page;
                EXPECT_TRUE(near(image.pixelColor(middle), fill, 1))
                    << variantName(variant) << (enabled ? " enabled " : " disabled ")
                    << describe(image.pixelColor(middle)) << " vs " << describe(fill);
                const QPoint edge(10 + button->width() / 2, 10);
                // Without a border the edge shows the fill, or the page for a ghost. The border is
                // laid over the page, not over the fill: destructive, whose border has an opacity
                // of 0.5 in the table above, has no fill beneath it.
                const QColor border = colors.border ? composite(colors.border->color.resolve(scheme),
                                                                colors.border->opacity, page)
                                                    : fill;
                EXPECT_TRUE(near(image.pixelColor(edge), border, 1))
                    << variantName(variant) << " border " << describe(image.pixelColor(edge)) << " vs "
                    << describe(border);
            }
        }
    }
}

TEST_F(ButtonTest, CornersFollowTheRadiusRule) {
    // Where the corner's arc crosses the middle of a pixel row near the top: the page shows well
    // before it and the fill well after it. A 60-point button has a radius of 24, not 30; a 30-point
    // one has 15, so its ends are half circles.
    struct Case {
        qreal height;
        qreal radius;
    };
    for (const Case& c : {Case{30, 15}, Case{60, 24}}) {
        auto* button = new CorvaneVPNButton(QStringLiteral("b"), QStringLiteral("Wide label"),
                                            {Variant::primary, c.height});
        Surface surface(button);
        const QImage image = render(&surface);
        // The pixel sums below use button coordinates directly, which holds only while the button
        // sits at the origin.
        ASSERT_EQ(button->pos(), QPoint(0, 0));
        const QColor fill = P::foreground.resolve(ColorScheme::light);
        const QColor page = P::page.resolve(ColorScheme::light);
        for (const int row : {2, 5}) {
            // Height of the row's middle above the centre of the corner's circle; the next line
            // gets the arc's x from it by Pythagoras. For radius 24 and row 2, y is 21.5 and the
            // arc crosses at 13.3, so pixel 11 must be page and pixel 15 fill. With a radius of 30
            // the crossing would be at 18 and pixel 15 would still show the page.
            const qreal y = c.radius - (row + 0.5);
            const int arc = int(c.radius - std::sqrt(c.radius * c.radius - y * y));
            EXPECT_TRUE(near(image.pixelColor(arc - 2, row), page)) << c.height << " row " << row;
            EXPECT_TRUE(near(image.pixelColor(arc + 2, row), fill)) << c.height << " row " << row;
        }
        // A half-circle end reaches the edge only at mid-height.
        const int mid = int(c.height / 2);
        // The wide tolerance allows for a smoothed edge pixel.
        EXPECT_TRUE(near(image.pixelColor(0, mid), fill, 24))
            << c.height << describe(image.pixelColor(0, mid));
        // Eight rows higher, the 30-point button's arc has moved about 2 pixels inward, so column
        // 0 shows the page. The 60-point one has moved by less than a tenth of a pixel there and
        // still shows its fill.
        EXPECT_EQ(near(image.pixelColor(0, mid - 8), page), c.radius == c.height / 2) << c.height;
    }
}

TEST_F(ButtonTest, ClicksActUnlessDisabledAndAGhostIsClickableOverItsWholeShape) {
    auto* ghost = new CorvaneVPNButton(QStringLiteral("ghost"), QStringLiteral("Skip"), {Variant::ghost, 36});
    Surface surface(ghost);
    render(&surface);
    QSignalSpy clicked(ghost, &QAbstractButton::clicked);
    // Near the edge, far from the label: nothing is drawn there, but it belongs to the shape.
    QTest::mouseClick(ghost, Qt::LeftButton, {}, QPoint(ghost->width() - 12, ghost->height() / 2));
    // At height 36 the side inset is 14, so a point 12 from the right edge is beside the label.
    EXPECT_EQ(clicked.count(), 1);
    // The very corner lies outside the rounded shape (QTest takes (0, 0) for the centre).
    QTest::mouseClick(ghost, Qt::LeftButton, {}, QPoint(1, 1));
    // The radius is 18, and (1, 1) is about 24 away from the centre of the corner's circle.
    EXPECT_EQ(clicked.count(), 1);

    ghost->setEnabled(false);
    QTest::mouseClick(ghost, Qt::LeftButton, {}, ghost->rect().center());
    EXPECT_EQ(clicked.count(), 1);
    ghost->setEnabled(true);
    ghost->setFocus();
    QTest::keyClick(ghost, Qt::Key_Space);
    // The space key counts as a click; the one made while disabled added nothing.
    EXPECT_EQ(clicked.count(), 2);
}

TEST_F(ButtonTest, PressingSpringsToTheFadedSmallerLookWithoutMovingItsNeighbours) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    // The long label makes the shrinking visible: a button 200 wide loses 4 at 98 %, or 2 at each
    // end, while a very short one might lose less than a pixel.
    auto* button = new CorvaneVPNButton(
        QStringLiteral("press"), QStringLiteral("Connect to the fastest location"), {Variant::primary, 40});
    auto* neighbour =
        new CorvaneVPNButton(QStringLiteral("next"), QStringLiteral("Later"), {Variant::outline, 40});
    layout->addWidget(button);
    layout->addWidget(neighbour);
    Surface surface(row);
    const QImage before = render(&surface);
    const QRect buttonGeometry = button->geometry();
    const QRect neighbourGeometry = neighbour->geometry();

    // Must exist before the press, or the pressed look would appear in one step.
    ManualAnimationClock clock;
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(button->pressedAmount(), 0); // nothing has moved yet
    clock.advance(40ms);
    const qreal early = button->pressedAmount();
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 1);
    // A second outlasts the spring, so the amount can be compared exactly.
    clock.advance(1000ms);
    EXPECT_EQ(button->pressedAmount(), 1);

    // Pressed: the fill is 85 % over the page and the shape has shrunk to 98 %.
    const QImage pressed = render(&surface);
    const QColor page = P::page.resolve(ColorScheme::light);
    // Inside the side inset of 18, and far enough in to stay on the shape after it shrinks.
    const QPoint middle = button->geometry().topLeft() + QPoint(10, 20);
    EXPECT_TRUE(
        near(pressed.pixelColor(middle), composite(P::foreground.resolve(ColorScheme::light), 0.85, page)))
        << describe(pressed.pixelColor(middle));
    const QPoint leftEdge = button->geometry().topLeft() + QPoint(0, 20);
    EXPECT_TRUE(near(pressed.pixelColor(leftEdge), page)) << describe(pressed.pixelColor(leftEdge));
    // The same pixel was covered before the press, so the page seen there now comes from the
    // shrinking.
    EXPECT_FALSE(near(before.pixelColor(leftEdge), page));
    // The shrinking is a matter of painting only. If it changed the geometry, the layout would
    // move the neighbour.
    EXPECT_EQ(button->geometry(), buttonGeometry);
    EXPECT_EQ(neighbour->geometry(), neighbourGeometry);

    // Released quickly: it springs back to full size and opacity.
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    clock.advance(30ms);
    EXPECT_LT(button->pressedAmount(), 1);
    // The spring may swing a little past 0 on its way back, so the amount can be slightly
    // negative.
    EXPECT_GT(button->pressedAmount(), -0.1);
    clock.advance(1000ms);
    EXPECT_EQ(button->pressedAmount(), 0);
    // The whole picture has to match, neighbour included: no trace of the press may remain.
    EXPECT_EQ(render(&surface), before);
}

TEST_F(ButtonTest, NothingMovesInAStillPictureOrWithAnimationsOff) {
    auto* button = new CorvaneVPNButton(QStringLiteral("b"), QStringLiteral("Go"), {Variant::cta, 36});
    Surface surface(button);
    render(&surface);
    // Switched off (the fixture's default): the pressed look is there at once.
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(button->pressedAmount(), 1);
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(button->pressedAmount(), 0);

    // Now animations could run, so the still picture setting alone has to make the press jump. It
    // is set on the surface and has to reach the button inside.
    ManualAnimationClock clock;
    EnvironmentValues::setSnapshotRendering(&surface, true);
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(button->pressedAmount(), 1);
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
}

TEST_F(ButtonTest, ALongLabelStaysOnOneLine) {
    auto* button =
        new CorvaneVPNButton(QStringLiteral("b"), QStringLiteral("A label far too long for the room it gets"),
                             {Variant::secondary, 32});
    QWidget holder;
    auto* layout = new QHBoxLayout(&holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
    // Far less room than the label needs. With no layout margins the button can use all of the 120
    // by 32.
    render(&holder, QSize(120, 32));
    EXPECT_EQ(button->height(), 32);
    // The button has to give way below its preferred width instead of pushing the holder wider.
    EXPECT_LE(button->width(), 120);
}
