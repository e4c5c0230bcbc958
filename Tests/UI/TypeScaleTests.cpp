/*
 * Pins the numbers of the type scale: radii, text sizes, family names, tracking and weights, and
 * the fonts built from them. The tests call plain functions and constants and compare the results
 * with literals, so they need no widget and no applied appearance. Sizes pass through to the font
 * unchanged, while the optical size derived from them is held within limits.
 */
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/Radius.h"
#include "Type/Typeface.h"

#include <gtest/gtest.h>

using namespace corvane;
namespace Typeface = corvane::Corvane::Typeface;
using Weight = corvane::Font::Weight;

TEST(TypeScale, RadiiAndSizesInPoints) {
    namespace Radius = corvane::Corvane::Radius;
    const std::pair<qreal, qreal> values[] = {
        {Radius::sm, 6},
        {Radius::md, 8},
        {Radius::lg, 10},
        {Radius::xl, 14},
        {Radius::xxl, 18},
        {Radius::panel, 22},
        {CorvaneType::largeTitle, 30},
        {CorvaneType::title, 28},
        {CorvaneType::heading, 20},
        {CorvaneType::body, 17},
        {CorvaneType::secondary, 15},
        {CorvaneType::footnote, 13},
        {CorvaneType::label, 11},
    };
    for (const auto& [value, expected] : values)
        EXPECT_EQ(value, expected);
}

TEST(TypeScale, FamilyNames) {
    EXPECT_EQ(Typeface::sans(), QStringLiteral("Inter Variable"));
    EXPECT_EQ(Typeface::mono(), QStringLiteral("Space Mono"));
}

TEST(TypeScale, TrackingOpensSmallTextAndTightensLargeText) {
    // Size against tracking in pixels. The expected values are rounded to four decimals, hence the
    // 0.0005 tolerance.
    const std::pair<qreal, qreal> cases[] = {
        {11, 0.0532},  {13, -0.0410}, {15, -0.1323}, {17, -0.2172},
        {20, -0.3331}, {28, -0.5848}, {30, -0.6394},
    };
    for (const auto& [size, tracking] : cases)
        EXPECT_NEAR(Typeface::tracking(size), tracking, 0.0005) << "size " << size;
    // Brackets the point where tracking changes sign, between 12.1 and 12.2, which the table only
    // places somewhere between 11 and 13.
    EXPECT_GT(Typeface::tracking(12.1), 0);
    EXPECT_LT(Typeface::tracking(12.2), 0);
}

TEST(TypeScale, WeightNumbers) {
    const std::pair<Weight, int> cases[] = {
        {Weight::ultraLight, 200},
        {Weight::thin, 100},
        {Weight::light, 300},
        {Weight::regular, 400},
        {Weight::medium, 500},
        {Weight::semibold, 600},
        {Weight::bold, 700},
        {Weight::heavy, 800},
        {Weight::black, 900},
        // A weight that is none of the named ones counts as regular.
        {static_cast<Weight>(42), 400},
    };
    for (const auto& [weight, number] : cases)
        EXPECT_EQ(Font::weightNumber(weight), number) << int(weight);
}

// The variation holds the optical size and the weight number. The optical size stays within 14 to
// 32 while the pixel size does not: size 10 gives optical size 14 in a 10 pixel font, and 40 gives
// 32 in a 40 pixel font. Sizes 14 and 32 test the limits themselves.
TEST(TypeScale, SansVariationClampsTheOpticalSizeAndKeepsTheFontSize) {
    struct Case {
        qreal size;
        Weight weight;
        Typeface::Variation variation;
        int pixelSize;
    };
    const Case cases[] = {
        {10, Weight::regular, {14, 400}, 10},    {40, Weight::black, {32, 900}, 40},
        {20, Weight::thin, {20, 100}, 20},       {17, Weight::semibold, {17, 600}, 17},
        {14, Weight::ultraLight, {14, 200}, 14}, {32, Weight::heavy, {32, 800}, 32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Typeface::sansVariation(c.size, c.weight), c.variation) << "size " << c.size;
        const QFont font = Typeface::sans(c.size, c.weight);
        EXPECT_EQ(font.family(), QStringLiteral("Inter Variable"));
        EXPECT_EQ(font.pixelSize(), c.pixelSize);
        // The font's ordinary weight must agree with the weight in the variation, as both come
        // from the same argument.
        EXPECT_EQ(font.weight(), c.variation.weight);
    }
}

TEST(TypeScale, CorvaneAndCorvaneDisplayAreTheSameFont) {
    const QFont font = Font::corvane(17, Weight::semibold);
    // QFont equality covers the whole request, so the checks that follow on one font hold for
    // both.
    EXPECT_EQ(font, Font::corvaneDisplay(17, Weight::semibold));
    EXPECT_EQ(font.family(), QStringLiteral("Inter Variable"));
    EXPECT_EQ(font.pixelSize(), 17);
    EXPECT_EQ(font.weight(), QFont::DemiBold);
    // Fonts carry no letter spacing; the text styles add it.
    EXPECT_EQ(font.letterSpacing(), 0);
}

TEST(TypeScale, MonoIsSpaceMonoAtTheSizeAndWeight) {
    // Uses bold, so a font that ignored the weight argument and stayed regular would fail.
    const QFont font = Font::corvaneMono(13, Weight::bold);
    EXPECT_EQ(font.family(), QStringLiteral("Space Mono"));
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_EQ(font.weight(), QFont::Bold);
}
