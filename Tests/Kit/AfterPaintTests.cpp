/*
 * Checks when a callback tied to a widget's next paint runs: after the frame, after a time limit
 * if no frame comes, and not at all once the widget is destroyed. An event filter and the callback
 * append to one list, so its order shows which came first. Both need the event loop, so the tests
 * wait in it before they look.
 */
#include "ViewTestSupport.h"

#include "Kit/Support/AfterPaint.h"

#include <QEvent>
#include <QStringList>
#include <QTest>

using namespace corvane;
using corvane::test::ViewTest;

namespace {

// Notes the widget's paints and the action, in order.
class Journal : public QObject {
public:
    explicit Journal(QWidget* widget) { widget->installEventFilter(this); }
    QStringList entries;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            entries.append(QStringLiteral("paint"));
        return false;
    }
};

class AfterPaintTest : public ViewTest {};

TEST_F(AfterPaintTest, TheActionRunsAfterTheFirstFrameAndAfterTheNextOneOnScreen) {
    QWidget window;
    window.resize(200, 100);
    Journal journal(&window);
    afterNextPaint(&window, [&] { journal.entries.append(QStringLiteral("action")); });
    window.show();
    // Neither the paint nor the action may happen inside show() itself.
    EXPECT_TRUE(journal.entries.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return journal.entries.contains(QStringLiteral("action")); }, 5000));
    ASSERT_EQ(journal.entries.value(0), QStringLiteral("paint"));
    EXPECT_EQ(journal.entries.count(QStringLiteral("action")), 1);

    // Already on screen: the next update's frame.
    journal.entries.clear();
    afterNextPaint(&window, [&] { journal.entries.append(QStringLiteral("action")); });
    window.update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return journal.entries.contains(QStringLiteral("action")); }, 5000));
    EXPECT_EQ(journal.entries, (QStringList{"paint", "action"}));
}

TEST_F(AfterPaintTest, WithoutAFrameItRunsAfterTheWaitAndNeverOnceTheWidgetHasGone) {
    QWidget hidden;
    int ran = 0;
    // A widget that isn't shown gets no paint, so only the 10 ms limit can start the action.
    afterNextPaint(
        &hidden, [&] { ++ran; }, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran > 0; }, 5000));
    EXPECT_EQ(ran, 1);
    QTest::qWait(50);
    EXPECT_EQ(ran, 1);

    int late = 0;
    {
        QWidget gone;
        gone.show();
        afterNextPaint(
            &gone, [&] { ++late; }, 10);
    }
    // Five times the limit: an action that outlived its widget would have run by now.
    QTest::qWait(50);
    EXPECT_EQ(late, 0);
}

} // namespace
