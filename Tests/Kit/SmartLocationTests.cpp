/*
 * Checks the smart location card, the faster location card and the latency text, first through
 * plain functions that decide what to show and then through the widgets themselves. Tests put in
 * card values or a latency reading and read back visibility, wording, palette colours and the
 * counters that the callbacks raise. Ages are counted from one fixed instant, so the wall clock
 * has no part in the results. Where a widget is clicked or its geometry is read, it is rendered on
 * a surface first.
 */
#include "ViewTestSupport.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Look/Environment.h"
#include "Kit/SmartLocation/SmartLocationDecisions.h"
#include "Kit/SmartLocation/SmartLocationViews.h"
#include "Kit/Status/ActiveStatus.h"
#include "Kit/Status/StatusPill.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QTest>

using namespace corvane;
using namespace std::chrono_literals;
using corvane::test::ManualTimerSource;
using corvane::test::render;
using corvane::test::Surface;
using corvane::test::ViewTest;
namespace P = Corvane::Palette;
using C = SmartConnection;

namespace {

class SmartLocationTest : public ViewTest {};

// A fixed UTC instant. Readings get their age by subtracting seconds from it, so a limit can be
// met to the second.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-03-05T12:00:00Z"), Qt::ISODate);

// Varies only the two inputs that decide the card's state and keeps the texts constant.
SmartLocationCardValues values(bool smart, C connection) {
    return {QStringLiteral("Smart location"), QStringLiteral("Fastest for this network"), smart, connection};
}

} // namespace

TEST_F(SmartLocationTest, TheCardIsActiveOnlyForTheSmartTargetWhileConnectingOrUp) {
    struct Case {
        bool smart;
        C connection;
        bool active;
    };
    // Both conditions must hold. {true, failed} is inactive because nothing is up or on its way,
    // and {false, connected} because the connection belongs to another target.
    const Case cases[] = {
        {true, C::connecting, true},   {true, C::connected, true},      {true, C::reconnecting, true},
        {true, C::failed, false},      {true, C::disconnected, false},  {false, C::connected, false},
        {false, C::connecting, false}, {false, C::disconnected, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(smartLocationCardActive(values(c.smart, c.connection)), c.active)
            << c.smart << " " << int(c.connection);
}

TEST_F(SmartLocationTest, LatencyPresentationByAge) {
    struct Case {
        qint64 age;
        bool stale;
    };
    // The limit of 600 seconds is itself stale: 599 is fresh, 600 is not. An age of -30 gives a
    // reading 30 seconds later than now, as after a clock change, and it counts as fresh.
    for (const Case& c :
         {Case{0, false}, Case{599, false}, Case{600, true}, Case{86400, true}, Case{-30, false}}) {
        const LatencyPresentation shown = latencyPresentation(LatencyReading{42, kNow.addSecs(-c.age)}, kNow);
        EXPECT_TRUE(shown.visible);
        EXPECT_EQ(shown.text, QStringLiteral("42 ms"));
        EXPECT_EQ(shown.stale, c.stale) << c.age;
        EXPECT_EQ(shown.color, c.stale ? P::fgFaint : P::mutedForeground) << c.age;
        EXPECT_EQ(shown.accessibleLabel,
                  c.stale ? QStringLiteral("42 ms, measured a while ago") : QStringLiteral("42 ms"));
    }
    // Without a reading there is nothing to show, so the presentation is hidden rather than given
    // a placeholder.
    EXPECT_FALSE(latencyPresentation(std::nullopt, kNow).visible);
}

TEST_F(SmartLocationTest, TheCardOffersConnectOrShowsTheState) {
    // The card's callback holds this by reference, so it has to outlive the card.
    int connects = 0;
    auto* card = new SmartLocationCard(values(false, C::connected), [&connects] { ++connects; });
    Surface surface(card);
    render(&surface, {480, card->sizeHint().height()});
    // Another target is connected: the smart card still offers Connect.
    ASSERT_TRUE(card->connectButton()->isVisible());
    QTest::mouseClick(card->connectButton(), Qt::LeftButton, {}, card->connectButton()->rect().center());
    EXPECT_EQ(connects, 1);

    // The smart target in use: the place rows' check mark and state in green, never a pill.
    const struct {
        C connection;
        const char* text;
    } active[] = {
        {C::connected, "Connected"}, {C::connecting, "Connecting"}, {C::reconnecting, "Connecting"}};
    // One card goes through the states by setValues(), so this also covers the change from button
    // to status. Reconnecting shares the wording of connecting.
    for (const auto& c : active) {
        card->setValues(values(true, c.connection));
        EXPECT_FALSE(card->connectButton()->isVisible());
        ASSERT_NE(card->activeStatus(), nullptr);
        EXPECT_EQ(card->activeStatus()->label()->fullText(), QString::fromLatin1(c.text));
        EXPECT_EQ(card->activeStatus()->label()->palette().color(QPalette::WindowText),
                  P::greenText.resolved());
        EXPECT_EQ(card->findChildren<StatusPill*>().size(), 0);
    }

    // After a failure the button is back and activeStatus() is null, so callers must check that
    // pointer after a change of values.
    card->setValues(values(true, C::failed));
    EXPECT_TRUE(card->connectButton()->isVisible());
    EXPECT_EQ(card->activeStatus(), nullptr);
}

TEST_F(SmartLocationTest, TheFasterLocationMessageWrapsAndTheButtonsAct) {
    int switched = 0, dismissed = 0;
    const QString name =
        QStringLiteral("Llanfairpwllgwyngyll-on-the-long-estuary, United Kingdom of Great Britain");
    auto* card = new FasterLocationCard(
        name, [&switched] { ++switched; }, [&dismissed] { ++dismissed; });
    Surface surface(card);
    // The height is asked for at the same 320 that is rendered; any other width would give a wrong
    // height for wrapped text.
    render(&surface, {320, surface.heightForWidth(320)});
    EXPECT_EQ(card->message()->text(), name + QStringLiteral(" is faster from this network."));
    // Two font heights or more can only come from a text that wrapped.
    EXPECT_GE(card->message()->height(), 2 * QFontMetrics(card->message()->font()).height());
    EXPECT_EQ(card->switchButton()->palette().color(QPalette::WindowText), P::blueText.resolved());
    EXPECT_EQ(card->dismissButton()->palette().color(QPalette::WindowText), P::mutedForeground.resolved());
    QTest::mouseClick(card->dismissButton(), Qt::LeftButton, {}, card->dismissButton()->rect().center());
    EXPECT_EQ(dismissed, 1);
    // Shows that the two callbacks are not crossed.
    EXPECT_EQ(switched, 0);
}

TEST_F(SmartLocationTest, LatencyTextLeavesNoGapAndDimsAtTheFirstRedrawAfterTenMinutes) {
    ManualTimerSource timers;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // With this gap, a slot kept for the empty text would push the next one to x 8 or beyond; it
    // is expected at 0.
    layout->setSpacing(8);
    auto* none = new LatencyText(std::nullopt, row);
    auto* latency = new LatencyText(std::nullopt, row);
    latency->setTimerSource(&timers);
    layout->addWidget(none);
    layout->addWidget(latency);
    layout->addStretch(1);
    // The page's clock is frozen at kNow; the timer only asks for redraws.
    EnvironmentValues::setFixedNow(row, kNow);
    // 570 seconds old at kNow, so 30 short of the limit. Moving the clock on by 30 makes it
    // exactly 600.
    latency->setLatency(LatencyReading{35, kNow.addSecs(-570)});
    Surface surface(row);
    render(&surface, {300, 40});
    EXPECT_FALSE(none->isVisible());
    EXPECT_EQ(latency->x(), 0);
    EXPECT_EQ(latency->text(), QStringLiteral("35 ms"));
    EXPECT_FALSE(latency->presentation().stale);

    // No timer is fired and no reading is set here: the new time alone turns the presentation, the
    // accessible name and the colour stale.
    EnvironmentValues::setFixedNow(row, kNow.addSecs(30));
    EXPECT_TRUE(latency->presentation().stale);
    EXPECT_EQ(latency->accessibleName(), QStringLiteral("35 ms, measured a while ago"));
    EXPECT_EQ(latency->style().color, P::fgFaint);

    // A new measurement shows at once.
    latency->setLatency(LatencyReading{20, kNow.addSecs(30)});
    EXPECT_FALSE(latency->presentation().stale);
    EXPECT_EQ(latency->text(), QStringLiteral("20 ms"));
    // Two readings have been set by now, yet a single timer waits: a new reading does not pile
    // another on top.
    EXPECT_EQ(timers.pending(), 1);
}
