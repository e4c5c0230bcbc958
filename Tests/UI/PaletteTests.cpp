/*
 * Checks the colour tokens and the colour type behind them, both for a scheme passed to resolve()
 * and for the scheme applied to the appearance object, which resolved() reads. One table of tokens
 * with literal light and dark values drives the first two tests; the rest build their own colours
 * or take one token. The appearance is shared between tests, so a test that applies a scheme ends
 * by applying std::nullopt.
 */
#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
#include "SettledAppearance.h"

#include <gtest/gtest.h>

using namespace corvane;
namespace Palette = corvane::Corvane::Palette;

namespace {

// Splits 0xRRGGBB into channels, so 0xC4553F becomes 196, 85, 63. The masks drop anything above
// the low 24 bits, and fromRgb gives full opacity.
QColor rgb(quint32 n) {
    return QColor::fromRgb(int(n >> 16) & 0xFF, int(n >> 8) & 0xFF, int(n) & 0xFF);
}

// The expected numbers are written out beside the token so that they do not come from the colour
// being tested. The name only labels a failure.
struct Token {
    const char* name;
    Color color;
    quint32 light;
    quint32 dark;
};

// The brand palette as the design defines it, in its order.
const Token kTokens[] = {
    {"page", Palette::page, 0xFFFFFF, 0x121110},
    {"panel", Palette::panel, 0xF8FAFC, 0x0E0D0C},
    {"card", Palette::card, 0xF8FAFC, 0x161514},
    {"popover", Palette::popover, 0xFFFFFF, 0x191817},
    {"inset", Palette::inset, 0xEFF1F3, 0x1E1D1B},
    {"raised", Palette::raised, 0xE9ECF0, 0x262422},
    {"border", Palette::border, 0xE2E3E5, 0x2C2A27},
    {"sidebarBorder", Palette::sidebarBorder, 0xE0E2E4, 0x2A2826},
    {"lineStrong", Palette::lineStrong, 0xD2D4D6, 0x34312E},
    {"foreground", Palette::foreground, 0x111318, 0xF3F1EE},
    {"fgSoft", Palette::fgSoft, 0x2E3036, 0xD9D4CD},
    {"mutedForeground", Palette::mutedForeground, 0x464953, 0xA8A39C},
    {"fgFaint", Palette::fgFaint, 0x8A8D94, 0x6B6660},
    {"onPrimary", Palette::onPrimary, 0xFFFFFF, 0x121110},
    {"coral", Palette::coral, 0xC4553F, 0xE0745E},
    {"coralTint", Palette::coralTint, 0xFBE7E2, 0x3A1D17},
    {"blue", Palette::blue, 0x3B5BDB, 0x7C9BF2},
    {"blueTint", Palette::blueTint, 0xE3E9FD, 0x1B2C5C},
    {"green", Palette::green, 0x23824D, 0x5FC48A},
    {"greenTint", Palette::greenTint, 0xDDF2E5, 0x1D3828},
    {"amber", Palette::amber, 0xB7851A, 0xE3B341},
    {"amberTint", Palette::amberTint, 0xFBF0D2, 0x3D3010},
    {"violet", Palette::violet, 0x7451C9, 0xB49AF0},
    {"violetTint", Palette::violetTint, 0xEEE8FB, 0x2A2045},
    {"cta", Palette::cta, 0x2A3E9E, 0x2A3E9E},
    {"destructive", Palette::destructive, 0xD1372E, 0xE5534B},
    {"ring", Palette::ring, 0x3B5BDB, 0x7C9BF2},
    {"greenText", Palette::greenText, 0x1F6B40, 0xA9DDBD},
    {"coralText", Palette::coralText, 0xA8402C, 0xF09A86},
    {"amberText", Palette::amberText, 0x8A6410, 0xEBD594},
    {"blueText", Palette::blueText, 0x2F4BB8, 0xB9C8EE},
    {"outline", Palette::outline, 0x9C9EA2, 0x8B867F},
    {"ringOff", Palette::ringOff, 0xD2D4D6, 0x3A3733},
    {"lineSubtle", Palette::lineSubtle, 0xC4C6CA, 0x4A4743},
    {"disabledFill", Palette::disabledFill, 0xE2E3E5, 0x2A2826},
    {"greenDeep", Palette::greenDeep, 0x1F7A47, 0x2E7D52},
    {"amberDeep", Palette::amberDeep, 0xA87A12, 0x6B5418},
    {"coralDeep", Palette::coralDeep, 0xC4553F, 0x6B3A2E},
    {"onDeep", Palette::onDeep, 0xFFFFFF, 0xF3F1EE},
};

} // namespace

TEST(Palette, EveryTokenResolvesToItsLightAndDarkValue) {
    // Counts the rows of the table above, so adding or removing a row means changing this number
    // as well.
    EXPECT_EQ(std::size(kTokens), 39u);
    for (const Token& token : kTokens) {
        EXPECT_EQ(token.color.resolve(ColorScheme::light), rgb(token.light)) << token.name;
        EXPECT_EQ(token.color.resolve(ColorScheme::dark), rgb(token.dark)) << token.name;
    }
}

TEST(Palette, TokensFollowTheAppliedAppearance) {
    auto& appearance = test::settledAppearance();
    // Dark comes twice so that the change is seen in both directions. The table's colours are
    // built once, so they must look up the scheme on each resolved() call.
    for (const ColorScheme scheme : {ColorScheme::dark, ColorScheme::light, ColorScheme::dark}) {
        appearance.apply(scheme);
        for (const Token& token : kTokens)
            EXPECT_EQ(token.color.resolved(), rgb(scheme == ColorScheme::dark ? token.dark : token.light))
                << token.name;
    }
    appearance.apply(std::nullopt);
}

TEST(Color, ChannelsAreTheNumbersBytesOver255AndTheTopByteIsIgnored) {
    // The top bytes 0xFF, 0x7F and 0x01 sit where an alpha would be, yet all three colours must
    // come out opaque and identical in both schemes.
    for (const Color& color : {Color(0x2A3E9E), Color(0xFF2A3E9E), Color(0x7F2A3E9E, 0x012A3E9E)}) {
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            const QColor resolved = color.resolve(scheme);
            EXPECT_EQ(resolved.spec(), QColor::Rgb);
            // 0x2A is 42, 0x3E is 62 and 0x9E is 158. QColor stores 16 bits per channel, and 42 *
            // 257 / 65535 equals 42 / 255, so no precision is lost.
            EXPECT_FLOAT_EQ(resolved.redF(), 42.0f / 255);
            EXPECT_FLOAT_EQ(resolved.greenF(), 62.0f / 255);
            EXPECT_FLOAT_EQ(resolved.blueF(), 158.0f / 255);
            EXPECT_FLOAT_EQ(resolved.alphaF(), 1.0f);
        }
    }
    // Equality has to ignore the top byte too, not just resolve().
    EXPECT_EQ(Color(0xFF2A3E9E), Color(0x2A3E9E));
}

TEST(Color, APairShowsItsDarkValueOnlyInTheDarkScheme) {
    const Color pair(0xFFFFFF, 0x121110);
    EXPECT_EQ(pair.resolve(ColorScheme::light), rgb(0xFFFFFF));
    EXPECT_EQ(pair.resolve(ColorScheme::dark), rgb(0x121110));
    // A fixed colour is the same in both.
    EXPECT_EQ(Color(0x121110).resolve(ColorScheme::light), Color(0x121110).resolve(ColorScheme::dark));
}

TEST(Color, DarkVariantIsFixedToTheDarkValue) {
    auto& appearance = test::settledAppearance();
    // Taken before any scheme is applied. The page is white in light, so a variant that still
    // followed the appearance would fail on the first pass.
    const Color variant = Palette::page.darkVariant();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        appearance.apply(scheme);
        EXPECT_EQ(variant.resolved(), rgb(0x121110));
    }
    appearance.apply(std::nullopt);
    // This token has the same value in both schemes, so its variant equals a colour built from
    // that single number.
    EXPECT_EQ(Palette::cta.darkVariant(), Color(0x2A3E9E));
}
