/*
 * Checks how a page column places its children and how headers and the empty card lay out their
 * text. Blocks of known height go into a column, which is rendered at a given size, and their
 * positions are compared with sums of padding, heights and spacing. Headers and cards are rendered
 * on a Surface instead, often at a height asked for at the same width, because their text wraps.
 * Rendering comes before the geometry checks, while fonts and missing parts can be read straight
 * after construction.
 */
#include "ViewTestSupport.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Look/Environment.h"
#include "Kit/Page/Headers.h"
#include "Kit/Page/PageColumn.h"
#include "Kit/Primitives/Scroll.h"
#include "Kit/Text/Text.h"

#include <QFontInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace corvane;
using corvane::test::render;
using corvane::test::Surface;
using corvane::test::ViewTest;
namespace P = Corvane::Palette;

namespace {

class PageTest : public ViewTest {};

// The fixed height makes column heights exact sums, and the expanding width lets the child show
// how wide its column is.
QWidget* block(int height) {
    auto* widget = new QWidget;
    widget->setFixedHeight(height);
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return widget;
}

// A child's own geometry is relative to its direct parent, which lies somewhere inside the page.
// mapTo adds up the offsets on the way, and needs the page to be an ancestor of the child.
QPoint inPage(QWidget* child, PageColumn& page) {
    return child->mapTo(&page, QPoint(0, 0));
}

} // namespace

TEST_F(PageTest, TheColumnIsAtMost696WideAndCentredOrShrinksWithThePage) {
    struct Case {
        int pageWidth;
        int columnWidth;
        int left;
    };
    // Above the limit the rest is split evenly, (1000 - 696) / 2 = 152. 696 is the boundary
    // itself, and narrower pages are filled from edge to edge.
    for (const Case& c : {Case{1000, 696, 152}, Case{696, 696, 0}, Case{500, 500, 0}, Case{320, 320, 0}}) {
        PageColumn page(20, false);
        QWidget* child = block(40);
        page.addWidget(child);
        render(&page, QSize(c.pageWidth, 400));
        EXPECT_EQ(page.column()->width(), c.columnWidth) << c.pageWidth;
        EXPECT_EQ(inPage(page.column(), page).x(), c.left) << c.pageWidth;
        // 28 points of padding around the content, whatever the width.
        EXPECT_EQ(inPage(child, page), QPoint(c.left + 28, 28)) << c.pageWidth;
        // The padding is taken from both sides: a 320 wide page leaves 264 for the child.
        EXPECT_EQ(child->width(), c.columnWidth - 56) << c.pageWidth;
    }
}

TEST_F(PageTest, CentredPagesSitInTheMiddleUntilTheyScroll) {
    // The first argument is the spacing between children, the second asks for vertical centring.
    PageColumn centred(20, true);
    QWidget* first = block(40);
    QWidget* second = block(60);
    centred.addWidget(first);
    centred.addWidget(second);
    render(&centred, QSize(800, 600));
    // 28 + 40 + 20 + 60 + 28 = 176 points of column in the middle of 600.
    EXPECT_EQ(inPage(first, centred).y(), (600 - 176) / 2 + 28);
    // The column starts at 212, so the first block is at 212 + 28 = 240 and the second at 240 + 40
    // + 20 = 300.
    EXPECT_EQ(inPage(second, centred).y(), inPage(first, centred).y() + 40 + 20);

    PageColumn top(18, false);
    QWidget* lone = block(40);
    top.addWidget(lone);
    render(&top, QSize(800, 600));
    EXPECT_EQ(inPage(lone, top).y(), 28);

    // Taller than the page: it scrolls from the top, with 28 points above the first child.
    PageColumn tall(20, true);
    QWidget* head = block(500);
    tall.addWidget(head);
    tall.addWidget(block(500));
    render(&tall, QSize(800, 600));
    // Plain centring would put this column at (600 - 1076) / 2 = -238, where its top could not be
    // scrolled to, so an overlong page has to start at the top.
    EXPECT_EQ(inPage(head, tall).y(), 28);
    ASSERT_TRUE(tall.scroll()->scrollArea());
    // The scroll range is what does not fit: 1076 of column less 600 of page leaves 476.
    EXPECT_EQ(tall.scroll()->scrollArea()->verticalScrollBar()->maximum(), 28 + 500 + 20 + 500 + 28 - 600);
}

TEST_F(PageTest, AStillPictureLaysThePageOutAtFullLength) {
    PageColumn page(20, false);
    page.addWidget(block(500));
    page.addWidget(block(500));
    // Set after the children were added, so the page has to give up its scroll area while it
    // already holds content.
    EnvironmentValues::setSnapshotRendering(&page, true);
    render(&page, QSize(800, 600));
    EXPECT_FALSE(page.scroll()->scrollArea());
    // The hint covers the whole column, 1076, although the page was rendered only 600 high.
    EXPECT_EQ(page.sizeHint().height(), 28 + 500 + 20 + 500 + 28);
}

TEST_F(PageTest, PageHeaderTitleAndWrappingSubtitle) {
    // Without a subtitle no widget is made for it, so subtitle() must be checked for null before
    // use.
    PageHeader bare(QStringLiteral("Dedicated IPs"), std::nullopt);
    EXPECT_EQ(bare.subtitle(), nullptr);
    // QFontInfo reports the font really in use, not merely the one requested.
    EXPECT_EQ(QFontInfo(bare.title()->font()).pixelSize(), 28);
    EXPECT_EQ(QFontInfo(bare.title()->font()).weight(), 600);
    EXPECT_EQ(bare.title()->palette().color(QPalette::WindowText), P::foreground.resolved());

    auto* header =
        new PageHeader(QStringLiteral("Dedicated IPs"),
                       QStringLiteral("Addresses that are yours alone, for sites that block shared VPN "
                                      "addresses and for remote access to your own services."));
    Surface surface(header);
    render(&surface, QSize(300, header->heightForWidth(300)));
    Text* subtitle = header->subtitle();
    ASSERT_TRUE(subtitle);
    EXPECT_EQ(QFontInfo(subtitle->font()).pixelSize(), 15);
    EXPECT_EQ(subtitle->style().color, P::mutedForeground);
    // QRect::bottom() is the last row inside the rectangle, so 1 leads to the row after it and 4
    // is the gap.
    EXPECT_EQ(subtitle->geometry().top(), header->title()->geometry().bottom() + 1 + 4);
    // Wrapped over several lines, all of them shown.
    EXPECT_GE(subtitle->height(), 3 * QFontMetrics(subtitle->font()).lineSpacing() - 2);
    // The height matches what the text needs at this width, so no line is cut off and no space is
    // left over.
    EXPECT_EQ(subtitle->height(), subtitle->heightForWidth(subtitle->width()));
    EXPECT_EQ(subtitle->width(), 300);
}

TEST_F(PageTest, SectionHeaderCaptionInUpperCaseWithTheAccessoryOnItsLastLine) {
    auto* accessory = new CorvaneVPNButton(QStringLiteral("add"), QStringLiteral("Add"),
                                           {CorvaneVPNButtonStyle::Variant::outline, 30});
    auto* header = new SectionHeader(QStringLiteral("Pinned addresses"), std::nullopt, accessory);
    Surface surface(header);
    render(&surface, QSize(400, 40));
    EXPECT_EQ(header->title()->font().capitalization(), QFont::AllUppercase);
    EXPECT_NEAR(header->title()->font().letterSpacing(), 0.3, 1.0 / 64); // Qt keeps 1/64 points
    EXPECT_EQ(QFontInfo(header->title()->font()).pixelSize(), 12);
    EXPECT_EQ(QFontInfo(header->title()->font()).weight(), 500);
    // Bottoms are compared because the two differ in height: the button is made with 30, the
    // caption has 12 pixel text.
    EXPECT_EQ(accessory->geometry().bottom(), header->title()->geometry().bottom());
    // The last of 400 pixel columns is 399, so the accessory touches the trailing edge.
    EXPECT_EQ(accessory->geometry().right(), 399);

    auto* summarised = new SectionHeader(QStringLiteral("Devices"), QStringLiteral("3 of 5 in use"),
                                         new CorvaneVPNButton(QStringLiteral("more"), QStringLiteral("More"),
                                                              {CorvaneVPNButtonStyle::Variant::ghost, 30}));
    Surface other(summarised);
    render(&other, QSize(400, 60));
    ASSERT_TRUE(summarised->summary());
    EXPECT_EQ(summarised->summary()->geometry().top(), summarised->title()->geometry().bottom() + 1 + 4);
    // With a summary the last line is no longer the caption, and the accessory moves down to line
    // up with the summary.
    EXPECT_EQ(summarised->accessory()->geometry().bottom(), summarised->summary()->geometry().bottom());
    // At least 12 + 12 + 12 between the caption and the accessory.
    EXPECT_GE(summarised->minimumSizeHint().width(), summarised->summary()->minimumSizeHint().width() + 36 +
                                                         summarised->accessory()->minimumSizeHint().width());
}

TEST_F(PageTest, EmptyCardWrapsItsSentenceInsideTheCard) {
    auto* card =
        new EmptyCard(QStringLiteral("No location matches your search. Try a country, a city or a code."));
    Surface surface(card);
    render(&surface, QSize(220, card->heightForWidth(220)));
    EXPECT_EQ(card->padding(), 16);
    EXPECT_EQ(card->radius(), 12);
    EXPECT_EQ(card->text()->geometry().topLeft(), QPoint(16, 16));
    EXPECT_EQ(card->text()->width(), 220 - 32);
    // The text must be about two lines high or more; the 2 taken off allows for the last line
    // having no leading below it.
    EXPECT_GT(card->text()->height(), QFontMetrics(card->text()->font()).lineSpacing() * 2 - 2);
    // Nothing but the padding of 16 above and below is added to the text's height.
    EXPECT_EQ(card->height(), card->text()->height() + 32);
    EXPECT_EQ(card->text()->style().color, P::mutedForeground);
}
