/*
 * Exercises the kit's collapsible parts on two levels. Tables check the free functions that turn
 * item counts and flags into labels and layouts; the remaining tests put a list or card in a
 * Surface, render it, click it and read back what shows. Each widget test walks one object through
 * its states, so a step starts from where the one before left it. Results are read straight after
 * a click, except in the last test, which steps the animation by a clock of its own.
 */
#include "ViewTestSupport.h"

#include "Kit/Compose/Reveal.h"
#include "Kit/Disclosure/Chevron.h"
#include "Kit/Disclosure/DisclosureCard.h"
#include "Kit/Disclosure/DisclosureDecisions.h"
#include "Kit/Disclosure/ExpandToggle.h"
#include "Kit/Disclosure/ExpandableList.h"
#include "Kit/Page/Headers.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Text/Text.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace corvane;
using namespace std::chrono_literals;
using corvane::test::ManualAnimationClock;
using corvane::test::render;
using corvane::test::Surface;
using corvane::test::ViewTest;
using Part = ExpandableListLayout::ListPart;

namespace {

class DisclosureTest : public ViewTest {};

// A null point stands for the centre of the widget. QPoint(0, 0) is null too, so the exact corner
// can't be asked for; a test that aims at a corner has to pass something like (2, 2).
void click(QWidget* widget, QPoint at = {}) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

// The labels are made without a parent, so the caller has to hand them to something that takes
// them over.
QList<QWidget*> rows(int count) {
    QList<QWidget*> list;
    for (int i = 0; i < count; ++i)
        list.append(new Text(QStringLiteral("Row %1").arg(i), TextStyle::corvane(15, Font::Weight::regular)));
    return list;
}

// Rows and dividers that show now, top to bottom.
struct Shown {
    int rows = 0;
    int dividers = 0;
    // Stays false when nothing shows.
    bool dividerLast = false;
};

// Searches the card's whole subtree, because rows and dividers may sit at different depths, and
// counts what would show if the list itself were on screen. Rows are known by membership in
// list->rows(), dividers by their type; other widgets in the card are passed over.
Shown shown(ExpandableList* list) {
    Shown result;
    // isVisibleTo() asks only about the widgets between the card and the list, so the answer
    // doesn't depend on the list's own window being shown.
    if (!list->card()->isVisibleTo(list))
        return result;
    QList<QPair<int, bool>> items; // y, isDivider
    for (QWidget* w : list->card()->findChildren<QWidget*>()) {
        const bool divider = qobject_cast<RowDivider*>(w) != nullptr;
        const bool row = list->rows().contains(w);
        if ((!divider && !row) || !w->isVisibleTo(list))
            continue;
        // Inside a reveal that is closed, nothing shows.
        const auto* reveal = qobject_cast<Reveal*>(w->parentWidget()->parentWidget());
        // The cast gives null when the grandparent is missing or isn't a Reveal, so a row or
        // divider placed outside a reveal is counted on its visibility alone.
        if (reveal && !reveal->isShown())
            continue;
        // Measured in the list's coordinates, since y values relative to different parents
        // couldn't be compared.
        items.append({w->mapTo(list, QPoint(0, 0)).y(), divider});
    }
    // The order in which findChildren() returns widgets says nothing about their place on screen.
    // Pairs sort by y first, and at the same y a row (false) comes before a divider (true).
    std::sort(items.begin(), items.end());
    for (const auto& [y, divider] : items)
        (divider ? result.dividers : result.rows)++;
    // last() must not be called on an empty list, hence the check before it.
    result.dividerLast = !items.isEmpty() && items.last().second;
    return result;
}

} // namespace

// The hidden count is items less preview: 5 and 3 give 2, 1200 and 3 give 1197 with no digit
// grouping. A preview larger than the list counts as 0 hidden, and a preview of zero or below
// turns the label into "Show all", or plain "Show" for a single item. Once expanded, the counts no
// longer matter.
TEST_F(DisclosureTest, ToggleLabels) {
    struct Case {
        int items, preview;
        bool expanded;
        const char* label;
    };
    const Case cases[] = {
        {5, 3, false, "Show 2 More"}, {5, 3, true, "Show Fewer"},   {1200, 3, false, "Show 1197 More"},
        {4, 0, false, "Show all 4"},  {1, 0, false, "Show"},        {4, 0, true, "Show Fewer"},
        {2, 5, false, "Show 0 More"}, {3, -2, false, "Show all 3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandToggleLabel(c.items, c.preview, c.expanded), QLatin1String(c.label))
            << c.items << "/" << c.preview;
}

// Each case runs the whole decision on plain values, without a widget. The last input says whether
// the list has a sentence to show when it is empty, which decides between the empty card and no
// card at all.
TEST_F(DisclosureTest, ListLayoutByCountsAndStates) {
    struct Case {
        int items, preview;
        bool forceOpen, expanded, empty;
        ExpandableListLayout layout;
    };
    // The expected layouts are filled by position, so reordering the fields of
    // ExpandableListLayout breaks these rows. With 5 items and a preview of 3, the second value
    // goes from 3 to 5 on expanding, while the third stays at 5 - 3 = 2. Forced open with 7 and 2,
    // the label still reads "Show 5 More", because it follows the expanded flag, though no toggle
    // is wanted.
    const Case cases[] = {
        // Five with a preview of three, collapsed and expanded.
        {5, 3, false, false, false, {false, 3, 2, true, "Show 2 More", false, Part::card}},
        {5, 3, false, true, false, {true, 5, 2, true, "Show Fewer", true, Part::card}},
        // Nothing hidden: no toggle, no controls.
        {3, 3, false, false, false, {false, 3, 0, false, "Show 0 More", false, Part::card}},
        // Expanded, then the items dropped to the preview: stays open without a toggle.
        {2, 3, false, true, false, {true, 2, 0, false, "Show Fewer", true, Part::card}},
        // No preview: only the header until expanded.
        {4, 0, false, false, false, {false, 0, 4, true, "Show all 4", false, Part::none}},
        {4, 0, false, true, false, {true, 4, 4, true, "Show Fewer", true, Part::card}},
        // Forced open: everything and the controls, never a toggle.
        {7, 2, true, false, false, {true, 7, 5, false, "Show 5 More", true, Part::card}},
        // Empty, with and without a sentence, forced open or not.
        {0, 3, false, false, true, {false, 0, 0, false, "Show 0 More", false, Part::emptyCard}},
        {0, 3, true, false, true, {true, 0, 0, false, "Show 0 More", true, Part::emptyCard}},
        {0, 3, false, false, false, {false, 0, 0, false, "Show 0 More", false, Part::none}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandableListLayout(c.items, c.preview, c.forceOpen, c.expanded, c.empty), c.layout)
            << c.items << "/" << c.preview << " force " << c.forceOpen << " expanded " << c.expanded;
}

// The control's word, the chevron's angle in degrees and the state read out by assistive
// technology change together; the card test below finds the same three values on the widgets.
TEST_F(DisclosureTest, DisclosureHeaderContent) {
    EXPECT_EQ(disclosureHeader(false), (DisclosureHeaderContent{"Show", 0, "Collapsed"}));
    EXPECT_EQ(disclosureHeader(true), (DisclosureHeaderContent{"Hide", 180, "Expanded"}));
}

TEST_F(DisclosureTest, FiveRowsPreviewThreeExpandOnClickWithControlsAndNoTrailingDivider) {
    auto* controls = new Text(QStringLiteral("Filters"), TextStyle::corvane(13, Font::Weight::regular));
    // By position: a preview of three, not forced open, no sentence for an empty list.
    auto* list = new ExpandableList(QStringLiteral("ips"), QStringLiteral("Addresses"), std::nullopt, 3,
                                    false, std::nullopt, controls);
    list->setRows(rows(5));
    Surface surface(list);
    render(&surface, {480, 600});

    // Dividers stand between rows only, so n visible rows come with n - 1 dividers: 3 and 2 here,
    // 5 and 4 once expanded.
    Shown collapsed = shown(list);
    EXPECT_EQ(collapsed.rows, 3);
    EXPECT_EQ(collapsed.dividers, 2);
    EXPECT_FALSE(collapsed.dividerLast);
    EXPECT_FALSE(controls->isVisibleTo(list));
    ASSERT_TRUE(list->toggle()->isVisibleTo(list));
    EXPECT_EQ(list->toggle()->text(), QStringLiteral("Show 2 More"));
    EXPECT_FALSE(list->toggle()->isChecked());
    EXPECT_EQ(list->toggle()->chevron()->rotation(), 0);

    click(list->toggle());
    Shown expanded = shown(list);
    EXPECT_EQ(expanded.rows, 5);
    EXPECT_EQ(expanded.dividers, 4);
    EXPECT_FALSE(expanded.dividerLast);
    EXPECT_TRUE(controls->isVisibleTo(list));
    EXPECT_EQ(list->toggle()->text(), QStringLiteral("Show Fewer"));
    EXPECT_TRUE(list->toggle()->isChecked());
    EXPECT_EQ(list->toggle()->chevron()->rotation(), 180);
    // The controls sit between the header and the card.
    EXPECT_GT(controls->mapTo(list, QPoint()).y(), list->header()->geometry().bottom());
    EXPECT_LT(controls->mapTo(list, QPoint()).y(), list->card()->geometry().top());

    // Fewer items keep the list expanded: no toggle, the controls stay, every row shows.
    list->setRows(rows(2));
    // Qt posts layout requests to the event queue, so the new rows settle only after it has run.
    QApplication::processEvents();
    // Two items fit the preview of three, which removes the toggle but must not reset the state
    // the click set.
    EXPECT_TRUE(list->isExpanded());
    EXPECT_FALSE(list->toggle()->isVisibleTo(list));
    EXPECT_TRUE(controls->isVisibleTo(list));
    EXPECT_EQ(shown(list).rows, 2);
}

// Being forced open is kept apart from the list's own expanded state. Lifting the force must
// therefore fall back to collapsed, which with a preview of 0 leaves just the header, and the
// toggle then works as usual.
TEST_F(DisclosureTest, ForceOpenShowsAllWithoutAToggleAndLeavesExpandedAlone) {
    auto* controls = new QWidget;
    auto* list = new ExpandableList(QStringLiteral("ips"), QStringLiteral("Addresses"), std::nullopt, 0, true,
                                    std::nullopt, controls);
    list->setRows(rows(4));
    Surface surface(list);
    render(&surface, {480, 600});
    EXPECT_EQ(shown(list).rows, 4);
    EXPECT_FALSE(list->toggle()->isVisibleTo(list));
    EXPECT_TRUE(controls->isVisibleTo(list));
    list->setForceOpen(false);
    EXPECT_FALSE(list->isExpanded());
    EXPECT_EQ(shown(list).rows, 0);
    EXPECT_FALSE(list->card()->isVisibleTo(list));
    EXPECT_EQ(list->toggle()->text(), QStringLiteral("Show all 4"));
    click(list->toggle());
    EXPECT_EQ(shown(list).rows, 4);
}

TEST_F(DisclosureTest, AnEmptyListShowsItsSentenceOrNothing) {
    auto* withText = new ExpandableList(QStringLiteral("a"), QStringLiteral("Addresses"), std::nullopt, 3,
                                        false, QStringLiteral("No addresses yet."));
    auto* without = new ExpandableList(QStringLiteral("b"), QStringLiteral("Addresses"), std::nullopt, 3,
                                       false, std::nullopt);
    // Each Surface lives for one round, while the lists are looked at again after the loop.
    for (ExpandableList* list : {withText, without}) {
        Surface surface(list);
        render(&surface, {480, 300});
        EXPECT_FALSE(list->card()->isVisibleTo(list));
        EXPECT_FALSE(list->toggle()->isVisibleTo(list));
        // A widget still parented to the surface would be deleted with it at the end of the round,
        // and the checks below would read freed memory.
        surface.layout()->removeWidget(list);
        list->setParent(nullptr);
    }
    // Stops the test on null, because the next line uses the pointer.
    ASSERT_NE(withText->emptyCard(), nullptr);
    EXPECT_TRUE(withText->emptyCard()->isVisibleTo(withText));
    EXPECT_EQ(without->emptyCard(), nullptr);
    // The header alone.
    EXPECT_EQ(without->sizeHint().height(), without->header()->sizeHint().height());
    // Without a parent since the loop, the lists have to be deleted by hand.
    delete withText;
    delete without;
}

TEST_F(DisclosureTest, DisclosureCardOpensOnAClickAnywhereInItsHeader) {
    auto* content = new Text(QStringLiteral("Inside"), TextStyle::corvane(15, Font::Weight::regular));
    auto* card = new DisclosureCard(QStringLiteral("advanced"), QStringLiteral("Advanced"),
                                    QStringLiteral("Protocol and ports"), content);
    Surface surface(card);
    render(&surface, {480, 300});
    DisclosureHeader* header = card->header();
    EXPECT_FALSE(card->isOpen());
    EXPECT_FALSE(content->isVisibleTo(card));
    EXPECT_EQ(header->control()->text(), QStringLiteral("Show"));
    EXPECT_EQ(header->accessibleDescription(), QStringLiteral("Collapsed"));
    EXPECT_EQ(header->chevron()->rotation(), 0);

    // The padding is part of the header: a click in its top-left corner opens the card.
    click(header, QPoint(2, 2));
    EXPECT_TRUE(card->isOpen());
    EXPECT_TRUE(content->isVisibleTo(card));
    EXPECT_EQ(header->control()->text(), QStringLiteral("Hide"));
    EXPECT_EQ(header->accessibleDescription(), QStringLiteral("Expanded"));
    EXPECT_EQ(header->chevron()->rotation(), 180);
    EXPECT_FALSE(card->body()->findChildren<RowDivider*>().isEmpty());
    // This click lands in the centre, so the header is tried in two places: one opens the card,
    // the other closes it.
    click(header);
    EXPECT_FALSE(card->isOpen());
}

TEST_F(DisclosureTest, AHeaderWithoutSummaryKeepsItsPadding) {
    auto* card =
        new DisclosureCard(QStringLiteral("plain"), QStringLiteral("Advanced"), std::nullopt, new QWidget);
    Surface surface(card);
    render(&surface, {480, 200});
    EXPECT_EQ(card->header()->summary(), nullptr);
    EXPECT_EQ(card->header()->title()->geometry().top(), 14);
    // The paddings of 14 above and below plus the taller of title and control make up the full
    // height, which leaves no room for a gap kept for the absent summary. A title of 20 beside a
    // control of 18 would give 14 + 14 + 20 = 48.
    EXPECT_EQ(card->header()->height(),
              14 + 14 + std::max(card->header()->title()->height(), card->header()->control()->height()));
}

TEST_F(DisclosureTest, OpeningAnimatesWithThePageEaseOut) {
    auto* content = new QWidget;
    content->setFixedHeight(100);
    auto* card =
        new DisclosureCard(QStringLiteral("anim"), QStringLiteral("Advanced"), std::nullopt, content);
    Surface surface(card);
    render(&surface, {480, 300});
    // Has to exist before the click, so that the animation the click starts runs on this clock.
    ManualAnimationClock clock;
    click(card->header());
    clock.advance(50ms);
    // Only bounds are checked, not a point on the curve: the animation must still be running at 50
    // ms and be finished by 50 + 200 = 250 ms. A change of duration has to stay within that
    // window.
    const qreal midway = card->body()->openAmount();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1);
    EXPECT_GT(card->header()->chevron()->rotation(), 0);
    EXPECT_LT(card->header()->chevron()->rotation(), 180);
    clock.advance(200ms);
    EXPECT_EQ(card->body()->openAmount(), 1);
    EXPECT_EQ(card->header()->chevron()->rotation(), 180);
}
