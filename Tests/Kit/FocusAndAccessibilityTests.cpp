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
#include <QVBoxLayout>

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
    render(&surface, {480, surface.sizeHint().height()});
    int checked = 0;
    for (QWidget* widget : surface.findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible())
            continue;
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(access, nullptr) << widget->objectName().toStdString();
        EXPECT_FALSE(access->text(QAccessible::Name).isEmpty()) << widget->objectName().toStdString();
        const QAccessible::Role role = access->role();
        EXPECT_TRUE(role == QAccessible::Button || role == QAccessible::CheckBox ||
                    role == QAccessible::EditableText || role == QAccessible::StaticText)
            << widget->objectName().toStdString() << " role " << role;
        EXPECT_FALSE(widget->objectName().isEmpty()) << widget->metaObject()->className();
        ++checked;
    }
    // Every component above has at least one focusable part.
    EXPECT_GE(checked, 12);
}

TEST_F(FocusTest, KeyboardFocusShowsTheRingAndAClickDoesNot) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        useScheme(scheme);
        auto* button =
            new CorvaneVPNButton(QStringLiteral("b"), QStringLiteral("Connect"), {Variant::ghost, 36});
        auto* toggle = new ExpandToggle(QStringLiteral("t"), false, QStringLiteral("Show all 4"), {});
        auto* column = new QWidget;
        auto* stack = new QVBoxLayout(column);
        stack->addWidget(button);
        stack->addWidget(toggle);
        Surface surface(column, 8);
        render(&surface, surface.sizeHint());
        QApplication::setActiveWindow(&surface);
        const QColor ring = P::ring.resolve(scheme);
        const auto ringShows = [&](QWidget* widget) {
            const QImage image = widget->grab().toImage();
            // The ring runs along the middle of the top edge.
            const QColor edge = image.pixelColor(image.width() / 2, 0);
            return corvane::test::near(edge, ring, 6);
        };
        for (auto* widget : {static_cast<AbstractButton*>(button), static_cast<AbstractButton*>(toggle)}) {
            widget->setFocus(Qt::MouseFocusReason);
            EXPECT_TRUE(widget->hasFocus());
            EXPECT_FALSE(widget->showsFocusRing());
            EXPECT_FALSE(ringShows(widget));
            widget->clearFocus();
            widget->setFocus(Qt::TabFocusReason);
            EXPECT_TRUE(widget->showsFocusRing());
            EXPECT_TRUE(ringShows(widget)) << widget->objectName().toStdString();
            widget->clearFocus();
            EXPECT_FALSE(ringShows(widget));
        }
    }
}
