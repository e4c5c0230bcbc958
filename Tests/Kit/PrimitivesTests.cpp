/*
 * Checks the small building blocks of the kit: cards, rows, avatars, filter chips and the scroll
 * container. Visual rules are tested by rendering a widget and reading single pixels at points
 * chosen to hit a border, a fill or the content, and layout rules by reading geometry after the
 * same pass. A Block of one flat colour serves as content, so its edges can be told from what
 * surrounds it. The scroll tests switch a snapshot value on an ancestor or on the widget itself
 * and expect its structure to follow at once.
 */
#include "ViewTestSupport.h"

#include "Color/Palette.h"
#include "Kit/Look/Environment.h"
#include "Kit/Look/Look.h"
#include "Kit/Primitives/Avatar.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/FilterChip.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Primitives/Scroll.h"
#include "Kit/Text/Text.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using corvane::test::describe;
using corvane::test::near;
using corvane::test::render;
using corvane::test::Surface;
using corvane::test::ViewTest;
namespace P = Corvane::Palette;
using Weight = Font::Weight;

namespace {

class PrimitivesTest : public ViewTest {};

// A block of one colour, to see where content sits.
class Block : public QWidget {
public:
    // The fixed size keeps a layout from stretching the block, so the pixels it covers are known
    // beforehand.
    Block(QSize size, Color color) : m_color(color) { setFixedSize(size); }

protected:
    // The colour is resolved at each paint, so a block that is already open follows a change of
    // scheme when it is redrawn. The temporary painter ends with the statement, before the widget
    // needs to be painted again.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color.resolved()); }

private:
    // Kept as a Color and not as a resolved QColor, which would fix the block to one appearance.
    Color m_color;
};

} // namespace

TEST_F(PrimitivesTest, CardFillAndBorderInBothAppearances) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        useScheme(scheme);
        // Padding 16 and radius 12 around 20 points of content: 16 + 20 + 16 gives the height of
        // 52 rendered below.
        auto* card = new Card(16, 12, new Block(QSize(40, 20), P::coral));
        Surface surface(card);
        const QImage image = render(&surface, QSize(200, 52));
        EXPECT_EQ(card->width(), 200); // stretched to the full width
        // x = 100 is well to the right of the content, which ends at 16 + 40 = 56, so this pixel
        // shows the bare fill.
        EXPECT_TRUE(near(image.pixelColor(100, 26), Look::cardFill.resolve(scheme), 0))
            << describe(image.pixelColor(100, 26));
        EXPECT_TRUE(near(image.pixelColor(100, 0), P::border.resolve(scheme), 0))
            << describe(image.pixelColor(100, 0));
        // One row below the edge the fill has begun, so the border is a single point wide.
        EXPECT_TRUE(near(image.pixelColor(100, 1), Look::cardFill.resolve(scheme), 0));
        // The content sits at the leading edge, inset by the padding.
        EXPECT_EQ(card->content()->geometry().topLeft(), QPoint(16, 16));
        EXPECT_TRUE(near(image.pixelColor(16, 16), P::coral.resolve(scheme), 0));
        // The pixel just left of the content is still fill, which fixes the padding at exactly 16.
        EXPECT_TRUE(near(image.pixelColor(15, 16), Look::cardFill.resolve(scheme), 0));
    }
}

TEST_F(PrimitivesTest, AnOpenCardRedrawsWithTheOtherAppearance) {
    auto* card = new Card(16, 12, new Block(QSize(40, 20), P::coral));
    Surface surface(card);
    const QImage light = render(&surface, QSize(120, 52));
    EXPECT_EQ(light.pixelColor(60, 26), Look::cardFill.resolve(ColorScheme::light));
    useScheme(ColorScheme::dark);
    // Lets the events caused by the change of scheme reach the card before the picture is taken.
    QApplication::processEvents();
    // Grabs the open surface instead of going through render again, so the new colours must come
    // from the card's own reaction to the scheme.
    const QImage dark = surface.grab().toImage();
    EXPECT_EQ(dark.pixelColor(60, 26), Look::cardFill.resolve(ColorScheme::dark));
    // x = 30, y = 26 lies inside the content, which covers 16 to 55 across and 16 to 35 down.
    EXPECT_EQ(dark.pixelColor(30, 26), P::coral.resolve(ColorScheme::dark));
}

TEST_F(PrimitivesTest, ACardWithoutPaddingKeepsItsOneSidedBorderInsideAndOverTheContent) {
    // With no padding the block reaches the card's edges, so a border that was drawn first would
    // be hidden beneath it.
    auto* card = new Card(0, 12, new Block(QSize(60, 30), P::coral));
    Surface surface(card);
    const QImage image = render(&surface);
    // The outer size is the content's: the border adds nothing.
    EXPECT_EQ(card->sizeHint(), QSize(60, 30));
    // The border is drawn over the content's edge, one point wide.
    EXPECT_TRUE(near(image.pixelColor(30, 0), P::border.resolve(ColorScheme::light), 0))
        << describe(image.pixelColor(30, 0));
    EXPECT_TRUE(near(image.pixelColor(30, 1), P::coral.resolve(ColorScheme::light), 0));
    // Row 29 is the last of the 30, so the lower border too lies inside the content's size.
    EXPECT_TRUE(near(image.pixelColor(30, 29), P::border.resolve(ColorScheme::light), 0));
}

TEST_F(PrimitivesTest, InfoRowInsetsSpacingAndWrapping) {
    auto* row =
        new InfoRow(QStringLiteral("Exit address"), P::mutedForeground, QStringLiteral("203.0.113.7"));
    Surface surface(row);
    render(&surface, QSize(400, surface.heightForWidth(400)));
    EXPECT_EQ(row->key()->geometry().topLeft(), QPoint(20, 16));
    // right() names the last pixel inside, so an inset of 20 in a width of 400 gives 379.
    EXPECT_EQ(row->value()->geometry().right(), 400 - 20 - 1);
    EXPECT_EQ(QFontInfo(row->key()->font()).pixelSize(), 15);
    EXPECT_EQ(QFontInfo(row->key()->font()).weight(), 400);
    EXPECT_EQ(QFontInfo(row->value()->font()).weight(), 500);
    // 16 above and 16 below the key; the value must not make a one-line row any taller.
    EXPECT_EQ(row->height(), row->key()->height() + 32);

    // Long key and long value both wrap, keep 12 points between them and align the value right.
    auto* longRow =
        new InfoRow(QStringLiteral("A rather long key that needs more than a line here"), P::mutedForeground,
                    QStringLiteral("and a value that is also much too long for one line"));
    Surface longSurface(longRow);
    render(&longSurface, QSize(300, longRow->heightForWidth(300) > 0 ? longRow->heightForWidth(300) : 120));
    // Taking 1 off turns the difference of the two edges into the number of free pixels between
    // them.
    EXPECT_GE(longRow->value()->geometry().left() - longRow->key()->geometry().right() - 1, 12);
    // Anything above the height of a single line shows that the text has wrapped.
    EXPECT_GT(longRow->key()->height(), QFontMetrics(longRow->key()->font()).height());
    EXPECT_GT(longRow->value()->height(), QFontMetrics(longRow->value()->font()).height());
    // value() returns a general widget, as a row can hold any. The cast is valid because this row
    // was built from a string, for which it makes a Text.
    EXPECT_TRUE(static_cast<Text*>(longRow->value())->alignment().testFlag(Qt::AlignRight));
}

TEST_F(PrimitivesTest, InfoRowGivesAnyValueItsFontAndColourUnlessItSetsItsOwn) {
    auto* plain = new QLabel(QStringLiteral("plain"));
    // Font and colour are set while the row is built, so they can be read without rendering.
    auto* row = new InfoRow(QStringLiteral("Key"), P::foreground, plain);
    EXPECT_EQ(QFontInfo(plain->font()).pixelSize(), 15);
    EXPECT_EQ(QFontInfo(plain->font()).weight(), 500);
    EXPECT_EQ(plain->palette().color(QPalette::WindowText), P::foreground.resolved());
    // The row is never given a parent here, so the test has to delete it itself.
    delete row;
}

TEST_F(PrimitivesTest, KeyValueSetsTheKeyMutedAndKeepsItWithAnEmptyValue) {
    auto* pair = new KeyValue(QStringLiteral("Protocol"), QString());
    Surface surface(pair);
    render(&surface, QSize(240, 20));
    EXPECT_EQ(pair->key()->geometry().left(), 0);
    // A widget counts as visible only when its ancestors are shown too, so this has to follow
    // render.
    EXPECT_TRUE(pair->key()->isVisible());
    // The key gets at least the width of its full word, so it is not squeezed.
    EXPECT_GE(pair->key()->width(),
              QFontMetrics(pair->key()->font()).horizontalAdvance(QStringLiteral("Protocol")));
    EXPECT_EQ(QFontInfo(pair->key()->font()).pixelSize(), 13);
    EXPECT_EQ(pair->key()->style().color, P::mutedForeground);
    EXPECT_EQ(QFontInfo(pair->value()->font()).weight(), 500);

    // A value is set against the trailing edge.
    auto* filled = new KeyValue(QStringLiteral("Protocol"), QStringLiteral("WireGuard"));
    Surface other(filled);
    render(&other, QSize(240, 20));
    EXPECT_EQ(filled->value()->geometry().right(), 239);
    EXPECT_TRUE(filled->value()->alignment().testFlag(Qt::AlignRight));
}

TEST_F(PrimitivesTest, AvatarShowsTheInitialsAsGivenOnATrackDisc) {
    // 15.2 is 38 % of the diameter of 40.
    EXPECT_DOUBLE_EQ(Avatar::initialsFontSize(40), 15.2);
    // The mixed case is deliberate input: changing the initials to capitals would fail the checks
    // below.
    auto* avatar = new Avatar(QStringLiteral("jD"), 40);
    EXPECT_EQ(avatar->sizeHint(), QSize(40, 40));
    EXPECT_EQ(avatar->initials(), QStringLiteral("jD"));
    EXPECT_EQ(avatar->font().capitalization(), QFont::MixedCase);
    // Leaves a margin of 4 around the avatar, which is why each pixel position below starts with
    // 4.
    Surface surface(avatar, 4);
    const QImage image = render(&surface);
    // Three points below the top of the disc, above the initials, so just the fill is seen.
    EXPECT_TRUE(near(image.pixelColor(4 + 20, 4 + 3), Look::trackFill.resolve(ColorScheme::light), 0));
    // The rim of a circle is smoothed and mixes with its surroundings, hence the tolerance of 8
    // instead of an exact match.
    EXPECT_TRUE(near(image.pixelColor(4 + 20, 4 + 0), P::border.resolve(ColorScheme::light), 8))
        << describe(image.pixelColor(24, 4));
    // This corner point is about 27 from the centre and the radius is 20, so the page must show
    // there.
    EXPECT_TRUE(near(image.pixelColor(4 + 1, 4 + 1), P::page.resolve(ColorScheme::light), 0));
}

TEST_F(PrimitivesTest, FilterChipLooksBySelectionAndKeepsItsSize) {
    // Both chips carry the same label, so a difference in size could come only from the selection.
    auto* selected = new FilterChip(QStringLiteral("chipAll"), QStringLiteral("All"), true);
    auto* unselected = new FilterChip(QStringLiteral("chipFast"), QStringLiteral("All"), false);
    EXPECT_EQ(selected->sizeHint(), unselected->sizeHint());
    EXPECT_EQ(selected->sizeHint().height(), 30);
    // The second colour is the fill and the third the border, as the pixels below confirm. nullopt
    // means that part is not painted.
    EXPECT_EQ(FilterChipStyle::colors(true),
              (FilterChipStyle::Colors{P::onPrimary, P::foreground, std::nullopt}));
    EXPECT_EQ(FilterChipStyle::colors(false),
              (FilterChipStyle::Colors{P::fgSoft, std::nullopt, P::lineStrong}));

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(selected);
    layout->addWidget(unselected);
    Surface surface(row);
    const QImage image = render(&surface);
    const QColor page = P::page.resolve(ColorScheme::light);
    const QPoint s = selected->geometry().topLeft();
    const QPoint u = unselected->geometry().topLeft();
    // 8 in from the side and halfway down the 30 points: inside the chip but before its label.
    EXPECT_TRUE(near(image.pixelColor(s + QPoint(8, 15)), P::foreground.resolve(ColorScheme::light), 0));
    EXPECT_TRUE(near(image.pixelColor(s + QPoint(selected->width() / 2, 0)),
                     P::foreground.resolve(ColorScheme::light), 0));
    // An unselected chip has no fill, so the page behind it is seen at the same spot.
    EXPECT_TRUE(near(image.pixelColor(u + QPoint(8, 15)), page, 0));
    EXPECT_TRUE(near(image.pixelColor(u + QPoint(unselected->width() / 2, 0)),
                     P::lineStrong.resolve(ColorScheme::light), 0));

    // A click reports itself; the selection changes only when the caller passes a new one.
    const int left = unselected->x();
    QSignalSpy clicked(unselected, &QAbstractButton::clicked);
    QTest::mouseClick(unselected, Qt::LeftButton, {}, unselected->rect().center());
    EXPECT_EQ(clicked.count(), 1);
    // The chip does not toggle itself, so a caller that ignores the click leaves the selection as
    // it was.
    EXPECT_FALSE(unselected->isSelected());
    selected->setSelected(false);
    unselected->setSelected(true);
    // Runs the layout again. If selecting changed a chip's width, the right-hand one would move
    // and the next check would fail.
    render(&surface);
    EXPECT_EQ(unselected->x(), left);
    // Assistive technology learns of the selection through the checked state, which has to follow
    // setSelected.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(unselected)->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(selected)->state().checked);
}

TEST_F(PrimitivesTest, RowDividerIsAOnePointBorderLine) {
    auto* divider = new RowDivider;
    Surface surface(divider);
    const QImage image = render(&surface, QSize(100, 1));
    EXPECT_EQ(divider->height(), 1);
    EXPECT_TRUE(near(image.pixelColor(50, 0), P::border.resolve(ColorScheme::light), 0));
}

TEST_F(PrimitivesTest, ScrollScrollsWithoutIndicatorsAndShowsEverythingInAStillPicture) {
    auto* content = new Block(QSize(200, 900), P::coral);
    CorvaneVPNScroll scroll(content);
    render(&scroll, QSize(300, 300));
    ASSERT_TRUE(scroll.scrollArea());
    EXPECT_FALSE(scroll.snapshot());
    EXPECT_EQ(scroll.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(scroll.scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // 900 of content less the 300 that are visible.
    EXPECT_EQ(scroll.scrollArea()->verticalScrollBar()->maximum(), 600);
    EXPECT_EQ(scroll.content(), content);

    // The switch takes effect inside this call; no events are processed before the checks that
    // follow.
    EnvironmentValues::setSnapshotRendering(&scroll, true);
    EXPECT_TRUE(scroll.snapshot());
    EXPECT_FALSE(scroll.scrollArea());
    // The same content widget is moved over and not rebuilt, so pointers to it stay valid.
    EXPECT_EQ(scroll.content(), content);
    EXPECT_EQ(scroll.sizeHint().height(), 900);
    render(&scroll, QSize(300, 1000));
    // The page is 100 taller than the content, which must stay at the top and not be centred.
    EXPECT_EQ(content->geometry().topLeft(), QPoint(0, 0));

    // And back when the value changes again.
    EnvironmentValues::setSnapshotRendering(&scroll, false);
    ASSERT_TRUE(scroll.scrollArea());
    // The content has to be back inside the scroll area, not just alive somewhere else.
    EXPECT_EQ(scroll.scrollArea()->widget(), content);
}

TEST_F(PrimitivesTest, ScrollBuiltUnderASnapshotRootStartsStatic) {
    QWidget root;
    EnvironmentValues::setSnapshotRendering(&root, true);
    auto* scroll = new CorvaneVPNScroll(new Block(QSize(10, 10), P::coral));
    // Without a parent there is no snapshot value to find, so it is built scrolling at first.
    EXPECT_TRUE(scroll->scrollArea());
    auto* layout = new QHBoxLayout(&root);
    // The layout already belongs to root, so adding the scroll reparents it immediately. That is
    // the moment it meets the value set on root and turns static.
    layout->addWidget(scroll);
    EXPECT_TRUE(scroll->snapshot());
    EXPECT_FALSE(scroll->scrollArea());
}
