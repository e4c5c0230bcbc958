/*
 * Follows failure snackbars on a shown ConnectPage by moving a ManualAnimationClock by hand and
 * reading position, opacity and the slot's presence value between steps. Failures are put into the
 * model, the page answers by filling or emptying its SnackbarSlot, and the slot keeps a leaving
 * snackbar until its way out is finished. The clock has to exist before the failure that starts a
 * motion, and settle() has to run after an advance before values are read.
 */
#include "../Support/Settle.h"
#include "Gallery.h"
#include "ViewTestSupport.h"

#include "Views/Connect/ConnectPage.h"

#include "Model/PreviewData.h"

#include "Kit/Notices/Snackbar.h"
#include "Kit/Notices/SnackbarSlot.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPointer>

using namespace corvane;
using namespace std::chrono_literals;
using corvane::test::ManualAnimationClock;
using corvane::test::ViewTest;

namespace {

using test::settle;

// A widget without an opacity effect, or with the effect switched off, is drawn fully opaque and
// so counts as 1.
qreal opacity(QWidget* widget) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect && effect->isEnabled() ? effect->opacity() : 1.0;
}

// Settles before returning, so the caller can ask the page for its new snackbar straight away.
void fail(AppModel& model, FailureReason reason) {
    model.setMachine(ConnectionMachine(ConnectionState::failed(reason), PreviewData::now()));
    settle();
}

// The page works on the model by reference, so it is declared after it and destroyed first.
// TearDown drops the page even earlier, before the base fixture cleans up.
struct SnackbarMotionTest : ViewTest {
    std::unique_ptr<AppModel> model =
        AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::ready, QStringLiteral("mac-1"),
                          AppPlatform::preview(QStringLiteral("computer")));
    std::unique_ptr<ConnectPage> page;

    void SetUp() override {
        ViewTest::SetUp();
        page = std::make_unique<ConnectPage>(*model);
        page->resize(760, 720);
        page->show();
        settle();
    }
    void TearDown() override {
        page.reset();
        ViewTest::TearDown();
    }
    SnackbarSlot* slot() const { return page->snackbarSlot(); }
    // Where a snackbar rests: its bottom 20 points above the slot's.
    int restingTop(QWidget* snackbar) const { return slot()->height() - 20 - snackbar->height(); }
};

} // namespace

// A failure's snackbar comes up from the bottom edge while fading in; one of another reason takes
// its place as the first goes down and out; the end of the failure sends the last one away.
TEST_F(SnackbarMotionTest, SnackbarsEnterAndLeaveThroughTheBottomEdgeWhileFading) {
    ASSERT_FALSE(slot()->isVisible());
    ManualAnimationClock clock;
    fail(*model, FailureReason::locationUnavailable);
    // A QPointer turns null when its widget is deleted, which is how the test later tells a
    // snackbar that is gone from one still on its way out.
    QPointer<QWidget> first = page->snackbar();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(slot()->isVisible());
    clock.advance(40ms);
    settle();
    EXPECT_GT(slot()->presence(first), 0);
    EXPECT_LT(slot()->presence(first), 1);
    // y grows downwards, so a greater y than the resting one means the snackbar is still below its
    // place. In a slot 200 high, a snackbar of 48 rests at 200 - 20 - 48 = 132.
    EXPECT_GT(first->y(), restingTop(first));
    EXPECT_LT(opacity(first), 1);
    clock.advance(2000ms);
    settle();
    EXPECT_EQ(slot()->presence(first), 1);
    EXPECT_EQ(first->y(), restingTop(first));
    EXPECT_EQ(opacity(first), 1);

    fail(*model, FailureReason::handshakeTimeout);
    QPointer<QWidget> second = page->snackbar();
    ASSERT_NE(second, first);
    // The page already names the new snackbar while the old one lives on in the slot's leaving
    // list, so for a while both are on screen.
    EXPECT_EQ(slot()->leaving(), QList<QWidget*>{first.data()});
    clock.advance(40ms);
    settle();
    ASSERT_NE(first, nullptr);
    EXPECT_LT(slot()->presence(first), 1);
    EXPECT_GT(first->y(), restingTop(first));
    EXPECT_GT(slot()->presence(second), 0);
    EXPECT_LT(opacity(second), 1);
    clock.advance(2000ms);
    settle();
    EXPECT_EQ(first, nullptr);
    EXPECT_TRUE(slot()->leaving().isEmpty());
    EXPECT_EQ(second->y(), restingTop(second));

    model->dismissFailure();
    settle();
    // The page lets go of the snackbar at once, but the slot must stay visible until the motion
    // ends or the fade would be cut off.
    EXPECT_EQ(page->snackbar(), nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(slot()->isVisible());
    clock.advance(40ms);
    settle();
    EXPECT_GT(second->y(), restingTop(second));
    EXPECT_LT(opacity(second), 1);
    clock.advance(2000ms);
    settle();
    EXPECT_EQ(second, nullptr);
    EXPECT_FALSE(slot()->isVisible());
}

// Drawn afresh with the same reason, the snackbar stays where it is.
TEST_F(SnackbarMotionTest, TheSameSnackbarRedrawnDoesNotMoveAgain) {
    ManualAnimationClock clock;
    fail(*model, FailureReason::locationUnavailable);
    clock.advance(2000ms);
    settle();
    // Presence must be 1 before the redraw; otherwise an entry still under way couldn't be told
    // from a second one.
    QWidget* shown = page->snackbar();
    ASSERT_EQ(slot()->presence(shown), 1);
    model->setTarget(ConnectTarget::location(QStringLiteral("fi-hel")));
    settle();
    // Asked for again because the redraw may have put another widget in its place; the old pointer
    // isn't used after the change. No time passes on the clock, so a restarted entry would show up
    // as a presence below 1.
    QWidget* redrawn = page->snackbar();
    ASSERT_NE(redrawn, nullptr);
    EXPECT_EQ(slot()->presence(redrawn), 1);
    EXPECT_TRUE(slot()->leaving().isEmpty());
    EXPECT_EQ(redrawn->y(), restingTop(redrawn));
}

TEST_F(SnackbarMotionTest, Gallery) {
    ManualAnimationClock clock;
    fail(*model, FailureReason::locationUnavailable);
    clock.advance(2000ms);
    fail(*model, FailureReason::handshakeTimeout);
    // Sixty milliseconds into the swap, the shot catches one snackbar leaving and the other
    // arriving.
    clock.advance(60ms);
    settle();
    test::galleryShot(QStringLiteral("connect-snackbar-replaced"), page.get(), QSize(760, 720));
}
