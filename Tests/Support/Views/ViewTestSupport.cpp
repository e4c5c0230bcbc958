#include "ViewTestSupport.h"
#include "KeyboardFocus.h"

#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
#include "Fonts/RegisterFonts.h"
#include "Kit/Animation/Animation.h"
#include "Kit/Look/ApplicationLook.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/FocusRing.h"
#include "Kit/Paint/Shapes.h"
#include "Tasks/Launch.h"

#include <QAnimationDriver>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <sstream>

namespace corvane::test {

void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    const QPoint at =
        qobject_cast<QCheckBox*>(widget) ? QPoint(8, widget->height() / 2) : widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

void ViewTest::SetUp() {
    static const bool fontsRegistered = [] {
        Corvane::registerFonts();
        Look::registerFonts();
        ApplicationLook::install();
        return true;
    }();
    (void)fontsRegistered;
    Animation::setEnabled(false);
    // A steady caret: a blinking one shows or not as the picture's moment falls.
    QApplication::setCursorFlashTime(0);
    useScheme(ColorScheme::light);
    // Each test starts as after a click: no focus ring until it moves by keyboard.
    FocusRing::followInput();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(), QPointF(), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &press);
}

void focusFromKeyboard(QWidget* widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &press);
    widget->setFocus(Qt::TabFocusReason);
}

void ViewTest::TearDown() {
    Animation::setEnabled(false);
    useScheme(ColorScheme::light);
}

// Runs after the fixture's own members went: a request to the test's server then fails at once.
ViewTest::~ViewTest() {
    finishLaunchedWork(std::chrono::seconds(10));
}

void ViewTest::useScheme(ColorScheme scheme) {
    AppliedAppearance::shared().apply(scheme);
}

Surface::Surface(QWidget* child, int margin) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(child);
}

void Surface::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Corvane::Palette::page.resolved());
}

QImage render(QWidget* widget, QSize size) {
    widget->ensurePolished();
    if (!size.isValid())
        size = widget->sizeHint().expandedTo(widget->minimumSizeHint());
    widget->resize(size);
    widget->show();
    // Children added to a layout show themselves through a queued call, and the layout that follows
    // is posted as well: let both happen.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QColor composite(const QColor& over, qreal opacity, const QColor& under) {
    auto mix = [opacity](int a, int b) { return qRound(a * opacity + b * (1 - opacity)); };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()),
                  mix(over.blue(), under.blue()));
}

bool near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string describe(const QColor& color) {
    return color.name(QColor::HexArgb).toStdString();
}

std::unique_ptr<PendingTimer> ManualTimerSource::start(std::chrono::milliseconds delay,
                                                       std::function<void()> action) {
    struct Handle : PendingTimer {
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
        ~Handle() override { *alive = false; }
    };
    auto handle = std::make_unique<Handle>();
    m_waits.append({m_now + delay.count(), std::move(action), handle->alive});
    return handle;
}

void ManualTimerSource::advance(std::chrono::milliseconds by) {
    m_now += by.count();
    for (;;) {
        auto due = m_waits.end();
        for (auto it = m_waits.begin(); it != m_waits.end(); ++it) {
            if (*it->alive && it->due <= m_now && (due == m_waits.end() || it->due < due->due))
                due = it;
        }
        if (due == m_waits.end())
            break;
        Wait wait = *due;
        m_waits.erase(due);
        wait.action();
    }
}

int ManualTimerSource::pending() const {
    int count = 0;
    for (const Wait& wait : m_waits)
        count += *wait.alive ? 1 : 0;
    return count;
}

class ManualAnimationClock::Driver : public QAnimationDriver {
public:
    // Time since the animations last started: once they have all ended and new ones start, Qt
    // takes what elapsed() gives as the time they ran.
    qint64 elapsed() const override { return m_time; }
    void step(qint64 by) {
        m_time += by;
        advance();
    }

protected:
    void start() override {
        m_time = 0;
        QAnimationDriver::start();
    }

private:
    qint64 m_time = 0;
};

namespace {
bool manualClockInstalled = false;
}

ManualAnimationClock::ManualAnimationClock() : m_driver(std::make_unique<Driver>()) {
    m_driver->install();
    manualClockInstalled = true;
    Animation::setEnabled(true);
}

ManualAnimationClock::~ManualAnimationClock() {
    Animation::setEnabled(false);
    m_driver->uninstall();
    manualClockInstalled = false;
}

bool ManualAnimationClock::isInstalled() {
    return manualClockInstalled;
}

void ManualAnimationClock::advance(std::chrono::milliseconds by) {
    // Animations join Qt's tick through a queued call; let them join before time moves.
    // They take the time of the first tick they see as their start.
    QCoreApplication::processEvents();
    m_driver->step(0);
    QCoreApplication::processEvents();
    m_driver->step(by.count());
}

std::unique_ptr<QObject> whenFileDialogShows(QWidget* window, std::function<void(QFileDialog*)> answer) {
    auto watch = std::make_unique<QTimer>();
    QTimer* timer = watch.get();
    const QPointer<QWidget> watched(window);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, watched, answer = std::move(answer)] {
        QFileDialog* dialog = nullptr;
        if (watched)
            for (QFileDialog* each : watched->findChildren<QFileDialog*>())
                if (each->isVisible())
                    dialog = each;
        if (!dialog)
            return;
        timer->stop();
        answer(dialog);
    });
    timer->start(5);
    return watch;
}

std::function<void(QFileDialog*)> choosing(const QString& path) {
    return [path](QFileDialog* dialog) {
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // As the dialog's own Save button does.
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    };
}

} // namespace corvane::test
