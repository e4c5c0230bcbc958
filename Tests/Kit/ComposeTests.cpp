/*
 * Checks the building blocks that pages are composed of: phases, reveals, list sections,
 * selectable rows, state containers and text fields. Widgets are laid out at a fixed size and then
 * driven by clicks, setters or a shared flag, and the tests read back visibility, geometry and
 * border pixels. Visibility counts only once the widget's window is shown, so rendering or showing
 * comes before those checks. Where a layout has to settle or an animation has to move, the test
 * does it explicitly.
 */
#include "ViewTestSupport.h"

#include "Color/Palette.h"
#include "Kit/Compose/BrandTextField.h"
#include "Kit/Compose/ContentState.h"
#include "Kit/Compose/ListSection.h"
#include "Kit/Compose/Reveal.h"
#include "Kit/Compose/SelectableRow.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/Toggle.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Support/BoolState.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace corvane;
using namespace std::chrono_literals;
using corvane::test::describe;
using corvane::test::ManualAnimationClock;
using corvane::test::near;
using corvane::test::render;
using corvane::test::Surface;
using corvane::test::ViewTest;
namespace P = Corvane::Palette;

namespace {

class ComposeTest : public ViewTest {};

// A bare widget of known height makes the layout sums exact. It has no parent yet, so whoever
// receives it must take it over.
QWidget* block(int height) {
    auto* widget = new QWidget;
    widget->setFixedHeight(height);
    return widget;
}

// Sends the press straight to the given widget at its centre, so it does not show whether
// something else lies on top.
void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

TEST_F(ComposeTest, ContentPhaseTable) {
    struct Case {
        bool loading, hasContent, failed;
        ContentPhase phase;
    };
    // Existing content wins over everything, then loading, then the error, and empty is what
    // remains. A failed refresh therefore keeps old content on screen, and a retry after a failure
    // shows loading instead of the old error.
    const Case cases[] = {
        {true, false, false, ContentPhase::loading}, {false, false, false, ContentPhase::empty},
        {false, false, true, ContentPhase::error},   {true, false, true, ContentPhase::loading},
        {false, true, false, ContentPhase::content}, {true, true, true, ContentPhase::content},
        {false, true, true, ContentPhase::content},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contentPhase(c.loading, c.hasContent, c.failed), c.phase)
            << c.loading << c.hasContent << c.failed;
}

TEST_F(ComposeTest, ARevealFollowsItsBooleanAndTakesNoRoomWhenClosed) {
    // The reveal keeps a pointer to this flag, so the flag is declared first and outlives the
    // surface.
    BoolState shown(false);
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setSpacing(10);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* reveal = new Reveal(block(50), &shown);
    stack->addWidget(block(20));
    stack->addWidget(reveal);
    stack->addWidget(block(20));
    stack->addStretch(1);
    Surface surface(column);
    render(&surface, {300, 200});
    EXPECT_FALSE(reveal->isVisible());
    // Closed, the reveal costs neither its 50 pixels nor a second gap of 10: the hint is 50, as if
    // it were not in the layout.
    EXPECT_EQ(column->sizeHint().height(), 20 + 10 + 20);

    shown.set(true);
    // The layout takes up the changed visibility through posted events, so they must run before
    // the size hint is read.
    QApplication::processEvents();
    EXPECT_TRUE(reveal->isVisible());
    // Open, it adds its own height and one more gap, 110 in all.
    EXPECT_EQ(column->sizeHint().height(), 20 + 10 + 50 + 10 + 20);

    // Animated: it grows and shrinks, and hides only at the end.
    ManualAnimationClock clock;
    // The manual clock exists only from here on, so just the closing is stepped by hand.
    shown.set(false);
    clock.advance(50ms);
    EXPECT_TRUE(reveal->isVisible());
    // 50 ms in, the height is strictly between closed and open while the widget is still visible.
    // The further 200 ms take it past the end.
    EXPECT_GT(reveal->heightForWidth(300), 0);
    EXPECT_LT(reveal->heightForWidth(300), 50);
    clock.advance(200ms);
    EXPECT_FALSE(reveal->isVisible());
}

TEST_F(ComposeTest, AListSectionDividesItsRowsAndWiresTheirActions) {
    bool toggled = false;
    int opened = 0;
    auto* section = new ListSection(QStringLiteral("Connection"));
    SettingsRow* toggle =
        section->addToggle(QStringLiteral("autoConnect"), QStringLiteral("Connect at start"),
                           QStringLiteral("When you sign in"), false, [&toggled](bool on) { toggled = on; });
    section->addValue(QStringLiteral("Protocol"), QStringLiteral("WireGuard"));
    SelectableRow* link = section->addLink(QStringLiteral("licences"), QStringLiteral("Licences"),
                                           std::nullopt, [&opened] { ++opened; });
    Surface surface(section);
    render(&surface, {480, surface.heightForWidth(480)});
    EXPECT_EQ(section->rows().size(), 3);
    // Dividers go between rows only, so three rows have two.
    EXPECT_EQ(section->card()->findChildren<RowDivider*>().size(), 2);
    auto* toggleSwitch = qobject_cast<ToggleSwitch*>(toggle->accessory());
    ASSERT_NE(toggleSwitch, nullptr);
    EXPECT_EQ(toggleSwitch->accessibleName(), QStringLiteral("Connect at start"));
    // The switch starts off, so the click turns it on and the callback receives true.
    click(toggleSwitch);
    EXPECT_TRUE(toggled);
    click(link);
    EXPECT_EQ(opened, 1);
    // A link row reuses the checkmark's place for its chevron, which shows without the row being
    // selected.
    EXPECT_EQ(link->checkmark()->name(), QStringLiteral("chevron.right"));
    EXPECT_TRUE(link->checkmark()->isVisible());
}

// The footer stays under the rows in both looks, whatever is added after it; a labelled section
// stacks its rows without dividers and its caption, placed by the caller, goes with it.
TEST_F(ComposeTest, AListSectionKeepsItsFooterLastAndALabelledOneItsCaption) {
    auto* carded = new ListSection(QStringLiteral("Sessions"));
    carded->addRow(new QWidget);
    // Set between the two rows on purpose: the second row must still land in the card above the
    // footer, and the footer must not earn a divider of its own.
    Text* footer = carded->setFooter(QStringLiteral("Applies at once."));
    carded->addRow(new QWidget);
    Surface cardSurface(carded);
    render(&cardSurface, {480, cardSurface.heightForWidth(480)});
    EXPECT_GT(footer->y(), carded->card()->geometry().bottom());
    EXPECT_EQ(carded->card()->findChildren<RowDivider*>().size(), 1);

    QWidget holder;
    // The caption is made as a child of the holder, outside the section's own layout, so the
    // section has to pass its visibility on to it.
    ListSection* labelled = ListSection::labelled(QStringLiteral("Privacy"), &holder);
    auto* first = labelled->addRow(new QWidget);
    first->setFixedHeight(20);
    Text* note = labelled->setFooter(QStringLiteral("No personal data is included."));
    auto* second = labelled->addRow(new QWidget);
    second->setFixedHeight(20);
    // The section adds the colon to the caption itself.
    EXPECT_EQ(labelled->caption()->fullText(), QStringLiteral("Privacy:"));
    EXPECT_EQ(labelled->caption()->parentWidget(), &holder);
    // A child reports itself visible only when its ancestors are shown, so without this the
    // caption checks at the end would fail.
    holder.show();
    labelled->adjustSize();
    // Applies the layout at once, because the y positions compared next mean nothing until it has
    // run.
    labelled->layout()->activate();
    EXPECT_LT(first->y(), second->y());
    // The note was set before the second row was added and still ends up below it.
    EXPECT_LT(second->y(), note->y());
    EXPECT_TRUE(labelled->findChildren<RowDivider*>().isEmpty());
    labelled->hide();
    EXPECT_FALSE(labelled->caption()->isVisible());
    labelled->show();
    EXPECT_TRUE(labelled->caption()->isVisible());
}

TEST_F(ComposeTest, ASelectableRowMarksTheSelectionTheCallerSets) {
    int clicks = 0;
    auto* row = new SelectableRow(QStringLiteral("de"), QStringLiteral("Germany"),
                                  QStringLiteral("Frankfurt"), false);
    QObject::connect(row, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    Surface surface(row);
    render(&surface, {400, row->sizeHint().height()});
    EXPECT_FALSE(row->checkmark()->isVisible());
    // Measured while the mark is hidden, to compare with the width once it shows.
    const int titleWidth = row->title()->width();
    click(row);
    EXPECT_EQ(clicks, 1);
    // A click only reports. The row does not select itself, so the selection remains with the
    // caller until setSelected() is called.
    EXPECT_FALSE(row->isSelected());
    row->setSelected(true);
    EXPECT_TRUE(row->checkmark()->isVisible());
    // Selection is mirrored in the button's checked state.
    EXPECT_TRUE(row->isChecked());
    // The mark's room is kept, so the title does not move.
    EXPECT_EQ(row->title()->width(), titleWidth);
}

TEST_F(ComposeTest, AStateContainerShowsOneFaceAtItsSize) {
    int retries = 0;
    auto* content = block(300);
    auto* container =
        new StateContainer(QStringLiteral("devices"), content, QStringLiteral("No devices yet."),
                           QStringLiteral("The devices could not be loaded."), [&retries] { ++retries; });
    Surface surface(container);
    render(&surface, {480, 400});
    // Before any content phase is set, the container asks for the small height of its message, not
    // the 300 of the hidden content.
    EXPECT_LT(container->sizeHint().height(), 100);
    container->setPhase(ContentPhase::error);
    ASSERT_NE(container->retryButton(), nullptr);
    EXPECT_TRUE(container->retryButton()->isVisible());
    click(container->retryButton());
    EXPECT_EQ(retries, 1);
    container->setPhase(ContentPhase::content);
    EXPECT_TRUE(content->isVisible());
    // Once the content is the face shown, the container takes exactly its height.
    EXPECT_EQ(container->sizeHint().height(), 300);
    container->setPhase(ContentPhase::empty);
    EXPECT_FALSE(content->isVisible());
}

TEST_F(ComposeTest, ATextFieldShowsFocusAndErrorsInItsBorder) {
    auto* field = new BrandTextField(QStringLiteral("email"), QStringLiteral("Email"),
                                     QStringLiteral("you@example.com"));
    auto* other = new BrandTextField(QStringLiteral("other"), std::nullopt, QStringLiteral("Code"));
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->addWidget(field);
    stack->addWidget(other);
    Surface surface(column);
    QImage image = render(&surface, {360, surface.sizeHint().height()});
    // Keyboard focus is only given inside the active window, and the ring colour checked below
    // depends on it.
    QApplication::setActiveWindow(&surface);
    // Activation focuses the first field; start from none.
    field->lineEdit()->clearFocus();
    EXPECT_EQ(field->lineEdit()->accessibleName(), QStringLiteral("Email"));
    // Without a label the placeholder serves as the accessible name, so the field is never left
    // unnamed to a screen reader.
    EXPECT_EQ(other->lineEdit()->accessibleName(), QStringLiteral("Code"));
    EXPECT_EQ(field->box()->height(), 40);

    // Grabs the surface afresh on every call, since the border changes between checks, and reads
    // the middle of the box's top edge, away from the rounded corners.
    const auto edgeColour = [&](BrandTextField* f) {
        const QImage grabbed = surface.grab().toImage();
        const QPoint edge = f->box()->mapTo(&surface, QPoint(f->box()->width() / 2, 0));
        return grabbed.pixelColor(edge);
    };
    EXPECT_TRUE(near(edgeColour(field), P::border.resolved())) << describe(edgeColour(field));
    field->lineEdit()->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(near(edgeColour(field), P::ring.resolved())) << describe(edgeColour(field));
    // This field does not have the focus, so the error colour shows in the border by itself.
    other->setError(QStringLiteral("That code is not right."));
    EXPECT_TRUE(other->message()->isVisible());
    EXPECT_TRUE(near(edgeColour(other), P::destructive.resolved())) << describe(edgeColour(other));
    // Passing no error clears the state and hides the message line again.
    other->setError(std::nullopt);
    EXPECT_FALSE(other->message()->isVisible());
}
