/*
 * Tests how the desktop's dark preference, read over the bus, becomes the scheme in use and then
 * the colours on screen. The portal tests start a FakeSettingsPortal, hand its bus name to a
 * SystemAppearance and wait on signals, because answers come in only while this thread's event
 * loop runs. AppliedAppearance takes such a SystemAppearance over and lets an applied scheme
 * override it until std::nullopt is applied. The last two tests borrow one appearance by reference
 * from settledAppearance(), so they end by applying std::nullopt to leave no scheme behind for
 * whoever uses it next.
 */
#include "FakeSettingsPortal.h"

#include "Appearance/SystemAppearance.h"
#include "Color/AppliedAppearance.h"
#include "Color/ForegroundColor.h"
#include "Color/Palette.h"
#include "SettledAppearance.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace corvane;
using corvane::platform::SystemAppearance;
using corvane::test::FakeSettingsPortal;

namespace {

// Follows the portal once its first answer is in.
std::unique_ptr<SystemAppearance> followPortal(const FakeSettingsPortal& portal) {
    auto appearance = std::make_unique<SystemAppearance>(QDBusConnection::sessionBus(), portal.service());
    QSignalSpy read(appearance.get(), &SystemAppearance::preferenceRead);
    // QSignalSpy::wait() counts only an emission that comes after the call. With the answer
    // already in, it would run its full five seconds and fail, so the wait is skipped then.
    if (!appearance->hasReadPreference()) {
        // An ASSERT cannot stand in a function that returns a value, so a silent portal marks the
        // test failed and the appearance is still returned, unread.
        EXPECT_TRUE(read.wait(5000)) << "the portal answers";
    }
    return appearance;
}

// Paints itself in the page colour and remembers what it painted last.
class Swatch : public QWidget {
public:
    // Invalid until the first paint, so a match with a page colour also proves that a paint took
    // place.
    QColor painted;

protected:
    void paintEvent(QPaintEvent*) override {
        // The token is resolved at each paint and the result kept, so this value moves to a new
        // scheme only when the widget is really repainted after the switch.
        painted = Corvane::Palette::page.resolved();
        QPainter(this).fillRect(rect(), painted);
    }
};

} // namespace

TEST(SystemAppearance, ReadsTheDesktopPreference) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "tests run on a session bus";
    struct Case {
        uint colorScheme;
        bool knowsReadOne;
        bool prefersDark;
    };
    // Only kPreferDark reads as dark. 7 is none of the three named values and must read as light,
    // like no preference, so a value the code does not know cannot darken the windows.
    for (const Case& c : {Case{FakeSettingsPortal::kPreferDark, true, true},
                          Case{FakeSettingsPortal::kPreferLight, true, false},
                          Case{FakeSettingsPortal::kNoPreference, true, false}, Case{7, true, false},
                          // A portal older than ReadOne answers through Read.
                          Case{FakeSettingsPortal::kPreferDark, false, true}}) {
        // A new portal for each case has a bus name of its own, so no answer from the case before
        // can reach this one.
        const auto portal = FakeSettingsPortal::start(c.colorScheme, c.knowsReadOne);
        ASSERT_TRUE(portal);
        EXPECT_EQ(followPortal(*portal)->prefersDark(), c.prefersDark)
            << "scheme " << c.colorScheme << ", ReadOne " << c.knowsReadOne;
    }
}

TEST(SystemAppearance, TheFirstReadWaitsForNothingAndADarkAnswerAnnouncesItself) {
    const auto portal = FakeSettingsPortal::start(FakeSettingsPortal::kPreferDark);
    ASSERT_TRUE(portal);
    SystemAppearance appearance(QDBusConnection::sessionBus(), portal->service());
    // Both spies are in place before the event loop first runs in read.wait(), so neither signal
    // can slip past them.
    QSignalSpy changed(&appearance, &SystemAppearance::prefersDarkChanged);
    QSignalSpy read(&appearance, &SystemAppearance::preferenceRead);
    EXPECT_FALSE(appearance.hasReadPreference()) << "the constructor returned before the portal answered";
    EXPECT_FALSE(appearance.prefersDark());
    ASSERT_TRUE(read.wait(5000));
    EXPECT_TRUE(appearance.prefersDark());
    // An unread preference counts as light, so a dark answer is a change and is announced once,
    // with the new value as the signal's argument.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.takeFirst().value(0).toBool());
}

TEST(SystemAppearance, WithoutAPortalOrABusTheDesktopIsLight) {
    SystemAppearance noPortal(QDBusConnection::sessionBus(),
                              QStringLiteral("com.hollin.corvanevpn.test.NoPortal"));
    // Nobody owns that name, so the read ends in an error. preferenceRead has to come all the
    // same, or code that waits for the first answer would hang until its time-out.
    QSignalSpy read(&noPortal, &SystemAppearance::preferenceRead);
    ASSERT_TRUE(read.wait(5000)) << "a missing portal ends the read too";
    EXPECT_FALSE(noPortal.prefersDark());
    // Nothing was ever connected under this name, so the connection object is a disconnected one.
    // There is no reply to wait for here, and light has to hold straight after construction.
    const SystemAppearance noBus(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_FALSE(noBus.prefersDark());
}

TEST(SystemAppearance, FollowsChangesOfThePreferenceOnly) {
    const auto portal = FakeSettingsPortal::start(FakeSettingsPortal::kPreferLight);
    ASSERT_TRUE(portal);
    const auto appearance = followPortal(*portal);
    // The first answer, light, was taken in by followPortal, so this spy starts empty and records
    // only what the changes below bring.
    QSignalSpy changed(appearance.get(), &SystemAppearance::prefersDarkChanged);

    // Other settings and other keys of the namespace change nothing.
    portal->change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 1);
    portal->change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 1);
    portal->change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                   FakeSettingsPortal::kPreferDark);
    // change() returns once the portal's thread has sent the signal, but the appearance hears of
    // it only when this thread's event loop runs, which happens in the wait.
    ASSERT_TRUE(changed.wait(5000));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.takeFirst().value(0).toBool());
    EXPECT_TRUE(appearance->prefersDark());

    // No preference counts as light, so going from 1 to 0 is a change from dark and is announced
    // with false.
    portal->change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                   FakeSettingsPortal::kNoPreference);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(changed.takeFirst().value(0).toBool());
    EXPECT_FALSE(appearance->prefersDark());
}

// What another client on the bus sends on the portal's path counts for nothing, from the first
// moment on; the portal's own change made before any answer came back is followed.
TEST(SystemAppearance, FollowsThePortalOnlyFromItsStart) {
    const auto portal = FakeSettingsPortal::start(FakeSettingsPortal::kPreferLight);
    ASSERT_TRUE(portal);
    // A second connection to the same bus has a unique name of its own. Its signals match the
    // portal's in path, interface, member and arguments, and only the sender tells them apart.
    QDBusConnection impostor =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("settings-impostor"));
    ASSERT_TRUE(impostor.isConnected());
    const auto pretend = [&] {
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(SystemAppearance::kPath),
                                                         QString::fromLatin1(SystemAppearance::kInterface),
                                                         QStringLiteral("SettingChanged"));
        signal << QString::fromLatin1(SystemAppearance::kNamespace)
               << QString::fromLatin1(SystemAppearance::kKey)
               << QVariant::fromValue(QDBusVariant(uint(FakeSettingsPortal::kPreferDark)));
        // True means that the message was handed over, not that it arrived anywhere, which is why
        // delivered() is needed before checking that nothing happened.
        return impostor.send(signal);
    };

    // The bus handles each client's messages in order: once both had an answer from it, what the
    // impostor sent before has reached this process, and it is delivered with the next events.
    const auto delivered = [&] {
        // Both calls block until the bus answers, and their order matters. The first ends after
        // the bus has handled the impostor's signal, and the second's reply then reaches this
        // process behind that signal.
        impostor.interface()->isServiceRegistered(portal->service());
        QDBusConnection::sessionBus().interface()->isServiceRegistered(portal->service());
        QCoreApplication::processEvents();
    };

    SystemAppearance appearance(QDBusConnection::sessionBus(), portal->service());
    QSignalSpy read(&appearance, &SystemAppearance::preferenceRead);
    QSignalSpy changed(&appearance, &SystemAppearance::prefersDarkChanged);
    // Sent while the portal's first answer is still outstanding; the second one below comes when
    // the answer is in. Both say dark while the portal says light, so following either would show
    // in `changed`.
    ASSERT_TRUE(pretend());
    ASSERT_TRUE(read.wait(5000));
    ASSERT_TRUE(pretend());
    delivered();
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_FALSE(appearance.prefersDark());

    // A change made at once, before anything was answered, is not lost.
    SystemAppearance fresh(QDBusConnection::sessionBus(), portal->service());
    // change() blocks this thread without running its event loop, so `fresh` has handled neither
    // the answer to its read nor this signal when the call returns.
    portal->change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                   FakeSettingsPortal::kPreferDark);
    // Nothing is missed by making the spy after the change, since `fresh` can turn only once the
    // wait below runs events.
    QSignalSpy turned(&fresh, &SystemAppearance::prefersDarkChanged);
    // The read may have been answered with light before the change or with dark after it. In the
    // first case only the signal brings the dark value, so `fresh` must listen from its
    // construction on.
    ASSERT_TRUE(turned.wait(5000));
    EXPECT_TRUE(fresh.prefersDark());
    // Qt keeps a named connection until it is dropped by name, and connecting again under that
    // name would hand back the old one.
    QDBusConnection::disconnectFromBus(QStringLiteral("settings-impostor"));
}

TEST(AppliedAppearance, AnAppliedSchemeWinsOverTheDesktop) {
    const auto portal = FakeSettingsPortal::start(FakeSettingsPortal::kPreferDark);
    ASSERT_TRUE(portal);
    auto owned = followPortal(*portal);
    // Ownership moves into the AppliedAppearance on the next line; this plain pointer is kept to
    // watch the desktop side and is usable only while that object lives.
    SystemAppearance* desktop = owned.get();
    AppliedAppearance appearance(std::move(owned));
    QSignalSpy changed(&appearance, &AppliedAppearance::schemeChanged);
    QSignalSpy desktopChanged(desktop, &SystemAppearance::prefersDarkChanged);
    EXPECT_EQ(appearance.scheme(), ColorScheme::dark);

    // The desktop is dark, so light is a real change and counts as the first one; the second call
    // finds light already in use.
    appearance.apply(ColorScheme::light);
    EXPECT_EQ(appearance.scheme(), ColorScheme::light);
    appearance.apply(ColorScheme::light);
    EXPECT_EQ(changed.count(), 1) << "applying the same scheme again announces nothing";

    // While a scheme is applied, the desktop's changes neither show nor announce anything.
    for (const uint value : {FakeSettingsPortal::kPreferLight, FakeSettingsPortal::kPreferDark}) {
        // The values run light then dark, starting from a dark desktop, so each differs from the
        // one before and is announced. The same value twice would leave the wait below to time
        // out.
        portal->change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), value);
        ASSERT_TRUE(desktopChanged.wait(5000));
        EXPECT_EQ(appearance.scheme(), ColorScheme::light);
    }
    // Still the 1 from the first apply. Clearing the scheme next goes from light to the desktop's
    // dark, which makes it 2.
    EXPECT_EQ(changed.count(), 1);

    // Back to following the desktop, which is dark again.
    appearance.apply(std::nullopt);
    EXPECT_EQ(appearance.scheme(), ColorScheme::dark);
    EXPECT_EQ(changed.count(), 2);
}

TEST(AppliedAppearance, FollowsTheDesktopWhenNothingIsApplied) {
    const auto portal = FakeSettingsPortal::start(FakeSettingsPortal::kPreferLight);
    ASSERT_TRUE(portal);
    // followPortal has waited for the first answer, so the scheme checked below comes from the
    // portal and not from the state before any answer.
    AppliedAppearance appearance(followPortal(*portal));
    QSignalSpy changed(&appearance, &AppliedAppearance::schemeChanged);
    EXPECT_EQ(appearance.scheme(), ColorScheme::light);

    portal->change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                   FakeSettingsPortal::kPreferDark);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(appearance.scheme(), ColorScheme::dark);
}

// Before a first window shows, the desktop's answer is in where the scheme follows it: on a dark
// desktop that window's first frame is dark. A failed read ends the wait too; an applied scheme
// waits for nothing.
TEST(AppliedAppearance, BeforeAFirstWindowTheDesktopsAnswerIsIn) {
    using namespace std::chrono_literals;
    const auto portal = FakeSettingsPortal::start(FakeSettingsPortal::kPreferDark);
    ASSERT_TRUE(portal);
    // Unlike followPortal, this returns without waiting, so each appearance starts unread and
    // awaitDesktop() has something to wait for.
    const auto following = [](const QString& service) {
        return std::make_unique<AppliedAppearance>(
            std::make_unique<SystemAppearance>(QDBusConnection::sessionBus(), service));
    };

    const auto dark = following(portal->service());
    // This portal says dark, yet light is what stands until its answer is handled. A window shown
    // at this point would get a light first frame.
    ASSERT_EQ(dark->scheme(), ColorScheme::light) << "nothing answered yet";
    dark->awaitDesktop(5s);
    EXPECT_EQ(dark->scheme(), ColorScheme::dark);

    const auto noPortal = following(QStringLiteral("com.hollin.corvanevpn.test.NoPortal"));
    noPortal->awaitDesktop(5s);
    EXPECT_TRUE(noPortal->system().hasReadPreference());
    EXPECT_EQ(noPortal->scheme(), ColorScheme::light);

    const auto applied = following(portal->service());
    // Has to come before the wait: with a scheme in force the desktop's answer cannot alter what
    // is shown, so awaitDesktop() returns with the read still open.
    applied->apply(ColorScheme::light);
    applied->awaitDesktop(5s);
    EXPECT_FALSE(applied->system().hasReadPreference()) << "no wait for an answer that shows nothing";
    EXPECT_EQ(applied->scheme(), ColorScheme::light);
}

TEST(AppliedAppearance, SwitchingRecoloursTokensAndRedrawsOpenWindows) {
    auto& appearance = test::settledAppearance();
    appearance.apply(ColorScheme::light);
    Swatch swatch;
    swatch.resize(40, 40);
    swatch.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&swatch));
    // An exposed window need not have painted yet, so the first light frame is polled for. Without
    // it the dark check below could pass on a first paint instead of a redraw.
    ASSERT_TRUE(QTest::qWaitFor([&] { return swatch.painted == QColor(0xFFFFFF); }, 5000));

    appearance.apply(ColorScheme::dark);
    // The token gives the new value as soon as apply() returns, here red 18, green 17, blue 16.
    // The widget needs a paint event for it, so that part is polled.
    EXPECT_EQ(Corvane::Palette::page.resolved(), QColor(0x121110));
    EXPECT_TRUE(QTest::qWaitFor([&] { return swatch.painted == QColor(0x121110); }, 5000))
        << "the open window is redrawn in the dark value";

    appearance.apply(ColorScheme::light);
    EXPECT_EQ(Corvane::Palette::page.resolved(), QColor(0xFFFFFF));
    EXPECT_TRUE(QTest::qWaitFor([&] { return swatch.painted == QColor(0xFFFFFF); }, 5000));
    appearance.apply(std::nullopt);
}

TEST(ForegroundColor, FollowsTheAppliedAppearanceAndTheLatestColour) {
    auto& appearance = test::settledAppearance();
    appearance.apply(ColorScheme::light);
    QLabel label(QStringLiteral("Connected"));
    // The token is handed over, not a resolved colour, which is what lets the label change with
    // the scheme later.
    setForegroundColor(&label, Corvane::Palette::greenText);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0x1F6B40));

    appearance.apply(ColorScheme::dark);
    // No second setForegroundColor call and no event loop run lie in between, so apply() itself
    // has to update the label's palette.
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0xA9DDBD));

    // A second colour replaces the first for good: switching back shows the new one.
    setForegroundColor(&label, Corvane::Palette::coralText);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0xF09A86));
    appearance.apply(ColorScheme::light);
    // The label now has to follow coralText alone. If the first call's token were still followed
    // as well, this switch could bring back the light green 0x1F6B40.
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0xA8402C));
    // The colour goes into the Text role as well as WindowText, and both have to follow the
    // switch.
    EXPECT_EQ(label.palette().color(QPalette::Text), QColor(0xA8402C));
    appearance.apply(std::nullopt);
}
