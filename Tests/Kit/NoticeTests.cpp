/*
 * Pins down the colours, sizes, text shortening and click handling of banners and snackbars. The
 * layout tests build a notice on the heap, put it on a Surface directly or through a column, and
 * call render at a chosen size before they measure, since widget geometry counts only after that
 * pass. Colours are then read from palettes or from pixels of the rendered image. Actions and
 * dismissals are lambdas that raise counters local to the test, so a click is proved by the count
 * it leaves behind.
 */
#include "ViewTestSupport.h"

#include "Color/Palette.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Look/Look.h"
#include "Kit/Notices/NoticeBanner.h"
#include "Kit/Notices/NoticeStyle.h"
#include "Kit/Notices/Snackbar.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"

#include <QFontMetrics>
#include <QTest>
#include <QVBoxLayout>

using namespace corvane;
using corvane::test::composite;
using corvane::test::describe;
using corvane::test::near;
using corvane::test::render;
using corvane::test::Surface;
using corvane::test::ViewTest;
namespace P = Corvane::Palette;
using Tone = StatusPill::Tone;

namespace {

class NoticeTest : public ViewTest {};

// Has to need more than two lines at the 420 points used below. A shorter text would fit as it is,
// and the checks for the ellipsis would fail.
const QString kLong =
    QStringLiteral("The connection could not be set up because the location did not answer in time, and the "
                   "tunnel extension gave up after several tries; check your network and try again later, or "
                   "pick another location from the list of all locations.");

// The centre is taken in the widget's own coordinates, as mouseClick expects, so it holds wherever
// the layout has put the widget.
void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Line spacing is the font's height plus its leading, so it counts the gap after a line as well. A
// block of several lines has one leading too many if this is simply multiplied.
int lineHeight(const Text* text) {
    return QFontMetrics(text->font()).lineSpacing();
}

} // namespace

// Amber takes its dot from Look and its text from the palette, two separate constants, while
// neutral uses the muted foreground for both.
TEST_F(NoticeTest, AmberAndNeutralToneColours) {
    EXPECT_EQ(noticeColors(Tone::amber).dot, Look::amberText);
    EXPECT_EQ(noticeColors(Tone::amber).text, P::amberText);
    EXPECT_EQ(noticeColors(Tone::neutral).dot, P::mutedForeground);
    EXPECT_EQ(noticeColors(Tone::neutral).text, P::mutedForeground);
    EXPECT_EQ(noticeColors(Tone::neutral).fill, Look::trackFill);

    // The neutral banner's strip is the track fill at 60 % over the page, in both appearances.
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // Set before the banner is built; the expected colours below are resolved with the same
        // scheme.
        useScheme(scheme);
        auto* banner =
            new NoticeBanner(QStringLiteral("Paused"), Tone::neutral, QStringLiteral("Resume"), {});
        Surface surface(banner);
        const QImage image = render(&surface, {500, banner->sizeHint().height()});
        // The strip's position serves directly as an image position because the banner fills the
        // surface. The offset of 30 and 4 must land on bare fill, clear of the rounded corner, the
        // dot and the text.
        const QPoint inside = banner->strip()->geometry().topLeft() + QPoint(30, 4);
        // The fill lets the page through, so the pixel has to be compared with the blend and not
        // with trackFill itself.
        const QColor expected = composite(Look::trackFill.resolve(scheme), 0.6, P::page.resolve(scheme));
        EXPECT_TRUE(near(image.pixelColor(inside), expected)) << describe(image.pixelColor(inside));
        EXPECT_EQ(banner->actionButton()->palette().color(QPalette::WindowText),
                  P::mutedForeground.resolve(scheme));
    }
}

TEST_F(NoticeTest, BannerSpansTheWidthLessItsMarginsAndRunsItsActionOnEveryClick) {
    int performed = 0;
    auto* banner = new NoticeBanner(QStringLiteral("Could not refresh"), Tone::coral, QStringLiteral("Retry"),
                                    [&performed] { ++performed; });
    Surface surface(banner);
    render(&surface, {700, banner->sizeHint().height()});
    // Margins are 16 at the sides and 10 above, with none below: at 700 wide the strip starts at x
    // = 16, is 668 wide and ends at the banner's lower edge.
    EXPECT_EQ(banner->strip()->geometry(), QRect(16, 10, 700 - 32, banner->height() - 10));
    EXPECT_EQ(banner->actionButton()->palette().color(QPalette::WindowText), P::coralText.resolved());
    // The action sits at the trailing end, 14 points in.
    EXPECT_EQ(banner->actionButton()->geometry().right() + 1, banner->strip()->width() - 14);
    click(banner->actionButton());
    // The second click must count as well, so the callback is not used up by the first.
    click(banner->actionButton());
    EXPECT_EQ(performed, 2);

    // A disabled banner does not react.
    banner->setEnabled(false);
    // Qt disables children along with their parent, so the button stops reacting though only the
    // banner was disabled.
    click(banner->actionButton());
    EXPECT_EQ(performed, 2);
}

TEST_F(NoticeTest, MessagesShowAtMostTwoLinesAndShortOnesOne) {
    auto* longBanner = new NoticeBanner(kLong, Tone::blue, QStringLiteral("Details"), {});
    auto* shortBanner = new NoticeBanner(QStringLiteral("Paused"), Tone::blue, QStringLiteral("Resume"), {});
    auto* longSnack = new Snackbar(QStringLiteral("exclamationmark.triangle.fill"), Tone::amber, kLong,
                                   QStringLiteral("Retry"), false, {});
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    // The casts give the braced list one element type; a list of mixed pointer types would not
    // compile in a range for.
    for (QWidget* w : {static_cast<QWidget*>(longBanner), static_cast<QWidget*>(shortBanner),
                       static_cast<QWidget*>(longSnack)})
        stack->addWidget(w);
    Surface surface(column);
    // The height of wrapped text depends on the width, so it is asked for at the same 420 that is
    // rendered.
    render(&surface, {420, surface.heightForWidth(420)});
    for (Text* text : {longBanner->message(), longSnack->message()}) {
        // Two lines have one gap between them, hence one leading is taken off. With a font height
        // of 15 and a leading of 2 that is 2 * 17 - 2 = 32.
        EXPECT_EQ(text->height(), 2 * lineHeight(text) - QFontMetrics(text->font()).leading());
        EXPECT_TRUE(text->text().endsWith(QChar(0x2026))) << text->text().toStdString();
        // The widget's text carries its own line break, so one newline means exactly two lines.
        EXPECT_EQ(text->text().count(QLatin1Char('\n')), 1);
    }
    EXPECT_EQ(shortBanner->message()->text(), QStringLiteral("Paused"));
    EXPECT_LT(shortBanner->height(), longBanner->height());
}

TEST_F(NoticeTest, SnackbarIsAtMost540WideAndShowsTheCloseButtonOnlyWithDismiss) {
    int performed = 0, dismissed = 0;
    // The dismiss callback is the sole difference from the second snackbar, so whatever that one
    // lacks comes from leaving it out.
    auto* with = new Snackbar(
        QStringLiteral("exclamationmark.triangle.fill"), Tone::coral, QStringLiteral("No network"),
        QStringLiteral("Retry"), false, [&] { ++performed; }, [&] { ++dismissed; });
    auto* without =
        new Snackbar(QStringLiteral("exclamationmark.triangle.fill"), Tone::coral,
                     QStringLiteral("No network"), QStringLiteral("Retry"), false, [&] { ++performed; });
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->addWidget(with);
    stack->addWidget(without);
    Surface surface(column);
    // heightForWidth gives -1 when a layout's height does not depend on its width; 200 stands in
    // then.
    render(&surface, {800, surface.heightForWidth(800) > 0 ? surface.heightForWidth(800) : 200});
    EXPECT_EQ(with->width(), SnackbarStyle::kMaxWidth);
    // The parts are not created at all, rather than hidden, so callers must check both pointers
    // for null.
    EXPECT_EQ(without->separator(), nullptr);
    EXPECT_EQ(without->closeButton(), nullptr);
    // Without a close button the action ends the row.
    EXPECT_EQ(without->actionButton()->geometry().right() + 1,
              without->width() - SnackbarStyle::kTrailingInset);
    ASSERT_NE(with->closeButton(), nullptr);
    EXPECT_EQ(with->closeButton()->size(), QSize(20, 20));
    EXPECT_EQ(with->closeButton()->accessibleName(), QStringLiteral("Dismiss"));
    EXPECT_EQ(with->separator()->size(), QSize(1, 16));
    EXPECT_EQ(with->icon()->color(), P::coral);
    click(with->closeButton());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(performed, 0);

    // In a narrow container it takes the width it gets.
    auto* narrow = new Snackbar(QStringLiteral("info.circle"), Tone::blue, QStringLiteral("Hi"),
                                QStringLiteral("OK"), false, {});
    Surface small(narrow);
    // 300 is below the maximum width, so here the container decides and not the cap.
    render(&small, {300, narrow->sizeHint().height()});
    EXPECT_EQ(narrow->width(), 300);
}

// The fifth argument marks the snackbar as busy. That holds back the action alone: its click
// leaves performed at 0, while the close button still runs its callback.
TEST_F(NoticeTest, ABusySnackbarIgnoresItsActionButStillCloses) {
    int performed = 0, dismissed = 0;
    auto* snackbar = new Snackbar(
        QStringLiteral("arrow.clockwise"), Tone::blue, QStringLiteral("Retrying"),
        QStringLiteral("Retrying…"), true, [&] { ++performed; }, [&] { ++dismissed; });
    Surface surface(snackbar);
    render(&surface, {500, snackbar->sizeHint().height()});
    EXPECT_EQ(snackbar->actionButton()->text(), QStringLiteral("Retrying…"));
    click(snackbar->actionButton());
    EXPECT_EQ(performed, 0);
    click(snackbar->closeButton());
    EXPECT_EQ(dismissed, 1);
}
