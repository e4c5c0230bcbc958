/*
 * Checks that focusable parts of the kit carry a name and a role for assistive technology, and
 * that the focus ring follows the keyboard. The first test renders one column of components and
 * walks the focusable widgets in it. The second moves focus in five ways onto two kinds of button
 * in both colour schemes, and compares the widget's own answer with the pixel it paints. Both need
 * a rendered surface first, and the second also needs it to be the active window.
 */
#include "ViewTestSupport.h"

#include "Color/Palette.h"
#include "Kit/Components/CopyField.h"
#include "Kit/Compose/BrandTextField.h"
#include "Kit/Compose/ListSection.h"
#include "Kit/Compose/SelectableRow.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Controls/Toggle.h"
#include "Kit/Disclosure/DisclosureCard.h"
#include "Kit/Disclosure/ExpandToggle.h"
#include "Kit/Notices/NoticeBanner.h"
#include "Kit/Notices/Snackbar.h"
#include "Kit/Primitives/FilterChip.h"
#include "Kit/Status/StarButton.h"
#include "Kit/Text/Text.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace corvane;
using corvane::test::render;
using corvane::test::Surface;
using corvane::test::ViewTest;
namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;
using Tone = StatusPill::Tone;

namespace {

class FocusTest : public ViewTest {};

// One of every interactive component of the kit, in a column.
QWidget* everyInteractiveComponent() {
    // The components are made without a parent and get the column as theirs when they join its
    // layout. The column itself is returned without one, so the caller has to put it in a surface.
    // A component added here should raise the minimum count in the test below.
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->addWidget(
        new CorvaneVPNButton(QStringLiteral("button"), QStringLiteral("Connect"), {Variant::cta, 36}));
    stack->addWidget(new PlainButton(QStringLiteral("plain"), QStringLiteral("Retry")));
    stack->addWidget(new CorvaneVPNToggle(
        QStringLiteral("toggle"),
        new Text(QStringLiteral("Kill switch"), TextStyle::corvane(15, Font::Weight::regular)), true));
    stack->addWidget(new FilterChip(QStringLiteral("chip"), QStringLiteral("All"), true));
    stack->addWidget(new StarButton(QStringLiteral("star"), false, QStringLiteral("Favourite")));
    stack->addWidget(new CopyField(QStringLiteral("203.0.113.7"), QStringLiteral("IP address"), true, 14));
    stack->addWidget(new ExpandToggle(QStringLiteral("expand"), false, QStringLiteral("Show 2 More"), {}));
    stack->addWidget(new DisclosureCard(QStringLiteral("advanced"), QStringLiteral("Advanced"), std::nullopt,
                                        new QWidget));
    stack->addWidget(new NoticeBanner(QStringLiteral("Paused"), Tone::amber, QStringLiteral("Resume"), {}));
    stack->addWidget(new Snackbar(QStringLiteral("info.circle"), Tone::blue, QStringLiteral("Saved"),
                                  QStringLiteral("Undo"), false, {}, [] {}));
    stack->addWidget(new SelectableRow(QStringLiteral("row"), QStringLiteral("Germany"), std::nullopt, true));
    stack->addWidget(new BrandTextField(QStringLiteral("field"), QStringLiteral("Email"), QString()));
    return column;
}

} // namespace

TEST_F(FocusTest, EveryInteractiveComponentHasANameAndARole) {
    Surface surface(everyInteractiveComponent());
    // The height comes from the size hint, so the whole column fits.
    render(&surface, {480, surface.sizeHint().height()});
    // Guards against an empty walk: if focus policies or visibility went wrong, the loop would
    // skip the widgets and pass without checking a thing.
    int checked = 0;
    for (QWidget* widget : surface.findChildren<QWidget*>()) {
        // isVisible() is true only when all the parents are shown as well, so the surface has to
        // be rendered before this loop, and parts inside a closed card are left out.
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible())
            continue;
        // A missing interface ends the test, since the lines below use the pointer.
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(access, nullptr) << widget->objectName().toStdString();
        EXPECT_FALSE(access->text(QAccessible::Name).isEmpty()) << widget->objectName().toStdString();
        const QAccessible::Role role = access->role();
        EXPECT_TRUE(role == QAccessible::Button || role == QAccessible::CheckBox ||
                    role == QAccessible::EditableText || role == QAccessible::StaticText)
            << widget->objectName().toStdString() << " role " << role;
        // The messages above identify a widget by its object name; one without a name is reported
        // by its class instead.
        EXPECT_FALSE(widget->objectName().isEmpty()) << widget->metaObject()->className();
        ++checked;
    }
    // Every component above has at least one focusable part.
    EXPECT_GE(checked, 12);
}

// The ring answers the person's last input, not the reason Qt gives: focus the program moves after a
// click (a sheet that closes and hands focus on, a control that hides) carries Tab's reason too.
TEST_F(FocusTest, OnlyKeyboardNavigationShowsTheRing) {
    // Every focus function has to leave the focus on widget, whichever way it goes there; ring is
    // what should then show.
    struct Case {
        const char* name;
        std::function<void(QWidget* before, QWidget* widget)> focus;
        bool ring;
    };
    const Case cases[] = {
        {"a click", [](QWidget*, QWidget* widget) { widget->setFocus(Qt::MouseFocusReason); }, false},
        {"Tab from the control before",
         [](QWidget* before, QWidget*) {
             // Starting from a mouse focus makes the Tab that follows the only keyboard input in
             // the case.
             before->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(before, Qt::Key_Tab);
         },
         true},
        {"the program after a click, as a hidden control hands focus on",
         [](QWidget* before, QWidget* widget) {
             // The click is the last input, and Tab's reason comes from the program alone. A
             // widget that trusted the reason would show its ring here.
             QTest::mouseClick(before, Qt::LeftButton);
             widget->setFocus(Qt::TabFocusReason);
         },
         false},
        {"the program after a click, by its own call",
         [](QWidget* before, QWidget* widget) {
             QTest::mouseClick(before, Qt::LeftButton);
             widget->setFocus(Qt::OtherFocusReason);
         },
         false},
        {"the program after the arrow keys",
         [](QWidget* before, QWidget* widget) {
             // The reverse of the case above: the reason doesn't speak of the keyboard, but the
             // last input was a key, so the ring is due.
             QTest::keyClick(before, Qt::Key_Down);
             widget->setFocus(Qt::OtherFocusReason);
         },
         true},
    };
    // Two schemes, two kinds of widget and five cases make 20 rounds.
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        useScheme(scheme);
        const QColor ring = P::ring.resolve(scheme);
        // grab() paints the widget anew, so each call reports the state at that moment, not the
        // one from the first render.
        const auto ringShows = [&](QWidget* widget) {
            const QImage image = widget->grab().toImage();
            // The ring runs along the middle of the top edge.
            const QColor edge = image.pixelColor(image.width() / 2, 0);
            return corvane::test::near(edge, ring, 6);
        };
        for (const bool expand : {false, true}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (expand ? " (expand toggle)" : " (button)"));
                auto* column = new QWidget;
                auto* stack = new QVBoxLayout(column);
                // Made before the widget under test, because Qt's default tab order is the order
                // of creation and Tab has to lead from this one to the other.
                auto* before = new PlainButton(QStringLiteral("before"), QStringLiteral("Retry"), column);
                stack->addWidget(before);
                // Both arms of the conditional need the same type, and pointers to two different
                // button classes don't convert to each other, hence the casts to their common
                // base.
                AbstractButton* widget =
                    expand
                        ? static_cast<AbstractButton*>(new ExpandToggle(
                              QStringLiteral("t"), false, QStringLiteral("Show all 4"), {}, column))
                        : static_cast<AbstractButton*>(new CorvaneVPNButton(
                              QStringLiteral("b"), QStringLiteral("Connect"), {Variant::ghost, 36}, column));
                stack->addWidget(widget);
                Surface surface(column, 8);
                render(&surface, surface.sizeHint());
                // A widget has keyboard focus only while its window is the active one; otherwise
                // hasFocus() below would be false.
                QApplication::setActiveWindow(&surface);
                c.focus(before, widget);
                // Without focus, the cases that expect no ring would pass for the wrong reason.
                ASSERT_TRUE(widget->hasFocus());
                EXPECT_EQ(widget->showsFocusRing(), c.ring);
                EXPECT_EQ(ringShows(widget), c.ring);
                widget->clearFocus();
                // The same pixel must stop matching once focus is gone, which shows that a match
                // above came from the ring and not from the widget's own border.
                EXPECT_FALSE(ringShows(widget));
            }
        }
    }
}
