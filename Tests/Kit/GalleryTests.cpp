/*
 * Draws the kit's components on seven boards, in the light and the dark scheme, and hands each
 * picture to expectPicture() under a name made of board and scheme. The board functions only build
 * widget trees without a parent; the test at the end sets the scheme, wraps a fresh tree in a
 * Surface, sizes and renders it. Pressed buttons take a second step, as they can be pressed only
 * once they have been laid out. A separate look at the pixels makes sure that a board didn't come
 * out blank.
 */
#include "Gallery.h"
#include "ViewTestSupport.h"

#include "Color/Palette.h"
#include "Kit/Components/CopyField.h"
#include "Kit/Components/FlagBadge.h"
#include "Kit/Components/IconTile.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Components/UsageBar.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Controls/Toggle.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Look/Look.h"
#include "Kit/Page/Headers.h"
#include "Kit/Page/PageColumn.h"
#include "Kit/Primitives/Avatar.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/FilterChip.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Status/LoadBadge.h"
#include "Kit/Status/StarButton.h"
#include "Kit/Status/StatTile.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Text/Text.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>

using namespace corvane;
using corvane::test::expectPicture;
using corvane::test::render;
using corvane::test::Surface;
using corvane::test::ViewTest;
using Variant = CorvaneVPNButtonStyle::Variant;
using Tone = StatusPill::Tone;
namespace P = Corvane::Palette;
using Weight = Font::Weight;

namespace {

class GalleryTest : public ViewTest {};

Text* caption(const QString& text) {
    return new Text(text, TextStyle::corvane(11, Weight::regular, P::fgFaint));
}

// The children are passed without a parent and belong to the new widget once its layout takes
// them. The result again has no parent, so it has to be added to a board.
QWidget* row(std::initializer_list<QWidget*> children, int spacing = 12) {
    auto* widget = new QWidget;
    auto* layout = Stack::horizontal(widget, spacing);
    for (QWidget* child : children)
        layout->addWidget(child, 0, Qt::AlignVCenter);
    // Takes up the spare width, so the children stay together at the start of the row and aren't
    // spread over it.
    layout->addStretch(1);
    return widget;
}

QWidget* buttons() {
    auto* board = new QWidget;
    auto* column = Stack::vertical(board, 10);
    // Three heights, each with an enabled and a disabled line, make six lines of buttons. Each
    // line holds one button per variant, so a variant added to allButtonVariants() shows up here
    // without a change.
    for (const qreal height : {30.0, 36.0, 44.0}) {
        // arg() writes a floating-point number in its shortest form, so 30.0 reads "height 30".
        column->addWidget(caption(QStringLiteral("height %1").arg(height)));
        for (const bool enabled : {true, false}) {
            auto* line = new QWidget;
            auto* layout = Stack::horizontal(line, 8);
            for (const Variant variant : allButtonVariants()) {
                auto* button = new CorvaneVPNButton(
                    QStringLiteral("button"),
                    enabled ? QStringLiteral("Connect") : QStringLiteral("Disabled"), {variant, height});
                button->setEnabled(enabled);
                layout->addWidget(button);
            }
            layout->addStretch(1);
            column->addWidget(line);
        }
    }
    return board;
}

// Buttons held down, to see the pressed look (animations are off, so it is there at once).
QWidget* pressedButtons() {
    // Built in the normal state; the test calls pressAll() on it after the first render.
    auto* board = new QWidget;
    auto* layout = Stack::horizontal(board, 8);
    for (const Variant variant : allButtonVariants())
        layout->addWidget(
            new CorvaneVPNButton(QStringLiteral("pressed"), QStringLiteral("Pressed"), {variant, 36}));
    layout->addStretch(1);
    return board;
}

// Sends a press without a release, so the buttons stay down for the picture. It aims at the centre
// of each button's rectangle, which is final only after layout, so the board has to be rendered
// first.
void pressAll(QWidget* board) {
    for (auto* button : board->findChildren<CorvaneVPNButton*>())
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
}

// One toggle on and one off, so that both positions are in the picture.
QWidget* toggles() {
    auto* board = new QWidget;
    auto* column = Stack::vertical(board, 10);
    column->addWidget(new CorvaneVPNToggle(
        QStringLiteral("on"), new Text(QStringLiteral("Pin to top"), TextStyle::corvane(15, Weight::regular)),
        true));
    column->addWidget(new CorvaneVPNToggle(
        QStringLiteral("off"),
        new Text(QStringLiteral("Auto-connect"), TextStyle::corvane(15, Weight::regular)), false));
    return board;
}

// Covers both ways to fill an InfoRow, with a widget of its own and with plain text, then key and
// value pairs, avatars and chips.
QWidget* primitives() {
    auto* board = new QWidget;
    auto* column = Stack::vertical(board, 12);
    auto* rows = new QWidget;
    // No spacing, so the divider lies directly between the two rows.
    auto* rowStack = Stack::vertical(rows, 0);
    rowStack->addWidget(new InfoRow(
        QStringLiteral("Exit address"), P::mutedForeground,
        new CopyField(QStringLiteral("203.0.113.7"), QStringLiteral("exit IP address"), false, 14)));
    rowStack->addWidget(new RowDivider);
    rowStack->addWidget(
        new InfoRow(QStringLiteral("Protocol"), P::mutedForeground, QStringLiteral("WireGuard")));
    column->addWidget(new Card(0, 12, rows));
    auto* pairs = new QWidget;
    auto* pairStack = Stack::vertical(pairs, 6);
    pairStack->addWidget(new KeyValue(QStringLiteral("Latency"), QStringLiteral("23 ms")));
    // The empty string shows how a pair is laid out when it has no value.
    pairStack->addWidget(new KeyValue(QStringLiteral("Empty value"), QString()));
    column->addWidget(new Card(16, 12, pairs));
    // Two initials and a single accented one, at different sizes, then a chip in each of its two
    // states.
    column->addWidget(row({new Avatar(QStringLiteral("JD"), 40), new Avatar(QStringLiteral("Ö"), 28),
                           new FilterChip(QStringLiteral("all"), QStringLiteral("All"), true),
                           new FilterChip(QStringLiteral("fast"), QStringLiteral("Fastest"), false)}));
    return board;
}

QWidget* status() {
    auto* board = new QWidget;
    auto* column = Stack::vertical(board, 12);
    auto* pills = new QWidget;
    auto* pillRows = Stack::vertical(pills, 6);
    // Two lines of pills, with and without the dot, each running through all the tones.
    for (const bool dot : {true, false}) {
        auto* line = new QWidget;
        auto* layout = Stack::horizontal(line, 8);
        for (const Tone tone : allTones())
            layout->addWidget(
                new StatusPill(dot ? QStringLiteral("Protected") : QStringLiteral("No dot"), tone, dot));
        layout->addStretch(1);
        pillRows->addWidget(line);
    }
    column->addWidget(pills);
    // The second tile holds more text than fits, so the picture shows how a tile deals with the
    // overflow; a shorter text would lose that case.
    column->addWidget(row({new StatTile(QStringLiteral("Friends joined"), QStringLiteral("12")),
                           new StatTile(QStringLiteral("Free days earned"),
                                        QStringLiteral("A value that is too long for the tile"))}));
    auto* small = new QWidget;
    // Qt passes a parent's font on to children that don't set their own, so badges and stars that
    // go by the inherited font are drawn at 18.
    small->setFont(Font::corvane(18, Weight::regular));
    auto* smallRow = Stack::horizontal(small, 14);
    smallRow->addWidget(new LoadBadge(LoadLevel::low));
    smallRow->addWidget(new LoadBadge(LoadLevel::medium));
    smallRow->addWidget(new LoadBadge(LoadLevel::high));
    smallRow->addWidget(new StarButton(QStringLiteral("starOn"), true, QStringLiteral("Favourite")));
    smallRow->addWidget(new StarButton(QStringLiteral("starOff"), false, QStringLiteral("Favourite")));
    smallRow->addStretch(1);
    column->addWidget(small);
    return board;
}

QWidget* components() {
    auto* board = new QWidget;
    auto* column = Stack::vertical(board, 10);
    // Matched to the tones by position, so allTones() may give five at most. A new tone needs a
    // symbol here, or symbols[i] reads past the end of the array.
    const char* symbols[] = {"checkmark.circle.fill", "exclamationmark.octagon.fill",
                             "exclamationmark.triangle.fill", "info.circle", "bell.slash"};
    int i = 0;
    for (const Tone tone : allTones()) {
        QList<QWidget*> actions;
        // The parity of i picks between two forms of the notice: 0, 2 and 4 get a title and two
        // actions, 1 and 3 get neither. Both forms appear this way without drawing every tone
        // twice.
        if (i % 2 == 0)
            actions = {new PlainButton(QStringLiteral("fix"), QStringLiteral("Fix it")),
                       new PlainButton(QStringLiteral("later"), QStringLiteral("Later"))};
        column->addWidget(new NoticeCard(
            tone, QLatin1String(symbols[i]), i % 2 ? std::nullopt : std::optional(QStringLiteral("Heads up")),
            QStringLiteral("Your connection notice goes here and wraps onto a second line when it is long."),
            actions));
        ++i;
    }
    // "x1" has a digit in it and is no country code, so the row also shows a badge for which there
    // is no flag.
    column->addWidget(row({new FlagBadge(QStringLiteral("de"), 32), new FlagBadge(QStringLiteral("jp"), 32),
                           new FlagBadge(QStringLiteral("us"), 24), new FlagBadge(QStringLiteral("x1"), 32),
                           new IconTile(QStringLiteral("bolt.fill"), P::blue, 32),
                           new IconTile(QStringLiteral("gift"), P::green, 40),
                           new IconTile(QStringLiteral("lock.fill"), Look::amberText, 28)}));
    column->addWidget(new CopyField(QStringLiteral("198.51.100.23"), QStringLiteral("IP address"), true, 14));
    // Ten groups, two more than an IPv6 address has. The text is 48 characters long, so it puts
    // more strain on the field's width than a real address would.
    column->addWidget(new CopyField(QStringLiteral("2001:db8:85a3:0000:0000:8a2e:0370:7334:ffff:aaaa"),
                                    QStringLiteral("IP address"), false, 14));
    // Nothing used, a sliver of 0.1 percent, a normal share and an overrun: the ends are where a
    // bar's drawing is most likely to go wrong. Only 1.7 is above 1 and gets coral.
    for (const double fraction : {0.0, 0.001, 0.4, 1.7})
        column->addWidget(new UsageBar(fraction, fraction > 1 ? P::coral : P::green));
    return board;
}

// Puts the headers in a real page column, one section header with a subtitle and a button and one
// with neither.
QWidget* page() {
    auto* page = new PageColumn(18, false);
    page->addWidget(new PageHeader(
        QStringLiteral("Dedicated IPs"),
        QStringLiteral("Addresses that are yours alone, for sites that block shared addresses.")));
    page->addWidget(new SectionHeader(
        QStringLiteral("Pinned"), QStringLiteral("Shown first in the location picker"),
        new CorvaneVPNButton(QStringLiteral("add"), QStringLiteral("Add"), {Variant::outline, 30})));
    page->addWidget(
        new EmptyCard(QStringLiteral("You have no dedicated IPs yet. Claim one to get a fixed address.")));
    page->addWidget(new SectionHeader(QStringLiteral("all addresses"), std::nullopt, nullptr));
    return page;
}

} // namespace

TEST_F(GalleryTest, EveryComponentRendersInBothAppearances) {
    // The boards are kept as functions, not as finished widgets, because each is built once per
    // scheme and is destroyed with its Surface at the end of the round.
    const std::pair<const char*, std::function<QWidget*()>> boards[] = {
        {"buttons", buttons}, {"pressed", pressedButtons}, {"toggles", toggles}, {"primitives", primitives},
        {"status", status},   {"components", components},  {"page", page},
    };
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // Set before the board is built, so that colours picked during construction already belong
        // to this scheme. Two schemes and seven boards give 14 pictures.
        useScheme(scheme);
        const QString suffix = scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const auto& [name, build] : boards) {
            Surface surface(build(), 24);
            // Set on the surface before the first render, so that it holds for the picture.
            EnvironmentValues::setSnapshotRendering(&surface, true);
            // At least 560 wide, or wider if the board asks for it: a hint of 700 gives 700.
            // heightForWidth() returns -1 when the height doesn't depend on the width, and the
            // size hint is used then. Where it does, the height is the one for 560, even on a
            // wider board.
            const QSize size(std::max(560, surface.sizeHint().width()), surface.heightForWidth(560) > 0
                                                                            ? surface.heightForWidth(560)
                                                                            : surface.sizeHint().height());
            QImage image = render(&surface, size);
            if (QLatin1String(name) == QLatin1String("pressed")) {
                pressAll(&surface);
                // The first image was taken before the press, so the surface has to be painted
                // again.
                image = surface.grab().toImage();
            }
            // The names come out like "kit-buttons-dark". They identify the pictures, so renaming
            // a board in the table renames its pictures too.
            expectPicture(QStringLiteral("kit-%1-%2").arg(QLatin1String(name), suffix), image);
            // Something beside the page colour was drawn.
            bool drawn = false;
            // From here to the end of the round, this name hides the board function page().
            const QColor page = P::page.resolve(scheme);
            // Looks at every second pixel in both directions, a quarter of them, and stops at the
            // first that differs from the page colour. An image of 560 by 400 takes at most 280 *
            // 200 = 56000 reads.
            for (int y = 0; y < image.height() && !drawn; y += 2)
                for (int x = 0; x < image.width() && !drawn; x += 2)
                    drawn = image.pixelColor(x, y) != page;
            EXPECT_TRUE(drawn) << name;
        }
    }
}
