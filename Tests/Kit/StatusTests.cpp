/*
 * Checks the status pill, stat tile, load badge and star button by their size hints, fonts and
 * texts, and by the pixels they draw. Widgets are rendered to an image, which is sampled at chosen
 * points or searched for a colour, with a tolerance where smoothed edges blend. Pill colours are
 * held against literal values for both appearances, the others against named palette or look
 * entries. The star test also shows that a click is only reported and that the state changes
 * through setOn().
 */
#include "ViewTestSupport.h"

#include "Color/Palette.h"
#include "Kit/Look/Look.h"
#include "Kit/Status/LoadBadge.h"
#include "Kit/Status/StarButton.h"
#include "Kit/Status/StatTile.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Text/Text.h"

#include <QFontInfo>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using corvane::test::describe;
using corvane::test::near;
using corvane::test::render;
using corvane::test::Surface;
using corvane::test::ViewTest;
namespace P = Corvane::Palette;
using Tone = StatusPill::Tone;

namespace {

class StatusTest : public ViewTest {};

// Matches exactly unless a tolerance is given. Smoothed glyph edges take in-between colours, so
// callers compare the count with a threshold, not an exact number.
int countPixels(const QImage& image, const QColor& color, int tolerance = 0) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixelColor(x, y), color, tolerance) ? 1 : 0;
    return count;
}

} // namespace

TEST_F(StatusTest, PillTonesInBothAppearances) {
    // In each pair, index 0 is the light value and index 1 the dark one.
    struct Case {
        Tone tone;
        quint32 text[2];
        quint32 fill[2];
        quint32 dot[2];
    };
    const Case cases[] = {
        {Tone::green, {0x1F6B40, 0xA9DDBD}, {0xDDF2E5, 0x1D3828}, {0x23824D, 0x5FC48A}},
        {Tone::coral, {0xA8402C, 0xF09A86}, {0xFBE7E2, 0x3A1D17}, {0xC4553F, 0xE0745E}},
        {Tone::amber, {0x8A6410, 0xEBD594}, {0xFBF0D2, 0x3D3010}, {0x9A6500, 0xE3B341}},
        {Tone::blue, {0x2F4BB8, 0xB9C8EE}, {0xE3E9FD, 0x1B2C5C}, {0x3B5BDB, 0x7C9BF2}},
        {Tone::neutral, {0x464953, 0xA8A39C}, {0xEFF1F3, 0x262422}, {0x464953, 0xA8A39C}},
    };
    // Ties the table to the list of tones: adding a tone fails here until the number, and with it
    // the table, is looked at again.
    ASSERT_EQ(allTones().size(), 5);
    for (const Case& c : cases) {
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            const int i = scheme == ColorScheme::dark ? 1 : 0;
            const auto colors = StatusPill::colors(c.tone);
            EXPECT_EQ(colors.text.resolve(scheme), QColor::fromRgb(c.text[i]));
            EXPECT_EQ(colors.fill.resolve(scheme), QColor::fromRgb(c.fill[i]));
            EXPECT_EQ(colors.dot.resolve(scheme), QColor::fromRgb(c.dot[i]));

            // The checks above name their scheme, but the picture is drawn in the current one, so
            // this has to come before rendering.
            useScheme(scheme);
            auto* pill = new StatusPill(QStringLiteral("Protected"), c.tone, true);
            Surface surface(pill);
            const QImage image = render(&surface);
            // Fill inside the padding, the dot's centre, and text-coloured pixels in the label.
            EXPECT_TRUE(near(image.pixelColor(3, 2), QColor::fromRgb(c.fill[i]), 0))
                << describe(image.pixelColor(3, 2));
            // 8 of padding and half of the 6 wide dot give x 11, the dot's centre.
            const QPoint dot(8 + 3, pill->height() / 2);
            EXPECT_TRUE(near(image.pixelColor(dot), QColor::fromRgb(c.dot[i]), 1))
                << describe(image.pixelColor(dot));
            // Strokes of small text are mostly blended, so it is enough that more than 10 pixels
            // come within 8 of the text colour.
            EXPECT_GT(countPixels(image, QColor::fromRgb(c.text[i]), 8), 10);
        }
    }
}

TEST_F(StatusTest, PillMetricsWithAndWithoutDot) {
    StatusPill dotted(QStringLiteral("Off"), Tone::neutral, true);
    StatusPill plain(QStringLiteral("Off"), Tone::neutral, false);
    EXPECT_EQ(QFontInfo(plain.font()).pixelSize(), 13);
    EXPECT_EQ(QFontInfo(plain.font()).weight(), 500);
    // The fractional advance is rounded up so the last glyph is not cut. An advance of 21.3 counts
    // as 22, which makes the plain pill 38 wide and the dotted one 49.
    const int text = int(std::ceil(QFontMetricsF(plain.font()).horizontalAdvance(QStringLiteral("Off"))));
    EXPECT_EQ(plain.sizeHint().width(), text + 16);
    // The dot adds its own 6 and a gap of 5 to the 16 of side padding.
    EXPECT_EQ(dotted.sizeHint().width(), text + 16 + 6 + 5);
    EXPECT_EQ(plain.sizeHint().height(), int(std::ceil(QFontMetricsF(plain.font()).height())) + 6);
    // With the minimum equal to the ideal size, a layout has no room to squeeze the pill.
    EXPECT_EQ(plain.sizeHint(), plain.minimumSizeHint());
}

TEST_F(StatusTest, ALongPillNeverWrapsOrShrinksInANarrowContainer) {
    auto* pill = new StatusPill(QStringLiteral("Reconnecting to the nearest location"), Tone::amber, false);
    const QSize ideal = pill->sizeHint();
    QWidget holder;
    auto* layout = new QHBoxLayout(&holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pill);
    layout->addStretch();
    // 80 is far less than this text needs, so a pill that gave way to its container would come out
    // smaller than its ideal size.
    render(&holder, QSize(80, 30));
    EXPECT_EQ(pill->size(), ideal);
}

TEST_F(StatusTest, StatTileShowsItsCaptionInUpperCaseAndCutsALongValueToOneLine) {
    auto* tile = new StatTile(QStringLiteral("Friends joined"),
                              QStringLiteral("A value much too long to fit in this tile at all"));
    Surface surface(tile);
    const QImage image = render(&surface, QSize(160, surface.sizeHint().height()));
    // The capitals come from the font, so the stored caption keeps the spelling it was given.
    EXPECT_EQ(tile->label()->font().capitalization(), QFont::AllUppercase);
    EXPECT_EQ(tile->label()->fullText(), QStringLiteral("Friends joined"));
    EXPECT_NEAR(tile->label()->font().letterSpacing(), 0.3, 1.0 / 64); // Qt keeps 1/64 points
    EXPECT_EQ(QFontInfo(tile->label()->font()).pixelSize(), 12);
    EXPECT_EQ(QFontInfo(tile->value()->font()).pixelSize(), 15);
    // 0x2026 is the ellipsis: for a cut text, text() returns what is drawn, not the whole value.
    EXPECT_TRUE(tile->value()->text().endsWith(QChar(0x2026))) << tile->value()->text().toStdString();
    // A value that wrapped instead of being cut would be taller than its hint.
    EXPECT_EQ(tile->value()->height(), tile->value()->sizeHint().height());
    EXPECT_EQ(tile->label()->geometry().topLeft(), QPoint(14, 11));
    EXPECT_EQ(tile->width(), 160);
    // The middle of the top edge lies on the border line. The point (6, 6) below is inside the
    // border but before the caption, which starts at (14, 11), so it shows bare fill.
    EXPECT_TRUE(near(image.pixelColor(80, 0), P::border.resolve(ColorScheme::light), 0));
    EXPECT_TRUE(near(image.pixelColor(6, 6), Look::cardFill.resolve(ColorScheme::light), 0));
}

TEST_F(StatusTest, LoadBadgeWordsAndDots) {
    struct Case {
        LoadLevel load;
        Color dot;
        const char* text;
    };
    for (const Case& c :
         {Case{LoadLevel::low, P::green, "Low load"}, Case{LoadLevel::medium, Look::amberText, "Medium load"},
          Case{LoadLevel::high, P::coral, "High load"}}) {
        EXPECT_EQ(LoadBadge::content(c.load), (LoadBadge::Content{c.dot, QLatin1String(c.text)}));
        auto* badge = new LoadBadge(c.load);
        Surface surface(badge);
        const QImage image = render(&surface);
        // The badge has no padding before its dot, so the dot is sampled at x 3, not at 11 as in
        // the pill.
        EXPECT_TRUE(near(image.pixelColor(3, badge->height() / 2), c.dot.resolved(), 1))
            << c.text << " " << describe(image.pixelColor(3, badge->height() / 2));
    }
    // The medium dot is the application's amber, not the palette's.
    EXPECT_NE(LoadBadge::content(LoadLevel::medium).dot, P::amberText);
}

TEST_F(StatusTest, StarButtonReportsClicksAndChangesOnlyWhenTold) {
    // The symbol and colour for each state come from a static function, so they can be checked
    // without a widget.
    EXPECT_EQ(StarButton::content(true), (StarButton::Content{QStringLiteral("star.fill"), Look::amberText}));
    EXPECT_EQ(StarButton::content(false), (StarButton::Content{QStringLiteral("star"), P::fgFaint}));

    auto* star = new StarButton(QStringLiteral("favourite"), true, QStringLiteral("Remove from favourites"));
    Surface surface(star);
    // Set on the parent, not on the star: the button inherits it, and 20 gives the 24 by 24 hint
    // checked below.
    surface.setFont(Font::corvane(20, Font::Weight::regular));
    const QImage on = render(&surface);
    // The symbol takes the surrounding font's size.
    EXPECT_EQ(star->sizeHint(), QSize(24, 24));
    EXPECT_EQ(star->accessibleName(), QStringLiteral("Remove from favourites"));
    EXPECT_GT(countPixels(on, Look::amberText.resolved()), 40);

    QSignalSpy clicked(star, &QAbstractButton::clicked);
    QTest::mouseClick(star, Qt::LeftButton, {}, star->rect().center());
    EXPECT_EQ(clicked.count(), 1);
    // The picture after the click is identical, so the button does not toggle itself; its owner
    // has to answer the click with setOn().
    EXPECT_EQ(render(&surface), on);
    star->setOn(false);
    const QImage off = render(&surface);
    // Not one amber pixel may remain, so the filled star is fully replaced and not drawn over.
    EXPECT_EQ(countPixels(off, Look::amberText.resolved()), 0);
    EXPECT_GT(countPixels(off, P::fgFaint.resolved(), 2), 10);
}
