#pragma once

#include "Color/Color.h"
#include "Color/ColorScheme.h"
#include "Kit/Support/TimerSource.h"

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class QFileDialog;

namespace corvane::test {

// Every view test: the brand and monospaced fonts registered, animations off unless a test drives
// them, the light appearance unless a test picks another.
class ViewTest : public ::testing::Test {
public:
    // Applies the scheme to the whole application (light again after the test).
    static void useScheme(ColorScheme scheme);

    // Lets the work the test's views launched end, once the test's objects went.
    ~ViewTest() override;

protected:
    void SetUp() override;
    void TearDown() override;
};

// A page-coloured window to put a component on, so that what it does not paint shows the page.
class Surface : public QWidget {
public:
    explicit Surface(QWidget* child, int margin = 0);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The named child, failing the test when there is none.
template <typename T> T* find(QObject* root, const QString& name) {
    T* found = root->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// A mouse click where a person would click: the middle, or a check box's own box at its leading end.
void click(QWidget* widget);

// Lays the widget out at the size (its own size hint when none) and paints it to an image.
QImage render(QWidget* widget, QSize size = {});

// Answers the next file dialog that shows in `window`, from the event loop: also from inside a
// dialog's own nested loop, so a test sees the same either way. Stops with the returned object.
std::unique_ptr<QObject> whenFileDialogShows(QWidget* window, std::function<void(QFileDialog*)> answer);
// An answer that picks `path`, or cancels when it is empty.
std::function<void(QFileDialog*)> choosing(const QString& path);

// The colour drawn by `over` at the opacity on top of `under`.
QColor composite(const QColor& over, qreal opacity, const QColor& under);
// Channels within `tolerance` of each other (antialiasing and rounding of blends).
bool near(const QColor& a, const QColor& b, int tolerance = 2);
std::string describe(const QColor& color);

// Waits the tests move by hand.
class ManualTimerSource : public TimerSource {
public:
    std::unique_ptr<PendingTimer> start(std::chrono::milliseconds delay,
                                        std::function<void()> action) override;
    // Moves the clock on and runs every wait that is due, in order.
    void advance(std::chrono::milliseconds by);
    int pending() const;

private:
    struct Wait {
        qint64 due;
        std::function<void()> action;
        std::shared_ptr<bool> alive;
    };
    qint64 m_now = 0;
    QList<Wait> m_waits;
};

// Drives Qt's animation tick by hand while it exists, and turns the kit's animations on.
class ManualAnimationClock {
public:
    ManualAnimationClock();
    ~ManualAnimationClock();
    void advance(std::chrono::milliseconds by);
    // One drives Qt's tick now.
    static bool isInstalled();

private:
    class Driver;
    std::unique_ptr<Driver> m_driver;
};

} // namespace corvane::test
