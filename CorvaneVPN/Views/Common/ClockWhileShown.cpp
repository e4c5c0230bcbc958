/*
 * Ties a clock to a page's visibility: sets it once at the start, then again through an event
 * filter at each show or hide.
 */
#include "Views/Common/ClockWhileShown.h"

#include "Screens/ScreenClock.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace corvane {

namespace {

class ClockWhileShown : public QObject {
public:
    ClockWhileShown(QWidget* page, ScreenClock* clock) : QObject(page), m_page(page), m_clock(clock) {
        page->installEventFilter(this);
        m_clock->setShown(page->isVisible());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_page && m_clock && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
            m_clock->setShown(m_page->isVisible());
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_page;
    QPointer<ScreenClock> m_clock;
};

} // namespace

void runClockWhileShown(QWidget* page, ScreenClock* clock) {
    // The page is the filter's parent and deletes it. The clock may go earlier, since the QPointer
    // then reads null.
    new ClockWhileShown(page, clock);
}

} // namespace corvane
