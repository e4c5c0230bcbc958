/*
 * Builds boards of kit components from fixed sample data, renders each in the light and the dark
 * appearance, and compares its pixel size with a stored one. Builder functions return one outer
 * widget per board; the test puts that on a Surface, fixes the clock and the snapshot flag there,
 * measures the height, then renders. A second check on each board counts the pixels that differ
 * from the page colour. Focus rings take a path of their own: components are focused one after
 * another, and their grabs are gathered into a single image whose ring-coloured pixels are
 * counted.
 */
#include "Gallery.h"
#include "KeyboardFocus.h"
#include "ViewTestSupport.h"

#include "Color/Palette.h"
#include "Kit/Components/FlagBadge.h"
#include "Kit/Compose/BrandTextField.h"
#include "Kit/Compose/ListSection.h"
#include "Kit/Compose/SelectableRow.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Controls/Toggle.h"
#include "Kit/Disclosure/DisclosureCard.h"
#include "Kit/Disclosure/ExpandToggle.h"
#include "Kit/Disclosure/ExpandableList.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Notices/NoticeBanner.h"
#include "Kit/Notices/Snackbar.h"
#include "Kit/Page/Headers.h"
#include "Kit/Page/PageColumn.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Sheet/BottomSheet.h"
#include "Kit/SmartLocation/SmartLocationViews.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Support/BoolState.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QTest>

#include <functional>

using namespace corvane;
using corvane::test::expectPicture;
using corvane::test::render;
using corvane::test::Surface;
using corvane::test::ViewTest;
namespace P = Corvane::Palette;
using Tone = StatusPill::Tone;
using Variant = CorvaneVPNButtonStyle::Variant;
using Weight = Font::Weight;

namespace {

class KitGalleryTest : public ViewTest {};

// Heights are asked for at this width. A board whose size hint is wider is rendered wider, as the
// sheet boards are.
constexpr int kWidth = 560;
// The one clock of the boards: the latency readings are dated from it and the test fixes the
// environment's time to it, so their ages do not depend on the day of the run.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-03-05T12:00:00Z"), Qt::ISODate);

// Wraps the children in one widget, so that a builder can return a whole board and boards can
// nest. A spacing of 0 makes the children touch, as rows with a divider between them do.
QWidget* column(std::initializer_list<QWidget*> children, int spacing = 12) {
    auto* widget = new QWidget;
    auto* stack = Stack::vertical(widget, spacing);
    for (QWidget* child : children)
        stack->addWidget(child);
    return widget;
}

Text* rowText(const QString& text) {
    auto* label = new Text(text, CorvaneType::rowText());
    label->setContentsMargins(20, 14, 20, 14);
    return label;
}

// One banner for each tone. The index walks both arrays beside allTones(), so a tone added there
// needs a message and an action here, or the read runs past the fifth entry. The second message is
// long on purpose of the stored height: a change in how it breaks into lines changes the board's
// size.
QWidget* banners() {
    auto* widget = new QWidget;
    auto* stack = Stack::vertical(widget, 0);
    const char* messages[] = {
        "Protection is on.",
        "The account could not be refreshed. The figures below may be out of date, and some actions "
        "are unavailable until the next refresh succeeds; it will try again in a minute.",
        "Protection is paused for 15 minutes.", "A new version is ready to install.", "You are offline."};
    const char* actions[] = {"Details", "Retry", "Resume", "Update", "Settings"};
    int i = 0;
    for (const Tone tone : allTones()) {
        stack->addWidget(new NoticeBanner(QLatin1String(messages[i]), tone, QLatin1String(actions[i]), {}));
        ++i;
    }
    return widget;
}

// One snackbar for each tone, with the index choosing both the icon and the variant. As with the
// banners, the array must have an entry for every tone.
QWidget* snackbars() {
    auto* board = new QWidget;
    auto* stack = Stack::vertical(board, 24, {0, 0, 0, 12});
    const char* icons[] = {"checkmark.circle.fill", "exclamationmark.octagon.fill",
                           "exclamationmark.triangle.fill", "info.circle", "bell.slash"};
    int i = 0;
    for (const Tone tone : allTones()) {
        // Of the indices 0 to 4, the snackbars 0, 2 and 4 can be dismissed and 2 is also busy, so
        // one of them shows both at once. Index 1 carries the long message.
        const bool dismiss = i % 2 == 0;
        const bool busy = i == 2;
        // The lambda that does nothing still makes a non-empty std::function, while the
        // default-constructed one is empty. That difference is all that tells the two variants
        // apart, so a no-op must not take the place of the empty one.
        stack->addWidget(new Snackbar(
            QLatin1String(icons[i]), tone,
            i == 1 ? QStringLiteral(
                         "The connection failed because the location did not answer in time. Check your "
                         "network or pick another location and try once more, please.")
                   : QStringLiteral("Could not connect to Frankfurt."),
            busy ? QStringLiteral("Retrying…") : QStringLiteral("Retry"), busy, {},
            dismiss ? std::function<void()>([] {}) : std::function<void()>()));
        ++i;
    }
    return board;
}

QWidget* disclosure() {
    // The two cards that are not clicked hold a row reading "Hidden": if that word appears in the
    // picture, a closed card is showing its content.
    auto* closed =
        new DisclosureCard(QStringLiteral("closed"), QStringLiteral("Advanced"),
                           QStringLiteral("Protocol, ports and MTU"), rowText(QStringLiteral("Hidden")));
    auto* noSummary = new DisclosureCard(QStringLiteral("plain"), QStringLiteral("Diagnostics"), std::nullopt,
                                         rowText(QStringLiteral("Hidden")));
    // No spacing, so that the divider touches the rows above and below it.
    auto* content = column({rowText(QStringLiteral("Protocol: WireGuard")), new RowDivider,
                            rowText(QStringLiteral("Port: 51820"))},
                           0);
    auto* open = new DisclosureCard(QStringLiteral("open"), QStringLiteral("Advanced"),
                                    QStringLiteral("Protocol, ports and MTU"), content);
    // The card is opened through its header, the way a user does it, and before the board is
    // measured, so the stored height includes the content.
    QTest::mouseClick(open->header(), Qt::LeftButton);
    return column({closed, noSummary, open});
}

ExpandableList* list(const QString& name, int items, int preview, bool forceOpen,
                     std::optional<QString> empty, bool expand) {
    auto* controls = new QWidget;
    auto* chips = Stack::horizontal(controls, 8);
    chips->addWidget(new StatusPill(QStringLiteral("All"), Tone::neutral, false));
    chips->addWidget(new StatusPill(QStringLiteral("Pinned"), Tone::blue, true));
    chips->addStretch(1);
    auto* result =
        new ExpandableList(name, QStringLiteral("Dedicated IPs"), QStringLiteral("Addresses for you alone"),
                           preview, forceOpen, std::move(empty), controls);
    QList<QWidget*> rows;
    for (int i = 0; i < items; ++i)
        rows.append(rowText(QStringLiteral("203.0.113.%1").arg(10 + i)));
    result->setRows(rows);
    // The click comes after setRows(), so the toggle acts on a list that already has its rows.
    if (expand)
        QTest::mouseClick(result->toggle(), Qt::LeftButton);
    return result;
}

// Five items with a preview of three leave two behind the toggle; the second list has no rows and
// shows the case with an empty text.
QWidget* expandableCollapsed() {
    return column(
        {list(QStringLiteral("collapsed"), 5, 3, false, std::nullopt, false),
         list(QStringLiteral("empty"), 0, 3, false, QStringLiteral("You have no dedicated IPs yet."), false)},
        24);
}

// The same five rows and preview of three as on the collapsed board, but with the toggle clicked.
QWidget* expandableExpanded() {
    return list(QStringLiteral("expanded"), 5, 3, false, std::nullopt, true);
}

// A page with a sheet over it.
QWidget* sheetOverPage(bool fits) {
    // The page is placed by its geometry and not by a layout, so the host gets its size from
    // setFixedSize() alone. With the margin of 24 on each side this makes 560 + 48 = 608 by 520 +
    // 48 = 568, the size stored for both sheet boards.
    auto* host = new QWidget;
    host->setFixedSize(kWidth, 520);
    auto* page = new PageColumn(18, false, host);
    page->setGeometry(host->rect());
    page->addWidget(new PageHeader(QStringLiteral("Connect"), QStringLiteral("Pick a place and connect.")));
    page->addWidget(list(QStringLiteral("pageList"), 4, 4, false, std::nullopt, false));
    // True from the start, so the sheet is up without any action. The host is its parent, which
    // keeps the state alive as long as the host.
    auto* presented = new BoolState(true, host);
    auto* content =
        column({new Text(QStringLiteral("Connection details"), CorvaneType::rowTitle()),
                new Text(QStringLiteral("Frankfurt, Germany · WireGuard · 23 ms"), CorvaneType::rowDetail()),
                new CorvaneVPNButton(QStringLiteral("done"), QStringLiteral("Done"), {Variant::primary, 40})},
               10);
    content->setContentsMargins(0, 4, 0, 24);
    // Because the host's size is fixed, the value of fits cannot alter the board's size; the two
    // variants differ in their pictures only.
    new BottomSheet(host, presented, fits, content);
    return host;
}

QWidget* smartCards() {
    auto* latencies = new QWidget;
    auto* row = Stack::horizontal(latencies, 16);
    row->addWidget(new Text(QStringLiteral("Fresh"), CorvaneType::rowDetail()));
    // The readings are 30 and 900 seconds old against kNow. The words beside them hold only while
    // the test fixes the time to that same instant.
    row->addWidget(new LatencyText(LatencyReading{23, kNow.addSecs(-30)}));
    row->addWidget(new Text(QStringLiteral("Stale"), CorvaneType::rowDetail()));
    row->addWidget(new LatencyText(LatencyReading{118, kNow.addSecs(-900)}));
    row->addWidget(new Text(QStringLiteral("None"), CorvaneType::rowDetail()));
    row->addWidget(new LatencyText(std::nullopt));
    row->addStretch(1);
    // Title and detail are the same on each card, so what differs between the cards comes from the
    // switch and the connection state.
    const auto card = [](bool smart, SmartConnection connection) {
        return new SmartLocationCard({QStringLiteral("Smart location"),
                                      QStringLiteral("Picks the fastest location for this network"), smart,
                                      connection},
                                     {});
    };
    // The second faster-location card has a very long name, so the stored height also depends on
    // how such a name is fitted into the width.
    return column(
        {card(false, SmartConnection::disconnected), card(true, SmartConnection::connecting),
         card(true, SmartConnection::connected), card(true, SmartConnection::reconnecting),
         card(true, SmartConnection::failed),
         new FasterLocationCard(QStringLiteral("Amsterdam, Netherlands"), {}, {}),
         new FasterLocationCard(
             QStringLiteral("São Paulo, Brazil (Avenida Paulista, the long-named data centre)"), {}, {}),
         latencies});
}

QWidget* composition() {
    auto* section = new ListSection(QStringLiteral("Connection"), QStringLiteral("How and when to connect"));
    section->addToggle(QStringLiteral("autoConnect"), QStringLiteral("Connect at start"),
                       QStringLiteral("When you sign in to this computer"), true, {});
    section->addToggle(QStringLiteral("killSwitch"), QStringLiteral("Kill switch"), std::nullopt, false, {});
    section->addValue(QStringLiteral("Protocol"), QStringLiteral("WireGuard"));
    section->addLink(QStringLiteral("licences"), QStringLiteral("Licences"), std::nullopt, {});
    // The two rows differ in each optional part: the first has a detail and is selected, the
    // second has no detail, is not selected and carries a flag.
    auto* choices = new ListSection(QStringLiteral("Appearance"));
    choices->addRow(new SelectableRow(QStringLiteral("system"), QStringLiteral("System"),
                                      QStringLiteral("Follows the desktop"), true));
    choices->addRow(new SelectableRow(QStringLiteral("light"), QStringLiteral("Light"), std::nullopt, false,
                                      new FlagBadge(QStringLiteral("de"), 24)));
    auto* field = new BrandTextField(QStringLiteral("email"), QStringLiteral("Email"),
                                     QStringLiteral("you@example.com"));
    auto* failed =
        new BrandTextField(QStringLiteral("code"), QStringLiteral("Code"), QStringLiteral("123456"));
    // This field has both a text and an error, while the one above it has neither, so the board's
    // height includes the space the error takes.
    failed->setText(QStringLiteral("12345"));
    failed->setError(QStringLiteral("That code is not right. Check it and try again."));
    return column({section, choices, field, failed}, 20);
}

QWidget* states() {
    // Everything but the phase is the same in the four containers, so a difference between them
    // comes from setPhase() alone.
    const auto container = [](ContentPhase phase) {
        auto* c = new StateContainer(QStringLiteral("devices"), rowText(QStringLiteral("Content")),
                                     QStringLiteral("No devices yet."),
                                     QStringLiteral("The devices could not be loaded."), [] {});
        c->setPhase(phase);
        return c;
    };
    return column({container(ContentPhase::loading), container(ContentPhase::empty),
                   container(ContentPhase::error), container(ContentPhase::content)});
}

// Each focusable component with the keyboard focus, painted side by side.
QImage focusRings(ColorScheme scheme) {
    // Seven components, a number the test relies on when it counts ring pixels: change both
    // together.
    auto* board = column(
        {new CorvaneVPNButton(QStringLiteral("cta"), QStringLiteral("Connect"), {Variant::cta, 36}),
         new CorvaneVPNButton(QStringLiteral("ghost"), QStringLiteral("Cancel"), {Variant::ghost, 36}),
         new ExpandToggle(QStringLiteral("expand"), false, QStringLiteral("Show 2 More"), {}),
         new SelectableRow(QStringLiteral("row"), QStringLiteral("Germany"), std::nullopt, true),
         new DisclosureCard(QStringLiteral("disc"), QStringLiteral("Advanced"), std::nullopt, new QWidget),
         new CorvaneVPNToggle(QStringLiteral("toggle"),
                              new Text(QStringLiteral("Kill switch"), CorvaneType::rowText()), true),
         new BrandTextField(QStringLiteral("field"), QStringLiteral("Email"),
                            QStringLiteral("you@example.com"))});
    // The board lives on this local surface and goes with it; the returned image is a copy that
    // does not need the widgets.
    Surface surface(board, 24);
    // heightForWidth() gives -1 for a widget whose height does not depend on its width; the size
    // hint then supplies the height.
    render(&surface, {kWidth, surface.heightForWidth(kWidth) > 0 ? surface.heightForWidth(kWidth)
                                                                 : surface.sizeHint().height()});
    // A widget has the keyboard focus only while its window is the active one.
    QApplication::setActiveWindow(&surface);
    // A new QImage has undefined pixels. The fill gives the gaps between the pasted components the
    // page colour.
    QImage image(surface.size(), QImage::Format_ARGB32);
    image.fill(P::page.resolve(scheme));
    QPainter painter(&image);
    // The search goes through all depths, so a focusable widget inside a component is found too.
    // If a component holds two of them, its area is painted twice and the later grab stays.
    for (QWidget* child : board->findChildren<QWidget*>()) {
        if (child->focusPolicy() == Qt::NoFocus || !child->isVisible())
            continue;
        // Only one widget can have the focus at a time, so each is grabbed right after it gets it,
        // and the image collects what never shows together on screen.
        corvane::test::focusFromKeyboard(child);
        // Climbs to the direct child of the board. The climb ends because every widget in the loop
        // is a descendant of the board.
        QWidget* shown = child;
        // Paint the whole component the focus sits in.
        while (shown->parentWidget() != board)
            shown = shown->parentWidget();
        // From the surface, so that the page shows behind the component.
        const QRect area(shown->mapTo(&surface, QPoint()), shown->size());
        // The image has the surface's size and the area is in the surface's coordinates, so each
        // piece lands where it was grabbed.
        painter.drawImage(area.topLeft(), surface.grab(area).toImage());
    }
    return image;
}

// The name goes into the picture's name and the failure messages. The builder is a function and
// not a widget because each appearance needs a fresh board.
struct Entry {
    const char* name;
    std::function<QWidget*()> build;
    QSize expected; // at kWidth, margins included
};

// Fraction of pixels that differ from the page colour.
double drawnFraction(const QImage& image, const QColor& page) {
    // Counts exact differences, so the soft edges of text count as drawn too.
    qint64 drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixelColor(x, y) != page ? 1 : 0;
    // An image without pixels gives 0.0 / 0, which is not a number; that compares greater than
    // nothing, so the test's check fails on it as it should.
    return double(drawn) / (qint64(image.width()) * image.height());
}

} // namespace

// Each board is rendered at the gallery width in both appearances, saved for a look, and checked
// against the size it had when it was last looked at: a component that renders empty or grows and
// shrinks by mistake fails here.
TEST_F(KitGalleryTest, KitComponentsRenderAtTheirStoredSizesInBothAppearances) {
    // A deliberate change of a component's text, margins or font means looking at its new picture
    // and then storing the new size here.
    const Entry entries[] = {
        {"banners", banners, {560, 358}},
        {"snackbars", snackbars, {560, 468}},
        {"disclosure", disclosure, {560, 347}},
        {"expandable-collapsed", expandableCollapsed, {560, 377}},
        {"expandable-expanded", expandableExpanded, {560, 369}},
        {"sheet-fitting", [] { return sheetOverPage(true); }, {608, 568}},
        {"sheet-fixed", [] { return sheetOverPage(false); }, {608, 568}},
        {"smart-location", smartCards, {560, 753}},
        {"composition", composition, {560, 691}},
        {"states", states, {560, 419}},
    };
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // The appearance is set before any board of this pass is built, and the page colour used
        // for the pixel count is resolved for the same one.
        useScheme(scheme);
        const QString suffix = scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
        const QColor page = P::page.resolve(scheme);
        for (const Entry& entry : entries) {
            Surface surface(entry.build(), 24);
            // Both values are set on the surface, where the widgets below find them through their
            // ancestors, and before the height is asked for, since what a component shows can
            // decide how tall it is.
            EnvironmentValues::setSnapshotRendering(&surface, true);
            EnvironmentValues::setFixedNow(&surface, kNow);
            const int height = surface.heightForWidth(kWidth) > 0 ? surface.heightForWidth(kWidth)
                                                                  : surface.sizeHint().height();
            // The sheet boards hint at 608 and get it; the others stay at 560. The height was
            // asked for at 560 in both cases, which suits the sheets because their height is
            // fixed.
            const QSize size(std::max(kWidth, surface.sizeHint().width()), height);
            const QImage image = render(&surface, size);
            // Names look like kit-sheet-fixed-dark. The picture is handled before the size check,
            // and neither check below ends the loop, so one failing board does not hide the
            // others.
            expectPicture(QStringLiteral("kit-%1-%2").arg(QLatin1String(entry.name), suffix), image);
            EXPECT_EQ(image.size(), entry.expected)
                << entry.name << " is " << image.width() << "x" << image.height();
            // For the banners, 560 x 358 = 200480 pixels, so more than 4009 must differ from the
            // page.
            EXPECT_GT(drawnFraction(image, page), 0.02) << entry.name;
        }
        const QImage rings = focusRings(scheme);
        expectPicture(QStringLiteral("kit-focus-%1").arg(suffix), rings);
        // Every ring is drawn in the ring colour.
        qint64 ringPixels = 0;
        // The colour may be off by a little, so that pixels blended at a ring's edge are not all
        // lost.
        for (int y = 0; y < rings.height(); ++y)
            for (int x = 0; x < rings.width(); ++x)
                ringPixels += corvane::test::near(rings.pixelColor(x, y), P::ring.resolve(scheme), 4) ? 1 : 0;
        // One total for the whole board: more than 7 x 60 = 420 pixels, which is 60 for each
        // component in focusRings().
        EXPECT_GT(ringPixels, 7 * 60) << "focus rings";
    }
}
