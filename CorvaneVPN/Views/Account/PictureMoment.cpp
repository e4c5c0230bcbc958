/*
 * Ties a screen's clock to an optional fixed instant read from a page's environment. A helper
 * object filters the page's events, rereads the instant on an environment change and, when it
 * differs, sets the clock before the screen updates from it.
 */
#include "Views/Account/PictureMoment.h"

#include "Kit/Look/Environment.h"
#include "Screens/ScreenClock.h"
#include "Screens/ScreenModel.h"

#include <QDateTime>
#include <QEvent>
#include <QWidget>

#include <optional>

namespace corvane {

namespace {

class PictureMoment : public QObject {
public:
    PictureMoment(QWidget* page, ScreenModel* screen, ScreenClock* clock)
        : QObject(page), m_page(page), m_screen(screen), m_clock(clock) {
        page->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_page && EnvironmentValues::isChangeEvent(event))
            follow();
        // The filter only listens: the base returns false, so the page still gets the event.
        return QObject::eventFilter(watched, event);
    }

private:
    void follow() {
        const std::optional<QDateTime> fixed = EnvironmentValues::fixedNow(m_page);
        // The remembered value starts empty, so a page without a fixed instant leaves the clock
        // untouched.
        if (fixed == m_fixed)
            return;
        m_fixed = fixed;
        m_clock->setFixedNow(fixed);
        // A picture is taken at once, before the screen's next turn.
        m_screen->updateNow();
    }

    QWidget* m_page;
    ScreenModel* m_screen;
    ScreenClock* m_clock;
    std::optional<QDateTime> m_fixed;
};

} // namespace

void followPictureMoment(QWidget* page, ScreenModel* screen, ScreenClock* clock) {
    // Owned by the page as its QObject child, so the pointer need not be kept.
    new PictureMoment(page, screen, clock);
}

} // namespace corvane
