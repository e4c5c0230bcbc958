// The work a start leaves until its window's first frame: it runs behind that frame, or once the
// window was hidden before it got one, or a while after the window came without one, and never for
// a window that is gone.

#include "Views/Shell/AfterFirstFrame.h"

#include "ViewTestSupport.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace corvane {
namespace {

class CountingWindow : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

class AfterFirstFrameTest : public test::ViewTest {};

TEST_F(AfterFirstFrameTest, TheWorkRunsOnceBehindTheFirstFrame) {
    CountingWindow window;
    window.resize(200, 100);
    window.show();
    int runs = 0;
    int paintsSeen = -1;
    afterFirstFrame(window, [&] {
        ++runs;
        paintsSeen = window.paints;
    });
    EXPECT_EQ(runs, 0) << "the work ran before the window drew";
    QTimer tick;
    tick.start(1);
    ASSERT_TRUE(test::waitUntil(&tick, &QTimer::timeout, [&] { return runs > 0; }));
    EXPECT_GE(paintsSeen, 1);
    window.update();
    window.hide();
    window.show();
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

// A window shown and drawn before the watch starts gets no further expose: the work must not
// wait for the fallback, which here outlasts the test's own wait.
TEST_F(AfterFirstFrameTest, AWindowAlreadyOnTheScreenGetsTheWorkAtOnce) {
    CountingWindow window;
    window.resize(200, 100);
    window.show();
    QTimer tick;
    tick.start(1);
    ASSERT_TRUE(test::waitUntil(&tick, &QTimer::timeout, [&] {
        return window.windowHandle() && window.windowHandle()->isExposed() && window.paints > 0;
    }));
    bool ran = false;
    afterFirstFrame(
        window, [&] { ran = true; }, std::chrono::hours(1));
    EXPECT_FALSE(ran) << "the work ran within the call, not behind it";
    EXPECT_TRUE(test::waitUntil(
        &tick, &QTimer::timeout, [&] { return ran; }, 2000));
}

TEST_F(AfterFirstFrameTest, AWindowHiddenBeforeItsFirstFrameOrNeverShownStillGetsTheWork) {
    for (const bool showFirst : {true, false}) {
        SCOPED_TRACE(showFirst ? "hidden at once" : "never shown");
        CountingWindow window;
        if (showFirst)
            window.show();
        bool ran = false;
        afterFirstFrame(window, [&] { ran = true; });
        window.hide();
        QTimer tick;
        tick.start(1);
        EXPECT_TRUE(test::waitUntil(&tick, &QTimer::timeout, [&] { return ran; }));
    }
}

// Stands for a desktop that keeps the window off the screen: no expose reaches it.
class NoExpose : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Expose; }
};

TEST_F(AfterFirstFrameTest, AWindowThatNeverGetsAFrameStillGetsTheWork) {
    CountingWindow window;
    window.show();
    bool ran = false;
    afterFirstFrame(
        window, [&] { ran = true; }, std::chrono::milliseconds(20));
    NoExpose noExpose;
    window.windowHandle()->installEventFilter(&noExpose);
    QTimer tick;
    tick.start(1);
    EXPECT_TRUE(test::waitUntil(&tick, &QTimer::timeout, [&] { return ran; }));
    EXPECT_EQ(window.paints, 0) << "an expose got through";
}

TEST_F(AfterFirstFrameTest, AWindowGoneBeforeItsFrameTakesTheWorkWithIt) {
    bool ran = false;
    {
        auto window = std::make_unique<CountingWindow>();
        window->show();
        afterFirstFrame(*window, [&] { ran = true; });
    }
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace corvane
