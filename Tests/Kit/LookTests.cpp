/*
 * Tests the look shared by the application: its colours, the style that Qt's own controls get, the
 * choice and registration of the monospaced font files, and the environment values that widgets
 * inherit from their ancestors. Several tests change state of the whole process, namely the
 * appearance, the font database and the main bundle. Those that remove fonts or swap the bundle
 * put them back before they end, because later tests in the same process draw with them. Tests of
 * drawing sample single pixels of a rendered widget, while the font file choice is tested on plain
 * lists of paths.
 */
#include "Gallery.h"
#include "KeyboardFocus.h"
#include "ViewTestSupport.h"

#include "Bundle/Bundle.h"
#include "Color/Palette.h"
#include "FontManager/FontManager.h"
#include "Fonts/KitResources.h"
#include "Kit/Look/Environment.h"
#include "Kit/Look/KitStyle.h"
#include "Kit/Look/Look.h"
#include "Type/Font.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

using namespace corvane;
using corvane::test::ViewTest;

namespace {

class LookTest : public ViewTest {};

// Counts the environment-change events a widget receives.
class Listener : public QWidget {
public:
    using QWidget::QWidget;
    // A running total that is not reset, so the checks below compare with the sum so far.
    int changes = 0;

protected:
    // Counts and then passes the event on, so the widget still handles it as a plain QWidget
    // would.
    bool event(QEvent* event) override {
        if (event->type() == EnvironmentValues::changedEventType())
            ++changes;
        return QWidget::event(event);
    }
};

} // namespace

TEST_F(LookTest, ApplicationColoursHaveTheirLightAndDarkValues) {
    struct Case {
        const char* name;
        Color color;
        quint32 light;
        quint32 dark;
    };
    for (const Case& c : {Case{"cardFill", Look::cardFill, 0xFFFFFF, 0x161514},
                          Case{"softFill", Look::softFill, 0xF8FAFC, 0x1E1D1B},
                          Case{"trackFill", Look::trackFill, 0xEFF1F3, 0x262422},
                          Case{"amberText", Look::amberText, 0x9A6500, 0xE3B341},
                          Case{"blueText", Look::blueText, 0x3555C8, 0x7C9BF2}}) {
        // QColor::fromRgb() ignores the alpha byte and gives an opaque colour, so 0xFFFFFF is
        // solid white here and a translucent colour would not match.
        EXPECT_EQ(c.color.resolve(ColorScheme::light), QColor::fromRgb(c.light)) << c.name;
        EXPECT_EQ(c.color.resolve(ColorScheme::dark), QColor::fromRgb(c.dark)) << c.name;
    }
    // Distinct from the palette's colours of the same name.
    EXPECT_NE(Look::amberText, Corvane::Palette::amberText);
    EXPECT_NE(Look::blueText, Corvane::Palette::blueText);
}

// Qt's own controls take the brand's colours of the applied appearance, and change with it, without
// a page setting anything on them.
TEST_F(LookTest, QtsOwnControlsFollowTheAppliedAppearance) {
    namespace P = Corvane::Palette;
    // Created once, before the loop: the second pass then checks that existing controls change,
    // not merely that new ones start out right.
    QMenuBar bar;
    QMenu menu;
    QComboBox box;
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        useScheme(scheme);
        // The new palette and fonts reach existing widgets through posted events.
        QCoreApplication::processEvents();
        // The casts give the braced list a single element type, without which the loop does not
        // compile.
        for (QWidget* control :
             {static_cast<QWidget*>(&bar), static_cast<QWidget*>(&menu), static_cast<QWidget*>(&box)}) {
            // The test sets no palette on the control, so whatever is read here came from the
            // application.
            const QPalette palette = control->palette();
            EXPECT_EQ(palette.color(QPalette::Window), P::page.resolve(scheme));
            EXPECT_EQ(palette.color(QPalette::WindowText), P::foreground.resolve(scheme));
            EXPECT_EQ(palette.color(QPalette::Base), P::popover.resolve(scheme));
            EXPECT_EQ(palette.color(QPalette::ButtonText), P::foreground.resolve(scheme));
            EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), P::fgFaint.resolve(scheme));
        }
        // QFontInfo reports the family that is really used, which can differ from the one a QFont
        // asks for.
        EXPECT_EQ(QFontInfo(menu.font()).family(),
                  QFontInfo(Font::corvane(13, Font::Weight::regular)).family());
    }
    // The application's style must itself be a KitStyle; having the right colours in the palette
    // is not enough.
    EXPECT_NE(dynamic_cast<KitStyle*>(QApplication::style()), nullptr);

    // How they look, in both appearances.
    auto* controls = new QWidget;
    auto* stack = new QVBoxLayout(controls);
    auto* menus = new QMenuBar;
    menus->addMenu(QStringLiteral("Connection"));
    menus->addMenu(QStringLiteral("Window"));
    stack->addWidget(menus);
    auto* choice = new QComboBox;
    choice->addItems({QStringLiteral("US Dollar"), QStringLiteral("Naira")});
    stack->addWidget(choice);
    auto* count = new QSpinBox;
    count->setValue(5);
    stack->addWidget(count);
    auto* tick = new QCheckBox(QStringLiteral("Block ads and trackers"));
    tick->setChecked(true);
    stack->addWidget(tick);
    stack->addWidget(new QCheckBox(QStringLiteral("Share anonymous crash reports")));
    auto* field = new QLineEdit(QStringLiteral("example.com"));
    stack->addWidget(field);
    auto* text = new QPlainTextEdit;
    // Without wrapping, the long lines run past the view's width, and twelve of them do not fit in
    // 90 pixels of height, so the view has to scroll both ways and the picture includes both
    // scroll bars.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    QStringList lines;
    for (int line = 1; line <= 12; ++line)
        lines.append(
            QStringLiteral("Line %1 of a licence text that runs wider than its view does").arg(line));
    text->setPlainText(lines.join(QLatin1Char('\n')));
    text->setFixedHeight(90);
    stack->addWidget(text);
    test::galleryShot(QStringLiteral("qt-controls"), controls, QSize(320, 330));
    // The widget has no other owner by now, so it is deleted here.
    delete controls;
}

// The overflow buttons of menu and tool bars keep the base style's arrows, in every size it has.
TEST_F(LookTest, OverflowIconsAreTheBaseStylesArrows) {
    // An instance of its own, not the application's style, so the test does not depend on what is
    // installed there.
    KitStyle style;
    for (const QStyle::StandardPixmap kind :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon icon = style.standardIcon(kind);
        const QIcon base = style.baseStyle()->standardIcon(kind);
        ASSERT_FALSE(icon.isNull());
        // With no sizes, the two lists below would be equal and the loop would compare nothing, so
        // the test would pass without having looked at an icon.
        ASSERT_FALSE(base.availableSizes().isEmpty());
        EXPECT_EQ(icon.availableSizes(), base.availableSizes());
        for (const QSize& size : base.availableSizes())
            EXPECT_EQ(icon.pixmap(size).toImage(), base.pixmap(size).toImage()) << kind;
    }
}

// An unchecked check box shows its box on the page in either appearance, in the kit's line colour:
// not a dark outline lost on a near-black page.
TEST_F(LookTest, AnUncheckedBoxShowsInBothAppearances) {
    namespace P = Corvane::Palette;
    // The box, the surface and the image are made anew in each pass, after the appearance is set.
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        useScheme(scheme);
        QCheckBox box(QStringLiteral("Share anonymous crash reports"));
        test::Surface surface(&box);
        // The size is fixed at 260 x 28, so the row scanned below is y = 14, which crosses the
        // left edge of a box centred in that height.
        const QImage image = test::render(&surface, {260, 28});
        // The box sits at the leading end, before its text.
        bool outlined = false;
        // Scans x from 0 to 23 and stops at the first match. The tolerance of 24 accepts an
        // outline whose colour is blended with the page.
        for (int x = 0; x < 24 && !outlined; ++x)
            outlined = test::near(image.pixelColor(x, image.height() / 2), P::lineStrong.resolve(scheme), 24);
        EXPECT_TRUE(outlined) << (scheme == ColorScheme::dark ? "dark" : "light");
        // The box is a local declared before the surface, so the surface is destroyed first and
        // would delete a box that is still its child, although it lives on the stack. The
        // detaching must therefore stay the last step.
        box.setParent(nullptr);
    }
}

// A field that takes typing shows its ring while it has the focus; a drop-down only once the focus
// came by keyboard, as the kit's own controls.
TEST_F(LookTest, QtsFieldsShowTheRingWhereTheKitsControlsWould) {
    namespace P = Corvane::Palette;
    // One kind of Qt control and whether it shows its ring after the focus came by mouse; after
    // the keyboard each of them must show it.
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        bool ringAfterClick;
    };
    const Case cases[] = {
        {"drop-down",
         [] {
             auto* combo = new QComboBox;
             combo->addItem(QStringLiteral("US Dollar"));
             return combo;
         },
         false},
        {"number field", [] { return new QSpinBox; }, true},
        {"text field", [] { return new QLineEdit(QStringLiteral("example.com")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* field = c.make();
        // The margin of 8 leaves room beside the field, which the click at (2, 2) below needs to
        // miss it.
        test::Surface surface(field, 8);
        test::render(&surface, {220, 60});
        // Without an active window the field would not get the focus and the assertion below would
        // stop the test.
        QApplication::setActiveWindow(&surface);
        // Grabs the field alone and looks at the middle of its top edge, away from the corners.
        // The colour is the light appearance's, so the test needs that one to be in force.
        const auto ringShows = [&] {
            const QImage image = field->grab().toImage();
            return test::near(image.pixelColor(image.width() / 2, 0), P::ring.resolve(ColorScheme::light),
                              24);
        };
        // A click beside the field, then the focus set as a click on it gives it.
        QTest::mouseClick(&surface, Qt::LeftButton, {}, QPoint(2, 2));
        // A real click on the drop-down would also open its list, so the focus is given with the
        // mouse as its reason.
        field->setFocus(Qt::MouseFocusReason);
        // Must hold before the ring is looked at: a drop-down without focus would show no ring
        // either, and the check would pass for the wrong reason.
        ASSERT_TRUE(field->hasFocus());
        EXPECT_EQ(ringShows(), c.ringAfterClick) << "after a click";
        // Qt sends no focus-in event to a widget that already has the focus, so it is taken away
        // before the keyboard gives it anew.
        field->clearFocus();
        test::focusFromKeyboard(field);
        EXPECT_TRUE(ringShows()) << "after Tab";
        // Taken off the surface before it is deleted, so each pass ends with a surface that has no
        // child to delete.
        field->setParent(nullptr);
        delete field;
    }
}

TEST_F(LookTest, OnlyFilesBeginningWithTheFamilyPrefixAreRegistered) {
    // The near misses: another family, a lower-case prefix, a space inside the name, and a folder
    // called GeistMono that holds a file of another family. Only the file name counts, not its
    // folder.
    const QStringList files = {
        QStringLiteral("/r/GeistMono_400Regular.ttf"), QStringLiteral("/r/InterVariable.ttf"),
        QStringLiteral("/r/geistmono_400Regular.ttf"), QStringLiteral("/r/Geist Mono.ttf"),
        QStringLiteral("/r/GeistMonoVariable.ttf"),    QStringLiteral("/GeistMono/SpaceMono.ttf"),
        QStringLiteral("/r/GeistMono_700Bold.ttf"),
    };
    // The files that pass keep the order they had in the list.
    EXPECT_EQ(Look::monoFontFiles(files), (QStringList{QStringLiteral("/r/GeistMono_400Regular.ttf"),
                                                       QStringLiteral("/r/GeistMonoVariable.ttf"),
                                                       QStringLiteral("/r/GeistMono_700Bold.ttf")}));
    EXPECT_TRUE(Look::monoFontFiles({}).isEmpty());
}

TEST_F(LookTest, AWeightIsServedByItsOwnUprightFaceOrByAFileThatNamesNoWeight) {
    // Two of the weights also have an italic face, which must not be served for the upright one.
    const QStringList statics = {
        QStringLiteral("/r/GeistMono_400Regular.ttf"),
        QStringLiteral("/r/GeistMono_400Regular_Italic.ttf"),
        QStringLiteral("/r/GeistMono_500Medium.ttf"),
        QStringLiteral("/r/GeistMono_700Bold.ttf"),
        QStringLiteral("/r/GeistMono_700Bold_Italic.ttf"),
    };
    // A weight is matched exactly: 600 among the static files gives nothing, not the nearest face.
    // With a file that names no weight beside 400Regular, 600 gets the former. The 700 in the
    // folder name /r_700 does not make the 500Medium file inside it serve 700.
    const struct {
        QStringList files;
        int weight;
        QStringList served;
    } cases[] = {
        {statics, 400, {QStringLiteral("/r/GeistMono_400Regular.ttf")}},
        {statics, 700, {QStringLiteral("/r/GeistMono_700Bold.ttf")}},
        {statics, 600, {}},
        {{QStringLiteral("/r/GeistMonoVariable.ttf"), QStringLiteral("/r/GeistMono_400Regular.ttf")},
         600,
         {QStringLiteral("/r/GeistMonoVariable.ttf")}},
        {{QStringLiteral("/r_700/GeistMono_500Medium.ttf")}, 700, {}},
        // Fewer than three digits after the underscore name no weight: the file serves them all.
        {{QStringLiteral("/r/GeistMono_40Thin.ttf")}, 700, {QStringLiteral("/r/GeistMono_40Thin.ttf")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Look::monoFaceFiles(c.files, c.weight), c.served)
            << c.weight << " of " << c.files.join(u' ').toStdString();
}

TEST_F(LookTest, AMonospacedFaceIsRegisteredWithItsFirstUse) {
    // Starts with no application fonts, so a face found below can only have come from the call to
    // mono().
    QFontDatabase::removeAllApplicationFonts();
    for (const auto& [weight, style] :
         {std::pair{Font::Weight::medium, "Medium"}, std::pair{Font::Weight::bold, "Bold"}}) {
        // The style name is checked as well as the family, because Qt can answer a request for a
        // missing weight with another face of the same family.
        const QFontInfo info(Look::mono(14, weight));
        EXPECT_EQ(info.family(), Look::monoFamily());
        EXPECT_EQ(info.styleName(), QLatin1String(style));
    }
    // The other tests of this process draw with every brand face again.
    platform::FontManager::registerFontFiles(kitFontFiles(kitResources()));
    Look::registerFonts();
}

// Every registration makes Qt drop each font it had loaded: a face is registered once, whichever of
// registerFonts() and mono() comes first, and again only after a removal.
TEST_F(LookTest, AMonospacedFaceIsRegisteredOnce) {
    QFontDatabase::removeAllApplicationFonts();
    platform::FontManager::registerFontFiles(kitFontFiles(kitResources()));
    Look::registerFonts();
    // The spy is created after the first registration, so it counts only what the calls below
    // cause.
    QSignalSpy changes(qGuiApp, &QGuiApplication::fontDatabaseChanged);
    Look::registerFonts();
    // Asking for each of the three weights must find a face that is already there; a count above 0
    // afterwards means one was registered again.
    for (const auto& [weight, style] :
         {std::pair{Font::Weight::regular, "Regular"}, std::pair{Font::Weight::medium, "Medium"},
          std::pair{Font::Weight::bold, "Bold"}})
        EXPECT_EQ(QFontInfo(Look::mono(14, weight)).styleName(), QLatin1String(style));
    EXPECT_EQ(changes.count(), 0);

    // After the removal the faces must be registered again, so a record of what was registered
    // before must not outlive it.
    QFontDatabase::removeAllApplicationFonts();
    platform::FontManager::registerFontFiles(kitFontFiles(kitResources()));
    // Removing and registering fonts send the same signal, so their counts are dropped before
    // mono() is called.
    changes.clear();
    EXPECT_EQ(QFontInfo(Look::mono(14, Font::Weight::medium)).family(), Look::monoFamily());
    // Here the change is wanted: it shows that mono() loaded the face itself, with registerFonts()
    // not called since the removal.
    EXPECT_GT(changes.count(), 0);
    // Leaves the faces registered for the tests that run after this one.
    Look::registerFonts();
}

TEST_F(LookTest, TheMonospacedFamilyIsRegisteredFromTheMainBundle) {
    // The fixture registered the fonts; the family resolves to the shipped files at a fixed size.
    EXPECT_TRUE(QFontDatabase::families().contains(Look::monoFamily()));
    // The family is compared with a literal here, so renaming it in Look fails the test. The size
    // 14 is in pixels, not points.
    const QFontInfo info(Look::mono(14));
    EXPECT_EQ(info.family(), QStringLiteral("Geist Mono"));
    EXPECT_EQ(info.pixelSize(), 14);
    EXPECT_TRUE(info.fixedPitch());
}

TEST_F(LookTest, RegistrationWithoutAnyFontFileIsHarmless) {
    // The main bundle belongs to the whole process, so it is copied first and put back right after
    // the one call that needs the empty one.
    const platform::Bundle saved = platform::Bundle::main();
    platform::Bundle::setMain(platform::Bundle(QJsonObject{}, QStringLiteral("/nonexistent")));
    Look::registerFonts();
    platform::Bundle::setMain(saved);
    // The family from the earlier registration is still there: finding no files must not remove
    // what was loaded.
    EXPECT_TRUE(QFontDatabase::families().contains(Look::monoFamily()));
}

TEST_F(LookTest, EnvironmentValuesAreReadFromTheNearestAncestorThatHoldsThem) {
    // A chain of three: root, middle, leaf. Only root is on the stack; the others are deleted by
    // their parent.
    QWidget root;
    auto* middle = new QWidget(&root);
    auto* leaf = new QWidget(middle);
    EXPECT_FALSE(EnvironmentValues::isSnapshotRendering(leaf));
    EXPECT_FALSE(EnvironmentValues::fixedNow(leaf));

    const QDateTime instant = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    // Set on the root and read at the leaf, two levels down, with nothing stored on the widgets
    // between.
    EnvironmentValues::setSnapshotRendering(&root, true);
    EnvironmentValues::setFixedNow(&root, instant);
    EXPECT_TRUE(EnvironmentValues::isSnapshotRendering(leaf));
    EXPECT_EQ(EnvironmentValues::fixedNow(leaf), instant);
    EXPECT_EQ(EnvironmentValues::now(leaf), instant);

    // A nearer value wins, also an explicit default.
    EnvironmentValues::setSnapshotRendering(middle, false);
    // Storing std::nullopt is not the same as storing nothing: it means "no fixed time" and hides
    // the root's instant from the leaf.
    EnvironmentValues::setFixedNow(middle, std::nullopt);
    EXPECT_FALSE(EnvironmentValues::isSnapshotRendering(leaf));
    EXPECT_FALSE(EnvironmentValues::fixedNow(leaf));
    // A value set on a child does not reach upwards.
    EXPECT_TRUE(EnvironmentValues::isSnapshotRendering(&root));

    // A widget moved under another root sees that root's values.
    QWidget other;
    // From here the leaf belongs to the other root, which deletes it; the first root then deletes
    // only the middle widget.
    leaf->setParent(&other);
    EXPECT_FALSE(EnvironmentValues::isSnapshotRendering(leaf));
    // With no fixed time in reach, now() comes from the running clock. Its value cannot be
    // foretold, so only its being in UTC is checked.
    EXPECT_EQ(EnvironmentValues::now(leaf).timeSpec(), Qt::UTC);
}

// Follows one change at a time through three nested listeners. An event is due only when the value
// a widget sees differs from before, and it goes to the widget that was written to and everything
// below it.
TEST_F(LookTest, OnlyAChangedValueTellsTheSubtree) {
    Listener root;
    auto* child = new Listener(&root);
    auto* grandchild = new Listener(child);

    EnvironmentValues::setSnapshotRendering(&root, false); // equal to the default
    EXPECT_EQ(grandchild->changes, 0);
    // False to true is a real change, so the root itself and the grandchild two levels down each
    // get one event.
    EnvironmentValues::setSnapshotRendering(&root, true);
    EXPECT_EQ(root.changes, 1);
    EXPECT_EQ(grandchild->changes, 1);
    EnvironmentValues::setSnapshotRendering(&root, true);
    EXPECT_EQ(grandchild->changes, 1);
    // A child writing what it already sees changes nothing for its subtree.
    EnvironmentValues::setSnapshotRendering(child, true);
    EXPECT_EQ(grandchild->changes, 1);

    const QDateTime instant = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    // Written on the child, so the grandchild's total goes from 1 to 2 while the root above stays
    // at 1.
    EnvironmentValues::setFixedNow(child, instant);
    EXPECT_EQ(root.changes, 1);
    EXPECT_EQ(grandchild->changes, 2);
    // The same instant again is no change, just as with the flag above.
    EnvironmentValues::setFixedNow(child, instant);
    EXPECT_EQ(grandchild->changes, 2);
}
