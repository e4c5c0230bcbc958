/*
 * Pins down how a status looks: the colours and word of each kind, the brand mark's geometry and
 * painting, the connection timer's text and the background of a place row. Most tests call
 * functions that compute a value from their arguments, so the current time and the height are
 * passed in and results are exact. Only the last one paints, into an image whose pixels it reads
 * back.
 */
#include "ViewTestSupport.h"

#include "WidgetViews/BrandMark.h"
#include "WidgetViews/ConnectionTimer.h"
#include "WidgetViews/PlaceRowBackground.h"
#include "WidgetViews/StatusLook.h"

#include "Color/Palette.h"

#include <QPainter>

using namespace corvane;
namespace P = Corvane::Palette;
using Kind = SharedStatus::Kind;

TEST(StatusLookTest, EveryKindHasItsColoursWordAndOnState) {
    struct Case {
        Kind kind;
        Color color;
        Color textColor;
        const char* word;
        bool isOn;
    };
    const Case cases[] = {
        {Kind::off, P::coral, P::foreground, "Not protected", false},
        {Kind::connecting, P::blue, P::blueText, "Connecting", true},
        {Kind::protected_, P::green, P::greenText, "Protected", true},
        {Kind::reconnecting, P::amber, P::amberText, "Reconnecting", true},
        {Kind::actionNeeded, P::coral, P::coralText, "Action needed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(StatusLook::color(c.kind), c.color);
        EXPECT_EQ(StatusLook::textColor(c.kind), c.textColor);
        EXPECT_EQ(StatusLook::word(c.kind), QString::fromUtf8(c.word));
        EXPECT_EQ(StatusLook::isOn(c.kind), c.isOn);
        SharedStatus status;
        status.kind = c.kind;
        // The look and the status each answer whether the tunnel is on, and the two must agree for
        // every kind.
        EXPECT_EQ(StatusLook::isOn(c.kind), status.isOn());
    }
}

TEST(StatusLookTest, BrandMarkLayersScaleWithTheHeight) {
    // At height 28 the knob is 20 wide with 4 around it. Turning on moves it to x = 52 - 4 - 20 =
    // 28, and the dot changes sides from x = 35 to x = 52 - 35 - 6 = 11.
    const auto off = BrandMark::geometry(false, 28);
    EXPECT_EQ(off.track, QRectF(0, 0, 52, 28));
    EXPECT_EQ(off.knob, QRectF(4, 4, 20, 20));
    EXPECT_EQ(off.dot, QRectF(35, 11, 6, 6));
    const auto on = BrandMark::geometry(true, 28);
    EXPECT_EQ(on.knob, QRectF(28, 4, 20, 20));
    EXPECT_EQ(on.dot, QRectF(11, 11, 6, 6));
    EXPECT_DOUBLE_EQ(on.trackRadius, 8);

    // All measures scale by 18 / 28: the track becomes 52 * 18 / 28 = 33.43 wide and the knob 20 *
    // 18 / 28 = 12.86. Nothing is rounded to whole pixels.
    const auto small = BrandMark::geometry(true, 18);
    EXPECT_NEAR(small.track.width(), 33.43, 0.005);
    EXPECT_NEAR(small.knob.width(), 12.86, 0.005);
    EXPECT_NEAR(small.knob.right(), small.track.right() - 4 * 18.0 / 28, 1e-9);
}

TEST(StatusLookTest, ConnectionTimerCountsUpWithOrWithoutHours) {
    const QDateTime now(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
    struct Case {
        std::optional<QDateTime> since;
        bool showsHours;
        const char* text;
    };
    // For 3723 seconds the text is 1:02:03 with hours, but 62:03 without, as the hour goes into
    // the minutes. Hours don't wrap at a day, so 26 hours stay 26:00:00.
    const Case cases[] = {
        {std::nullopt, true, "--:--"},
        {std::nullopt, false, "--:--"},
        {now.addSecs(-(3600 + 2 * 60 + 3)), true, "1:02:03"},
        {now.addSecs(-(3600 + 2 * 60 + 3)), false, "62:03"},
        {now.addSecs(-59), true, "0:00:59"},
        {now.addSecs(-26 * 3600), true, "26:00:00"},
        // A clock that went back never shows a negative time.
        {now.addSecs(30), true, "0:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConnectionTimer::text(c.since, c.showsHours, now), QString::fromUtf8(c.text)) << c.text;
}

TEST(StatusLookTest, PlaceRowBackgroundByModeAndCurrent) {
    const Color white(0xFFFFFF);
    using M = WidgetRenderingMode;
    // The shorter initialisers leave the last three values at their defaults, so a row that isn't
    // current must come back with those defaults too.
    EXPECT_EQ(PlaceRowBackground::of(M::fullColor, false), (PlaceRowBackground{P::raised, 0.6}));
    EXPECT_EQ(PlaceRowBackground::of(M::fullColor, true),
              (PlaceRowBackground{P::greenTint, 1, P::green, 1, 1}));
    // Accented and vibrant share one look built from white at different opacities, without the
    // palette's colours.
    for (const M mode : {M::accented, M::vibrant}) {
        EXPECT_EQ(PlaceRowBackground::of(mode, false), (PlaceRowBackground{white, 0.07}));
        EXPECT_EQ(PlaceRowBackground::of(mode, true), (PlaceRowBackground{white, 0.14, white, 0.7, 1.5}));
    }
}

namespace {

class BrandMarkPaintTest : public test::ViewTest {};

} // namespace

TEST_F(BrandMarkPaintTest, OutsideFullColourTheKnobIsCutThroughTheTrack) {
    for (const bool fullColor : {true, false}) {
        QImage image(52, 28, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The painter lives in its own scope so that it has finished before the image is read.
            QPainter painter(&image);
            BrandMark::paint(painter, {0, 0}, false, 28, fullColor);
        }
        // The knob's middle, the dot's middle and the empty track between them.
        const QColor knob = image.pixelColor(14, 14);
        // With the mark off, the knob ends at x = 24 and the dot begins at x = 35, so x = 28
        // touches neither.
        const QColor track = image.pixelColor(28, 4);
        EXPECT_EQ(track, QColor::fromRgb(0x8B867F)) << fullColor;
        if (fullColor) {
            EXPECT_EQ(knob, QColor::fromRgb(0x161514));
        } else {
            // The image began transparent, so zero alpha shows that the track was removed under
            // the knob, not painted over.
            EXPECT_EQ(knob.alpha(), 0);
            // The dot is only required to let something through; how much is left open.
            EXPECT_LT(image.pixelColor(38, 14).alpha(), 255);
        }
    }
}
