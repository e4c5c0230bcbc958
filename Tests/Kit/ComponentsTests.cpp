/*
 * Checks small display widgets by asking for their computed values and by drawing them off a test
 * surface and reading single pixels. Expected colours are worked out the way the widget should
 * blend them, translucent tint over page, then compared within a small tolerance. Geometry checks
 * spell their sums out as insets and gaps, so a failing number points at the part that moved. The
 * copy field tests swap its timer for one moved by hand, except where the real clock is the point.
 */
#include "ViewTestSupport.h"

#include "Color/Palette.h"
#include "Kit/Components/CopyField.h"
#include "Kit/Components/FlagBadge.h"
#include "Kit/Components/IconTile.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Components/UsageBar.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Look/Look.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace corvane;
using namespace std::chrono_literals;
using corvane::test::composite;
using corvane::test::describe;
using corvane::test::ManualTimerSource;
using corvane::test::near;
using corvane::test::render;
using corvane::test::Surface;
using corvane::test::ViewTest;
namespace P = Corvane::Palette;
using Tone = StatusPill::Tone;

namespace {

class ComponentsTest : public ViewTest {};

// Two regional indicator code points side by side are what a font draws as one flag. The array has
// no terminating zero, so the length 2 must be passed.
QString flag(char32_t first, char32_t second) {
    const char32_t pair[] = {first, second};
    return QString::fromUcs4(pair, 2);
}

} // namespace

TEST_F(ComponentsTest, FlagTextFromCountryCodes) {
    // The indicators run in alphabet order from 0x1F1E6 for A, so D is three further at 0x1F1E9
    // and E four further at 0x1F1EA.
    const QString germany = flag(0x1F1E9, 0x1F1EA);
    const QString globe = QString::fromUcs4(U"\U0001F310", 1);
    struct Case {
        QString code;
        QString flag;
    };
    // Only ASCII letters count, in either case, and exactly two must remain. So " d-e " and "d1e"
    // both reduce to DE, while "deu" keeps three letters, "dé" one and "42" none, and those fall
    // back to the globe as the null string does. No list of real countries is consulted: "aa" and
    // "zz" still give their indicator pairs.
    for (const Case& c :
         {Case{QStringLiteral("de"), germany}, Case{QStringLiteral("DE"), germany},
          Case{QStringLiteral(" d-e "), germany}, Case{QStringLiteral("aa"), flag(0x1F1E6, 0x1F1E6)},
          Case{QStringLiteral("zz"), flag(0x1F1FF, 0x1F1FF)}, Case{QString(), globe},
          Case{QStringLiteral("d"), globe}, Case{QStringLiteral("deu"), globe},
          Case{QStringLiteral("42"), globe}, Case{QStringLiteral("dé"), globe},
          Case{QStringLiteral("d1e"), germany}}) {
        EXPECT_EQ(FlagBadge::flagText(c.code), c.flag) << c.code.toStdString();
    }
}

TEST_F(ComponentsTest, FlagBadgeDrawsAColourFlagOnATrackDisc) {
    auto* badge = new FlagBadge(QStringLiteral("fr"), 32);
    EXPECT_EQ(badge->sizeHint(), QSize(32, 32));
    EXPECT_EQ(QFontInfo(badge->font()).family(), FlagBadge::emojiFamily());
    // 32 * 0.62 is 19.84, which rounds to a 20 pixel glyph.
    EXPECT_EQ(QFontInfo(badge->font()).pixelSize(), qRound(32 * 0.62));
    Surface surface(badge);
    const QImage image = render(&surface);
    // One pixel below the top of the disc, on its centre line, lies above the glyph, so the bare
    // track colour must show there exactly.
    EXPECT_TRUE(near(image.pixelColor(16, 1), Look::trackFill.resolved(), 0))
        << describe(image.pixelColor(16, 1));
    // The French flag's blue and red both show (the emoji font draws in colour).
    bool blue = false, red = false;
    // Walks the middle row and asks only that some pixel is clearly blue and some clearly red.
    // Exact shades and stripe positions depend on the emoji font, and a monochrome glyph would
    // give neither.
    for (int x = 4; x < 28; ++x) {
        const QColor c = image.pixelColor(x, 16);
        blue = blue || (c.blue() > 150 && c.red() < 100);
        red = red || (c.red() > 180 && c.blue() < 100);
    }
    EXPECT_TRUE(blue);
    EXPECT_TRUE(red);
}

TEST_F(ComponentsTest, NoticeCardToneColours) {
    struct Case {
        Tone tone;
        Color fill;
        Color icon;
        Color action;
    };
    // Amber breaks the pattern by taking its icon colour from Look and its action colour from the
    // palette. Neutral uses one muted colour for both.
    for (const Case& c : {Case{Tone::green, P::greenTint, P::green, P::greenText},
                          Case{Tone::coral, P::coralTint, P::coral, P::coralText},
                          Case{Tone::amber, P::amberTint, Look::amberText, P::amberText},
                          Case{Tone::blue, P::blueTint, P::blue, P::blueText},
                          Case{Tone::neutral, Look::trackFill, P::mutedForeground, P::mutedForeground}}) {
        EXPECT_EQ(NoticeCard::colors(c.tone), (NoticeCard::ToneColors{c.fill, c.icon, c.action}));
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            // The scheme is set before the card is built and drawn, and the expected colours are
            // resolved for that same scheme.
            useScheme(scheme);
            auto* card = new NoticeCard(c.tone, QStringLiteral("exclamationmark.triangle.fill"), std::nullopt,
                                        QStringLiteral("Your free data is almost used up."));
            Surface surface(card);
            // A card that reports no height for its width is drawn 60 high instead of with an
            // empty size.
            const QImage image =
                render(&surface, QSize(320, card->heightForWidth(320) > 0 ? card->heightForWidth(320) : 60));
            const QColor page = P::page.resolve(scheme);
            // The fill is the tint at 60 percent over the page. The sampled point (300, 6) is
            // above the 14 pixel content inset, so neither icon nor text can cover it.
            const QColor fill = composite(c.fill.resolve(scheme), 0.6, page);
            EXPECT_TRUE(near(image.pixelColor(300, 6), fill, 1))
                << describe(image.pixelColor(300, 6)) << " vs " << describe(fill);
            // The border is the icon colour at 25 percent laid over the fill already blended, not
            // over the page. Blending it with the page would give another expected colour.
            const QColor border = composite(c.icon.resolve(scheme), 0.25, fill);
            EXPECT_TRUE(near(image.pixelColor(160, 0), border, 1))
                << describe(image.pixelColor(160, 0)) << " vs " << describe(border);
            EXPECT_EQ(card->icon()->color(), c.icon);
        }
    }
}

TEST_F(ComponentsTest, NoticeCardLayout) {
    auto* action = new PlainButton(QStringLiteral("upgrade"), QStringLiteral("Upgrade"));
    auto* card = new NoticeCard(
        Tone::amber, QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("Almost out"),
        QStringLiteral("A long message that must wrap over several lines instead of being cut off."),
        {action});
    Surface surface(card);
    // The height must come from the width actually used, because the message wraps and the sums
    // below rely on the card having exactly the height it asks for.
    render(&surface, QSize(260, card->heightForWidth(260)));
    EXPECT_EQ(card->icon()->geometry().topLeft(), QPoint(14, 14));
    EXPECT_EQ(card->icon()->width(), 20);
    // Left inset 14, icon 20 and gap 12 put the text column at 46.
    EXPECT_EQ(card->title()->geometry().left(), 14 + 20 + 12);
    EXPECT_EQ(card->title()->geometry().top(), 14);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the first row
    // below it before the 4 pixel gap. The later sums do the same.
    EXPECT_EQ(card->message()->geometry().top(), card->title()->geometry().bottom() + 1 + 4);
    // More than about two font lines high shows that the text wrapped; the 2 pixels are slack for
    // rounding.
    EXPECT_GT(card->message()->height(), 2 * QFontMetrics(card->message()->font()).height() - 2);
    EXPECT_EQ(QFontInfo(card->title()->font()).weight(), 600);
    EXPECT_EQ(QFontInfo(card->message()->font()).weight(), 400);
    // The action takes the row's font and the tone's action colour.
    EXPECT_EQ(QFontInfo(action->font()).pixelSize(), 14);
    EXPECT_EQ(QFontInfo(action->font()).weight(), 600);
    EXPECT_EQ(action->palette().color(QPalette::WindowText), P::amberText.resolved());
    EXPECT_EQ(card->actionsRow()->geometry().top(), card->message()->geometry().bottom() + 1 + 4);
    // The row keeps 2 pixels above its buttons, measured in card coordinates because the button
    // sits deeper in the widget tree.
    EXPECT_EQ(action->mapTo(card, QPoint(0, 0)).y(), card->actionsRow()->geometry().top() + 2);
    EXPECT_EQ(card->height(), card->actionsRow()->geometry().bottom() + 1 + 14);

    // Without title the message is the first line; without actions the row still keeps its inset.
    auto* bare =
        new NoticeCard(Tone::neutral, QStringLiteral("info.circle"), std::nullopt, QStringLiteral("Short."));
    Surface bareSurface(bare);
    render(&bareSurface, QSize(260, bare->heightForWidth(260)));
    EXPECT_EQ(bare->title(), nullptr);
    EXPECT_EQ(bare->message()->geometry().top(), 14);
    EXPECT_EQ(bare->actionsRow()->height(), 2);
    // With an empty row the total is the message height plus 34: insets of 14 above and below, the
    // 4 pixel gap and the row's own 2.
    EXPECT_EQ(bare->height(), 14 + bare->message()->height() + 4 + 2 + 14);
}

TEST_F(ComponentsTest, IconTileMetrics) {
    EXPECT_DOUBLE_EQ(IconTile::symbolSize(32), 16);
    // The radius is 0.27 of the side, 32 * 0.27 = 8.64, and the symbol is half the side.
    EXPECT_DOUBLE_EQ(IconTile::cornerRadius(32), 8.64);
    auto* tile = new IconTile(QStringLiteral("bolt.fill"), P::blue, 32);
    EXPECT_EQ(tile->sizeHint(), QSize(32, 32));
    Surface surface(tile);
    const QImage image = render(&surface);
    const QColor tint = composite(P::blue.resolved(), 0.14, P::page.resolved());
    // Three pixels in from the left edge at mid height is clear of a centred 16 pixel symbol,
    // which starts at 8, so only the 14 percent tint shows.
    EXPECT_TRUE(near(image.pixelColor(3, 16), tint, 1)) << describe(image.pixelColor(3, 16));
    // The corner pixel lies outside the rounded shape and must remain untouched page.
    EXPECT_TRUE(near(image.pixelColor(0, 0), P::page.resolved(), 0));
}

TEST_F(ComponentsTest, UsageBarFilledWidth) {
    struct Case {
        double fraction;
        qreal width;
        qreal filled;
    };
    // A fraction above zero never fills less than 6: 0.001 of 200 would be 0.2 and 0.02 of 100
    // would be 2, and both become 6, while 0.2 of 100 is already 20. Zero, negative and NaN
    // fractions give no fill at all, and 1.7 stops at the full width.
    for (const Case& c :
         {Case{0, 200, 0}, Case{0.001, 200, 6}, Case{0.5, 200, 100}, Case{1, 200, 200}, Case{1.7, 200, 200},
          Case{-0.3, 200, 0}, Case{std::numeric_limits<double>::quiet_NaN(), 200, 0}, Case{0.02, 100, 6},
          Case{0.2, 100, 20}}) {
        EXPECT_DOUBLE_EQ(UsageBar::filledWidth(c.fraction, c.width), c.filled)
            << c.fraction << " of " << c.width;
    }
    auto* bar = new UsageBar(0.5, P::green);
    Surface surface(bar);
    const QImage image = render(&surface, QSize(200, 6));
    EXPECT_EQ(bar->height(), 6);
    // Half of 200 ends the fill at 100, so 50 is in the filled part and 150 on the bare track.
    EXPECT_TRUE(near(image.pixelColor(50, 3), P::green.resolved(), 0));
    EXPECT_TRUE(near(image.pixelColor(150, 3), Look::trackFill.resolved(), 0));
}

TEST_F(ComponentsTest, CopyFieldCopiesTheWholeValueAndConfirmsForTwoSeconds) {
    // Declared before the surface and so destroyed after it, which keeps the source alive for as
    // long as the field may still have a timer in it.
    ManualTimerSource timers;
    const QString value = QStringLiteral("2001:db8:85a3:0000:0000:8a2e:0370:7334");
    auto* field = new CopyField(value, QStringLiteral("IP address"), true, 14);
    field->setTimerSource(&timers);
    Surface surface(field);
    // 180 pixels are too narrow for the 39 characters at this size, which forces the shortening
    // checked below.
    render(&surface, QSize(180, 30));

    // A long value keeps its start and end and shortens the middle.
    const QString shown = field->valueText()->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("2001"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("7334"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_EQ(QFontInfo(field->valueText()->font()).family(), QStringLiteral("Geist Mono"));
    EXPECT_EQ(QFontInfo(field->valueText()->font()).pixelSize(), 14);
    EXPECT_TRUE(field->valueText()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));

    AbstractButton* button = field->copyButton();
    EXPECT_EQ(button->objectName(), QStringLiteral("copyButton"));
    EXPECT_EQ(button->size(), QSize(24, 24));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Copy IP address"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Copy IP address"));

    // Puts a different text on the clipboard first, so that finding the value there proves the
    // click wrote it.
    QApplication::clipboard()->setText(QStringLiteral("something else"));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1)); // the whole square is clickable
    // The clipboard gets the full address, not the shortened text on display.
    EXPECT_EQ(QApplication::clipboard()->text(), value);
    EXPECT_TRUE(field->isCopied());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Copied"));
    EXPECT_EQ(CopyButtonContent::of(true, QStringLiteral("IP address")),
              (CopyButtonContent{QStringLiteral("checkmark"), true, QStringLiteral("Copied")}));
    EXPECT_EQ(CopyButtonContent::of(false, QStringLiteral("IP address")),
              (CopyButtonContent{QStringLiteral("doc.on.doc"), false, QStringLiteral("Copy IP address")}));

    // A second copy within the two seconds copies again but does not prolong the confirmation.
    timers.advance(1500ms);
    // Emptied so that the second click has to write again. At 1500 ms the confirmation is still
    // running.
    QApplication::clipboard()->clear();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(QApplication::clipboard()->text(), value);
    EXPECT_TRUE(field->isCopied());
    // 1500 + 499 is 1999 ms after the first click, still confirmed, and the next millisecond ends
    // it. Had the second click restarted the time, it would last until 3500.
    timers.advance(499ms);
    EXPECT_TRUE(field->isCopied());
    // Created after both clicks, so the one signal it counts is the confirmation ending.
    QSignalSpy changed(field, &CopyField::copiedChanged);
    timers.advance(1ms);
    EXPECT_FALSE(field->isCopied());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Copy IP address"));
    EXPECT_EQ(timers.pending(), 0);
}

TEST_F(ComponentsTest, CopyFieldGoneBeforeItsConfirmationEndsLeavesNothingBehind) {
    ManualTimerSource timers;
    auto* field = new CopyField(QStringLiteral("10.0.0.1"), QStringLiteral("exit IP address"), false, 14);
    field->setTimerSource(&timers);
    Surface surface(field);
    render(&surface);
    QTest::mouseClick(field->copyButton(), Qt::LeftButton, {}, field->copyButton()->rect().center());
    EXPECT_EQ(timers.pending(), 1);
    // Deletes the field while its timer is pending; the destructor has to withdraw it from the
    // source.
    delete field;
    EXPECT_EQ(timers.pending(), 0);
    // Moves past the two seconds, where a callback left behind would run against the deleted
    // field.
    timers.advance(3s);
}

TEST_F(ComponentsTest, CopyFieldConfirmsOnTheSystemClockToo) {
    auto* field = new CopyField(QStringLiteral("10.0.0.1"), QStringLiteral("exit IP address"), false, 14);
    Surface surface(field);
    render(&surface);
    QSignalSpy changed(field, &CopyField::copiedChanged);
    QTest::mouseClick(field->copyButton(), Qt::LeftButton, {}, field->copyButton()->rect().center());
    // The click itself has already emitted the first change, so the wait below can only be
    // satisfied by the confirmation ending. Its 5 second limit leaves room over the nominal two.
    ASSERT_EQ(changed.count(), 1);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(field->isCopied());
}

TEST_F(ComponentsTest, CopyFieldBoxOnlyWhenBoxed) {
    auto* boxed = new CopyField(QStringLiteral("10.0.0.1"), QStringLiteral("IP address"), true, 14);
    auto* plain = new CopyField(QStringLiteral("10.0.0.1"), QStringLiteral("IP address"), false, 14);
    Surface boxedSurface(boxed);
    Surface plainSurface(plain);
    const QImage withBox = render(&boxedSurface);
    const QImage without = render(&plainSurface);
    EXPECT_EQ(boxed->valueText()->geometry().left(), 10);
    // QRect::right() is the last column inside, hence the extra 1; the box leaves 2 pixels beside
    // the button.
    EXPECT_EQ(boxed->copyButton()->geometry().right(), boxed->width() - 1 - 2);
    // The 24 pixel button sets the height, and the box adds 4 in all.
    EXPECT_EQ(boxed->height(), 24 + 4);
    EXPECT_EQ(plain->valueText()->geometry().left(), 0);
    EXPECT_EQ(plain->height(), 24);
    EXPECT_TRUE(near(withBox.pixelColor(boxed->width() / 2, 0), P::border.resolved(), 0));
    // Column 5 is inside the 10 pixel left inset, so the fill shows there with no text over it.
    EXPECT_TRUE(near(withBox.pixelColor(5, boxed->height() / 2), Look::softFill.resolved(), 0));
    EXPECT_TRUE(near(without.pixelColor(plain->width() / 2, 0), P::page.resolved(), 0));
}
