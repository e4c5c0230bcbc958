/*
 * Watches a page's environment for a fixed instant and hands each change to a callback, which for
 * screens with a clock sets that clock and refreshes the screen. The watcher is a child of the
 * page, so it is deleted with it.
 */
#include "Views/Common/PictureMoment.h"

#include "Kit/Look/Environment.h"
#include "Screens/ScreenClock.h"
#include "Screens/ScreenModel.h"
#include "Views/Common/ClockWhileShown.h"

#include <QEvent>
#include <QWidget>

#include <utility>

namespace corvane {

namespace {

class PictureMoment : public QObject {
public:
    PictureMoment(QWidget* page, std::function<void(std::optional<QDateTime>)> hold)
        : QObject(page), m_page(page), m_hold(std::move(hold)) {
        page->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_page && EnvironmentValues::isChangeEvent(event))
            follow();
        return QObject::eventFilter(watched, event);
    }

private:
    void follow() {
        const std::optional<QDateTime> fixed = EnvironmentValues::fixedNow(m_page);
        // Passes on real changes only. `m_fixed` starts empty, so a page without a fixed instant
        // gets no first call.
        if (fixed == m_fixed)
            return;
        m_fixed = fixed;
        m_hold(fixed);
    }

    QWidget* m_page;
    std::function<void(std::optional<QDateTime>)> m_hold;
    std::optional<QDateTime> m_fixed;
};

} // namespace

void followPictureMoment(QWidget* page, ScreenModel* screen, ScreenClock* clock) {
    runClockWhileShown(page, clock);
    // Both pointers are captured bare, so the screen and the clock must live as long as the page
    // can receive events.
    followPictureMoment(page, [screen, clock](std::optional<QDateTime> fixed) {
        // Comes before `updateNow`, so that the update finds the new instant.
        clock->setFixedNow(std::move(fixed));
        // A picture is taken at once, before the screen's next turn.
        screen->updateNow();
    });
}

void followPictureMoment(QWidget* page, std::function<void(std::optional<QDateTime>)> hold) {
    new PictureMoment(page, std::move(hold));
}

} // namespace corvane
